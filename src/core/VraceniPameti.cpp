/*
 * Asks glibc to hand free heap memory back; elsewhere does nothing.
 */
#include "core/VraceniPameti.h"

#include <malloc.h>

namespace kvelo {

void vratUvolnenouPamet() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace kvelo
