/*
 * Turns a prompt into its JSON listing entry, arguments in declared order; a prompt without
 * arguments gets an empty array.
 */
#include "mcp/MCPPredloha.h"

#include <QJsonArray>

namespace kvelo {

QJsonObject MCPPredloha::definice() const {
    QJsonArray args;
    for (const Argument& a : argumenty) {
        args.append(
            QJsonObject{{"name", a.jmeno}, {"description", a.popis}, {"required", a.povinny}});
    }
    return {{"name", jmeno}, {"title", titulek}, {"description", popis}, {"arguments", args}};
}

}  // namespace kvelo
