#include "mcp/KompaktniJson.h"

#include "core/JsonZapis.h"

namespace kvelo {

QByteArray kompaktniJson(const QJsonValue& hodnota) {
    // The shared writer escapes every "/" as "\/" and never writes a bare "/",
    // so each "\/" in its output is exactly one escaped slash: an escaped
    // backslash before a slash comes out as "\\\/", whose last two bytes are
    // the pair replaced here.
    return Json::zapis(hodnota, Json::Styl::kompaktni).replace("\\/", "/");
}

}  // namespace kvelo
