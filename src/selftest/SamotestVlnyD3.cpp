/*
 * Runs the wave's groups in one order with one shared collector and returns the failure texts.
 */
#include "selftest/SamotestVlnyD3.h"

#include "selftest/VlnySoubory.h"
#include "selftest/ZachytOhlasu.h"

namespace kvelo {

QStringList samotestVlnyD3() {
    Kontroly k;
    const VlnySoubory::SlozkaVlny slozka(QStringLiteral("samotest-vlna-d3-"));
    QStringList ohlasy;
    // Declared after `ohlasy`, so it is destroyed before the list.
    const ZachytOhlasu zachyt(ohlasy);
    VlnaD3::zkusebniNahravka(k, ohlasy);
    VlnaD3::cteniKaret(k);
    VlnaD3::texty(k);
    VlnaD3::podpora(k, slozka.cesta);
    VlnaD3::duverne(k, slozka.cesta);
    VlnaD3::iphone(k, slozka.cesta);
    return k.selhani();
}

}  // namespace kvelo
