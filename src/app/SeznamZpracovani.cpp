#include "app/SeznamZpracovani.h"

#include "app/ZverejnenyStav.h"
#include "core/CasovacHodin.h"
#include "core/PravidlaVlaken.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

#include <QThreadPool>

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

SeznamZpracovani::SeznamZpracovani(ZverejnenyStav& stav) : stav_(stav) {}

SeznamZpracovani::~SeznamZpracovani() = default;

void SeznamZpracovani::zarad(const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    ++zarazovanych_;
    Zpracovani::shared().zaradMimoHlavni(id, [this, zije = std::weak_ptr(zije_)] {
        if (zije.lock()) {
            --zarazovanych_;
            obnov();
        }
    });
}

bool SeznamZpracovani::importuj(const QString& soubor, const std::optional<QString>& projekt,
                                QString& chyba) {
    const auto vysledek = Zpracovani::shared().importujSVysledkem(
        soubor, QStringLiteral("import"), std::nullopt, projekt);
    if (!vysledek.id) {
        chyba = vysledek.chyba;
    }
    return vysledek.id.has_value();
}

void SeznamZpracovani::prepisZnovu(const Prepis& prepis, bool cele) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Zpracovani::shared().prepsatZnovu(prepis, cele);
}

void SeznamZpracovani::zaradCekajiciNaModel() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Zpracovani::shared().zaradCekajiciNaModel();
}

bool SeznamZpracovani::cekaNecoNaModel() const {
    return Zpracovani::shared().cekaNecoNaModel();
}

void SeznamZpracovani::obnov() {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav_.setZpracovavane(Zpracovani::shared().aktivniPredane());
}

void SeznamZpracovani::priZmeneFronty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Seance>& nove = Zpracovani::shared().aktivniPredane();
    const bool jinaSestava = klice(nove) != klice(stav_.zpracovavane());
    stav_.setZpracovavane(nove);
    if (jinaSestava) {
        Knihovna::shared().obnovNaPozadiVzdy();
    }
}

void SeznamZpracovani::priHotovemPrepisu(std::function<void()> potom) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Knihovna::shared().obnovNaPozadiVzdy([zije = std::weak_ptr(zije_), potom = std::move(potom)] {
        if (zije.lock() && potom) {
            potom();
        }
    });
}

void SeznamZpracovani::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    obnovuje_ = true;
    Zpracovani::shared().obnovNedokonceneMimoHlavni([this, zije = std::weak_ptr(zije_)] {
        if (zije.lock()) {
            obnovuje_ = false;
            obnov();
        }
    });
    uklidTimer_ = std::make_unique<CasovacHodin>(periodaUklidu, uklidAudia);
    uklidPoStartu_ = std::make_unique<CasovacHodin>(uklidPoStartu, [this] {
        uklidAudia();
        uklidPoStartu_.reset();
    });
}

void SeznamZpracovani::zastavUklid() {
    KVELO_JEN_HLAVNI_VLAKNO();
    uklidTimer_.reset();
    uklidPoStartu_.reset();
}

}  // namespace kvelo
