#pragma once

// How GoogleTest shows the project's values in a failure: texts as text,
// not as the bytes of their characters ("2-byte object <6D-00>"), and an
// error by its message. Every test source gets it (tests/support's
// CMakeLists.txt), since GoogleTest finds these only where they are
// declared.

#include <QString>
#include <QStringList>

#include <concepts>
#include <exception>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texty, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < texty.size(); ++i) {
        *os << (i > 0 ? ", " : "");
        PrintTo(texty[i], os);
    }
    *os << ']';
}

namespace kvelo {

template <typename Chyba>
requires std::derived_from<Chyba, std::exception>
void PrintTo(const Chyba& chyba, std::ostream* os) {
    *os << "chyba \"" << chyba.what() << '"';
}

}  // namespace kvelo
