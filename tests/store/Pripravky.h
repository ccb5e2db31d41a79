#pragma once

#include "TestovaciSoubory.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace kvelo::test {

// Test texts are written in UTF-8 source; Qt would read a bare char* as Latin-1.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace kvelo::test
