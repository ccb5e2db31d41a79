// What connecting costs on a client's configuration file: reading it, and the
// whole edit (read, set the entry, verify by reading back). Files are laid
// out as the clients write them, with one server per entry; a typical file
// holds a dozen servers, and 8 MiB is the most that is ever read.

#include "aiconnect/PAJsonDokument.h"
#include "aiconnect/PAToml.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kvelo;

constexpr qsizetype limit = 8 * 1024 * 1024;

// The benchmark's argument picks the file: 0 gives a target of 0 bytes, which leaves the
// generators at their minimum of 12 servers; any other value, here 1, gives 8 × 1024 × 1024 =
// 8,388,608 bytes.
qsizetype velikost(const benchmark::State& stav) {
    return stav.range(0) == 0 ? 0 : limit;
}

// `mcpServers` with servers until the file is about `cil` bytes, at least 12.
QByteArray jsonSoubor(qsizetype cil) {
    QByteArray text = "{\n  \"theme\": \"dark\",\n  \"mcpServers\": {\n";
    // With a target of 0 the size test fails at once, so the count alone ends the loop after
    // server-11; with the large target the size decides.
    for (int i = 0; i < 12 || text.size() < cil; ++i) {
        // The comma goes before each entry but the first, because JSON allows none after the last.
        if (i > 0) {
            text += ",\n";
        }
        // The doubled backslash puts the escape itself into the file, six ASCII characters for one
        // letter, so the text is not all plain.
        text += "    \"server-" + QByteArray::number(i) +
                "\": {\n      \"command\": \"/usr/local/bin/server\",\n"
                "      \"args\": [\"--port\", \"80\", \"--name\", \"n\\u00e1zev\"],\n"
                "      \"env\": {\"TOKEN\": \"abc\", \"LEVEL\": 3}\n    }";
    }
    return text + "\n  }\n}\n";
}

// The two plain keys must come before the first table header, since TOML would count later ones as
// part of that table.
QByteArray tomlSoubor(qsizetype cil) {
    QByteArray text = "model = \"o3\"\napproval_policy = \"never\"\n";
    for (int i = 0; i < 12 || text.size() < cil; ++i) {
        text += "\n[mcp_servers.server-" + QByteArray::number(i) +
                "]\ncommand = \"/usr/local/bin/server\"\n"
                "args = [\"--port\", \"80\", \"--name\", \"n\\u00e1zev\"]  # port\n"
                "env = { TOKEN = \"abc\", LEVEL = 3 }\n";
    }
    return text;
}

PAJsonNova zaznam() {
    return PAJsonNova::objekt(
        {{QStringLiteral("command"), PAJsonNova::retezec(QStringLiteral("/opt/kvelo/kvelo"))},
         {QStringLiteral("args"),
          PAJsonNova::pole({PAJsonNova::retezec(QStringLiteral("--mcp"))})}});
}

// The file is built before the loop, so only reading is timed; DoNotOptimize keeps the unused
// result from being optimised away.
void BM_JsonCteni(benchmark::State& stav) {
    const QByteArray soubor = jsonSoubor(velikost(stav));
    for (auto _ : stav) {
        benchmark::DoNotOptimize(PAJsonDokument::nacti(soubor, true));
    }
    // Set after the loop, when the iteration count is final, to report throughput in bytes of the
    // input file.
    stav.SetBytesProcessed(stav.iterations() * soubor.size());
}
BENCHMARK(BM_JsonCteni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JsonPripojeni(benchmark::State& stav) {
    const QByteArray soubor = jsonSoubor(velikost(stav));
    const QString sekce = QStringLiteral("mcpServers");
    const QString jmeno = QStringLiteral("kvelo");
    for (auto _ : stav) {
        const auto dokument = PAJsonDokument::nacti(soubor, true);
        // The generated servers are named server-0, server-1 and so on, so this adds a new entry
        // and replaces none.
        const auto nove = dokument.sNastavenym(sekce, jmeno, zaznam());
        benchmark::DoNotOptimize(dokument.overUpravu(*nove, sekce, jmeno, zaznam()));
    }
    // The input counts once per iteration, though the timed work also covers making and verifying
    // the edited text.
    stav.SetBytesProcessed(stav.iterations() * soubor.size());
}
BENCHMARK(BM_JsonPripojeni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TomlCteni(benchmark::State& stav) {
    const QByteArray soubor = tomlSoubor(velikost(stav));
    for (auto _ : stav) {
        benchmark::DoNotOptimize(PATomlDokument::nacti(soubor));
    }
    stav.SetBytesProcessed(stav.iterations() * soubor.size());
}
BENCHMARK(BM_TomlCteni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The name, command and arguments are made once outside the loop, unlike the JSON edit, which
// builds its entry twice in each iteration.
void BM_TomlPripojeni(benchmark::State& stav) {
    const QByteArray soubor = tomlSoubor(velikost(stav));
    const QString jmeno = QStringLiteral("kvelo");
    const QString command = QStringLiteral("/opt/kvelo/kvelo");
    const QStringList args = {QStringLiteral("--mcp")};
    for (auto _ : stav) {
        const auto dokument = PATomlDokument::nacti(soubor);
        const auto nove = dokument.sNastavenym(jmeno, command, args);
        benchmark::DoNotOptimize(
            dokument.overUpravu(*nove, jmeno, PATomlServer{command, args, std::nullopt}));
    }
    stav.SetBytesProcessed(stav.iterations() * soubor.size());
}
BENCHMARK(BM_TomlPripojeni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
