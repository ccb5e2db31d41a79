#include "platform/plocha/Dialogy.h"

namespace kvelo {

Dialogy*& Dialogy::nainstalovane() {
    static Dialogy* d = nullptr;
    return d;
}

Dialogy& Dialogy::aktualni() {
    return nainstalovana(nainstalovane(), "Dialogy");
}

}  // namespace kvelo
