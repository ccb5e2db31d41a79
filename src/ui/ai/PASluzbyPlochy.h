#pragma once

#include "app/ai/PASluzby.h"

namespace kvelo {

// The desktop's own clipboard, file manager and screen reader for the AI
// connection panel. Main thread.
class PASluzbyPlochy final : public PASluzby {
public:
    void doSchranky(const QString& text) override;
    void ukazVeSpravci(const QString& cesta) override;
    void ohlas(const QString& text) override;
};

}  // namespace kvelo
