#include "iphone/PrevzetiIPhone.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "core/VychoziSlozka.h"
#include "store/Sklad.h"
#include "store/SkladNazvy.h"
#include "store/VerzePrepisu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <filesystem>

namespace kvelo::PrevzetiIPhone {

namespace {

// Why one transcript could not be written; the pass logs it and goes on.
struct ChybaPrevzeti {
    QString popis;
};

QString systemovaChyba(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

void predZapisem(const QString& id) {
    if (!Identita::jeOstra()) {
        if (const auto hak = testPredZapisem.kopie()) {
            hak(id);
        }
    }
}

// A name in `slozka` that no file has yet: `jmeno` itself, else its base
// with " 2", " 3"… and ".md".
QString volnyCil(const QString& slozka, const QString& jmeno) {
    QString kandidat = slozka + QLatin1Char('/') + jmeno;
    const QString zaklad = QFileInfo(jmeno).completeBaseName();
    for (int n = 2; QFileInfo::exists(kandidat) || QFileInfo(kandidat).isSymLink(); ++n) {
        kandidat = slozka + QLatin1Char('/') + zaklad + QLatin1Char(' ') + QString::number(n) +
                   QStringLiteral(".md");
    }
    return kandidat;
}

// The phone file's name as a file of the library. The name is another
// program's: what follows its date is cleaned as the store cleans a title,
// without the invisible characters a title given through MCP may not hold
// either, so that no control character, escape sequence or reordering mark
// in a name reaches the library, a terminal listing it or a log.
QString jmenoVKnihovne(const Soubor& soubor) {
    const QFileInfo info(soubor.url);
    const QString zaklad = Unicode::bezNeviditelnych(info.completeBaseName());
    const QString pripona = QLatin1Char('.') + info.suffix();
    constexpr qsizetype delkaData = 15;  // "yyyy-MM-dd HHmm"
    if (zaklad.size() > delkaData && zaklad[delkaData] == QLatin1Char(' ') &&
        Format::zSouboruDatum(zaklad.left(delkaData))) {
        return zaklad.left(delkaData + 1) + Sklad::bezpecnyNazev(zaklad.mid(delkaData + 1)) +
               pripona;
    }
    return Sklad::bezpecnyNazev(zaklad) + pripona;
}

QByteArray nactiZIPhonu(const Soubor& soubor) {
    QString chyba;
    std::optional<QByteArray> bajty = soubor.nacti(&chyba);
    if (!bajty) {
        throw ChybaPrevzeti{chyba};
    }
    return std::move(*bajty);
}

void zapis(const QString& cil, const QByteArray& bajty) {
    try {
        zapisAtomicky(cil, bajty);
    } catch (const ChybaZapisu& e) {
        throw ChybaPrevzeti{systemovaChyba(e.cislo())};
    }
}

bool stejnaSlozka(const QString& soubor, const QString& slozka) {
    return QDir::cleanPath(QFileInfo(soubor).absolutePath()) == QDir::cleanPath(slozka);
}

// The one copy here that nobody touched since the takeover wrote it, or
// nothing: no copy, several, one not downloaded, unreadable or edited.
std::optional<Prepis> nedotcenaKopie(const QList<Prepis>& kopie, const QString& otiskKopie) {
    if (kopie.size() != 1 || kopie.first().odlozeny) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bajty = nactiBajty(kopie.first().url);
    if (!bajty || otisk(*bajty) != otiskKopie) {
        return std::nullopt;
    }
    return kopie.first();
}

// The untouched copy takes the phone's new text, and its new name when the
// copy lies in the takeover's folder and its old name is not another phone
// file's. Returns the fingerprint written.
QString prepisKopii(const Soubor& soubor, const Prepis& kopie, const QString& cilovaSlozka,
                    const QString& zdroj) {
    const QString jmeno = jmenoVKnihovne(soubor);
    const QString jmenoKopie = QFileInfo(kopie.url).fileName();
    QString cil = kopie.url;
    if (jmenoKopie != jmeno && stejnaSlozka(kopie.url, cilovaSlozka) &&
        !QFileInfo::exists(zdroj + QLatin1Char('/') + jmenoKopie)) {
        cil = volnyCil(cilovaSlozka, jmeno);
    }
    const QByteArray bajty = nactiZIPhonu(soubor);
    const QString novy = otisk(bajty);
    QStringDecoder dekoder(QStringDecoder::Utf8);
    const QString text = dekoder.decode(bajty);
    VerzePrepisu::uschovej(soubor.id, kopie.url,
                           dekoder.hasError() ? std::nullopt : std::optional<QString>(text),
                           VerzePrepisu::Duvod::zpracovani);
    zapis(cil, bajty);
    if (cil != kopie.url) {
        QFile::remove(kopie.url);
    }
    return novy;
}

// A transcript new to the library goes into the takeover's folder under the
// phone's file name, or a free one beside it. Returns the fingerprint written.
QString zkopirujNovy(const Soubor& soubor, const QString& cilovaSlozka) {
    const QByteArray bajty = nactiZIPhonu(soubor);
    std::error_code chyba;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(cilovaSlozka).toStdString()), chyba);
    if (chyba) {
        throw ChybaPrevzeti{systemovaChyba(chyba.value())};
    }
    zapis(volnyCil(cilovaSlozka, jmenoVKnihovne(soubor)), bajty);
    return otisk(bajty);
}

}  // namespace

Vysledek zkopiruj(const QString& zdroj, const QString& knihovna, const QString& zaznamy,
                  const QList<Prepis>& existujici) {
    const Vypis vypis = prectiZrcadlo(zdroj);
    Vysledek vysledek;
    vysledek.stav = vypis.stav;
    if (vypis.soubory.isEmpty()) {
        return vysledek;
    }
    // Comparing a copy and overwriting it is one step for every other writer
    // of transcripts, in this process and in the others.
    const Sklad::Drzeni drzeni;
    const Zaznamy puvodni = nactiZaznamy(zaznamy, knihovna).value_or(Zaznamy());
    Zaznamy nove = puvodni;
    const QString cilovaSlozka = knihovna + QLatin1Char('/') + projekt;
    QHash<QString, QList<Prepis>> podleId;
    for (const Prepis& p : existujici) {
        podleId[p.id].append(p);
    }

    for (const Soubor& soubor : vypis.soubory) {
        const auto zaznam = nove.constFind(soubor.id);
        const QList<Prepis> kopie = podleId.value(soubor.id);
        if (zaznam != nove.cend()) {
            if (zaznam->zdroj == soubor.otisk) {
                continue;
            }
            const std::optional<QString> otiskKopie = zaznam->kopie;
            const std::optional<Prepis> nedotcena =
                otiskKopie ? nedotcenaKopie(kopie, *otiskKopie) : std::nullopt;
            if (!nedotcena) {
                // Edited, moved away, deleted here, or never written by the
                // takeover: the phone's version is noted and left.
                nove[soubor.id] = Zaznam{soubor.otisk, otiskKopie};
                continue;
            }
            try {
                predZapisem(soubor.id);
                const QString zapsany = prepisKopii(soubor, *nedotcena, cilovaSlozka, zdroj);
                nove[soubor.id] = Zaznam{zapsany, zapsany};
                vysledek.aktualizovane.append(soubor.id);
            } catch (const ChybaPrevzeti& e) {
                log(QStringLiteral("iPhone: změněný přepis ") + soubor.id +
                    QStringLiteral(" nejde zapsat (") + e.popis + QLatin1Char(')'));
                ++vysledek.chyby;
            }
            continue;
        }
        if (!kopie.isEmpty()) {
            // The library has this transcript by other means.
            nove.insert(soubor.id, Zaznam{soubor.otisk, std::nullopt});
            continue;
        }
        try {
            predZapisem(soubor.id);
            const QString zapsany = zkopirujNovy(soubor, cilovaSlozka);
            nove.insert(soubor.id, Zaznam{zapsany, zapsany});
            vysledek.nove.append(soubor.id);
            vysledek.nazvy.insert(soubor.id, soubor.nazev);
        } catch (const ChybaPrevzeti& e) {
            log(QStringLiteral("iPhone: přepis ") + soubor.id +
                QStringLiteral(" nejde zapsat do knihovny (") + e.popis + QLatin1Char(')'));
            ++vysledek.chyby;
        }
    }

    if (nove != puvodni) {
        ulozZaznamy(nove, zaznamy, knihovna);
    }
    return vysledek;
}

Vysledek zaznamenej(const QString& zdroj, const QString& zaznamy,
                    const std::optional<QString>& knihovna) {
    const QString koren = knihovna.value_or(QFileInfo(QDir::cleanPath(zdroj)).absolutePath());
    const Vypis vypis = prectiZrcadlo(zdroj);
    Vysledek vysledek;
    vysledek.stav = vypis.stav;
    // The record file's read and write are one step for the other process.
    const Sklad::Drzeni drzeni;
    const std::optional<Zaznamy> puvodni = nactiZaznamy(zaznamy, koren);
    Zaznamy nove = puvodni.value_or(Zaznamy());
    for (const Soubor& soubor : vypis.soubory) {
        const auto zaznam = nove.constFind(soubor.id);
        if (zaznam == nove.cend()) {
            nove.insert(soubor.id, Zaznam{soubor.otisk, std::nullopt});
            if (puvodni && soubor.zIPhonu) {
                vysledek.nove.append(soubor.id);
                vysledek.nazvy.insert(soubor.id, soubor.nazev);
            }
        } else if (zaznam->zdroj != soubor.otisk) {
            nove[soubor.id] = Zaznam{soubor.otisk, std::nullopt};
            vysledek.aktualizovane.append(soubor.id);
        }
    }
    if (!puvodni || nove != *puvodni) {
        ulozZaznamy(nove, zaznamy, koren);
    }
    if (!puvodni) {
        // The first look at a library announces nothing: it all was there.
        vysledek.aktualizovane.clear();
    }
    return vysledek;
}

Vysledek projdi(const QString& zdroj, const QString& knihovna, const QString& zaznamy) {
    if (jeVKnihovne(zdroj, knihovna)) {
        return zaznamenej(zdroj, zaznamy, knihovna);
    }
    if (VychoziSlozka::knihovnaSeNecte()) {
        return {};
    }
    return zkopiruj(zdroj, knihovna, zaznamy, Sklad::nactiVse());
}

Vysledek projdi(const QString& zdroj) {
    return projdi(zdroj, Cesty::prepisy(), souborZaznamu());
}

}  // namespace kvelo::PrevzetiIPhone
