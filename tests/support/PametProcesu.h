#pragma once

#include <QtGlobal>

#include <malloc.h>
#ifdef KVELO_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace kvelo::test {

// The bytes the process's allocator has handed out and not got back: what a
// hostile peer made the code under test hold. A sanitized build asks the
// sanitizer's allocator, which stands in for the C library's (its test
// program defines KVELO_ASAN).
inline qint64 pametVUziti() {
#ifdef KVELO_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

}  // namespace kvelo::test
