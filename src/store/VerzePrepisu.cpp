/*
 * Keeps earlier contents of transcript files as copies whose names carry their metadata: a local
 * time stamp and the raw reason. uschovej writes such a copy, seznamVeSlozce turns the names back
 * into Zaznam values, and nacti, obnov and uklid work from those. No index is kept beside the
 * folders, so the name format must stay readable by zRazitka and duvodZHodnoty. uschovej and uklid
 * hold one mutex while they change the folders. obnov does not write the transcript itself but
 * passes it to Sklad::uloz.
 */
#include "store/VerzePrepisu.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "core/SouborZvenku.h"
#include "core/SoukromaSlozka.h"
#include "core/SurovyText.h"
#include "core/Unicode.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <mutex>

namespace kvelo::VerzePrepisu {

namespace {

// Length of the stamp below: 8 digits, a hyphen, 6 digits, a hyphen and 3 digits make 19. Change
// both together, since the listing cuts names at this length.
constexpr qsizetype delkaRazitka = 19;
const QString formatJmena = QStringLiteral("yyyyMMdd-HHmmss-zzz");

std::mutex& zamek() {
    static std::mutex m;
    return m;
}

// The C locale keeps the digits independent of the user's settings, and the fixed width makes the
// text order of names follow the stamped time.
QString razitko(const QDateTime& cas) {
    return QLocale::c().toString(cas.toLocalTime(), formatJmena);
}

std::optional<QDateTime> zRazitka(const QString& text) {
    if (text.size() != delkaRazitka) {
        return std::nullopt;
    }
    QDateTime cas = QLocale::c().toDateTime(text, formatJmena);
    if (!cas.isValid()) {
        return std::nullopt;
    }
    return cas;
}

std::optional<QByteArray> precti(const QString& cesta) {
    return SouborZvenku::cti(cesta, Prepis::nejvetsiSoubor, QStringLiteral("Verze přepisů")).data;
}

// Gives nothing for bytes that are not valid UTF-8, where a plain conversion would put replacement
// characters into the text.
std::optional<QString> utf8(const QByteArray& bajty) {
    QStringDecoder dekoder(QStringDecoder::Utf8);
    QString text = dekoder.decode(bajty);
    if (dekoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

QList<Zaznam> seznamVeSlozce(const QString& cesta) {
    QList<Zaznam> vysledek;
    const QDir dir(cesta);
    for (const QString& jmeno : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // A name needs the .md ending and more than the stamp's 19 characters; together with the
        // stamp check below this leaves foreign files out of the list, and so out of any deletion
        // based on it.
        if (!jmeno.endsWith(QStringLiteral(".md")) || jmeno.size() <= delkaRazitka) {
            continue;
        }
        const auto datum = zRazitka(jmeno.left(delkaRazitka));
        if (!datum) {
            continue;
        }
        // From "20240305-143000-123-text.md" this takes "text". An unknown reason becomes jine, so
        // the version stays listed and can still be restored or cleaned up.
        const QString bezPripony = jmeno.chopped(3);
        const QString posledni = bezPripony.section(QLatin1Char('-'), -1);
        vysledek.append(
            {dir.filePath(jmeno), *datum, duvodZHodnoty(posledni).value_or(Duvod::jine)});
    }
    // Newest first, by name. uschovej relies on it: the first entry is the latest version and the
    // tail holds the oldest.
    std::sort(vysledek.begin(), vysledek.end(),
              [](const Zaznam& a, const Zaznam& b) { return a.id() > b.id(); });
    return vysledek;
}

void nelzeUschovat(const QString& id, const QString& duvod) {
    log(QStringLiteral("Verze ") + id + QStringLiteral(": předchozí verzi nejde uschovat (") +
        duvod + QLatin1Char(')'));
}

struct Popis {
    Duvod duvod;
    const char* surova;
    const char* popis;
};

// Each Duvod needs a row here, because popisDuvodu uses the found row without checking for the
// end. A new reason also belongs in vsechny(). The raw values are part of existing file names, so
// changing one turns older versions into jine.
const Popis popisy[] = {
    {Duvod::nazev, "nazev", "před přejmenováním"},
    {Duvod::projekt, "projekt", "před přesunem do jiného projektu"},
    {Duvod::text, "text", "před úpravou textu"},
    {Duvod::mluvci, "mluvci", "před přejmenováním mluvčího"},
    {Duvod::zpracovani, "zpracovani", "před novým přepisem"},
    {Duvod::smazani, "smazani", "před smazáním"},
    {Duvod::obnova, "obnova", "před obnovením starší verze"},
    {Duvod::jine, "jine", "před změnou"},
};

const Popis& popisDuvodu(Duvod duvod) {
    return *std::find_if(std::begin(popisy), std::end(popisy),
                         [duvod](const Popis& p) { return p.duvod == duvod; });
}

}  // namespace

QString surovaHodnota(Duvod duvod) {
    return QString::fromLatin1(popisDuvodu(duvod).surova);
}

std::optional<Duvod> duvodZHodnoty(const QString& hodnota) {
    return zeSurovehoTextu(hodnota, vsechny(), surovaHodnota);
}

QString popis(Duvod duvod) {
    // The labels contain accented letters, hence UTF-8 here and Latin-1 for the raw values.
    return QString::fromUtf8(popisDuvodu(duvod).popis);
}

const QList<Duvod>& vsechny() {
    static const QList<Duvod> vse = {Duvod::nazev,  Duvod::projekt,    Duvod::text,
                                     Duvod::mluvci, Duvod::zpracovani, Duvod::smazani,
                                     Duvod::obnova, Duvod::jine};
    return vse;
}

QString Zaznam::id() const {
    return QFileInfo(url).fileName();
}

size_t qHash(const Zaznam& zaznam, size_t seed) {
    return qHashMulti(seed, zaznam.url, zaznam.datum, static_cast<int>(zaznam.duvod));
}

QString koren() {
    return Cesty::podpora() + QStringLiteral("/verze");
}

QString slozka(const QString& id) {
    return koren() + QLatin1Char('/') + id;
}

// Compares from the narrowest change to the widest. With the same body, a changed project wins
// over a changed title, and any other difference is jine. With a changed body, new speaker names
// over unchanged paragraph texts mean mluvci; otherwise the share of common paragraphs decides.
Duvod duvod(const Prepis& stary, const Prepis& novy) {
    if (stary.telo == novy.telo) {
        if (stary.projekt != novy.projekt) {
            return Duvod::projekt;
        }
        return stary.nazev != novy.nazev ? Duvod::nazev : Duvod::jine;
    }
    const QList<Odstavec> a = stary.odstavce();
    const QList<Odstavec> b = novy.odstavce();
    auto texty = [](const QList<Odstavec>& odstavce) {
        QStringList t;
        for (const Odstavec& o : odstavce) {
            t.append(o.text);
        }
        return t;
    };
    if (stary.mluvci != novy.mluvci && texty(a) == texty(b)) {
        return Duvod::mluvci;
    }
    const QStringList ta = texty(a);
    const QStringList tb = texty(b);
    // As sets, repeated paragraphs count once and their order does not matter.
    const QSet<QString> A(ta.cbegin(), ta.cend());
    const QSet<QString> B(tb.cbegin(), tb.cend());
    if (A.isEmpty()) {
        return Duvod::text;
    }
    // Fewer than half of the larger set in common means a new transcription. With 10 old and 12
    // new paragraphs, 5 shared give 10 < 12 and zpracovani; 6 shared give 12 < 12, which is false,
    // so text.
    const qsizetype spolecne = QSet<QString>(A).intersect(B).size();
    return 2 * spolecne < std::max(A.size(), B.size()) ? Duvod::zpracovani : Duvod::text;
}

std::optional<QString> uschovej(const QString& id, const QString& soubor,
                                const std::optional<QString>& novyText, Duvod duvod,
                                const QDateTime& ted) {
    // The id becomes a folder name, so it is checked before any path is built from it.
    if (!Prepis::platneId(id)) {
        return std::nullopt;
    }
    const auto bajty = precti(soubor);
    if (!bajty || bajty->isEmpty()) {
        return std::nullopt;
    }
    // Text that does not decode skips the comparisons of text, but its bytes are still stored as
    // they are. NFC makes composed and decomposed accents equal, so a difference in that alone
    // stores no version.
    const auto stary = utf8(*bajty);
    if (stary && novyText && Unicode::nfc(*stary) == Unicode::nfc(*novyText)) {
        return std::nullopt;
    }

    // Held from the listing to the last removal, so that no other thread takes the chosen stamp or
    // changes the list in between.
    std::lock_guard drzeni(zamek());
    const QList<Zaznam> existujici = seznam(id);
    if (!existujici.isEmpty()) {
        if (const auto posledni = precti(existujici.first().url)) {
            if (*posledni == *bajty) {
                return std::nullopt;
            }
            const auto posledniText = utf8(*posledni);
            if (stary && posledniText && Unicode::nfc(*stary) == Unicode::nfc(*posledniText)) {
                return std::nullopt;
            }
        }
    }
    if (!vytvorSoukromouSlozku(slozka(id))) {
        nelzeUschovat(id, QStringLiteral("složku verzí nejde vytvořit"));
        return std::nullopt;
    }
    QDateTime cas = ted;
    // Keeps the new version first in the list even if the clock has gone back: with the newest at
    // 14:30:00.500 and ted at 14:30:00.200, the stamp becomes 14:30:00.501.
    if (!existujici.isEmpty() && cas <= existujici.first().datum) {
        cas = existujici.first().datum.addMSecs(1);
    }
    auto obsazeno = [&existujici](const QString& r) {
        return std::any_of(existujici.cbegin(), existujici.cend(),
                           [&r](const Zaznam& z) { return z.id().startsWith(r); });
    };
    // Two different moments can share a local stamp when the clock is put back an hour, so the
    // text itself is tested against the existing names.
    while (obsazeno(razitko(cas))) {
        cas = cas.addMSecs(1);
    }
    const QString cesta = slozka(id) + QLatin1Char('/') + razitko(cas) + QLatin1Char('-') +
                          surovaHodnota(duvod) + QStringLiteral(".md");
    try {
        zapisAtomicky(cesta, *bajty, 0600);
    } catch (const ChybaZapisu& e) {
        nelzeUschovat(id, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // The new file is not in existujici, so 59 old ones may stay to make 60. With 60 existing,
    // only index 59, the oldest, goes. This runs after the write, so a failed write costs no older
    // version.
    for (qsizetype i = maxNaPrepis - 1; i < existujici.size(); ++i) {
        QFile::remove(existujici[i].url);
    }
    return cesta;
}

// Must not take the lock: uschovej calls this while holding it, and std::mutex cannot be locked
// twice by one thread.
QList<Zaznam> seznam(const QString& id) {
    if (!Prepis::platneId(id)) {
        return {};
    }
    return seznamVeSlozce(slozka(id));
}

std::optional<Prepis> nacti(const Zaznam& verze, const QString& url) {
    const auto bajty = precti(verze.url);
    if (!bajty) {
        return std::nullopt;
    }
    const auto text = utf8(*bajty);
    if (!text) {
        return std::nullopt;
    }
    return Prepis::parsuj(*text, url);
}

// Looks only between the first two lines that are "---" after trimming; without both there is no
// project. The first line starting with "projekt:" decides, even if its value is empty.
std::optional<QString> projekt(const QString& textSouboru) {
    const QStringList radky = textSouboru.split(QLatin1Char('\n'));
    const auto oddelovac = [](const QString& r) {
        return Unicode::orizniMezery(r) == QStringLiteral("---");
    };
    const auto zacatek = std::find_if(radky.cbegin(), radky.cend(), oddelovac);
    if (zacatek == radky.cend()) {
        return std::nullopt;
    }
    const auto konec = std::find_if(zacatek + 1, radky.cend(), oddelovac);
    if (konec == radky.cend()) {
        return std::nullopt;
    }
    for (auto it = zacatek + 1; it != konec; ++it) {
        if (!it->startsWith(QStringLiteral("projekt:"))) {
            continue;
        }
        // The key with its colon is 8 characters long. Double quotes undo backslash escapes,
        // single quotes undo doubled apostrophes: 'Petr''s' gives Petr's.
        QString v = Unicode::orizniMezery(it->mid(8));
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
            v = v.mid(1, v.size() - 2);
            v.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            v.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        } else if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) &&
                   v.endsWith(QLatin1Char('\''))) {
            v = v.mid(1, v.size() - 2);
            v.replace(QStringLiteral("''"), QStringLiteral("'"));
        }
        if (v.isEmpty()) {
            return std::nullopt;
        }
        return Unicode::nfc(v);
    }
    return std::nullopt;
}

Prepis obnov(const Zaznam& verze, const QString& id) {
    const auto soucasny = Sklad::najdi(id);
    // If the store no longer finds the transcript, the version gets a substitute path in the
    // transcripts folder.
    const QString cil =
        soucasny ? soucasny->url : Cesty::prepisy() + QStringLiteral("/obnoveny.md");
    const auto bajty = precti(verze.url);
    const auto text = bajty ? utf8(*bajty) : std::nullopt;
    auto prepis = text ? Prepis::parsuj(*text, cil) : std::nullopt;
    // A version whose own id differs is refused as unreadable, since saving it would write to
    // another transcript.
    if (!prepis || prepis->id != id) {
        throw SkladChyba(SkladChyba::Druh::nenalezeno,
                         QStringLiteral("verze přepisu ") + id + QStringLiteral(" nejde přečíst"));
    }
    if (const auto p = projekt(*text)) {
        prepis->projekt = *p;
    }
    prepis->zaklad.reset();
    prepis->odlozeny = false;
    return Sklad::uloz(*prepis, Duvod::obnova);
}

int uklid(const QDateTime& ted) {
    std::lock_guard drzeni(zamek());
    // 30 days are 2,592,000 seconds. The comparison below is strict, so a version exactly that old
    // stays.
    const QDateTime limit = ted.addSecs(-static_cast<qint64>(dni) * 86400);
    int smazano = 0;
    const QDir verze(koren());
    for (const QString& jmeno :
         verze.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString cesta = verze.filePath(jmeno);
        // Lists by path instead of through seznam, so folders whose name is not a valid id are
        // cleaned too.
        for (const Zaznam& z : seznamVeSlozce(cesta)) {
            if (z.datum < limit && QFile::remove(z.url)) {
                ++smazano;
            }
        }
        const QFileInfo info(cesta);
        // Versions live in folders, so a plain file or a link directly under the root is removed.
        // isDir follows links, hence the separate test; remove then deletes the link and not its
        // target.
        if (!info.isDir() || info.isSymLink()) {
            // Not added to smazano, which counts removed versions only.
            QFile::remove(cesta);
        } else if (QDir(cesta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot)) {
            QDir().rmdir(cesta);
        }
    }
    if (smazano > 0) {
        log(QStringLiteral("Verze: smazáno ") + QString::number(smazano) +
            QStringLiteral(" verzí starších než ") + QString::number(dni) + QStringLiteral(" dní"));
    }
    return smazano;
}

}  // namespace kvelo::VerzePrepisu
