/*
 * Takes one recording through its whole processing and plugs that run into the queue. zpProved
 * makes sure the recogniser and its model are there, asks the queue how to start, waits for the
 * conditions if told to, and settles which name and project must survive. A single ZpBehStav then
 * goes through zpPripravZvuk, zpRozpoznej and zpSlozAUloz in that order, since each reads what the
 * one before left in it.
 */
#include "pipeline/ZpBeh.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PodrizeneProcesy.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/ZpChyba.h"
#include "recorder/MistoNaDisku.h"
#include "store/Sklad.h"
#include "transcription/WhisperNastroj.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// Blocks until the clock has moved on by `sekundy`, or the application quits.
void pockej(double sekundy) {
    // The deadline is fixed once and the rest measured again after each sleep, so the wait may be
    // split into shorter sleeps, with the quit flag looked at between them.
    const double konec = Hodiny::monotonni() + sekundy;
    while (!PodrizeneProcesy::ukoncuje()) {
        const double zbyva = konec - Hodiny::monotonni();
        if (zbyva <= 0) {
            return;
        }
        QThread::usleep(static_cast<unsigned long>(Hodiny::nejdelsiCekani(zbyva) * 1e6));
    }
}

ZpZachovat zachovatZ(const Prepis& p) {
    return {p.nazev, p.projekt, p.popis, p.mluvci, p.url};
}

}  // namespace

void zpLogBehu(const QString& id, const QString& text) {
    log(QStringLiteral("Zpracování ") + id + QStringLiteral(": ") + text);
}

void zpPockejNaPodminky(Zpracovani& fronta, Seance& seance) {
    std::optional<QString> posledni;
    while (!PodrizeneProcesy::ukoncuje()) {
        QString text;
        if (PrioritaPrepisu::pozastaveno()) {
            text = Zpracovani::krokCekaNaNahravani;
        } else {
            // When the free space cannot be told, the run goes ahead rather than wait for an
            // answer that may not come.
            const auto volno = MistoNaDisku::volno(Cesty::nahravky());
            if (!volno) {
                return;
            }
            QSet<Stopa> stopy;
            for (const Segment& s : seance.segmenty) {
                stopy.insert(s.stopa);
            }
            // A recording without an end counts as zero seconds long, and a negative length is
            // raised to zero. Tracks are counted through a set because one track may consist of
            // several segments.
            const double delka = seance.konec ? std::max(seance.delka(), 0.0) : 0.0;
            if (*volno >= MistoNaDisku::potrebaZpracovani(delka, static_cast<int>(stopy.size()))) {
                return;
            }
            text = Zpracovani::krokCekaNaMisto;
        }
        // Only a changed reason is logged and shown; otherwise each round of the polling would
        // repeat it.
        if (posledni != text) {
            zpLogBehu(seance.id, text.left(1).toLower() + text.mid(1));
            fronta.aktualizuj(seance, 0, text);
            posledni = text;
        }
        pockej(text == Zpracovani::krokCekaNaMisto ? 20 : 1);
    }
}

Prepis zpProved(Zpracovani& fronta, Seance& seance, const Zpracovani::Rezim& rezim) {
    // Both checks come before the recording is touched, so a missing tool or model throws with its
    // state and limit unchanged.
    const auto whisper = WhisperNastroj::cesta();
    if (!whisper) {
        const auto text = WhisperNastroj::chybiText();
        throw ZpChyba::chybiWhisper(text.titulek + QLatin1Char(' ') + text.napoveda);
    }
    const QString model = Cesty::whisperModel();
    if (!QFileInfo(model).isFile()) {
        throw ZpChyba::cekaNaModel();
    }
    ZpBehStav beh{fronta, seance};
    beh.nastroje.whisper = *whisper;
    beh.nastroje.model = model;
    if (const QString vad = Cesty::vadModel(); QFileInfo(vad).isFile()) {
        beh.nastroje.vadModel = vad;
    }
    zpLogBehu(seance.id,
              QStringLiteral("whisper-cli ") + *whisper + QStringLiteral(", model ") + model);

    const auto zacatek = fronta.zacniBeh(seance.id);
    // The limit has to go before zpPripravZvuk, which cuts the pieces by it.
    if (zacatek.cele && seance.zpracovatDo) {
        zpLogBehu(seance.id, QStringLiteral("přepisuji celou nahrávku (dosud jen prvních ") +
                                 Format::delka(*seance.zpracovatDo) + QLatin1Char(')'));
        seance.zpracovatDo.reset();
    }
    beh.cekat = zacatek.cekat;
    seance.stav = StavSeance::zpracovava;
    seance.chyba.reset();
    if (zacatek.cekat) {
        zpPockejNaPodminky(fronta, seance);
    }
    fronta.aktualizuj(seance, 0, QStringLiteral("Připravuji zvuk…"));

    // A re-transcription prefers the identity stored now; the copy in the request serves only when
    // the store no longer finds the transcript.
    if (const auto* z = std::get_if<Zpracovani::Prepsat>(&rezim)) {
        const auto nalezeny = Sklad::najdi(seance.id);
        beh.zachovat = nalezeny ? zachovatZ(*nalezeny) : *z;
        beh.prepsat = true;
    } else if (seance.prepisCesta) {
        if (const auto prepis = zpNactiPrepis(seance)) {
            beh.zachovat = zachovatZ(*prepis);
        }
    }

    zpPripravZvuk(beh);
    zpRozpoznej(beh);
    return zpSlozAUloz(beh);
}

void zpNainstalujBeh(Zpracovani& fronta) {
    fronta.beh = [](Zpracovani& f, Seance& s, const Zpracovani::Rezim& r) {
        return zpProved(f, s, r);
    };
    fronta.dokonciAudio = [](Zpracovani&, Seance& s) {
        zpDokonciAudio(s, {}, ZpUrovenJa::nezmerena(), false);
    };
}

}  // namespace kvelo
