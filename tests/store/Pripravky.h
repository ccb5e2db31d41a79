#pragma once

#include "TestovaciSoubory.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kvelo::test {

// Test texts are written in UTF-8 source; Qt would read a bare char* as Latin-1.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace kvelo::test
