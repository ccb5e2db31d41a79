/*
 * Keeps the pointer to the installed desktop, null until one is installed.
 */
#include "platform/plocha/Plocha.h"

namespace kvelo {

Plocha*& Plocha::nainstalovane() {
    static Plocha* p = nullptr;
    return p;
}

Plocha& Plocha::aktualni() {
    return nainstalovana(nainstalovane(), "Plocha");
}

}  // namespace kvelo
