#include "app/SeznamZpracovani.h"

#include "app/ZverejnenyStav.h"
#include "core/PravidlaVlaken.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

namespace kvelo {

namespace {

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

void SeznamZpracovani::zarad(const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Zpracovani::shared().zarad(id);
    obnov();
}

void SeznamZpracovani::obnov() {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav_.setZpracovavane(Zpracovani::shared().aktivni());
}

void SeznamZpracovani::priZmeneFronty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Seance> nove = Zpracovani::shared().aktivni();
    const bool jinaSestava = klice(nove) != klice(stav_.zpracovavane());
    stav_.setZpracovavane(nove);
    if (jinaSestava) {
        Knihovna::shared().obnov();
    }
}

}  // namespace kvelo
