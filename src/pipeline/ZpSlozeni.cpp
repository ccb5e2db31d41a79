/*
 * Makes the saved transcript out of the recognised segments and closes the run. zpSlozAUloz builds
 * the paragraphs, settles the name and project, saves, and only then fills in the receipt, records
 * the recording as done, arranges later naming, announces the transcript and finishes the audio.
 * The paragraphs and the identity are passed on by reference, and saving may still change both: a
 * transcript found in the store at that moment outranks what was decided before. The later steps
 * therefore have to read them after the save.
 */
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PodrizeneProcesy.h"
#include "core/SeriovaFronta.h"
#include "naming/ZpNepojmenovane.h"
#include "naming/ZpPojmenuj.h"
#include "pipeline/ZpBeh.h"
#include "processing/OsobniSchuzka.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/ZpChyba.h"
#include "processing/ZpDokonceniAudia.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpUctenka.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"
#include "transcription/JazykPrepisu.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpSmycky.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>

#include <algorithm>

namespace kvelo {

namespace {

const QString bezReci = QStringLiteral("V nahrávce nezazněla žádná řeč.");

// Filled by slozOdstavce and then altered by uloz, which may put earlier speaker names into the
// paragraphs and take the language from the header.
struct Odstavce {
    QList<Odstavec> odstavce;
    QStringList mluvci;
    std::optional<QString> jazyk;
    bool osobni = false;  // one room: the microphone's voice is everybody's
};

Odstavce slozOdstavce(ZpBehStav& beh) {
    Seance& seance = beh.seance;
    beh.fronta.aktualizuj(seance, 0.86, QStringLiteral("Skládám přepis…"));
    QList<QPair<double, QString>> micKusy;
    for (const Prevedeny& p : beh.osa) {
        if (p.seg.stopa == Stopa::mic) {
            micKusy.append({p.seg.offset, p.wav});
        }
    }
    // Two loudness readers: one over the microphone pieces now on the timeline, one over the raw
    // pieces that cleaned ones replaced. The echo filter can thus look at both.
    const ZpHlasitostMic hlasitost(micKusy);
    const ZpHlasitostMic hlasitostSurova(beh.surovyMic);

    Odstavce vysledek;
    vysledek.jazyk = JazykLogika::prevazujici(beh.jazykSekundy);
    // Without any recognised speech the language set by the user stands in. With the automatic
    // setting it stays empty, and uloz may still find one in the header.
    if (!vysledek.jazyk) {
        const JazykPrepisu volba = nastavenyJazykPrepisu();
        if (volba != JazykPrepisu::automaticky) {
            vysledek.jazyk = textJazyka(volba);
        }
    }
    QSet<QString> jazyky;
    for (const auto& j : beh.jazykSekundy) {
        jazyky.insert(j.jazyk);
    }

    // The functions stay unset when there is nothing to measure. They refer to locals and to the
    // run's state, so they must not outlive this call.
    ZpUroven uroven;
    if (!hlasitost.soubory().isEmpty()) {
        uroven = [&hlasitost](double od, double konec) { return hlasitost.uroven(od, konec); };
    }
    ZpUroven urovenSurova;
    if (!beh.surovyMic.isEmpty()) {
        urovenSurova = [&hlasitostSurova](double od, double konec) {
            return hlasitostSurova.uroven(od, konec);
        };
    }
    ZpBezOzveny bezOzveny;
    if (!beh.bezOzveny.isEmpty()) {
        bezOzveny = [&beh](double od, double konec) {
            // The midpoint decides whether a segment belongs to a window without echo. For a
            // window of 10 to 20 s, a segment from 16 to 22 s has its midpoint at 19 and belongs;
            // one from 18 to 24 s has it at 21 and does not.
            const double stred = (od + konec) / 2;
            return std::any_of(beh.bezOzveny.begin(), beh.bezOzveny.end(), [stred](const auto& o) {
                return o.first <= stred && stred <= o.second;
            });
        };
    }
    // Read from the inside out: hallucinations are filtered first, then loops are folded, and the
    // echo is removed from what is left.
    const auto useky = zpOdstranOzvenu(zpSbalSmycky(zpOdfiltrujHalucinace(beh.useky, jazyky)),
                                       uroven, urovenSurova, bezOzveny);
    const std::vector<Odstavec> odstavce = zpSlozOdstavce(useky);
    vysledek.odstavce = QList<Odstavec>(odstavce.begin(), odstavce.end());
    const bool navazana = seance.bundleID.has_value();
    if (OsobniSchuzka::jeOsobni(seance.zdroj, navazana, vysledek.odstavce)) {
        vysledek.odstavce = OsobniSchuzka::uprav(vysledek.odstavce, seance.zdroj, navazana);
        vysledek.osobni = true;
        zpLogBehu(seance.id, QStringLiteral("osobní schůzka (bez schůzky v aplikaci, Ostatní "
                                            "mlčí), mluvčí je „") +
                                 OsobniSchuzka::mluvci + QStringLiteral("“"));
    }
    // Taken after the personal-meeting change, so that the list agrees with the speakers in the
    // paragraphs.
    vysledek.mluvci =
        zpPoradiMluvcich(std::vector<Odstavec>(vysledek.odstavce.begin(), vysledek.odstavce.end()));
    return vysledek;
}

// Out of urciIdentitu comes at most one of offline, pozdeji and pojmenovano. None is set when an
// identity was kept or when naming was not attempted.
struct Identita {
    QString nazev;
    QString projekt;
    std::optional<QString> popis;
    std::optional<QString> offline;  // why no provider could name it; not retried
    std::optional<QString> pozdeji;  // why naming waits for a later try
    bool pojmenovano = false;
};

QString vynucenyProjekt(const Seance& seance) {
    return seance.vynutitProjekt.value_or(QString()).trimmed();
}

Identita urciIdentitu(ZpBehStav& beh, const Odstavce& o) {
    Seance& seance = beh.seance;
    Identita identita;
    // A kept identity is final here: no text is sent for naming, and a forced project does not
    // override it.
    if (beh.zachovat) {
        identita.nazev = beh.zachovat->nazev.value_or(QString());
        identita.projekt = beh.zachovat->projekt.value_or(QString());
        identita.popis = beh.zachovat->popis;
        return identita;
    }
    beh.fronta.aktualizuj(seance, 0.88, QStringLiteral("Rozpoznávám projekt a\u00A0název…"));
    const QString text = zpTextProClauda(o.odstavce);
    // The text goes to naming only with the user's consent and when there is some; otherwise the
    // local fallback below takes over without a reason being noted.
    if (PruvodceSouhlas::smiPoslatDoCloudu() && !text.isEmpty()) {
        const VysledekPojmenovani v =
            zpPojmenuj({text, beh.projekty, seance.aplikace, seance.nazevSchuzky, seance.zdroj,
                        seance.zacatek, seance.delka(), o.jazyk, seance.vynutitProjekt});
        switch (v.druh) {
            case VysledekPojmenovani::Druh::ok:
                identita.nazev = v.navrh.nazev;
                identita.projekt = v.navrh.projekt;
                identita.popis = v.navrh.popis;
                identita.pojmenovano = true;
                break;
            case VysledekPojmenovani::Druh::offline:
                identita.offline = v.duvod;
                break;
            case VysledekPojmenovani::Druh::pozdeji:
                identita.pozdeji = v.duvod;
                break;
        }
    }
    // Reached by a failed, postponed or skipped naming alike. The project then comes from keywords
    // in the text and the meeting's name, or is left as unsorted.
    if (!identita.pojmenovano) {
        identita.nazev =
            zpNahradniNazev(seance.zacatek, seance.aplikace, seance.sluzba, seance.nazevSchuzky,
                            zpJinaNahravkaTeMinuty(seance.id, seance.zacatek));
        identita.popis.reset();
        identita.projekt = zpProjektPodleKlicovychSlov(
                               zpTextSNazvemSchuzky(text, seance.nazevSchuzky), beh.projekty)
                               .value_or(Projekt::nezarazeno);
    }
    // Comes last so that the forced project beats both the named one and the one found by
    // keywords. A value of spaces only is trimmed to nothing and forces none.
    if (const QString vynuceny = vynucenyProjekt(seance); !vynuceny.isEmpty()) {
        identita.projekt = vynuceny;
    }
    return identita;
}

Prepis uloz(ZpBehStav& beh, Odstavce& o, Identita& identita) {
    Seance& seance = beh.seance;
    beh.fronta.aktualizuj(seance, 0.95, QStringLiteral("Ukládám přepis…"));
    // The address of the transcript being replaced goes before the path remembered in the
    // recording; with neither, the lookup gets the id alone.
    std::optional<QString> cil;
    if (beh.zachovat && beh.zachovat->url) {
        cil = beh.zachovat->url;
    } else if (seance.prepisCesta) {
        cil = seance.prepisCesta;
    }
    const QString zastupne = QDir(seance.slozka()).filePath(QStringLiteral("novy-prepis.md"));
    QString url = zastupne;
    QStringList navic;
    QStringList puvodniMluvci;
    bool prevzitMluvci = false;
    // Looked up at saving time because recognition takes long and the stored transcript may have
    // changed meanwhile. Its name, project, description, address and extra header fields win over
    // those of the run.
    if (const auto cerstvy = zpCerstvyPrepis(seance.id, cil)) {
        identita.nazev = cerstvy->nazev;
        identita.projekt = cerstvy->projekt;
        identita.popis = cerstvy->popis;
        url = cerstvy->url;
        navic = cerstvy->navic;
        // Clearing both reasons keeps dopojmenovani from queueing a naming retry for a transcript
        // that already has its name.
        if (!beh.zachovat) {
            identita.offline.reset();
            identita.pozdeji.reset();
        }
        puvodniMluvci = cerstvy->mluvci;
        // In a personal meeting the microphone's voice is everybody's, so the old label for the
        // user alone must not be carried over to it.
        if (o.osobni) {
            puvodniMluvci.removeAll(QStringLiteral("Já"));
        }
        prevzitMluvci = true;
    } else if (beh.zachovat) {
        url = beh.zachovat->url.value_or(zastupne);
        puvodniMluvci = beh.zachovat->mluvci;
        prevzitMluvci = true;
    }
    if (prevzitMluvci) {
        auto prevzate = zpPrevezmiJmenaMluvcich(
            std::vector<Odstavec>(o.odstavce.begin(), o.odstavce.end()), o.mluvci, puvodniMluvci);
        o.odstavce = QList<Odstavec>(prevzate.odstavce.begin(), prevzate.odstavce.end());
        o.mluvci = prevzate.mluvci;
    }
    QString teloPrepisu;
    // With speech, the header gets the language of this run. Without speech, a language already in
    // the header is kept, as a silent result says nothing against it.
    if (!o.odstavce.isEmpty()) {
        teloPrepisu = telo(o.odstavce);
        navic = JazykLogika::doHlavicky(navic, o.jazyk);
    } else {
        teloPrepisu = bezReci;
        if (!JazykLogika::zHlavicky(navic)) {
            navic = JazykLogika::doHlavicky(navic, o.jazyk);
        }
    }
    if (!o.jazyk) {
        o.jazyk = JazykLogika::zHlavicky(navic);
    }
    seance.jazyk = o.jazyk;

    Prepis prepis;
    prepis.id = seance.id;
    prepis.nazev = identita.nazev;
    prepis.projekt = identita.projekt;
    prepis.datum = seance.zacatek;
    prepis.delka = seance.delkaObsahu();
    prepis.zdroj = seance.zdroj;
    prepis.aplikace = seance.aplikace;
    prepis.popis = identita.popis;
    prepis.mluvci = o.mluvci;
    prepis.telo = teloPrepisu;
    prepis.url = url;
    prepis.navic = navic;
    Prepis ulozeny;
    // Store errors leave as ZpChyba, the kind the run reports. The recording gets its path and
    // done state only after the save succeeded, so a failure does not mark it finished.
    try {
        ulozeny = Sklad::uloz(prepis, VerzePrepisu::Duvod::zpracovani);
    } catch (const SkladChyba& e) {
        throw ZpChyba::zapis(e.bezNazvu());
    } catch (const std::exception& e) {
        throw ZpChyba::zapis(QString::fromUtf8(e.what()));
    }
    seance.prepisCesta = ulozeny.url;
    seance.stav = StavSeance::hotovo;
    seance.postup = 1.0;
    seance.krok.reset();
    seance.chyba.reset();
    return ulozeny;
}

void dopojmenovani(const ZpBehStav& beh, const Prepis& prepis, const Identita& identita) {
    const Seance& seance = beh.seance;
    if (identita.offline) {
        zpLogBehu(seance.id, QStringLiteral("pojmenováno bez cloudu (") + *identita.offline +
                                 QLatin1Char(')'));
    } else if (identita.pozdeji) {
        // The entry holds the name and project as they were saved, and whether the project was
        // forced by the user.
        ZpNepojmenovane::pridej({seance.id, prepis.nazev, prepis.projekt,
                                 !vynucenyProjekt(seance).isEmpty(), Hodiny::tedUtc(), 1,
                                 *identita.pozdeji});
        zpLogBehu(seance.id, QStringLiteral("pojmenováno bez cloudu (") + *identita.pozdeji +
                                 QStringLiteral("), zkusím to znovu později"));
    } else if (identita.pojmenovano && !ZpNepojmenovane::nacti().isEmpty()) {
        // Naming works again: the transcripts that wait for it get their
        // turn now rather than at the timer's next firing.
        beh.fronta.naplanujDopojmenovani();
    }
}

}  // namespace

Prepis zpSlozAUloz(ZpBehStav& beh) {
    Seance& seance = beh.seance;
    Odstavce o = slozOdstavce(beh);
    Identita identita = urciIdentitu(beh, o);
    const Prepis prepis = uloz(beh, o, identita);
    // Needs the saved project and the final paragraphs, hence after uloz. The last field names the
    // user's own track when cleaned microphone pieces were skipped as having no voice left.
    seance.uctenka = zpVyplnUctenku(
        seance, {beh.mereniMic, beh.mereniSystem, beh.zaLimitemMic, beh.zaLimitemSystem, o.odstavce,
                 prepis.projekt, o.osobni,
                 beh.preskocit.isEmpty() ? QStringList() : QStringList{QStringLiteral("Já")}});
    log(zpRadekUctenky(seance.id, *seance.uctenka));
    // Written before the audio is finished: the wait and the mix below may take long, and the
    // transcript is already complete without them.
    beh.fronta.zapis(seance, true, true);
    dopojmenovani(beh, prepis, identita);

    // The listener is called on the main thread with its own copy of the transcript. The queue is
    // held weakly and may be gone by then, in which case nothing is called.
    SeriovaFronta::naHlavnimVlakne([slaba = beh.fronta.weak_from_this(), prepis] {
        if (const auto fronta = slaba.lock(); fronta && fronta->onHotovo) {
            fronta->onHotovo(prepis);
        }
    });
    // Only a run that was told to wait holds its encoding back until recording ends.
    if (beh.cekat && PrioritaPrepisu::pockejNaKonecNahravani(PodrizeneProcesy::ukoncuje)) {
        zpLogBehu(seance.id, QStringLiteral("mix počkal na konec nahrávání"));
    }
    // Exists for a run that did not wait, where compression and mix began earlier and are only
    // completed here. A run that waited has started neither and does the whole work in the other
    // branch, from the same cleaned tracks and level.
    if (beh.dokonceniAudia) {
        beh.dokonceniAudia->dokonci(seance);
    } else {
        zpDokonciAudio(seance, beh.cisteMic, beh.urovenJa, beh.prepsat);
    }
    beh.fronta.oznam(true);
    return prepis;
}

}  // namespace kvelo
