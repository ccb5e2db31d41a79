#include "core/NastaveniSystemu.h"

#include "core/Cesty.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace kvelo::NastaveniSystemu {

namespace {

// "SLOZKA" in an argument list stands for the folder to open.
const QString slozkaMisto = QStringLiteral("SLOZKA");

struct Kandidat {
    QString program;
    QStringList argumenty;
    // The desktop (an XDG_CURRENT_DESKTOP name) whose own program this is;
    // empty for a program of no desktop in particular.
    QString plocha;
};

const QString gnome = QStringLiteral("GNOME");
const QString kde = QStringLiteral("KDE");
const QString xfce = QStringLiteral("XFCE");

std::vector<Kandidat> radek(const QString& adresa) {
    // Xfce's settings manager opens no page by command; for sound it comes
    // after the mixers, which Xfce uses for it.
    const QString xfceSpravce = QStringLiteral("xfce4-settings-manager");
    const Kandidat spravceSouboru{QStringLiteral("xdg-open"), {slozkaMisto}, {}};
    if (adresa == oznameni) {
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}, gnome},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}, kde},
                {xfceSpravce, {}, xfce}};
    }
    if (adresa == zvuk || adresa == zvukPocitace || adresa == mikrofon) {
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}, gnome},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}, kde},
                {QStringLiteral("pavucontrol"), {}, {}},
                {QStringLiteral("pavucontrol-qt"), {}, {}},
                {xfceSpravce, {}, {}}};
    }
    if (adresa == souboryASlozky) {
        return {spravceSouboru};
    }
    if (adresa == uloziste) {
        return {{QStringLiteral("baobab"), {slozkaMisto}, {}}, spravceSouboru};
    }
    return {};
}

// The row with the running desktop's own settings program first: another
// desktop's settings may be installed, but rarely work well outside it.
// Programs of no desktop keep their place.
std::vector<Kandidat> kandidati(const QString& adresa) {
    std::vector<Kandidat> k = radek(adresa);
    const QStringList plochy =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto vlastni = [&](const Kandidat& x) {
        return !x.plocha.isEmpty() && plochy.contains(x.plocha, Qt::CaseInsensitive);
    };
    std::stable_partition(k.begin(), k.end(), vlastni);
    return k;
}

}  // namespace

std::optional<Prikaz> prikaz(const QString& adresa, const QString& slozka) {
    QString cil = slozka;
    if (cil.isEmpty()) {
        cil = adresa == uloziste ? Cesty::podpora() : Cesty::prepisy();
    }
    for (const Kandidat& k : kandidati(adresa)) {
        const QString cesta = QStandardPaths::findExecutable(k.program);
        if (!cesta.isEmpty()) {
            QStringList argumenty = k.argumenty;
            argumenty.replaceInStrings(slozkaMisto, cil);
            return Prikaz{cesta, argumenty};
        }
    }
    return std::nullopt;
}

QString vetaBezProgramu(const QString& adresa) {
    QStringList programy;
    for (const Kandidat& k : radek(adresa)) {
        programy.append(k.program);
    }
    return QStringLiteral(
               "Nastavení se nepodařilo otevřít: v\u00A0počítači není žádný z programů ") +
           programy.join(QStringLiteral(", ")) +
           QStringLiteral(". Otevři nastavení svého prostředí ručně.");
}

bool otevri(const QString& adresa, const QString& slozka) {
    const std::optional<Prikaz> p = prikaz(adresa, slozka);
    return p && QProcess::startDetached(p->program, p->argumenty);
}

}  // namespace kvelo::NastaveniSystemu
