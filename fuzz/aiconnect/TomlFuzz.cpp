// Feeds arbitrary bytes to the TOML reader and to the edits built on it.
// Besides not crashing or hanging: a refused edit is one the finder called
// ambiguous, every edit but one after a lone carriage return passes its own
// verification, removing the server
// again passes it too, and appending to a file that ends with a complete,
// non-blank line and removing again gives back the input byte for byte.

#include "aiconnect/PAToml.h"

#include "Over.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray vstup(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString jmeno = QStringLiteral("kvelo");
    const QString command = QStringLiteral("/opt/kvelo/kvelo");
    const QStringList args = {QStringLiteral("--mcp")};

    std::optional<PATomlDokument> dokument;
    try {
        dokument = PATomlDokument::nacti(vstup);
    } catch (const PATomlChyba&) {
        return 0;
    }
    const PATomlNalez pred = dokument->najdi(jmeno);
    std::optional<QByteArray> nove;
    try {
        nove = dokument->sNastavenym(jmeno, command, args);
    } catch (const PATomlChyba&) {
        over(pred.druh == PATomlNalez::Druh::nejasne);
        return 0;
    }
    over(pred.druh != PATomlNalez::Druh::nejasne);
    if (!nove) {
        over(pred.druh == PATomlNalez::Druh::zaznam);
        return 0;
    }
    if (!dokument->overUpravu(*nove, jmeno, PATomlServer{command, args, std::nullopt})) {
        // A bare value that ends the file with a lone carriage return becomes
        // shorter when a line feed follows it; the verification refuses such
        // an edit, and nothing is written.
        over(vstup.endsWith('\r'));
        return 0;
    }
    const PATomlDokument upraveny = PATomlDokument::nacti(*nove);
    const auto zpet = upraveny.bezZaznamu(jmeno);
    over(zpet.has_value());
    over(upraveny.overUpravu(*zpet, jmeno, std::nullopt));
    const qsizetype posledniRadek = vstup.lastIndexOf('\n', vstup.size() - 2) + 1;
    if (pred.druh == PATomlNalez::Druh::bezZaznamu && vstup.endsWith('\n') &&
        !QByteArrayView(vstup).sliced(posledniRadek).trimmed().isEmpty()) {
        over(*zpet == vstup);
    }
    return 0;
}
