/*
 * Decides at start whether the user's data folder needs a menu entry for the running program, and
 * writes the entry with its icons when it does. mistaPlochy() picks the folders, priStartu() asks
 * krok() and calls zapis() for the two writing outcomes, then words the result for the log. The
 * marker key links one start to the next: zapis() appends it, and krok() leaves alone an entry in
 * the user's folder that lacks it. Nothing is remembered in memory, the files on disk are the
 * whole state.
 */
#include "startup/PolozkaVNabidce.h"

#include "brand/Nahledy.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "platform/spousteni/PolozkaPlochy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo::PolozkaVNabidce {

namespace {

// The names the notifications give as their desktop entry and icon.
const QString soubor = QStringLiteral("/applications/kvelo.desktop");
const QString ikony = QStringLiteral("/icons/hicolor");

// The single argument fills both places of %1, so 48 gives
// ".../icons/hicolor/48x48/apps/kvelo.png".
QString ikona(const QString& slozka, int velikost) {
    return slozka + ikony + QStringLiteral("/%1x%1/apps/kvelo.png").arg(velikost);
}

// One missing size is enough to fail, and krok() then has the whole set drawn again.
bool ikonyNaMiste(const QString& slozka) {
    for (const int velikost : KveloZnacka::velikostiIkon) {
        if (!QFileInfo::exists(ikona(slozka, velikost))) {
            return false;
        }
    }
    return true;
}

// $XDG_DATA_DIRS, or its default when it names no absolute folder.
QStringList systemovaMista() {
    QStringList mista;
    // An unset variable splits into one empty text, which is not absolute, so the list stays empty
    // and the default below applies. "/a::b:/c/" leaves "/a" and "/c".
    for (const QString& m : QFile::decodeName(qgetenv("XDG_DATA_DIRS")).split(u':')) {
        if (QDir::isAbsolutePath(m)) {
            mista.append(QDir::cleanPath(m));
        }
    }
    return mista.isEmpty()
               ? QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}
               : mista;
}

}  // namespace

QString znacka() {
    return QStringLiteral("X-Kvelo-Zapsal-Program");
}

Krok krok(const MistaDat& mista, const QString& program) {
    const auto vlastni = PolozkaPlochy::cti(mista.uzivatele + soubor);
    if (vlastni) {
        // A missing key reads as an empty text, so an entry without the marker counts as
        // installed.
        if (vlastni->klice.value(znacka()) != QLatin1String("true")) {
            return Krok::nainstalovana;
        }
        return vlastni->program() == program && ikonyNaMiste(mista.uzivatele) ? Krok::nic
                                                                              : Krok::prepsat;
    }
    // Reached only without an entry in the user's folder; here mere existence decides, whatever
    // the entry starts.
    for (const QString& m : mista.systemova) {
        if (QFileInfo::exists(m + soubor)) {
            return Krok::nainstalovana;
        }
    }
    return Krok::zapsat;
}

QString zapis(const QString& slozkaUzivatele, const QString& program) {
    // Checked before anything is written, so a path that cannot be quoted leaves the folder
    // untouched.
    const auto exec = execProCestu(program);
    if (!exec) {
        return QStringLiteral("cesta k programu obsahuje řídicí znaky");
    }
    // The installed entry with this program in place of the one on PATH.
    QFile vzor(QStringLiteral(":/kvelo/kvelo.desktop"));
    if (!vzor.open(QIODevice::ReadOnly)) {
        return vzor.errorString();
    }
    // Trimming drops the final line break, so the split yields no empty last line and the marker
    // follows directly on the template's last line, in the same group.
    QByteArray obsah;
    for (const QByteArray& radek : vzor.readAll().trimmed().split('\n')) {
        obsah += (radek.startsWith("Exec=") ? "Exec=" + exec->toUtf8() : radek) + '\n';
    }
    obsah += znacka().toUtf8() + "=true\n";
    const QString chyba = KveloZnacka::vykresliIkony(slozkaUzivatele + ikony);
    if (!chyba.isEmpty()) {
        return chyba;
    }
    // The entry last: a menu that shows it finds its icon.
    return zapisPolozkuPlochy(slozkaUzivatele + soubor, obsah).value_or(QString());
}

QString priStartu(const MistaDat& mista, const QString& program) {
    const QString uvod = QStringLiteral("Nabídka aplikací: ");
    const Krok k = krok(mista, program);
    switch (k) {
        case Krok::nic:
            return uvod + QStringLiteral("položka pro tenhle program beze změny");
        case Krok::nainstalovana:
            return uvod + QStringLiteral("nainstalovaná položka zůstává");
        case Krok::zapsat:
        case Krok::prepsat:
            break;
    }
    // Both writing outcomes meet here; k is kept because the sentence below tells a first entry
    // from a rewritten one.
    if (const QString chyba = zapis(mista.uzivatele, program); !chyba.isEmpty()) {
        return uvod + QStringLiteral("položku se nepodařilo zapsat: ") + chyba;
    }
    return uvod + (k == Krok::zapsat ? QStringLiteral("položka s ikonou zapsána pro tenhle program")
                                     : QStringLiteral("položka s ikonou zapsána znovu pro tenhle "
                                                      "program"));
}

std::optional<MistaDat> mistaPlochy() {
    if (Identita::ostryProvoz()) {
        // An unset or relative XDG_DATA_HOME is not absolute and falls back to ~/.local/share.
        const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
        return MistaDat{QDir::isAbsolutePath(data)
                            ? QDir::cleanPath(data)
                            : Cesty::home() + QStringLiteral("/.local/share"),
                        systemovaMista()};
    }
    if (!Identita::jeOstra() && Identita::domov() != Cesty::home()) {
        return MistaDat{Identita::domov() + QStringLiteral("/.local/share"), systemovaMista()};
    }
    return std::nullopt;
}

}  // namespace kvelo::PolozkaVNabidce
