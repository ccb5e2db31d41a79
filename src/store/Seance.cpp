#include "store/Seance.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/JsonCteni.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/SoukromaSlozka.h"
#include "core/SurovyText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kvelo {

namespace {

const QString metaSoubor = QStringLiteral("meta.json");

// --- Writing -----------------------------------------------------------------

// JSON has no infinity or NaN; a record holding one is refused rather than
// written as null, which its own reader would not take back.
QJsonValue konecne(double cislo, const char* klic) {
    if (!std::isfinite(cislo)) {
        throw std::domain_error(std::string("hodnota „") + klic + "“ není konečné číslo");
    }
    return cislo;
}

// ISO 8601 in UTC at whole seconds: fractions are dropped.
QString datum(const QDateTime& d) {
    return d.toUTC().toString(Qt::ISODate);
}

template <typename T, typename F>
void volitelne(QJsonObject& o, const char* klic, const std::optional<T>& hodnota, F prevod) {
    if (hodnota) {
        o.insert(QLatin1String(klic), prevod(*hodnota));
    }
}

QJsonValue jakoText(const QString& s) {
    return s;
}

QJsonObject uctenkaDoJson(const Uctenka& u) {
    QJsonObject o;
    const auto cislo = [](const char* klic) {
        return [klic](double d) { return konecne(d, klic); };
    };
    o.insert(QStringLiteral("delka"), konecne(u.delka, "delka"));
    volitelne(o, "zvukJa", u.zvukJa, cislo("zvukJa"));
    volitelne(o, "zvukOstatni", u.zvukOstatni, cislo("zvukOstatni"));
    volitelne(o, "tichoOstatniOd", u.tichoOstatniOd, cislo("tichoOstatniOd"));
    volitelne(o, "tichoOstatniDo", u.tichoOstatniDo, cislo("tichoOstatniDo"));
    o.insert(QStringLiteral("slov"), u.slov);
    volitelne(o, "nezpracovano", u.nezpracovano, cislo("nezpracovano"));
    o.insert(QStringLiteral("projekt"), u.projekt);
    o.insert(QStringLiteral("osobni"), u.osobni);
    o.insert(QStringLiteral("problemy"), QJsonArray::fromStringList(u.problemy));
    return o;
}

QByteArray doJson(const Seance& s) {
    QJsonObject o;
    o.insert(QStringLiteral("id"), s.id);
    o.insert(QStringLiteral("zacatek"), datum(s.zacatek));
    volitelne(o, "konec", s.konec, datum);
    o.insert(QStringLiteral("zdroj"), s.zdroj);
    volitelne(o, "aplikace", s.aplikace, jakoText);
    volitelne(o, "bundleID", s.bundleID, jakoText);
    QJsonArray segmenty;
    for (const Segment& seg : s.segmenty) {
        segmenty.append(QJsonObject{{QStringLiteral("stopa"), textStopy(seg.stopa)},
                                    {QStringLiteral("soubor"), seg.soubor},
                                    {QStringLiteral("offset"), konecne(seg.offset, "offset")}});
    }
    o.insert(QStringLiteral("segmenty"), segmenty);
    o.insert(QStringLiteral("stav"), textStavu(s.stav));
    volitelne(o, "chyba", s.chyba, jakoText);
    volitelne(o, "postup", s.postup, [](double d) { return konecne(d, "postup"); });
    volitelne(o, "krok", s.krok, jakoText);
    volitelne(o, "prepisCesta", s.prepisCesta, jakoText);
    volitelne(o, "vynutitProjekt", s.vynutitProjekt, jakoText);
    volitelne(o, "zpracovatDo", s.zpracovatDo, [](double d) { return konecne(d, "zpracovatDo"); });
    volitelne(o, "uctenka", s.uctenka, uctenkaDoJson);
    volitelne(o, "zkusebni", s.zkusebni, [](bool b) { return QJsonValue(b); });
    volitelne(o, "sluzba", s.sluzba, jakoText);
    volitelne(o, "nazevSchuzky", s.nazevSchuzky, jakoText);
    volitelne(o, "jazyk", s.jazyk, jakoText);
    volitelne(o, "chybaDruh", s.chybaDruh, jakoText);
    return Json::zapis(o);
}

// --- Reading -------------------------------------------------------------------
// The file is written only by the application, so it is read strictly: a
// missing required key, a wrong type, an unknown state or track, or a date in
// another form makes the whole record unreadable. An optional key holding
// null counts as missing.

using Json::ChybaCteni;

template <typename F>
auto kdyzJe(const QJsonObject& o, const QString& klic, F cteni)
    -> std::optional<decltype(cteni(o, klic))> {
    const auto it = o.constFind(klic);
    if (it == o.constEnd() || it->isNull()) {
        return std::nullopt;
    }
    return cteni(o, klic);
}

double konecneCislo(const QJsonObject& o, const QString& klic) {
    const double d = Json::cislo(o, klic);
    if (!std::isfinite(d)) {
        throw ChybaCteni(QStringLiteral("klíč „%1“ není konečné číslo").arg(klic).toStdString());
    }
    return d;
}

// The internet date-time form: whole seconds, "Z" or an offset.
QDateTime datumZ(const QJsonObject& o, const QString& klic) {
    static const QRegularExpression tvar(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}T([01]\d|2[0-3]):[0-5]\d:[0-5]\d(Z|[+-]\d{2}:\d{2})$)"));
    const QString text = Json::text(o, klic);
    const QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (!tvar.match(text).hasMatch() || !d.isValid()) {
        throw ChybaCteni(QStringLiteral("klíč „%1“ není datum ISO 8601").arg(klic).toStdString());
    }
    return d.toUTC();
}

Segment segmentZ(const QJsonValue& v) {
    if (!v.isObject()) {
        throw ChybaCteni("segment není objekt");
    }
    const QJsonObject o = v.toObject();
    const auto stopa = stopaZTextu(Json::text(o, QStringLiteral("stopa")));
    if (!stopa) {
        throw ChybaCteni("neznámá stopa segmentu");
    }
    return {*stopa, Json::text(o, QStringLiteral("soubor")),
            konecneCislo(o, QStringLiteral("offset"))};
}

Uctenka uctenkaZ(const QJsonObject& o) {
    Uctenka u;
    u.delka = konecneCislo(o, QStringLiteral("delka"));
    u.zvukJa = kdyzJe(o, QStringLiteral("zvukJa"), konecneCislo);
    u.zvukOstatni = kdyzJe(o, QStringLiteral("zvukOstatni"), konecneCislo);
    u.tichoOstatniOd = kdyzJe(o, QStringLiteral("tichoOstatniOd"), konecneCislo);
    u.tichoOstatniDo = kdyzJe(o, QStringLiteral("tichoOstatniDo"), konecneCislo);
    u.slov = Json::celeCislo(o, QStringLiteral("slov"));
    u.nezpracovano = kdyzJe(o, QStringLiteral("nezpracovano"), konecneCislo);
    u.projekt = Json::text(o, QStringLiteral("projekt"));
    u.osobni = Json::logicka(o, QStringLiteral("osobni"));
    u.problemy = Json::texty(o, QStringLiteral("problemy"));
    return u;
}

// A receipt is a report about a finished run, not part of what the
// recording is: one that does not decode is left out, so that the recording
// still shows in the lists and is still found by recovery and clean-up. It
// is logged once per recording and process, as the lists read it often.
std::optional<Uctenka> uctenkaNeboNic(const QJsonObject& o, const QString& id) {
    try {
        if (const auto u = kdyzJe(o, QStringLiteral("uctenka"), Json::podobjekt)) {
            return uctenkaZ(*u);
        }
        return std::nullopt;
    } catch (const ChybaCteni& e) {
        static std::mutex zamek;
        static QSet<QString> zalogovane;
        bool poprve = false;
        {
            const std::lock_guard z(zamek);
            poprve = !zalogovane.contains(id);
            zalogovane.insert(id);
        }
        if (poprve) {
            log(QStringLiteral("Účtenka ") + id +
                QStringLiteral(": uložená účtenka nejde přečíst, vynechávám ji (") +
                QString::fromUtf8(e.what()) + QLatin1Char(')'));
        }
        return std::nullopt;
    }
}

Seance zJson(const QByteArray& bajty) {
    const QJsonObject o = Json::objekt(bajty);
    Seance s;
    s.id = Json::text(o, QStringLiteral("id"));
    s.zacatek = datumZ(o, QStringLiteral("zacatek"));
    s.konec = kdyzJe(o, QStringLiteral("konec"), datumZ);
    s.zdroj = Json::text(o, QStringLiteral("zdroj"));
    s.aplikace = kdyzJe(o, QStringLiteral("aplikace"), Json::text);
    s.bundleID = kdyzJe(o, QStringLiteral("bundleID"), Json::text);
    const QJsonValue segmenty = o.value(QStringLiteral("segmenty"));
    if (!segmenty.isArray()) {
        throw ChybaCteni("klíč „segmenty“ chybí nebo není seznam");
    }
    for (const QJsonValue seg : segmenty.toArray()) {
        s.segmenty.append(segmentZ(seg));
    }
    const auto stav = stavZTextu(Json::text(o, QStringLiteral("stav")));
    if (!stav) {
        throw ChybaCteni("neznámý stav nahrávky");
    }
    s.stav = *stav;
    s.chyba = kdyzJe(o, QStringLiteral("chyba"), Json::text);
    s.postup = kdyzJe(o, QStringLiteral("postup"), konecneCislo);
    s.krok = kdyzJe(o, QStringLiteral("krok"), Json::text);
    s.prepisCesta = kdyzJe(o, QStringLiteral("prepisCesta"), Json::text);
    s.vynutitProjekt = kdyzJe(o, QStringLiteral("vynutitProjekt"), Json::text);
    s.zpracovatDo = kdyzJe(o, QStringLiteral("zpracovatDo"), konecneCislo);
    s.uctenka = uctenkaNeboNic(o, s.id);
    s.zkusebni = kdyzJe(o, QStringLiteral("zkusebni"), Json::logicka);
    s.sluzba = kdyzJe(o, QStringLiteral("sluzba"), Json::text);
    s.nazevSchuzky = kdyzJe(o, QStringLiteral("nazevSchuzky"), Json::text);
    s.jazyk = kdyzJe(o, QStringLiteral("jazyk"), Json::text);
    s.chybaDruh = kdyzJe(o, QStringLiteral("chybaDruh"), Json::text);
    return s;
}

// An identifier names one folder inside the recordings folder. One read
// from a damaged or planted meta.json may hold anything, and is never let
// out of it: no separator, no "." or "..", no control character.
bool jeNazevSlozky(const QString& id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           std::none_of(id.begin(), id.end(), [](QChar z) {
               return z == QLatin1Char('/') || z.category() == QChar::Other_Control;
           });
}

// The record in the folder `nazev` of the recordings folder. A record whose
// id names another folder is not this folder's: it is not read, so no
// record taken from a file ever carries an id other than its own folder's,
// and saving it can only write there. `proc`, when given, receives why a
// meta.json that exists cannot be read.
std::optional<Seance> nactiZeSlozky(const QString& nazev, QString* proc = nullptr) {
    if (!jeNazevSlozky(nazev)) {
        return std::nullopt;
    }
    const SouborZvenku::Vysledek precteno = Seance::ctiMeta(
        Cesty::nahravky() + QLatin1Char('/') + nazev, QStringLiteral("Nahrávky"));
    if (!precteno.data) {
        if (proc != nullptr && precteno.selhani != SouborZvenku::Selhani::chybi) {
            *proc = precteno.popis;
        }
        return std::nullopt;
    }
    try {
        Seance s = zJson(*precteno.data);
        if (s.id != nazev) {
            if (proc != nullptr) {
                *proc = QStringLiteral("id nahrávky v něm není název její složky");
            }
            return std::nullopt;
        }
        return s;
    } catch (const ChybaCteni& e) {
        if (proc != nullptr) {
            *proc = QString::fromUtf8(e.what());
        }
        return std::nullopt;
    }
}

}  // namespace

QString textStavu(StavSeance stav) {
    switch (stav) {
        case StavSeance::nahrava:
            return QStringLiteral("nahrava");
        case StavSeance::ceka:
            return QStringLiteral("ceka");
        case StavSeance::zpracovava:
            return QStringLiteral("zpracovava");
        case StavSeance::hotovo:
            return QStringLiteral("hotovo");
        case StavSeance::chyba:
            return QStringLiteral("chyba");
    }
    return {};
}

std::optional<StavSeance> stavZTextu(const QString& text) {
    return zeSurovehoTextu(text,
                           {StavSeance::nahrava, StavSeance::ceka, StavSeance::zpracovava,
                            StavSeance::hotovo, StavSeance::chyba},
                           textStavu);
}

QString Seance::slozka() const {
    return Cesty::nahravky() + QLatin1Char('/') + id;
}

QString Seance::metaURL() const {
    return slozka() + QLatin1Char('/') + metaSoubor;
}

double Seance::delka(const QDateTime& ted) const {
    return static_cast<double>(zacatek.msecsTo(konec.value_or(ted))) / 1000.0;
}

double Seance::delkaObsahu(const QDateTime& ted) const {
    const double cela = delka(ted);
    if (!zpracovatDo) {
        return cela;
    }
    return std::max(0.0, std::min(*zpracovatDo, cela));
}

Seance Seance::nova(const QString& zdroj, const std::optional<QString>& aplikace,
                    const std::optional<QString>& bundleID, const QDateTime& zacatek) {
    const QString zaklad = Format::idSeance(zacatek);
    if (!vytvorSoukromouSlozku(Cesty::nahravky())) {
        throw SeanceChyba(QStringLiteral("složku nahrávek %1 nejde vytvořit")
                              .arg(Cesty::nahravky())
                              .toStdString());
    }
    Seance s;
    s.zacatek = zacatek;
    s.zdroj = zdroj;
    s.aplikace = aplikace;
    s.bundleID = bundleID;
    // Creating the folder is itself the test whether the name is free, so two
    // recordings that start in the same second, in this process or another,
    // never get the same folder. A file of that name counts as taken too.
    for (int n = 1;; ++n) {
        s.id = n == 1 ? zaklad : zaklad + QLatin1Char('-') + QString::number(n);
        if (::mkdir(QFile::encodeName(s.slozka()).constData(), 0700) == 0) {
            return s;
        }
        const int chyba = errno;
        if (chyba != EEXIST) {
            throw SeanceChyba(QStringLiteral("%1: %2")
                                  .arg(s.slozka(), QString::fromLocal8Bit(std::strerror(chyba)))
                                  .toStdString());
        }
    }
}

void Seance::uloz() const {
    if (!jeNazevSlozky(id)) {
        log(QStringLiteral("Seance.uloz: id nahrávky není název složky, nic nezapisuji"));
        return;
    }
    try {
        // Only the recording's own folder is made here, never a chain of
        // folders, so no identifier can make one anywhere else.
        if (!vytvorSoukromouSlozku(Cesty::nahravky()) ||
            (::mkdir(QFile::encodeName(slozka()).constData(), 0700) != 0 && errno != EEXIST) ||
            !QFileInfo(slozka()).isDir()) {
            throw std::runtime_error("složku nahrávky nejde vytvořit");
        }
        zapisAtomicky(metaURL(), doJson(*this), 0600);
    } catch (const std::exception& e) {
        log(QStringLiteral("Seance.uloz ") + id + QStringLiteral(": ") +
            QString::fromUtf8(e.what()));
    }
}

std::optional<Seance> Seance::nacti(const QString& id) {
    return nactiZeSlozky(id);
}

QByteArray Seance::json() const {
    return doJson(*this);
}

SouborZvenku::Vysledek Seance::ctiMeta(const QString& slozka, const QString& kdo) {
    return SouborZvenku::cti(slozka + QLatin1Char('/') + metaSoubor, nejvetsiMeta, kdo);
}

std::optional<Seance> Seance::zBajtu(const QByteArray& bajty) {
    try {
        return zJson(bajty);
    } catch (const ChybaCteni&) {
        return std::nullopt;
    }
}

std::optional<QString> Seance::procNejdeNacist(const QString& id) {
    QString proc;
    if (nactiZeSlozky(id, &proc) || proc.isEmpty()) {
        return std::nullopt;
    }
    return proc;
}

QList<Seance> Seance::vsechny() {
    const QDir slozka(Cesty::nahravky());
    QList<Seance> vysledek;
    const QStringList nazvy = slozka.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& nazev : nazvy) {
        if (auto s = nactiZeSlozky(nazev)) {
            vysledek.append(std::move(*s));
        }
    }
    std::stable_sort(vysledek.begin(), vysledek.end(),
                     [](const Seance& a, const Seance& b) { return a.zacatek > b.zacatek; });
    return vysledek;
}

}  // namespace kvelo
