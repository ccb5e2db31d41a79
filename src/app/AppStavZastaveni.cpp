// The end of a recording: finished and handed to processing, deleted when
// shorter than 3 s, or thrown away into the Trash.
#include "app/AppStav.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "processing/Zpracovani.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace kvelo {

namespace {

constexpr double nejkratsiNahravka = 3;
constexpr double nejmensiLimit = 3;
// A limit in the last second of a recording would cut nothing worth it.
constexpr double rezervaLimitu = 1;

}  // namespace

std::optional<Seance> AppStav::ukonciNahravani() {
    if (!seance_) {
        return std::nullopt;
    }
    // When stop() returns the segment files are closed.
    nahravac_->stop();
    doznivani_.zrus();
    detektor_->sledujPrehravani(std::nullopt);
    odpojenaOdDetekce_.reset();
    zavriDotaz();
    if (!seance_) {
        return std::nullopt;
    }
    Seance s = *seance_;
    // The reports of the last files still wait for the main thread; a quit
    // right after the stop would never see them, so the record takes every
    // file the recorder opened now (the late reports then find them listed).
    for (const Segment& segment : nahravac_->segmenty()) {
        const bool uzJe = std::any_of(s.segmenty.cbegin(), s.segmenty.cend(),
                                      [&](const Segment& x) { return x.soubor == segment.soubor; });
        if (!uzJe) {
            s.segmenty.append(segment);
        }
    }
    tikTimer_.reset();
    aktivitaSpanku_.reset();
    s.konec = Hodiny::ted();
    setSeance(std::nullopt);
    seanceZDetekce_.reset();
    if (zkusebniSeance_ == s.id) {
        zkusebniSeance_.reset();
        if (const auto hovor = detektor_->aktivni) {
            log(QStringLiteral("Po zkušební nahrávce běží hovor ") + hovor->bundleID +
                QStringLiteral(", navazuji na něj"));
            QMetaObject::invokeMethod(
                this,
                [ja = QPointer(this), hovor = *hovor] {
                    if (ja && !ja->nahrava() && !ja->nabidka_) {
                        ja->hovorZacal(hovor);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    setUrovenMic(0);
    setUrovenSystem(0);
    // What the recording warned about ends with it; a notice from outside
    // the recording stays.
    if (upozorneni_ && (*upozorneni_ == zpravaTicho || ohlaseneProblemy_.contains(*upozorneni_))) {
        setUpozorneni(std::nullopt);
    }
    return s;
}

void AppStav::zastavit(std::optional<double> zpracovatDo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!zpracovatDo) {
        zpracovatDo = doznivani_.konecObsahu();
    }
    std::optional<Seance> s = ukonciNahravani();
    if (!s) {
        return;
    }
    const double delka = s->delka(*s->konec);
    if (zpracovatDo && *zpracovatDo >= nejmensiLimit && *zpracovatDo < delka - rezervaLimitu) {
        s->zpracovatDo = zpracovatDo;
    }
    if (delka < nejkratsiNahravka) {
        log(QStringLiteral("Nahrávka ") + s->id + QStringLiteral(" kratší než 3 s — zahozena"));
        QDir(s->slozka()).removeRecursively();
        // Nothing will follow, no transcript and no notice of one: say why.
        // The wizard tells about its own test recording.
        if (!s->zkusebni.value_or(false)) {
            setUpozorneni(zpravaKratka);
            oznam(QStringLiteral("Nahrávka se neuložila"), zpravaKratka, std::nullopt, false);
        }
        return;
    }
    s->stav = StavSeance::ceka;
    s->uloz();
    log(QStringLiteral("Nahrávání skončilo: ") + s->id + QStringLiteral(", ") +
        Format::delka(delka));
    dobiha_ = s;
    // One main-queue turn later: the segment reports already queued are
    // added to the record before the queue reads it.
    QMetaObject::invokeMethod(
        this,
        [ja = QPointer(this), id = s->id] {
            if (!ja) {
                return;
            }
            if (ja->dobiha_ && ja->dobiha_->id == id) {
                ja->dobiha_.reset();
            }
            Zpracovani::shared().zarad(id);
            ja->setZpracovavane(Zpracovani::shared().aktivni());
        },
        Qt::QueuedConnection);
}

void AppStav::zahodit() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<Seance> s = ukonciNahravani();
    if (!s) {
        return;
    }
    dobiha_.reset();
    QFile::moveToTrash(s->slozka());
    log(QStringLiteral("Nahrávka ") + s->id + QStringLiteral(" zahozena uživatelem"));
}

}  // namespace kvelo
