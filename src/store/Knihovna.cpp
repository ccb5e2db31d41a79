#include "store/Knihovna.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/PravidlaVlaken.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"
#include "core/VraceniPameti.h"
#include "store/DoLogu.h"
#include "store/HlavickyCache.h"
#include "store/Index.h"
#include "store/Projekty.h"
#include "store/SdileneHodnoty.h"
#include "store/Sklad.h"
#include "store/SlozkaProjektu.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QThreadPool>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace kvelo {

namespace {

// A failure for the log: its kind and the transcript's id, never the user
// text, which names the meeting and its file.
QString doLogu(const std::exception& chyba, const Prepis& prepis) {
    QString druh = QStringLiteral("chyba");
    if (const auto* s = dynamic_cast<const SkladChyba*>(&chyba)) {
        druh = SkladChyba::nazevDruhu(s->druh());
    }
    return druh + QStringLiteral(", id ") + prepis.id + QStringLiteral(", ") +
           DoLogu::nazev(prepis.nazev);
}

QString proUzivatele(const std::exception& chyba) {
    if (const auto* s = dynamic_cast<const SkladChyba*>(&chyba)) {
        return s->popis();
    }
    return QString::fromUtf8(chyba.what());
}

// What a change of a transcript through the store left: its result (empty
// after a failure) and the failure for the user.
template <typename T>
struct ZmenaPrepisu {
    T vysledek{};
    std::optional<QString> chyba;
};

// On the library's queue: runs the change and logs its failure under the
// caller's name.
template <typename Zmena>
auto zmenPrepis(const QString& kdo, const Prepis& prepis, Zmena zmena)
    -> ZmenaPrepisu<decltype(zmena())> {
    ZmenaPrepisu<decltype(zmena())> vysledek;
    try {
        const Sklad::OdlozeniIndexu index;
        vysledek.vysledek = zmena();
    } catch (const std::exception& e) {
        log(kdo + doLogu(e, prepis));
        vysledek.chyba = proUzivatele(e);
    }
    return vysledek;
}

bool mensiPodleSkalaru(const QString& a, const QString& b) {
    const auto sa = Unicode::skalary(Unicode::nfc(a));
    const auto sb = Unicode::skalary(Unicode::nfc(b));
    return std::lexicographical_compare(sa.begin(), sa.end(), sb.begin(), sb.end());
}

bool jeNezarazeno(const QString& nazev) {
    return Unicode::stejne(nazev, Projekt::nezarazeno);
}

// A speaker's name as the user typed it, made safe to stand in a paragraph's
// bold marker: a line break would end the paragraph, and "**" or ":**"
// would end the marker early and let the rest of the name change the
// file's structure.
QString cistyMluvci(const QString& jmeno) {
    QString cisty = Unicode::bezRidicichZnaku(jmeno);
    while (cisty.contains(QStringLiteral("**"))) {
        cisty.remove(QStringLiteral("**"));
    }
    return Unicode::orizniMezery(cisty);
}

// A project change that did not reach projekty.json: the user must not take
// it for done.
QString chybaSeznamuProjektu(const QString& popis) {
    return QStringLiteral("Seznam projektů se nepodařilo uložit, změna projektů se neprovedla: ") +
           popis + QLatin1Char('.');
}

}  // namespace

Knihovna& Knihovna::shared() {
    static Knihovna* knihovna = new Knihovna();
    return *knihovna;
}

void Knihovna::ukonci() {
    frontaCteni_.ukonci(SeriovaFronta::Zbytek::dokoncit);
}

Knihovna::Knihovna() : frontaCteni_(QStringLiteral("com.kvelo.mac.knihovna")) {
#ifdef __GLIBC__
    // The library and its window build their records and search texts on
    // every core, each thread in a heap of its own. glibc raises the size
    // a heap keeps unreturned after every large block freed (a list of ten
    // thousand records is megabytes), up to tens of megabytes each, and
    // malloc_trim does not reach it: the memory of a closed window would
    // stay with the process. A fixed threshold, the allocator's default,
    // gives it back as it is freed.
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    // The projects are there at once; the transcripts follow from the queue,
    // so that the main thread, and with it the tray, never waits for the
    // files of a large library. Until then the views show an empty list.
    // The queue's read also writes a missing project list, which waits for
    // the disk; it runs before the application ends.
    nastavProjekty(Projekty::nactiBezZapisu());
    nactiNaPozadi();
}

void Knihovna::nastavPosledniChybu(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (posledniChyba_ != text) {
        posledniChyba_ = text;
        emit posledniChybaChanged();
    }
}

void Knihovna::nastavProjekty(QList<Projekt> projekty) {
    projekty_ = std::move(projekty);
    emit projektyChanged();
}

void Knihovna::predej(std::function<void()> ukol) {
    QMetaObject::invokeMethod(this, std::move(ukol), Qt::QueuedConnection);
}

void Knihovna::predejBezZmeny(Hotovo hotovo) {
    predej([hotovo = std::move(hotovo)] {
        if (hotovo) {
            hotovo();
        }
    });
}

// --- Reading --------------------------------------------------------------------

Knihovna::Cteni Knihovna::nactiSeZmenou() {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    hlidacFronty_.sleduj(Cesty::prepisy());
    // Read on all cores: the last read's records are only looked up, and
    // what the files show now gathered under a lock.
    const QHash<QString, Precteny>& predtim = precteneFronty_;
    const QList<Prepis>& predtimPrepisy = prepisyFronty_;
    QHash<QString, SouborZvenku::Stav> stavy;
    stavy.reserve(predtim.size());
    QHash<QString, std::optional<SouborZvenku::Stav>> neprectene;
    bool zmena = false;
    std::mutex zamek;
    SdileneHodnoty sdilene;
    QList<Prepis> prepisy = Sklad::nactiVsePres([&](const QString& cesta) {
        const std::optional<SouborZvenku::Stav> stav = SouborZvenku::stav(cesta);
        const auto it = predtim.constFind(cesta);
        const Prepis* drive = it != predtim.cend() ? &predtimPrepisy.at(it->poradi) : nullptr;
        std::optional<Prepis> p;
        bool jiny = false;
        // A placeholder changes with the sync service, not with its file.
        if (drive && stav && it->stav == *stav && !drive->odlozeny) {
            p = *drive;
        } else {
            p = Prepis::nactiBezTela(cesta);
            if (p) {
                sdilene.sdilej(*p);
            }
            jiny = p && !(drive && *drive == *p);
        }
        const std::lock_guard drzeni(zamek);
        zmena = zmena || jiny;
        if (!p) {
            neprectene.insert(cesta, stav);
        } else if (stav) {
            stavy.insert(cesta, *stav);
        }
        return p;
    });
    zmena = zmena || prepisy.size() != predtimPrepisy.size() || stavy.size() != predtim.size() ||
            neprectene != neprecteneFronty_;
    QHash<QString, Precteny> ted;
    ted.reserve(stavy.size());
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        const auto it = stavy.constFind(prepisy.at(i).url);
        if (it != stavy.cend()) {
            ted.insert(prepisy.at(i).url, {*it, i});
        }
    }
    // The places are those of this list, which the next read looks up also
    // when this one is not published.
    prepisyFronty_ = prepisy;
    precteneFronty_ = std::move(ted);
    neprecteneFronty_ = std::move(neprectene);
    // The walk has written the header cache: its copy in memory, megabytes in
    // a large library, is read again at the library's next change.
    Sklad::pustHlavicky();
    return {std::move(prepisy), zmena};
}

bool Knihovna::souboryBezZmeny() {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    hlidacFronty_.sleduj(Cesty::prepisy());
    std::atomic<qsizetype> pocet{0};
    const bool prosel = Sklad::projdiSoubory(
        [this, &pocet](int slozka, const char* jmeno, const QString& cesta, size_t) {
            const std::optional<SouborZvenku::Stav> stav = SouborZvenku::stav(slozka, jmeno);
            // A file that could not be read counts as unchanged as long as
            // its status is, like one that could.
            if (const auto n = neprecteneFronty_.constFind(cesta); n != neprecteneFronty_.cend()) {
                if (!stav || *n != stav) {
                    return false;
                }
                ++pocet;
                return true;
            }
            const auto it = precteneFronty_.constFind(cesta);
            if (it == precteneFronty_.cend() || !stav || it->stav != *stav) {
                return false;
            }
            ++pocet;
            return true;
        });
    return prosel && pocet == precteneFronty_.size() + neprecteneFronty_.size();
}

Knihovna::Nacteni Knihovna::nacti(QList<Prepis> prepisy, std::optional<QList<Projekt>> zeSouboru) {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    QList<Projekt> projekty = zeSouboru ? std::move(*zeSouboru) : Projekty::nacti();
    projektyZeSouboru_ = projekty;
    const qsizetype nactenych = projekty.size();
    QSet<QString> zname;
    for (const Projekt& p : projekty) {
        zname.insert(Unicode::nfc(p.nazev));
    }
    QSet<QString> chybejiciMnozina;
    for (const Prepis& p : prepisy) {
        const QString nazev = Unicode::nfc(p.projekt);
        if (!nazev.isEmpty() && !zname.contains(nazev) && !jeNezarazeno(nazev)) {
            chybejiciMnozina.insert(nazev);
        }
    }
    QStringList chybejici(chybejiciMnozina.cbegin(), chybejiciMnozina.cend());
    std::sort(chybejici.begin(), chybejici.end(), mensiPodleSkalaru);
    QList<Projekt> nove;
    for (qsizetype i = 0; i < chybejici.size(); ++i) {
        Projekt p;
        p.nazev = chybejici[i];
        p.barva = Projekty::paleta().at((i + nactenych) % 12);
        nove.append(p);
    }
    if (!nove.isEmpty()) {
        projekty.append(nove);
        try {
            Projekty::dopln(nove);
            projektyZeSouboru_ = projekty;
        } catch (const Projekty::ProjektyChyba&) {
            // Logged by Projekty; the projects are shown and added next time.
        }
    }
    // Grouping ten thousand ids is done here too; the main thread only
    // compares the groups with those it reported.
    std::map<QString, QStringList> podleId;
    for (const Prepis& p : prepisy) {
        podleId[p.id].append(QFileInfo(p.url).fileName());
    }
    std::erase_if(podleId, [](const auto& skupina) { return skupina.second.size() < 2; });
    // One more walk of the folder, without reading: the files the read could
    // not take are listed to the user instead of vanishing.
    QStringList necitelne = Sklad::necitelne(prepisy);
    prepisyFronty_ = prepisy;
    projektyFronty_ = projekty;
    // What the read freed (the walk's lists, the header cache, the groups
    // above) lies among the records that stay, in the heap of every thread
    // that parsed files: the pages it left whole go back now, not only when
    // a heap's top happens to be free.
    vratUvolnenouPamet();
    return {++poradiFronty_, std::move(prepisy), std::move(projekty), std::move(podleId),
            std::move(necitelne)};
}

void Knihovna::pouzij(const Nacteni& nacteni) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A reload asked at once may overtake the result of an operation queued
    // before it: the older read must not hide the newer one.
    if (nacteni.poradi <= pouzitePoradi_) {
        return;
    }
    pouzitePoradi_ = nacteni.poradi;
    // Freeing ten thousand records takes longer than a frame: the previous
    // list goes on the queue unless a view still holds it.
    frontaCteni_.async([predchozi = std::exchange(prepisy_, nacteni.prepisy)]() mutable {
        predchozi = {};
        vratUvolnenouPamet();
    });
    QSet<QString> duplicitni;
    QStringList noveDuplicity;  // ascending, as the map is
    for (const auto& [id, soubory] : nacteni.duplicity) {
        duplicitni.insert(id);
        if (!nahlaseneDuplicity_.contains(id)) {
            noveDuplicity.append(id);
        }
    }
    // The keys of the rows follow the list they belong to.
    duplicitni_ = duplicitni;
    necitelne_ = nacteni.necitelne;
    emit prepisyChanged();
    nastavProjekty(nacteni.projekty);

    if (!noveDuplicity.isEmpty()) {
        QStringList soubory;
        for (const QString& id : noveDuplicity) {
            for (const QString& soubor : nacteni.duplicity.at(id)) {
                if (soubory.size() < 6) {
                    soubory.append(QStringLiteral("„") + soubor + QStringLiteral("“"));
                }
            }
        }
        nastavPosledniChybu(
            zacatekDuplicit() + soubory.join(QStringLiteral(", ")) +
            QStringLiteral(". Nejspíš jde o\u00A0kopii ze správce souborů. Nadbytečnou "
                           "kopii smaž; v\u00A0seznamu je označená."));
        log(QStringLiteral("Knihovna: duplicitní id ") + noveDuplicity.join(QStringLiteral(", ")));
    }
    nahlaseneDuplicity_ = duplicitni;
}

void Knihovna::obnov() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Nacteni nacteni;
    frontaCteni_.sync([this, &nacteni] { nacteni = nacti(nactiBezTel()); });
    pouzij(nacteni);
}

void Knihovna::obnovNaPozadiVzdy(std::function<void()> potom) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (potom) {
        poDalsimCteni_.push_back(std::move(potom));
    }
    nactiNaPozadi();
}

void Knihovna::nactiNaPozadi() {
    if (cteSe_) {
        cistZnovu_ = true;
        return;
    }
    cteSe_ = true;
    // A read that runs may have looked at the files before the change its
    // waiting callers are told of: they wait for this one.
    const auto poCteni = [this, cekajici = std::exchange(poDalsimCteni_, {})] {
        cteSe_ = false;
        if (cistZnovu_) {
            cistZnovu_ = false;
            nactiNaPozadi();
        }
        for (const auto& potom : cekajici) {
            potom();
        }
    };
    frontaCteni_.async([this, poCteni] {
        // Ten thousand files unchanged cost nothing where the kernel
        // reports every change, and their status alone elsewhere: nothing is
        // read, sorted or published.
        if (poradiFronty_ > 0 && (hlidacFronty_.bezZmeny(Cesty::prepisy()) || souboryBezZmeny()) &&
            Projekty::nacti() == projektyZeSouboru_) {
            predej(poCteni);
            return;
        }
        Cteni cteni = nactiSeZmenou();
        QList<Projekt> zeSouboru = Projekty::nacti();
        // A library that nothing changed is not published again: the views
        // would rebuild ten thousand rows to show the same.
        if (!cteni.zmena && poradiFronty_ > 0 && zeSouboru == projektyZeSouboru_) {
            predej(poCteni);
            return;
        }
        predej([this, poCteni, nacteni = nacti(std::move(cteni.prepisy), std::move(zeSouboru))] {
            pouzij(nacteni);
            poCteni();
        });
    });
}

std::optional<Prepis> Knihovna::prepis(const QString& id) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    for (const Prepis& p : prepisy_) {
        if (p.id == id) {
            return p.sTelem();
        }
    }
    return std::nullopt;
}

QString Knihovna::klic(const Prepis& prepis) const {
    return duplicitni(prepis.id) ? prepis.url : prepis.id;
}

std::optional<Prepis> Knihovna::podleKlice(const QString& klic) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    for (const Prepis& p : prepisy_) {
        if (p.id == klic || p.url == klic) {
            return p.sTelem();
        }
    }
    return std::nullopt;
}

int Knihovna::pocet(const QString& projekt) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return static_cast<int>(std::count_if(prepisy_.cbegin(), prepisy_.cend(), [&](const Prepis& p) {
        return Unicode::stejne(p.projekt, projekt);
    }));
}

std::optional<Projekt> Knihovna::projekt(const QString& nazev) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    for (const Projekt& p : projekty_) {
        if (Unicode::stejne(p.nazev, nazev)) {
            return p;
        }
    }
    return std::nullopt;
}

QList<Projekt> Knihovna::projektySerazene() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    QList<Projekt> vysledek;
    std::copy_if(projekty_.cbegin(), projekty_.cend(), std::back_inserter(vysledek),
                 [](const Projekt& p) { return p.pripnuty; });
    std::copy_if(projekty_.cbegin(), projekty_.cend(), std::back_inserter(vysledek),
                 [](const Projekt& p) { return !p.pripnuty; });
    return vysledek;
}

// --- Transcripts ----------------------------------------------------------------

std::function<void()> Knihovna::ulozNaFronte(const Prepis& prepis, PoUlozeni hotovo) {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    auto [ulozeny, chyba] = zmenPrepis(QStringLiteral("Knihovna.uloz: "), prepis,
                                       [&] { return std::optional<Prepis>(Sklad::uloz(prepis)); });
    return [this, nacteni = nacti(nactiBezTel()), ulozeny = std::move(ulozeny),
            chyba = std::move(chyba), hotovo = std::move(hotovo)] {
        pouzij(nacteni);
        if (chyba) {
            nastavPosledniChybu(*chyba);
        }
        if (hotovo) {
            hotovo(ulozeny);
        }
    };
}

void Knihovna::uloz(const Prepis& prepis, PoUlozeni hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, prepis, hotovo = std::move(hotovo)]() mutable {
        predej(ulozNaFronte(prepis, std::move(hotovo)));
    });
}

void Knihovna::prejmenuj(const Prepis& prepis, const QString& nazev, PoUlozeni hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Prepis kopie = prepis;
    kopie.nazev = nazev;
    uloz(kopie, std::move(hotovo));
}

void Knihovna::presun(const Prepis& prepis, const QString& projekt, PoUlozeni hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Prepis kopie = prepis;
    kopie.projekt = projekt;
    uloz(kopie, std::move(hotovo));
}

void Knihovna::ulozTelo(const Prepis& prepis, const QString& telo, PoUlozeni hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Prepis kopie = prepis;
    kopie.telo = telo;
    kopie.teloVSouboru = false;
    uloz(kopie, std::move(hotovo));
}

void Knihovna::prejmenujMluvciho(const Prepis& prepis, const QString& z, const QString& na,
                                 PoUlozeni hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A long call's body takes a while to parse, so that is queued too.
    frontaCteni_.async([this, prepis, z, na, hotovo = std::move(hotovo)]() mutable {
        const QString novy = cistyMluvci(na);
        if (novy.isEmpty() || novy == z) {
            predej([prepis, hotovo = std::move(hotovo)] {
                if (hotovo) {
                    hotovo(prepis);
                }
            });
            return;
        }
        // A file that cannot be read any more keeps its body out: the save
        // then reports the transcript missing.
        Prepis kopie = prepis.sTelem().value_or(prepis);
        if (!kopie.teloVSouboru) {
            QList<Odstavec> odstavce = Prepis::parsujOdstavce(kopie.telo);
            for (Odstavec& o : odstavce) {
                if (o.mluvci == z) {
                    o.mluvci = novy;
                }
            }
            kopie.telo = telo(odstavce);
        }
        for (QString& m : kopie.mluvci) {
            if (m == z) {
                m = novy;
            }
        }
        predej(ulozNaFronte(kopie, std::move(hotovo)));
    });
}

void Knihovna::smaz(const Prepis& prepis, PoSmazani hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, prepis, hotovo = std::move(hotovo)]() mutable {
        auto [vyhozene, chyba] = zmenPrepis(QStringLiteral("Knihovna.smaz: "), prepis,
                                            [&] { return Sklad::smaz(prepis); });
        predej([this, chyba = std::move(chyba), nacteni = nacti(nactiBezTel()),
                vyhozene = std::move(vyhozene), hotovo = std::move(hotovo)] {
            if (chyba) {
                nastavPosledniChybu(*chyba);
            }
            pouzij(nacteni);
            if (hotovo) {
                hotovo(vyhozene);
            }
        });
    });
}

void Knihovna::vratZKose(const QList<Sklad::Vyhozeno>& polozky, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, polozky, hotovo = std::move(hotovo)]() mutable {
        const Sklad::OdlozeniIndexu index;
        const std::optional<QString> chyba = Sklad::vratZKose(polozky);
        if (chyba) {
            // The failure text names the files; the log gets the count only.
            log(QStringLiteral("Knihovna.vratZKose: nepodařilo se vrátit ") +
                QString::number(polozky.size()) + QStringLiteral(" položek"));
        } else {
            log(QStringLiteral("Knihovna: vráceno z Koše ") + QString::number(polozky.size()) +
                QStringLiteral(" položek"));
        }
        predej([this, chyba, nacteni = nacti(nactiBezTel()), hotovo = std::move(hotovo)] {
            if (chyba) {
                nastavPosledniChybu(*chyba);
            }
            pouzij(nacteni);
            if (hotovo) {
                hotovo();
            }
        });
    });
}

// --- Projects -------------------------------------------------------------------

std::optional<QString> Knihovna::zapisProjekty(const QList<Projekt>& projekty) {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    // The file is read and written under one lock, so that a change another
    // process makes in between is not overwritten by the list read before it.
    const Projekty::Zamek zamek;
    QSet<QString> nazvy;
    for (const Projekt& p : projektyFronty_ + projekty) {
        nazvy.insert(Unicode::nfc(p.nazev));
    }
    QList<Projekt> kZapisu = projekty;
    if (const auto soubor = Projekty::nactiSoubor()) {
        // The given list is derived from the last reload, so a confidential
        // flag that another process set since then is missing from it, and an
        // unrelated change such as pinning would clear it. Only a flag this
        // library has shown as set can be one its caller means to clear.
        QSet<QString> videneDuverne;
        for (const Projekt& p : projektyFronty_) {
            if (p.duverny) {
                videneDuverne.insert(Unicode::nfc(p.nazev));
            }
        }
        QSet<QString> noveDuverne;
        for (const Projekt& p : soubor->projekty) {
            const QString nazev = Unicode::nfc(p.nazev);
            if (p.duverny && !videneDuverne.contains(nazev)) {
                noveDuverne.insert(nazev);
            }
            if (!nazvy.contains(nazev)) {
                kZapisu.append(p);
            }
        }
        for (Projekt& p : kZapisu) {
            p.duverny = p.duverny || noveDuverne.contains(Unicode::nfc(p.nazev));
        }
    }
    try {
        Projekty::uloz(kZapisu);
        return std::nullopt;
    } catch (const Projekty::ProjektyChyba& e) {
        return QString::fromUtf8(e.what());  // logged by Projekty
    }
}

std::function<void()> Knihovna::ulozProjektyNaFronte(const QList<Projekt>& projekty,
                                                     Hotovo hotovo) {
    KVELO_JEN_NA_FRONTE(frontaCteni_);
    const std::optional<QString> chyba = zapisProjekty(projekty);
    return [this, nacteni = nacti(nactiBezTel()), chyba, hotovo = std::move(hotovo)] {
        pouzij(nacteni);
        if (chyba) {
            nastavPosledniChybu(chybaSeznamuProjektu(*chyba));
        }
        if (hotovo) {
            hotovo();
        }
    };
}

void Knihovna::ulozProjekty(const QList<Projekt>& projekty, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, projekty, hotovo = std::move(hotovo)]() mutable {
        predej(ulozProjektyNaFronte(projekty, std::move(hotovo)));
    });
}

void Knihovna::zmenProjekt(const QString& nazev, std::function<void(Projekt&)> zmena,
                           Hotovo hotovo) {
    frontaCteni_.async(
        [this, nazev, zmena = std::move(zmena), hotovo = std::move(hotovo)]() mutable {
            QList<Projekt> kopie = projektyFronty_;
            for (Projekt& p : kopie) {
                if (Unicode::stejne(p.nazev, nazev)) {
                    zmena(p);
                    predej(ulozProjektyNaFronte(kopie, std::move(hotovo)));
                    return;
                }
            }
            predejBezZmeny(std::move(hotovo));
        });
}

void Knihovna::pripni(const QString& nazev, bool pripnuty, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zmenProjekt(
        nazev, [pripnuty](Projekt& p) { p.pripnuty = pripnuty; }, std::move(hotovo));
}

void Knihovna::nastavBarvu(const QString& nazev, const QString& barva, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zmenProjekt(
        nazev, [barva](Projekt& p) { p.barva = barva; }, std::move(hotovo));
}

void Knihovna::nastavDuverny(const QString& nazev, bool duverny, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, nazev, duverny, hotovo = std::move(hotovo)]() mutable {
        QList<Projekt> kopie = projektyFronty_;
        const auto it = std::find_if(kopie.begin(), kopie.end(), [&](const Projekt& p) {
            return Unicode::stejne(p.nazev, nazev);
        });
        if (it == kopie.end() || it->duverny == duverny) {
            predejBezZmeny(std::move(hotovo));
            return;
        }
        it->duverny = duverny;
        bool zapsano = !zapisProjekty(kopie);
        // While the list on disk is incomplete a confidential flag is never
        // cleared, so the write may succeed without the change: only the file
        // tells whether AI clients now see the project as asked.
        if (zapsano) {
            const auto soubor = Projekty::nactiSoubor();
            zapsano = soubor && std::any_of(soubor->projekty.cbegin(), soubor->projekty.cend(),
                                            [&](const Projekt& p) {
                                                return Unicode::stejne(p.nazev, nazev) &&
                                                       p.duverny == duverny;
                                            });
        }
        const QString proLog =
            QStringLiteral("Projekt [") + DoLogu::nazev(nazev) + QStringLiteral("]: ");
        if (zapsano) {
            QThreadPool::globalInstance()->start([] { Sklad::generujIndex(); });
            log(proLog + (duverny ? QStringLiteral("označen jako důvěrný, AI ho nevidí")
                                  : QStringLiteral("už není důvěrný")));
        } else {
            log(proLog + QStringLiteral("změnu označení důvěrný se nepodařilo uložit"));
        }
        predej([this, nacteni = nacti(nactiBezTel()), zapsano, hotovo = std::move(hotovo)] {
            pouzij(nacteni);
            if (!zapsano) {
                nastavPosledniChybu(QStringLiteral(
                    "Seznam projektů se nepodařilo uložit, označení důvěrný zůstává, jak bylo."));
            }
            if (hotovo) {
                hotovo();
            }
        });
    });
}

void Knihovna::smazProjekt(const QString& nazev, bool sPrepisy, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, nazev, sPrepisy, hotovo = std::move(hotovo)]() mutable {
        if (jeNezarazeno(nazev)) {
            predejBezZmeny(std::move(hotovo));
            return;
        }
        QStringList chyby;
        for (const Prepis& p : QList<Prepis>(prepisyFronty_)) {
            if (!Unicode::stejne(p.projekt, nazev)) {
                continue;
            }
            try {
                if (sPrepisy) {
                    Sklad::smaz(p);
                } else {
                    Prepis kopie = p;
                    kopie.projekt = Projekt::nezarazeno;
                    Sklad::uloz(kopie);
                }
            } catch (const std::exception& e) {
                chyby.append(proUzivatele(e));
            }
        }
        // Only an empty folder goes; hidden files a user or a tool left there
        // keep it.
        const QString slozka = Sklad::slozkaProjektu(Cesty::prepisy(), nazev);
        const QDir dir(slozka);
        if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QDir().rmdir(slozka);
        }
        std::optional<QString> chybaSeznamu;
        {
            const Projekty::Zamek zamek;
            const auto soubor = Projekty::nactiSoubor();
            QList<Projekt> seznam =
                soubor && !soubor->necitelny ? soubor->projekty : projektyFronty_;
            seznam.removeIf([&](const Projekt& p) { return Unicode::stejne(p.nazev, nazev); });
            try {
                Projekty::uloz(seznam);
            } catch (const Projekty::ProjektyChyba& e) {
                chybaSeznamu = QString::fromUtf8(e.what());  // logged by Projekty
            }
        }
        const Sklad::OdlozeniIndexu index;
        Sklad::generujIndex();
        log(QStringLiteral("Projekt smazán: [") + DoLogu::nazev(nazev) + QLatin1Char(']') +
            (sPrepisy ? QStringLiteral(" i s přepisy (Koš)")
                      : QStringLiteral(", přepisy do Nezařazeno")));
        predej([this, nacteni = nacti(nactiBezTel()), chyby, chybaSeznamu,
                hotovo = std::move(hotovo)] {
            pouzij(nacteni);
            if (!chyby.isEmpty()) {
                nastavPosledniChybu(QStringLiteral("Některé přepisy se nepodařilo přesunout: ") +
                                    chyby.join(QStringLiteral("; ")) + QLatin1Char('.'));
            } else if (chybaSeznamu) {
                nastavPosledniChybu(chybaSeznamuProjektu(*chybaSeznamu));
            }
            if (hotovo) {
                hotovo();
            }
        });
    });
}

void Knihovna::pridejProjekt(const Projekt& projekt, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, projekt, hotovo = std::move(hotovo)]() mutable {
        QList<Projekt> kopie = projektyFronty_;
        kopie.removeIf([&](const Projekt& p) { return Unicode::stejne(p.nazev, projekt.nazev); });
        kopie.append(projekt);
        QDir().mkpath(Sklad::slozkaProjektu(Cesty::prepisy(), projekt.nazev));
        predej(ulozProjektyNaFronte(kopie, std::move(hotovo)));
    });
}

void Knihovna::prejmenujProjekt(const QString& stary, const QString& novy, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    frontaCteni_.async([this, stary, novy, hotovo = std::move(hotovo)]() mutable {
        // AI clients read without this lock; the order of the steps below is
        // what keeps a confidential project's transcripts from them.
        const Sklad::Drzeni drzeni;
        const QList<Projekt> puvodni = projektyFronty_;
        QList<Projekt> prejmenovany = puvodni;
        const auto it =
            std::find_if(prejmenovany.begin(), prejmenovany.end(),
                         [&](const Projekt& p) { return Unicode::stejne(p.nazev, stary); });
        Projekt novyZaznam;
        if (it != prejmenovany.end()) {
            it->nazev = novy;
            novyZaznam = *it;
        } else {
            novyZaznam.nazev = novy;
            prejmenovany.append(novyZaznam);
        }
        std::optional<QString> chyba;
        bool zmeneno = false;
        // 1. Both names in the list, flags kept: the transcripts are hidden
        // in the old folder and in the new one alike.
        if (const auto chybaSeznamu = zapisProjekty(puvodni + QList<Projekt>{novyZaznam})) {
            chyba = chybaSeznamuProjektu(*chybaSeznamu);
        } else {
            const QString koren = Cesty::prepisy();
            const QString zSlozky = Sklad::slozkaProjektu(koren, stary);
            const QString doSlozky = koren + QLatin1Char('/') + Sklad::bezpecnyNazev(novy);
            // 2. The transcripts move.
            if (!Sklad::stejnyNazevSlozky(stary, novy)) {
                std::optional<QString> neprenesene;
                for (const Prepis& p : QList<Prepis>(prepisyFronty_)) {
                    if (!Unicode::stejne(p.projekt, stary)) {
                        continue;
                    }
                    Prepis kopie = p;
                    kopie.projekt = novy;
                    try {
                        Sklad::uloz(kopie);
                    } catch (const std::exception& e) {
                        neprenesene = proUzivatele(e);
                    }
                }
                Sklad::smazPrazdnou(zSlozky);
                zmeneno = true;
                if (neprenesene) {
                    chyba = QStringLiteral("Některé přepisy se nepřesunuly: ") + *neprenesene +
                            QStringLiteral(". Zkontroluj, že složka přepisů je zapisovatelná.");
                }
            } else if (const auto chybaSlozky = Sklad::prejmenujSlozku(zSlozky, doSlozky)) {
                chyba = QStringLiteral("Některé přepisy se nepřesunuly: ") + *chybaSlozky +
                        QStringLiteral(". Zkontroluj, že složka přepisů je zapisovatelná.");
            } else {
                zmeneno = true;
            }
            if (zmeneno) {
                QDir().mkpath(doSlozky);
            }
            // 3. The old name goes, or, when nothing moved, the new one.
            if (const auto chybaKonce = zapisProjekty(zmeneno ? prejmenovany : puvodni)) {
                chyba = chybaSeznamuProjektu(*chybaKonce);
            }
        }
        // 4. The index, last.
        const Sklad::OdlozeniIndexu index;
        Sklad::generujIndex();
        if (zmeneno) {
            log(QStringLiteral("Projekt přejmenován: [") + DoLogu::nazev(stary) +
                QStringLiteral(", nově ") + DoLogu::nazev(novy) + QLatin1Char(']'));
        }
        if (chyba) {
            // The sentence names files and folders: the log gets it scrubbed.
            log(QStringLiteral("Přejmenování projektu: ") +
                LogCisteni::ocisti(*chyba, Cesty::home(), Cesty::prepisy(), true));
        }
        predej([this, nacteni = nacti(nactiBezTel()), chyba, hotovo = std::move(hotovo)] {
            pouzij(nacteni);
            if (chyba) {
                nastavPosledniChybu(*chyba);
            }
            if (hotovo) {
                hotovo();
            }
        });
    });
}

}  // namespace kvelo
