/*
 * Fixes the JSON writer's style and slash handling in one place.
 */
#include "mcp/KompaktniJson.h"

#include "core/JsonZapis.h"

namespace kvelo {

QByteArray kompaktniJson(const QJsonValue& hodnota) {
    return Json::zapis(hodnota, Json::Styl::kompaktni, Json::Lomitko::prime);
}

}  // namespace kvelo
