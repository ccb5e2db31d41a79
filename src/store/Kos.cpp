#include "store/Kos.h"

#include "core/Cesty.h"
#include "store/Index.h"
#include "store/OdlozeneSoubory.h"
#include "store/Sklad.h"
#include "store/SlozkaProjektu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kvelo::Sklad {

namespace {

bool existuje(const QString& cesta) {
    // A dangling link is something too: restoring must not replace it.
    return QFileInfo(cesta).exists() || QFileInfo(cesta).isSymLink();
}

// Moves the item to the Trash; nothing when the Trash took it but did not
// say where (it then cannot be restored through the list). Throws zapis.
std::optional<Vyhozeno> doKose(const QString& cesta) {
    QFile polozka(cesta);
    if (!polozka.moveToTrash()) {
        throw SkladChyba(SkladChyba::Druh::zapis,
                         cesta + QStringLiteral(": ") + polozka.errorString());
    }
    const QString vKosi = polozka.fileName();
    if (vKosi.isEmpty() || vKosi == cesta) {
        return std::nullopt;
    }
    return Vyhozeno{cesta, vKosi};
}

// The freedesktop Trash keeps "files/<name>" with "info/<name>.trashinfo"
// beside it; the info entry goes when the item leaves the Trash.
QString infoSoubor(const QString& vKosi) {
    const QFileInfo info(vKosi);
    const QDir files(info.absolutePath());
    if (files.dirName() != QStringLiteral("files")) {
        return {};
    }
    return QFileInfo(files.absolutePath()).absolutePath() + QStringLiteral("/info/") +
           info.fileName() + QStringLiteral(".trashinfo");
}

void odeberInfo(const QString& vKosi) {
    if (const QString info = infoSoubor(vKosi); !info.isEmpty()) {
        QFile::remove(info);
    }
}

// Whether the Trash's own record names `puvodni` as the item's place. The
// item in the Trash may meanwhile be another one under the same name (the
// user emptied the Trash and deleted something else): that one must not be
// moved into the library. Without a record there is nothing to contradict.
bool patriNaMisto(const QString& vKosi, const QString& puvodni) {
    QFile info(infoSoubor(vKosi));
    if (info.fileName().isEmpty() || !info.open(QIODevice::ReadOnly)) {
        return true;
    }
    for (const QByteArray& radek : info.readAll().split('\n')) {
        if (radek.startsWith("Path=")) {
            QString cesta = QUrl::fromPercentEncoding(radek.mid(5).trimmed());
            if (QFileInfo(cesta).isRelative()) {
                // A Trash on another volume records paths from its top.
                const QDir trash = QFileInfo(info.fileName()).dir();
                cesta =
                    QDir(trash.absolutePath() + QStringLiteral("/../..")).absoluteFilePath(cesta);
            }
            return QDir::cleanPath(cesta) == QDir::cleanPath(puvodni);
        }
    }
    return false;
}

QString systemovaChyba(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

QString jmeno(const Vyhozeno& v) {
    return QStringLiteral("„") + QFileInfo(v.puvodni).fileName() + QStringLiteral("“");
}

}  // namespace

size_t qHash(const Vyhozeno& v, size_t seed) {
    return qHashMulti(seed, v.puvodni, v.vKosi);
}

QList<Vyhozeno> smaz(const Prepis& prepis) {
    const Drzeni drzeni;
    std::optional<QString> soubor;
    if (!prepis.url.isEmpty() && QFileInfo::exists(prepis.url)) {
        if (const auto naMiste = Prepis::nacti(prepis.url); naMiste && naMiste->id == prepis.id) {
            soubor = prepis.url;
        }
    }
    if (!soubor) {
        QStringList nalezene;
        for (const Prepis& p : nactiVse()) {
            if (p.id == prepis.id) {
                nalezene.append(p.url);
            }
        }
        if (nalezene.size() > 1) {
            throw SkladChyba(
                SkladChyba::Druh::nenalezeno,
                QStringLiteral("„") + prepis.nazev +
                    QStringLiteral("“ mezitím změnil umístění a\u00A0stejné id má víc "
                                   "souborů. Nadbytečnou kopii smaž ve správci souborů."));
        }
        if (nalezene.size() == 1) {
            soubor = nalezene.first();
        }
    }

    QList<Vyhozeno> vyhozene;
    if (soubor) {
        const auto stav = stavSouboru(*soubor);
        if (!(stav && stav->odlozeny)) {
            VerzePrepisu::uschovej(prepis.id, *soubor, std::nullopt, VerzePrepisu::Duvod::smazani);
        }
        if (auto v = doKose(*soubor)) {
            vyhozene.append(*v);
        }
    }

    if (Prepis::platneId(prepis.id)) {
        const QString nahravky = QDir::cleanPath(Cesty::nahravky());
        const QString slozka = nahravky + QLatin1Char('/') + prepis.id;
        const QFileInfo info(slozka);
        if (QDir::cleanPath(info.absolutePath()) == nahravky && info.isDir()) {
            const QList<Prepis> vse = nactiVse();
            const bool jinde = std::any_of(
                vse.cbegin(), vse.cend(), [&prepis](const Prepis& p) { return p.id == prepis.id; });
            if (!jinde) {
                try {
                    if (auto v = doKose(slozka)) {
                        vyhozene.append(*v);
                    }
                } catch (const SkladChyba&) {
                    // The transcript is gone already; its audio stays where it was.
                }
            }
        }
    }
    generujIndex();
    return vyhozene;
}

std::optional<QString> vratZKose(const QList<Vyhozeno>& polozky) {
    const Drzeni drzeni;
    QStringList zpravy;
    for (const Vyhozeno& v : polozky) {
        const bool vKosi = existuje(v.vKosi);
        const bool naMiste = existuje(v.puvodni);
        if (!vKosi && naMiste) {
            continue;
        }
        if (!vKosi) {
            zpravy.append(jmeno(v) + QStringLiteral(" už v\u00A0Koši není"));
            continue;
        }
        if (naMiste) {
            zpravy.append(jmeno(v) + QStringLiteral(" už na původním místě existuje"));
            continue;
        }
        if (!patriNaMisto(v.vKosi, v.puvodni)) {
            zpravy.append(jmeno(v) + QStringLiteral(" v\u00A0Koši patří jinam"));
            continue;
        }
        std::error_code chyba;
        std::filesystem::create_directories(
            QFile::encodeName(QFileInfo(v.puvodni).absolutePath()).toStdString(), chyba);
        if (chyba) {
            zpravy.append(jmeno(v) + QStringLiteral(": ") + systemovaChyba(chyba.value()));
            continue;
        }
        if (const int cislo = presunBezPrepsani(v.vKosi, v.puvodni); cislo != 0) {
            zpravy.append(jmeno(v) + QStringLiteral(": ") + systemovaChyba(cislo));
            continue;
        }
        odeberInfo(v.vKosi);
    }
    generujIndex();
    if (zpravy.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("Vrátit se nepodařilo: ") + zpravy.join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

}  // namespace kvelo::Sklad
