/*
 * Goes through the transcripts still waiting for a name and asks the current naming provider about
 * them one after another, blocking until the round ends. Each entry either leaves the queue,
 * because it was named, has expired, was changed or cannot be named, or stays for a later round.
 * An outcome that would hit the remaining entries too ends the round at once. A transcript is read
 * again before the request and once more before saving, so a title the user gives meanwhile is
 * kept. Consent and confidentiality are checked before the provider is called.
 */
#include "naming/Dopojmenovani.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "naming/Pojmenovani.h"
#include "naming/ServerKvelo.h"
#include "naming/ZpNepojmenovane.h"
#include "naming/ZpPojmenuj.h"
#include "processing/Zpracovani.h"
#include "store/DoLogu.h"
#include "store/KontrolaAI.h"
#include "store/Seance.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"
#include "transcription/JazykLogika.h"
#include "wizard/PruvodceSouhlas.h"

#include <algorithm>

namespace kvelo {

namespace {

constexpr double vzdatPoS = 30 * 24 * 3600;
constexpr int nejvysPokusu = 10;
constexpr double limitS = 120;

QString kPrepisu(const QString& id) {
    return QStringLiteral("Dodatečné pojmenování ") + id;
}

// Whether the transcript is still what was saved: the user has not retitled it.
std::optional<Prepis> nezmeneny(const ZpNepojmenovany& zaznam) {
    auto prepis = Sklad::najdi(zaznam.id);
    if (!prepis || prepis->nazev != zaznam.nazev) {
        return std::nullopt;
    }
    return prepis;
}

// Loads the transcript afresh, since the answer may have taken up to two minutes, and changes only
// the fields below, so other edits made meanwhile survive. The counter rises only after a
// successful save.
void ulozNazev(const ZpNepojmenovany& zaznam, const NavrzenyNazev& navrh, int& pojmenovano) {
    auto prepis = nezmeneny(zaznam);
    if (!prepis) {
        return;
    }
    prepis->nazev = navrh.nazev;
    if (navrh.popis) {
        prepis->popis = navrh.popis;
    }
    // The suggested project is used only when the project is not locked and is still the one
    // recorded in the queue; a transcript the user has moved stays where it was put.
    if (!zaznam.zamcenyProjekt && prepis->projekt == zaznam.projekt) {
        prepis->projekt = navrh.projekt;
    }
    try {
        const Prepis ulozeny = Sklad::uloz(*prepis);
        ++pojmenovano;
        log(kPrepisu(zaznam.id) + QStringLiteral(": [") + DoLogu::projekt(ulozeny.projekt) +
            QStringLiteral(", ") + DoLogu::nazev(ulozeny.nazev) + QStringLiteral("]"));
    } catch (const SkladChyba& chyba) {
        log(kPrepisu(zaznam.id) + QStringLiteral(": zápis selhal: ") +
            QString::fromStdString(chyba.what()));
    }
}

PozadavekPojmenovani pozadavekPro(const Prepis& prepis, const QString& text,
                                  const std::optional<QString>& nazevSchuzky,
                                  const QList<Projekt>& projekty, bool proServer) {
    PozadavekPojmenovani pozadavek;
    pozadavek.text = text;
    pozadavek.projekty = KontrolaAI::katalogProCloud(projekty);
    pozadavek.aplikace = prepis.aplikace;
    pozadavek.nazevSchuzky = nazevSchuzky;
    pozadavek.zdroj = prepis.zdroj;
    pozadavek.datum = prepis.datum;
    pozadavek.delka = prepis.delka;
    pozadavek.jazyk = JazykLogika::proPojmenovani(JazykLogika::zHlavicky(prepis.navic));
    if (proServer) {
        pozadavek.nedavne = Pojmenovani::nedavneProCloud(projekty);
    }
    return pozadavek;
}

}  // namespace

void dopojmenuj(const std::function<void()>& poPojmenovani) {
    if (!PruvodceSouhlas::smiPoslatDoCloudu()) {
        return;
    }
    QList<ZpNepojmenovany> seznam = ZpNepojmenovane::nacti();
    // Oldest first, so the limited attempts go to those that have waited longest; equal times keep
    // their stored order.
    std::stable_sort(seznam.begin(), seznam.end(),
                     [](const auto& a, const auto& b) { return a.pridano < b.pridano; });
    if (seznam.isEmpty()) {
        return;
    }
    const QString cekaPrepisu = QString::number(seznam.size());
    const QDateTime vzdatPred = Hodiny::ted().addSecs(-static_cast<qint64>(vzdatPoS));
    const QList<Projekt> projekty = zpSeznamProjektu();
    int pokusu = 0;
    int pojmenovano = 0;

    for (const ZpNepojmenovany& zaznam : std::as_const(seznam)) {
        if (zaznam.pridano < vzdatPred) {
            log(kPrepisu(zaznam.id) + QStringLiteral(": po 30 dnech to vzdávám (") + zaznam.duvod +
                QStringLiteral(")"));
            ZpNepojmenovane::odeber(zaznam.id);
            continue;
        }
        const auto prepis = nezmeneny(zaznam);
        const QString text = prepis ? zpTextProClauda(prepis->odstavce()) : QString();
        // A transcript that is gone, retitled or without usable text has nothing left to name. It
        // leaves the queue without using up an attempt.
        if (text.isEmpty()) {
            ZpNepojmenovane::odeber(zaznam.id);
            continue;
        }
        // Stands after the removals above, so only entries that would really be tried count. After
        // ten attempts the eleventh such entry ends the round and stays queued.
        if (pokusu >= nejvysPokusu) {
            break;
        }
        // Asked again for each entry, because ten attempts of up to 120 s can take 20 minutes and
        // the user may withdraw consent in between.
        if (!PruvodceSouhlas::smiPoslatDoCloudu()) {
            log(
                QStringLiteral("Dodatečné pojmenování: pojmenování v cloudu bylo vypnuto, kolo "
                               "končí (nic dalšího se neposílá)"));
            break;
        }
        const auto seance = Seance::nacti(zaznam.id);
        const std::optional<QString> nazevSchuzky =
            seance ? seance->nazevSchuzky : std::optional<QString>();
        ++pokusu;

        VysledekPojmenovani vysledek;
        // Has to precede the confidentiality check, which relies on the project list being
        // readable.
        if (KontrolaAI::stav().druh == KontrolaAI::Stav::Druh::necitelne) {
            // Nobody can tell whether it is confidential: nothing is sent,
            // and the transcript waits for a readable project list.
            vysledek = VysledekPojmenovani::pozdeji(
                QStringLiteral("seznam projektů nejde přečíst, důvěrnost přepisu nejde ověřit"));
        } else if (const auto duvod = zpDuvernyProCloud(zpTextSNazvemSchuzky(text, nazevSchuzky),
                                                        projekty, prepis->projekt)) {
            log(QStringLiteral("Pojmenování: ") + *duvod +
                QStringLiteral(", text se do cloudu neposílá"));
            vysledek = VysledekPojmenovani::offline(*duvod);
        } else {
            std::unique_ptr<ModelPojmenovani> model = Pojmenovani::aktualni();
            // The cast gives null for any other provider. Recent names are added to the request
            // only for a server that has a connection.
            const auto* server = dynamic_cast<ServerKvelo*>(model.get());
            const bool proServer = server && server->maSpojeni();
            vysledek = model->pojmenuj(
                pozadavekPro(*prepis, text, nazevSchuzky, projekty, proServer), limitS);
        }

        // Inside the switch, `continue` moves on to the next transcript, while `break` leaves only
        // the switch and reaches the `break` after it, which ends the round.
        switch (vysledek.druh) {
            case VysledekPojmenovani::Druh::ok:
                ulozNazev(zaznam, vysledek.navrh, pojmenovano);
                ZpNepojmenovane::odeber(zaznam.id);
                continue;
            // The entry stays queued with its attempt recorded. The rest is not tried, since the
            // same outage would likely meet it.
            case VysledekPojmenovani::Druh::pozdeji:
                ZpNepojmenovane::zaznamenejPokus(zaznam.id, vysledek.duvod);
                log(QStringLiteral("Dodatečné pojmenování: cloud pořád nedostupný (") +
                    vysledek.duvod + QStringLiteral("), čeká ") + cekaPrepisu +
                    QStringLiteral(" přepisů, další pokus za 30 min"));
                break;
            case VysledekPojmenovani::Druh::offline:
                // Consent was withdrawn during the request: the entry is kept, ready for when the
                // cloud is allowed again.
                if (vysledek.duvod == zpDuvodCloudVypnuty) {
                    break;
                }
                if (ServerKvelo::tykaSeVsech(vysledek.duvod)) {
                    log(QStringLiteral("Dodatečné pojmenování: ") + vysledek.duvod +
                        QStringLiteral(", čeká ") + cekaPrepisu + QStringLiteral(" přepisů"));
                    break;
                }
                log(kPrepisu(zaznam.id) + QStringLiteral(": vzdávám (") + vysledek.duvod +
                    QStringLiteral(")"));
                // What remains concerns this transcript alone, such as confidential content, so it
                // is dropped and the next one gets its turn.
                ZpNepojmenovane::odeber(zaznam.id);
                continue;
        }
        break;
    }

    // Called at most once a round, however many names were saved, and not at all when nothing
    // changed.
    if (pojmenovano > 0 && poPojmenovani) {
        poPojmenovani();
    }
}

// Capturing the queue by reference works because dopojmenuj calls the callback before it returns
// and does not keep it.
void zapojDoFronty() {
    Zpracovani::nainstalujPojmenovani(
        {[](Zpracovani& fronta) { dopojmenuj([&fronta] { fronta.oznam(true); }); },
         &ZpNepojmenovane::odeber});
}

}  // namespace kvelo
