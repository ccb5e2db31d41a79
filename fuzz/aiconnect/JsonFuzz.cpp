// Feeds arbitrary bytes to the JSON and JSONC reader and to the edits built
// on it, in both modes and for both section names the clients use. Besides
// not crashing or hanging: every edit the document layer produces must pass
// its own verification, removing the entry again must pass it too, and where
// the section already held other servers, adding and removing the entry must
// give back the input byte for byte.

#include "aiconnect/PAJsonDokument.h"

#include "Over.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstddef>
#include <cstdint>

namespace {

using namespace kvelo;

PAJsonNova zaznam() {
    return PAJsonNova::objekt(
        {{QStringLiteral("command"), PAJsonNova::retezec(QStringLiteral("/opt/kvelo/kvelo"))},
         {QStringLiteral("args"),
          PAJsonNova::pole({PAJsonNova::retezec(QStringLiteral("--mcp"))})}});
}

bool prijmeQt(const QByteArray& bajty) {
    QJsonParseError chyba;
    QJsonDocument::fromJson(bajty, &chyba);
    return chyba.error == QJsonParseError::NoError;
}

void zkus(const QByteArray& vstup, bool povolitJsonc, const QString& sekce) {
    const QString jmeno = QStringLiteral("kvelo");
    std::optional<PAJsonDokument> dokument;
    try {
        dokument = PAJsonDokument::nacti(vstup, povolitJsonc);
    } catch (const PAJsonChyba&) {
        return;
    }
    const PAJsonNalez pred = dokument->najdi(sekce, jmeno);
    std::optional<QByteArray> nove;
    try {
        nove = dokument->sNastavenym(sekce, jmeno, zaznam());
    } catch (const PAJsonChyba&) {
        return;
    }
    if (!nove) {
        over(pred.druh == PAJsonNalez::Druh::zaznam);
        return;
    }
    // The independent strict reader may refuse a value this one reads (a
    // number beyond a double); then an edit that keeps it cannot be verified.
    const bool overitelny = dokument->jeJsonc() || !dokument->koren() || prijmeQt(*nove);
    over(dokument->overUpravu(*nove, sekce, jmeno, zaznam()) == overitelny);
    if (!overitelny) {
        return;
    }
    const PAJsonDokument upraveny = PAJsonDokument::nacti(*nove, dokument->jeJsonc());
    const auto zpet = upraveny.bezZaznamu(sekce, jmeno);
    over(zpet.has_value());
    over(upraveny.overUpravu(*zpet, sekce, jmeno, std::nullopt));
    const PAJsonUzel* sekceUzel = dokument->koren() ? dokument->koren()->clen(sekce) : nullptr;
    if (pred.druh == PAJsonNalez::Druh::bezZaznamu && !sekceUzel->clenove()->empty()) {
        over(*zpet == vstup);
    } else if (pred.druh != PAJsonNalez::Druh::zaznam) {
        over(dokument->overUpravu(*zpet, sekce, jmeno, std::nullopt));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray vstup(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool jsonc : {false, true}) {
        zkus(vstup, jsonc, QStringLiteral("mcpServers"));
        zkus(vstup, jsonc, QStringLiteral("servers"));
    }
    return 0;
}
