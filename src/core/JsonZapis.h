#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace kvelo::Json {

enum class Styl {
    // Two-space indentation, " : " between key and value, one member or
    // element per line, no line end after the last brace.
    odsazeny,
    // Everything on one line, no spaces.
    kompaktni,
};

// How a "/" inside a string is written.
enum class Lomitko {
    // As "\/", the form the application's own files keep.
    escapovane,
    // As it is, so that paths in one-line protocol messages read as paths.
    prime,
};

// Writes a JSON value in the layout that the application's own files keep:
// keys of every object in ascending order, "/" escaped as "\/" unless asked
// otherwise, integers without a fraction and other numbers in their shortest
// exact form. Optional values are left out by not putting them into the
// object.
QByteArray zapis(const QJsonValue& hodnota, Styl styl = Styl::odsazeny,
                 Lomitko lomitko = Lomitko::escapovane);

// Appends a string as `zapis` writes it, quotes included: for a writer that
// puts a large object together piece by piece.
void zapisText(QByteArray& out, const QString& text, Lomitko lomitko = Lomitko::escapovane);

}  // namespace kvelo::Json
