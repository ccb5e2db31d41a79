// The wiring of the central state object at start: what the recorder, the
// processing queue and the detection-mode setting report, and the clean-up
// of old audio.
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "core/Zkratky.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace kvelo {

namespace {

constexpr double uklidPoStartu = 60;
constexpr double periodaUklidu = 21'600;

// Old audio is deleted off the main thread: it walks every recording.
void uklidAudia() {
    QThreadPool::globalInstance()->start([] { Zpracovani::shared().uklidStareAudio(); });
}

QStringList klice(const QList<Seance>& seance) {
    QStringList k;
    k.reserve(seance.size());
    for (const Seance& s : seance) {
        k.append(s.id + QLatin1Char(':') + textStavu(s.stav));
    }
    return k;
}

}  // namespace

void AppStav::zrusSledovani() {
    for (const auto& spojeni : sledovani_) {
        QObject::disconnect(spojeni);
    }
    sledovani_.clear();
    uklidTimer_.reset();
    uklidPoStartu_.reset();
}

void AppStav::odpojProTesty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    zrusSledovani();
    detektor_->stop();
}

void AppStav::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Every start of a recording and every call may reach a window: an
    // entry that installed none fails here, at its start.
    oknaAplikace("AppStav::spust");
    // Once per run in the application; a test that starts it again gets the
    // same connections, not a second set.
    zrusSledovani();
    sledovani_.push_back(connect(this, &AppStav::nahravacSegment, this, &AppStav::priSegmentu));
    sledovani_.push_back(connect(this, &AppStav::nahravacChyba, this, &AppStav::priProblemu));
    sledovani_.push_back(connect(this, &AppStav::detektorZacatek, this, &AppStav::hovorZacal));
    sledovani_.push_back(connect(this, &AppStav::detektorKonec, this, &AppStav::hovorSkoncil));
    sledovani_.push_back(connect(this, &AppStav::zpracovaniZmena, this, &AppStav::priZmeneFronty));
    sledovani_.push_back(
        connect(this, &AppStav::zpracovaniHotovo, this, &AppStav::priHotovemPrepisu));
    sledovani_.push_back(connect(this, &AppStav::zpracovaniSelhalo, this, &AppStav::priSelhani));
    // The transcription priority follows `nahrava` through the hook that
    // zapojOvladac() connects.

    Zpracovani::shared().obnovNedokoncene(std::nullopt);
    setZpracovavane(Zpracovani::shared().aktivni());

    // The current mode arrives like every later one, one main-queue turn
    // later: this is what starts call detection at launch.
    Nastaveni& nastaveni = Nastaveni::shared();
    const auto naRezim = [ja = QPointer(this)](RezimDetekce rezim) {
        QMetaObject::invokeMethod(
            ja,
            [ja, rezim] {
                if (ja) {
                    ja->priRezimu(rezim);
                }
            },
            Qt::QueuedConnection);
    };
    naRezim(nastaveni.cti(PolozkyNastaveni::rezim));
    sledovani_.push_back(nastaveni.sleduj(PolozkyNastaveni::rezim, this, naRezim));

    uklidTimer_ = std::make_unique<CasovacHodin>(periodaUklidu, uklidAudia);
    uklidPoStartu_ = std::make_unique<CasovacHodin>(uklidPoStartu, [this] {
        uklidAudia();
        uklidPoStartu_.reset();
    });
}

void AppStav::priSegmentu(const Segment& segment) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const auto pridej = [&segment](Seance& s) {
        // The recorder may report a file once more (the report of the stop
        // and its own): a file listed twice would lay its audio twice on the
        // timeline.
        const bool uzJe = std::any_of(s.segmenty.cbegin(), s.segmenty.cend(),
                                      [&](const Segment& x) { return x.soubor == segment.soubor; });
        if (uzJe) {
            return false;
        }
        s.segmenty.append(segment);
        s.uloz();
        return true;
    };
    if (seance_) {
        Seance s = *seance_;
        if (!pridej(s)) {
            return;
        }
        setSeance(s);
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

void AppStav::priProblemu(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Nahrávač: ") + text);
    if (!nahrava()) {
        if (!upozorneni_) {
            setUpozorneni(text);
        }
        return;
    }
    setUpozorneni(text);
    if (nahrava() && !ohlaseneProblemy_.contains(text)) {
        ohlaseneProblemy_.insert(text);
        oznam(QStringLiteral("Nahrávání má problém"), text, std::nullopt, true);
    }
}

void AppStav::priZmeneFronty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Seance> nove = Zpracovani::shared().aktivni();
    const bool jinaSestava = klice(nove) != klice(zpracovavane_);
    setZpracovavane(nove);
    // Progress alone changes no row of the library.
    if (jinaSestava) {
        Knihovna::shared().obnov();
    }
}

void AppStav::priHotovemPrepisu(const Prepis& prepis) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Knihovna::shared().obnov();
    const std::optional<Seance> seance = Seance::nacti(prepis.id);
    // The wizard tells about its own test recording.
    if (seance && seance->zkusebni.value_or(false)) {
        return;
    }
    if (seance && seance->uctenka) {
        const Uctenka::Oznameni o = seance->uctenka->oznameni(prepis.nazev);
        oznam(o.titulek, o.text, prepis.id, o.hlasite);
        return;
    }
    oznam(QStringLiteral("Přepis hotový"),
          prepis.nazev + QStringLiteral(", projekt ") + prepis.projekt, prepis.id, false);
}

void AppStav::priSelhani(const Seance& seance) {
    KVELO_JEN_HLAVNI_VLAKNO();
    oznam(QStringLiteral("Přepis se nepovedl"),
          QStringLiteral("Nahrávka je v pořádku a zůstala uložená. Otevři Kvelo v liště a zkus to "
                         "znovu."),
          std::nullopt, true);
    log(QStringLiteral("Účtenka ") + seance.id + QStringLiteral(": zpracování selhalo (") +
        seance.chyba.value_or(QStringLiteral("bez popisu")) + QLatin1Char(')'));
}

void AppStav::priRezimu(RezimDetekce rezim) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (rezim != RezimDetekce::vypnuto) {
        detektor_->start();
        return;
    }
    detektor_->stop();
    odmitnuto_.clear();
    if (nabidka_) {
        zavriNabidku();
    }
    if (seance_ && seanceZDetekce_) {
        seanceZDetekce_.reset();
        oznam(QStringLiteral("Hledání hovorů je vypnuté"),
              QStringLiteral("Nahrávání běží dál a samo neskončí. Zastav ho v liště nebo "
                             "zkratkou ") +
                  Zkratky::text(Zkratky::nahravani) + QLatin1Char('.'));
    }
}

}  // namespace kvelo
