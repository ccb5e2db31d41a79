#include "store/Knihovna.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "core/VychoziSlozka.h"
#include "store/DoLogu.h"
#include "store/Index.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <map>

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

bool mensiPodleSkalaru(const QString& a, const QString& b) {
    const auto sa = Unicode::skalary(Unicode::nfc(a));
    const auto sb = Unicode::skalary(Unicode::nfc(b));
    return std::lexicographical_compare(sa.begin(), sa.end(), sb.begin(), sb.end());
}

bool jeNezarazeno(const QString& nazev) {
    return Unicode::stejne(nazev, Projekt::nezarazeno);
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

Knihovna::Knihovna() : frontaCteni_(QStringLiteral("com.kvelo.mac.knihovna")) {
    if (VychoziSlozka::jeSynchronizovana(Cesty::prepisy())) {
        // The projects are there at once; the transcripts follow.
        nastavProjekty(Projekty::nacti());
        nactiNaPozadi();
    } else {
        obnov();
    }
}

void Knihovna::nastavPosledniChybu(const QString& text) {
    if (posledniChyba_ != text) {
        posledniChyba_ = text;
        emit posledniChybaChanged();
    }
}

void Knihovna::nastavProjekty(QList<Projekt> projekty) {
    projekty_ = std::move(projekty);
    emit projektyChanged();
}

// --- Reading --------------------------------------------------------------------

void Knihovna::pouzij(const QList<Prepis>& prepisy) {
    QList<Projekt> projekty = Projekty::nacti();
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
        } catch (const Projekty::ProjektyChyba&) {
            // Logged by Projekty; the projects are shown and added next time.
        }
    }
    prepisy_ = prepisy;
    emit prepisyChanged();
    nastavProjekty(std::move(projekty));

    std::map<QString, QList<const Prepis*>> podleId;
    for (const Prepis& p : prepisy_) {
        podleId[p.id].append(&p);
    }
    QSet<QString> duplicitni;
    QStringList noveDuplicity;  // ascending, as the map is
    for (const auto& [id, skupina] : podleId) {
        if (skupina.size() > 1) {
            duplicitni.insert(id);
            if (!nahlaseneDuplicity_.contains(id)) {
                noveDuplicity.append(id);
            }
        }
    }
    if (!noveDuplicity.isEmpty()) {
        QStringList soubory;
        for (const QString& id : noveDuplicity) {
            for (const Prepis* p : podleId[id]) {
                if (soubory.size() < 6) {
                    soubory.append(QStringLiteral("„") + QFileInfo(p->url).fileName() +
                                   QStringLiteral("“"));
                }
            }
        }
        nastavPosledniChybu(QStringLiteral("Stejné id má víc souborů: ") +
                            soubory.join(QStringLiteral(", ")) +
                            QStringLiteral(". Nejspíš jde o kopii z Finderu. Nadbytečnou kopii "
                                           "smaž ve Finderu, jinak se mazání a přesun týkají "
                                           "všech souborů se stejným id."));
        log(QStringLiteral("Knihovna: duplicitní id ") + noveDuplicity.join(QStringLiteral(", ")));
    }
    nahlaseneDuplicity_ = duplicitni;
}

void Knihovna::obnov() {
    pouzij(Sklad::nactiVse());
}

void Knihovna::obnovBezCekani() {
    if (VychoziSlozka::jeSynchronizovana(Cesty::prepisy())) {
        nactiNaPozadi();
    } else {
        obnov();
    }
}

void Knihovna::obnovNaPozadiVzdy() {
    nactiNaPozadi();
}

void Knihovna::nactiNaPozadi() {
    if (cteSe_) {
        cistZnovu_ = true;
        return;
    }
    cteSe_ = true;
    QPointer<Knihovna> slaba(this);
    frontaCteni_.async([slaba] {
        QList<Prepis> prepisy = Sklad::nactiVse();
        SeriovaFronta::naHlavnimVlakne([slaba, prepisy = std::move(prepisy)] {
            if (!slaba) {
                return;
            }
            slaba->cteSe_ = false;
            slaba->pouzij(prepisy);
            if (slaba->cistZnovu_) {
                slaba->cistZnovu_ = false;
                slaba->nactiNaPozadi();
            }
        });
    });
}

std::optional<Prepis> Knihovna::prepis(const QString& id) const {
    for (const Prepis& p : prepisy_) {
        if (p.id == id) {
            return p;
        }
    }
    return std::nullopt;
}

int Knihovna::pocet(const QString& projekt) const {
    return static_cast<int>(std::count_if(prepisy_.cbegin(), prepisy_.cend(), [&](const Prepis& p) {
        return Unicode::stejne(p.projekt, projekt);
    }));
}

std::optional<Projekt> Knihovna::projekt(const QString& nazev) const {
    for (const Projekt& p : projekty_) {
        if (Unicode::stejne(p.nazev, nazev)) {
            return p;
        }
    }
    return std::nullopt;
}

QList<Projekt> Knihovna::projektySerazene() const {
    QList<Projekt> vysledek;
    std::copy_if(projekty_.cbegin(), projekty_.cend(), std::back_inserter(vysledek),
                 [](const Projekt& p) { return p.pripnuty; });
    std::copy_if(projekty_.cbegin(), projekty_.cend(), std::back_inserter(vysledek),
                 [](const Projekt& p) { return !p.pripnuty; });
    return vysledek;
}

// --- Transcripts ----------------------------------------------------------------

std::optional<Prepis> Knihovna::uloz(const Prepis& prepis) {
    try {
        Prepis ulozeny = Sklad::uloz(prepis);
        obnov();
        return ulozeny;
    } catch (const std::exception& e) {
        log(QStringLiteral("Knihovna.uloz: ") + doLogu(e, prepis));
        obnov();
        nastavPosledniChybu(proUzivatele(e));
        return std::nullopt;
    }
}

std::optional<Prepis> Knihovna::prejmenuj(const Prepis& prepis, const QString& nazev) {
    Prepis kopie = prepis;
    kopie.nazev = nazev;
    return uloz(kopie);
}

std::optional<Prepis> Knihovna::presun(const Prepis& prepis, const QString& projekt) {
    Prepis kopie = prepis;
    kopie.projekt = projekt;
    return uloz(kopie);
}

std::optional<Prepis> Knihovna::ulozTelo(const Prepis& prepis, const QString& telo) {
    Prepis kopie = prepis;
    kopie.telo = telo;
    return uloz(kopie);
}

std::optional<Prepis> Knihovna::prejmenujMluvciho(const Prepis& prepis, const QString& z,
                                                  const QString& na) {
    const QString novy = Unicode::orizniMezery(na);
    if (novy.isEmpty() || novy == z) {
        return prepis;
    }
    QList<Odstavec> odstavce = Prepis::parsujOdstavce(prepis.telo);
    for (Odstavec& o : odstavce) {
        if (o.mluvci == z) {
            o.mluvci = novy;
        }
    }
    Prepis kopie = prepis;
    kopie.telo = telo(odstavce);
    for (QString& m : kopie.mluvci) {
        if (m == z) {
            m = novy;
        }
    }
    return uloz(kopie);
}

QList<Sklad::Vyhozeno> Knihovna::smaz(const Prepis& prepis) {
    QList<Sklad::Vyhozeno> vyhozene;
    try {
        vyhozene = Sklad::smaz(prepis);
    } catch (const std::exception& e) {
        nastavPosledniChybu(proUzivatele(e));
        log(QStringLiteral("Knihovna.smaz: ") + doLogu(e, prepis));
    }
    obnov();
    return vyhozene;
}

void Knihovna::vratZKose(const QList<Sklad::Vyhozeno>& polozky) {
    if (const auto chyba = Sklad::vratZKose(polozky)) {
        nastavPosledniChybu(*chyba);
        // The failure text names the files; the log gets the count only.
        log(QStringLiteral("Knihovna.vratZKose: nepodařilo se vrátit ") +
            QString::number(polozky.size()) + QStringLiteral(" položek"));
    } else {
        log(QStringLiteral("Knihovna: vráceno z Koše ") + QString::number(polozky.size()) +
            QStringLiteral(" položek"));
    }
    obnov();
}

// --- Projects -------------------------------------------------------------------

std::optional<QString> Knihovna::zapisProjekty(const QList<Projekt>& projekty) {
    // The file is read and written under one lock, so that a change another
    // process makes in between is not overwritten by the list read before it.
    const Projekty::Zamek zamek;
    QSet<QString> nazvy;
    for (const Projekt& p : projekty_ + projekty) {
        nazvy.insert(Unicode::nfc(p.nazev));
    }
    QList<Projekt> kZapisu = projekty;
    if (const auto soubor = Projekty::nactiSoubor()) {
        // The given list is derived from the last reload, so a confidential
        // flag that another process set since then is missing from it, and an
        // unrelated change such as pinning would clear it. Only a flag this
        // library has shown as set can be one its caller means to clear.
        QSet<QString> videneDuverne;
        for (const Projekt& p : projekty_) {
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

void Knihovna::ulozProjekty(const QList<Projekt>& projekty) {
    const std::optional<QString> chyba = zapisProjekty(projekty);
    obnov();
    if (chyba) {
        nastavPosledniChybu(chybaSeznamuProjektu(*chyba));
    }
}

void Knihovna::pripni(const QString& nazev, bool pripnuty) {
    QList<Projekt> kopie = projekty_;
    for (Projekt& p : kopie) {
        if (Unicode::stejne(p.nazev, nazev)) {
            p.pripnuty = pripnuty;
            ulozProjekty(kopie);
            return;
        }
    }
}

void Knihovna::nastavBarvu(const QString& nazev, const QString& barva) {
    QList<Projekt> kopie = projekty_;
    for (Projekt& p : kopie) {
        if (Unicode::stejne(p.nazev, nazev)) {
            p.barva = barva;
            ulozProjekty(kopie);
            return;
        }
    }
}

void Knihovna::nastavDuverny(const QString& nazev, bool duverny) {
    QList<Projekt> kopie = projekty_;
    const auto it = std::find_if(kopie.begin(), kopie.end(),
                                 [&](const Projekt& p) { return Unicode::stejne(p.nazev, nazev); });
    if (it == kopie.end() || it->duverny == duverny) {
        return;
    }
    it->duverny = duverny;
    bool zapsano = !zapisProjekty(kopie);
    // While the list on disk is incomplete a confidential flag is never
    // cleared, so the write may succeed without the change: only the file
    // tells whether AI clients now see the project as asked.
    if (zapsano) {
        const auto soubor = Projekty::nactiSoubor();
        zapsano =
            soubor &&
            std::any_of(soubor->projekty.cbegin(), soubor->projekty.cend(), [&](const Projekt& p) {
                return Unicode::stejne(p.nazev, nazev) && p.duverny == duverny;
            });
    }
    obnov();
    const QString proLog =
        QStringLiteral("Projekt [") + DoLogu::nazev(nazev) + QStringLiteral("]: ");
    if (!zapsano) {
        nastavPosledniChybu(QStringLiteral(
            "Seznam projektů se nepodařilo uložit, označení důvěrný zůstává, jak bylo."));
        log(proLog + QStringLiteral("změnu označení důvěrný se nepodařilo uložit"));
        return;
    }
    QThreadPool::globalInstance()->start([] { Sklad::generujIndex(); });
    log(proLog + (duverny ? QStringLiteral("označen jako důvěrný, AI ho nevidí")
                          : QStringLiteral("už není důvěrný")));
}

void Knihovna::smazProjekt(const QString& nazev, bool sPrepisy) {
    if (jeNezarazeno(nazev)) {
        return;
    }
    QStringList chyby;
    for (const Prepis& p : QList<Prepis>(prepisy_)) {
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
        QList<Projekt> seznam = soubor && !soubor->necitelny ? soubor->projekty : projekty_;
        seznam.removeIf([&](const Projekt& p) { return Unicode::stejne(p.nazev, nazev); });
        try {
            Projekty::uloz(seznam);
        } catch (const Projekty::ProjektyChyba& e) {
            chybaSeznamu = QString::fromUtf8(e.what());  // logged by Projekty
        }
    }
    Sklad::generujIndex();
    log(QStringLiteral("Projekt smazán: [") + DoLogu::nazev(nazev) + QLatin1Char(']') +
        (sPrepisy ? QStringLiteral(" i s přepisy (Koš)")
                  : QStringLiteral(", přepisy do Nezařazeno")));
    obnov();
    if (!chyby.isEmpty()) {
        nastavPosledniChybu(QStringLiteral("Některé přepisy se nepodařilo přesunout: ") +
                            chyby.join(QStringLiteral("; ")) + QLatin1Char('.'));
    } else if (chybaSeznamu) {
        nastavPosledniChybu(chybaSeznamuProjektu(*chybaSeznamu));
    }
}

void Knihovna::pridejProjekt(const Projekt& projekt) {
    QList<Projekt> kopie = projekty_;
    kopie.removeIf([&](const Projekt& p) { return Unicode::stejne(p.nazev, projekt.nazev); });
    kopie.append(projekt);
    QDir().mkpath(Sklad::slozkaProjektu(Cesty::prepisy(), projekt.nazev));
    ulozProjekty(kopie);
}

}  // namespace kvelo
