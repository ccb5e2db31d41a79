/*
 * Helpers that run MCP tools and requests inside the self-test and turn failures into values a
 * check can examine. volej() runs a tool's action directly, while rpc() sends a whole request
 * through the server's core. unika() then judges an answer against the arguments that produced it.
 */
#include "selftest/MCPSamotest.h"

#include "core/Unicode.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/SlozenyText.h"

#include <QJsonDocument>

#include <algorithm>

namespace kvelo::MCPSamotest {

Volani volej(const QList<MCPNastroj>& nastroje, const QString& nastroj,
             const QJsonObject& argumenty) {
    const auto n = std::find_if(nastroje.begin(), nastroje.end(),
                                [&](const MCPNastroj& t) { return t.jmeno == nastroj; });
    Volani v;
    // The collector is handed over by reference, so whatever was noted before an error stays in
    // the result. Only a tool error sets `druh`.
    try {
        v.text = n->akce(MCPArgumenty(argumenty), v.sber);
    } catch (const MCPChybaNastroje& e) {
        v.text = e.text;
        v.chyba = true;
        v.druh = e.druh;
    } catch (const std::exception& e) {
        v.text = QString::fromUtf8(e.what());
        v.chyba = true;
    }
    return v;
}

bool unika(const QString& text, const QJsonObject& argumenty) {
    // Answer, arguments and words are all folded the same way before comparing. Asked for
    // "Kryptonit", the answer "Kryptonit: nic" passes, but "Kryptonit: NDA" counts as a leak
    // because "nda" remains.
    QString zbytek = sloz(text);
    for (const QJsonValue hodnota : argumenty) {
        if (hodnota.isString() && !hodnota.toString().isEmpty()) {
            zbytek.remove(sloz(hodnota.toString()));
        }
    }
    static const QStringList slova{QStringLiteral("kryptonit"), QStringLiteral("d2 tajny"),
                                   QStringLiteral("NDA"),       QStringLiteral("jednani"),
                                   QStringLiteral("mezi nami"), QStringLiteral("archiv")};
    return std::any_of(slova.begin(), slova.end(),
                       [&](const QString& slovo) { return zbytek.contains(sloz(slovo)); });
}

std::optional<QJsonObject> rpc(MCPJadro& jadro, const QString& metoda, const QJsonObject& params) {
    const QJsonObject pozadavek{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                {QStringLiteral("id"), 1},
                                {QStringLiteral("method"), metoda},
                                {QStringLiteral("params"), params}};
    // The compact form matters: the core takes one line, and indented JSON would contain line
    // feeds.
    const auto odpoved = jadro.zpracujRadek(
        QString::fromUtf8(QJsonDocument(pozadavek).toJson(QJsonDocument::Compact)));
    if (!odpoved || !odpoved->isObject()) {
        return std::nullopt;
    }
    return odpoved->toObject();
}

QString zacatek(const QString& text, qsizetype pocet) {
    return Unicode::prvniZnaky(text, pocet);
}

}  // namespace kvelo::MCPSamotest
