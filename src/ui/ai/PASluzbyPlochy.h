#pragma once

#include "app/ai/PASluzby.h"
#include "platform/plocha/Plocha.h"

namespace kvelo {

// The AI connection panel's desktop: the clipboard and the file manager are
// the ones every window asks (the installed Plocha), the screen reader the
// views'. Main thread.
class PASluzbyPlochy final : public PASluzby {
public:
    explicit PASluzbyPlochy(Plocha& plocha) : plocha_(plocha) {}

    void doSchranky(const QString& text) override;
    void ukazVeSpravci(const QString& cesta) override;
    void ohlas(const QString& text) override;

private:
    Plocha& plocha_;
};

}  // namespace kvelo
