#include "selftest/SamotestVlnyD3.h"

#include "selftest/VlnySoubory.h"
#include "wizard/PruvodceOhlas.h"

namespace kvelo {

namespace {

// Collects what the guide announces while the wave runs and gives the hook
// back to whoever had it before.
struct Ohlasy {
    QStringList texty;
    std::function<void(const QString&)> puvodni = PruvodceOhlas::posli;

    Ohlasy() {
        PruvodceOhlas::posli = [this](const QString& text) { texty.append(text); };
    }
    ~Ohlasy() { PruvodceOhlas::posli = puvodni; }
    Ohlasy(const Ohlasy&) = delete;
    Ohlasy& operator=(const Ohlasy&) = delete;
};

}  // namespace

QStringList samotestVlnyD3() {
    Kontroly k;
    const VlnySoubory::SlozkaVlny slozka(QStringLiteral("samotest-vlna-d3-"));
    Ohlasy ohlasy;
    VlnaD3::zkusebniNahravka(k, ohlasy.texty);
    VlnaD3::cteniKaret(k);
    VlnaD3::texty(k);
    VlnaD3::podpora(k, slozka.cesta);
    VlnaD3::duverne(k, slozka.cesta);
    VlnaD3::iphone(k, slozka.cesta);
    return k.selhani();
}

}  // namespace kvelo
