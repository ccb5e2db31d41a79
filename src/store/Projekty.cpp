#include "store/Projekty.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/SoukromaSlozka.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvelo::Projekty {

namespace {

// --- Reading one entry ---------------------------------------------------------
// Only the name can make an entry fail; every other key falls back to a
// default, and a damaged confidential flag counts as confidential.

QString vychoziBarva(const QString& nazev) {
    quint64 soucet = 0;  // wraps around on purpose
    for (char32_t skalar : Unicode::skalary(nazev)) {
        soucet += skalar;
    }
    return paleta().at(static_cast<qsizetype>(soucet % 12));
}

QStringList klicovaSlovaZ(const QJsonValue& v) {
    if (v.isArray()) {
        QStringList slova;
        for (const QJsonValue prvek : v.toArray()) {
            if (!prvek.isString()) {
                return {};
            }
            slova.append(prvek.toString());
        }
        return slova;
    }
    if (!v.isString()) {
        return {};
    }
    // A single text is taken as words separated by commas.
    QStringList slova;
    for (const QString& kus : v.toString().split(u',')) {
        const QString slovo = Unicode::orizniMezery(kus);
        if (!slovo.isEmpty()) {
            slova.append(slovo);
        }
    }
    return slova;
}

std::optional<Projekt> projektZ(const QJsonValue& v) {
    if (!v.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = v.toObject();
    const QJsonValue nazev = o.value(QStringLiteral("nazev"));
    if (!nazev.isString() || nazev.toString().trimmed().isEmpty()) {
        return std::nullopt;
    }
    Projekt p;
    p.nazev = nazev.toString().trimmed();
    p.klicovaSlova = klicovaSlovaZ(o.value(QStringLiteral("klicovaSlova")));
    const QJsonValue barva = o.value(QStringLiteral("barva"));
    p.barva = barva.isString() ? barva.toString() : vychoziBarva(p.nazev);
    p.popis = o.value(QStringLiteral("popis")).toString();
    const QJsonValue slozka = o.value(QStringLiteral("slozkaZORV"));
    if (slozka.isString()) {
        p.slozkaZORV = slozka.toString();
    }
    p.pripnuty = o.value(QStringLiteral("pripnuty")).toBool(false);
    const QJsonValue duverny = o.value(QStringLiteral("duverny"));
    p.duverny = duverny.isUndefined() ? false : !duverny.isBool() || duverny.toBool();
    return p;
}

QJsonObject doJson(const Projekt& p) {
    QJsonObject o{
        {QStringLiteral("nazev"), p.nazev},
        {QStringLiteral("popis"), p.popis},
        {QStringLiteral("klicovaSlova"), QJsonArray::fromStringList(p.klicovaSlova)},
        {QStringLiteral("barva"), p.barva},
        {QStringLiteral("pripnuty"), p.pripnuty},
        {QStringLiteral("duverny"), p.duverny},
    };
    if (p.slozkaZORV) {
        o.insert(QStringLiteral("slozkaZORV"), *p.slozkaZORV);
    }
    return o;
}

bool jePlatneUtf8(const QByteArray& bajty) {
    QStringDecoder kontrola(QStringDecoder::Utf8);
    (void)kontrola.decode(bajty);
    return !kontrola.hasError();
}

// --- Backup of a file that could not be read completely ------------------------

// Reads a file of the support folder that holds the list or a copy of it:
// only a regular file, and none larger than any list.
SouborZvenku::Vysledek precti(const QString& cesta) {
    return SouborZvenku::cti(cesta, nejvetsiSoubor, QStringLiteral("Projekty"));
}

void zalohujPoskozeny() {
    // What cannot be read (a pipe, a device, a file too large) has no
    // content to copy.
    const std::optional<QByteArray> obsah = precti(Cesty::projektyJSON()).data;
    if (!obsah) {
        return;
    }
    const QString predpona =
        QFileInfo(Cesty::projektyJSON()).fileName() + QStringLiteral(".poskozeny-");
    const QDir podpora(Cesty::podpora());
    for (const QString& nazev :
         podpora.entryList({predpona + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (precti(podpora.filePath(nazev)).data == obsah) {
            return;  // this damage is saved already
        }
    }
    const auto selhala = [](const QString& duvod) {
        log(QStringLiteral("Projekty: zálohu poškozeného projekty.json nejde uložit: ") + duvod);
    };
    for (int n = 1;; ++n) {
        const QString cas = Format::idSeance(Hodiny::ted());
        const QString nazev =
            predpona + cas + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
        const QByteArray cesta = QFile::encodeName(podpora.filePath(nazev));
        // O_EXCL: an existing backup is never overwritten, even one that another
        // process made a moment ago under the same name.
        const int fd = ::open(cesta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            selhala(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        int chyba = zapisVse(fd, *obsah);
        if (chyba == 0 && ::fsync(fd) != 0) {
            chyba = errno;
        }
        ::close(fd);
        if (chyba != 0) {
            // A partial copy would later pass for a saved one.
            ::unlink(cesta.constData());
            selhala(QString::fromLocal8Bit(std::strerror(chyba)));
            return;
        }
        log(QStringLiteral("Projekty: projekty.json nejde celý přečíst, soubor se nepřepisuje. "
                           "Záloha: ") +
            nazev);
        return;
    }
}

std::recursive_mutex& zamekVProcesu() {
    static std::recursive_mutex m;
    return m;
}

// How deep the current thread is in the lock: the lock file is locked once,
// on the outermost level, as a second lock of it from one process would wait
// for itself.
thread_local int hloubkaZamku = 0;

[[noreturn]] void selhani(ProjektyChyba::Druh druh, const QString& popis) {
    log(QStringLiteral("Projekty.uloz: ") + popis);
    throw ProjektyChyba(druh, popis);
}

}  // namespace

Zamek::Zamek() : vProcesu_(zamekVProcesu()) {
    if (hloubkaZamku++ == 0 && vytvorSoukromouSlozku(Cesty::podpora())) {
        meziProcesy_ = std::make_unique<ZamekSouboru::Drzeni>(Cesty::projektyJSON());
    }
}

Zamek::~Zamek() {
    meziProcesy_.reset();
    --hloubkaZamku;
}

ProjektyChyba::ProjektyChyba(Druh druh, const QString& popis)
    : std::runtime_error(popis.toStdString()), druh_(druh) {}

const QStringList& paleta() {
    static const QStringList barvy = {
        QStringLiteral("#FF6B5B"), QStringLiteral("#FFA23A"), QStringLiteral("#F5C83B"),
        QStringLiteral("#5BC77A"), QStringLiteral("#3BC4C4"), QStringLiteral("#4D9BFF"),
        QStringLiteral("#7C6CF2"), QStringLiteral("#C46CF2"), QStringLiteral("#F26CB0"),
        QStringLiteral("#A0522D"), QStringLiteral("#2BAE8F"), QStringLiteral("#E0703A"),
    };
    return barvy;
}

std::optional<NactenySoubor> nactiSoubor() {
    const SouborZvenku::Vysledek precteno = precti(Cesty::projektyJSON());
    if (!precteno.data) {
        if (precteno.selhani == SouborZvenku::Selhani::chybi) {
            return std::nullopt;
        }
        return NactenySoubor{{}, false, true};
    }
    if (Unicode::zUtf8(*precteno.data).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return zJson(*precteno.data);
}

NactenySoubor zJson(const QByteArray& bajty) {
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(bajty, &chyba);
    if (!jePlatneUtf8(bajty) || chyba.error != QJsonParseError::NoError || !dokument.isArray()) {
        return {{}, false, true};
    }
    NactenySoubor vysledek{{}, true, false};
    for (const QJsonValue polozka : dokument.array()) {
        if (auto projekt = projektZ(polozka)) {
            vysledek.projekty.append(std::move(*projekt));
        } else {
            vysledek.uplne = false;
        }
    }
    return vysledek;
}

QByteArray json(const QList<Projekt>& projekty) {
    QJsonArray pole;
    for (const Projekt& p : projekty) {
        pole.append(doJson(p));
    }
    return Json::zapis(pole);
}

QList<Projekt> vychozi() {
    return {};
}

namespace {

QList<Projekt> serazene(QList<Projekt> projekty) {
    QCollator razeni;
    std::stable_sort(projekty.begin(), projekty.end(),
                     [&razeni](const Projekt& a, const Projekt& b) {
                         return razeni.compare(a.nazev, b.nazev) < 0;
                     });
    return projekty;
}

}  // namespace

QList<Projekt> nacti() {
    const Zamek zamek;
    const auto soubor = nactiSoubor();
    if (!soubor) {
        try {
            uloz(vychozi());
        } catch (const ProjektyChyba&) {
            // Logged by uloz; the starting list is the answer either way.
        }
        return vychozi();
    }
    if (!soubor->uplne) {
        zalohujPoskozeny();
    }
    return serazene(soubor->projekty);
}

QList<Projekt> nactiBezZapisu() {
    const auto soubor = nactiSoubor();
    return soubor ? serazene(soubor->projekty) : vychozi();
}

void uloz(const QList<Projekt>& projekty) {
    vytvorSoukromouSlozku(Cesty::podpora());
    const Zamek zamek;
    QList<Projekt> kZapisu = projekty;
    if (const auto soucasny = nactiSoubor(); soucasny && !soucasny->uplne) {
        zalohujPoskozeny();
        if (soucasny->necitelny) {
            selhani(ProjektyChyba::Druh::necitelny,
                    QStringLiteral("projekty.json nejde přečíst jako seznam projektů, proto se "
                                   "nepřepisuje; poškozený soubor je zálohovaný vedle něj"));
        }
        // While the list is incomplete, a write never makes a confidential
        // project visible to AI clients: the caller's copy may predate the
        // flag, or come from a read that missed it.
        for (Projekt& p : kZapisu) {
            const bool bylDuverny = std::any_of(
                soucasny->projekty.cbegin(), soucasny->projekty.cend(),
                [&p](const Projekt& q) { return q.duverny && Unicode::stejne(q.nazev, p.nazev); });
            p.duverny = p.duverny || bylDuverny;
        }
    }
    try {
        zapisAtomicky(Cesty::projektyJSON(), json(kZapisu), 0600);
    } catch (const ChybaZapisu& e) {
        selhani(ProjektyChyba::Druh::zapis, QString::fromUtf8(e.what()));
    }
}

void dopln(const QList<Projekt>& projekty) {
    const Zamek zamek;
    const auto soubor = nactiSoubor();
    if (soubor && !soubor->uplne) {
        return;
    }
    const QList<Projekt> vSouboru = soubor ? soubor->projekty : QList<Projekt>{};
    QList<Projekt> vysledek = vSouboru;
    for (const Projekt& p : projekty) {
        const bool znamy = std::any_of(vSouboru.cbegin(), vSouboru.cend(), [&p](const Projekt& q) {
            return Unicode::stejne(q.nazev, p.nazev);
        });
        if (!znamy) {
            vysledek.append(p);
        }
    }
    if (vysledek.size() > vSouboru.size()) {
        uloz(vysledek);
    }
}

}  // namespace kvelo::Projekty
