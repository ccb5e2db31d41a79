// The end of a recording: finished and handed to processing, deleted when
// shorter than 3 s, or thrown away into the Trash; and the recorder's
// reports of its finished files.
#include "app/OvladacNahravani.h"

#include "app/HlidaniNahravky.h"
#include "app/OvladacUpozorneni.h"
#include "app/SeznamZpracovani.h"
#include "app/ZkusebniNahravka.h"
#include "app/ZverejnenyStav.h"
#include "core/CasovacHodin.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/energie/DrzeniSpanku.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kvelo {

namespace {

constexpr double nejkratsiNahravka = 3;
constexpr double nejmensiLimit = 3;
// A limit in the last second of a recording would cut nothing worth it.
constexpr double rezervaLimitu = 1;

bool maSoubor(const Seance& s, const QString& soubor) {
    return std::any_of(s.segmenty.cbegin(), s.segmenty.cend(),
                       [&](const Segment& x) { return x.soubor == soubor; });
}

}  // namespace

std::optional<Seance> OvladacNahravani::ukonci() {
    if (!stav_.seance()) {
        return std::nullopt;
    }
    // When stop() returns the segment files are closed.
    nahravac_->stop();
    odpojenaOdDetekce_.reset();
    hlidani_.konecNahravky();
    if (!stav_.seance()) {
        return std::nullopt;
    }
    Seance s = *stav_.seance();
    // The reports of the last files still wait for the main thread; a quit
    // right after the stop would never see them, so the record takes every
    // file the recorder opened now (the late reports then find them listed).
    for (const Segment& segment : nahravac_->segmenty()) {
        if (!maSoubor(s, segment.soubor)) {
            s.segmenty.append(segment);
        }
    }
    tikTimer_.reset();
    aktivitaSpanku_.reset();
    s.konec = Hodiny::ted();
    stav_.setSeance(std::nullopt);
    seanceZDetekce_.reset();
    zkusebni_.skoncila(s.id);
    stav_.setUrovenMic(0);
    stav_.setUrovenSystem(0);
    upozorneni_.konecNahravky();
    return s;
}

bool OvladacNahravani::zastavit(std::optional<double> zpracovatDo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!zpracovatDo) {
        zpracovatDo = hlidani_.doznivani().konecObsahu();
    }
    std::optional<Seance> s = ukonci();
    if (!s) {
        return false;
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
            stav_.setUpozorneni(zpravaKratka);
            OvladacUpozorneni::oznam(QStringLiteral("Nahrávka se neuložila"), zpravaKratka,
                                     std::nullopt, false);
        }
        return false;
    }
    s->stav = StavSeance::ceka;
    s->uloz();
    log(QStringLiteral("Nahrávání skončilo: ") + s->id + QStringLiteral(", ") +
        Format::delka(delka));
    dobiha_ = s;
    // One main-queue turn later: the segment reports already queued are
    // added to the record before the queue reads it. The controller lives
    // as long as the published state, so the call dropped with it is
    // dropped with this.
    QMetaObject::invokeMethod(
        &stav_,
        [this, id = s->id] {
            if (dobiha_ && dobiha_->id == id) {
                dobiha_.reset();
            }
            zpracovani_.zarad(id);
        },
        Qt::QueuedConnection);
    return true;
}

void OvladacNahravani::priProblemu(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (stav_.nahrava() && zvuk_->spojeni() == SpojeniZvuku::nikdo) {
        log(QStringLiteral("Nahrávač: ") + text);
        priKonciServeru();
        return;
    }
    upozorneni_.priProblemu(text);
}

void OvladacNahravani::priKonciServeru() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!stav_.nahrava()) {
        return;
    }
    log(QStringLiteral("Nahrávání: zvukový server přestal běžet, nahrávání končí"));
    // Every surface names the stopped server at once, not from the next
    // periodic check on.
    stav_.setServerZvukuNebezi(true);
    // A recording shorter than 3 s is dropped, and says so itself.
    if (zastavit()) {
        stav_.setUpozorneni(zpravaServerPrestal);
        OvladacUpozorneni::oznam(QStringLiteral("Nahrávání skončilo"), zpravaServerPrestal,
                                 std::nullopt, true);
    }
}

void OvladacNahravani::zahodit() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<Seance> s = ukonci();
    if (!s) {
        return;
    }
    dobiha_.reset();
    QFile::moveToTrash(s->slozka());
    log(QStringLiteral("Nahrávka ") + s->id + QStringLiteral(" zahozena uživatelem"));
}

void OvladacNahravani::priSegmentu(const Segment& segment) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const auto pridej = [&segment](Seance& s) {
        // The recorder may report a file once more (the report of the stop
        // and its own): a file listed twice would lay its audio twice on the
        // timeline.
        if (maSoubor(s, segment.soubor)) {
            return false;
        }
        s.segmenty.append(segment);
        s.uloz();
        return true;
    };
    if (stav_.seance()) {
        Seance s = *stav_.seance();
        if (!pridej(s)) {
            return;
        }
        stav_.setSeance(s);
    } else if (dobiha_) {
        if (!pridej(*dobiha_)) {
            return;
        }
    } else {
        return;
    }
    log(QStringLiteral("Segment ") + segment.soubor + QStringLiteral(" (offset ") +
        QString::asprintf("%.1f", segment.offset) + QStringLiteral(" s)"));
}

}  // namespace kvelo
