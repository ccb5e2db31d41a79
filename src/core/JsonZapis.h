#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace kvelo::Json {

enum class Styl {
    // Two-space indentation, " : " between key and value, one member or
    // element per line, no line end after the last brace.
    odsazeny,
    // Everything on one line, no spaces.
    kompaktni,
};

// Writes a JSON value in the layout that the application's own files keep:
// keys of every object in ascending order, "/" escaped as "\/", integers
// without a fraction and other numbers in their shortest exact form.
// Optional values are left out by not putting them into the object.
QByteArray zapis(const QJsonValue& hodnota, Styl styl = Styl::odsazeny);

}  // namespace kvelo::Json
