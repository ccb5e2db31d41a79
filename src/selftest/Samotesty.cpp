/*
 * Builds the running order of the self-test suites and turns what they return into one report and
 * a result of 0 or 1. The table pairs a prefix with a callable, and the runner knows nothing else
 * about a suite, so adding one takes a new row in the table. Failure texts are gathered first and
 * handed on after the last suite has finished, so the report comes out in one block.
 */
#include "selftest/Samotesty.h"

#include "detection/DetektorHovoru.h"
#include "processing/Ozvena.h"
#include "recorder/Nahravac.h"
#include "selftest/PruvodceSamotest.h"
#include "selftest/SamotestPovoleni.h"
#include "selftest/SamotestSpolehlivosti.h"
#include "selftest/SamotestTestuPrepnuti.h"
#include "selftest/SamotestVlnyD.h"
#include "selftest/SamotestVlnyD2.h"
#include "selftest/SamotestVlnyD3.h"
#include "selftest/SamotestZapojeni.h"
#include "selftest/SamotestyJadra.h"
#include "selftest/aiconnect/PASamotest.h"
#include "selftest/waves/VlnaCSamotest.h"
#include "transcription/WhisperNastroj.h"

#include <exception>

namespace kvelo::Samotesty {

// The list is built anew on each call, and its row order decides both running and printing. Each
// prefix ends in a colon and a space because the runner joins it to the text without a separator.
QList<Sada> tabulka() {
    return {
        {QStringLiteral("Model: "), samotestModelu},
        {QStringLiteral("Migrace a instalace: "), samotestMigrace},
        {QStringLiteral("Odložené soubory: "), samotestOdlozenych},
        {QStringLiteral("Povolení: "), [] { return samotestPovoleni(); }},
        {QStringLiteral("Aktualizace: "), samotestAktualizaci},
        {QStringLiteral("Oddělená data: "), samotestOddelenychDat},
        {QStringLiteral("Řízení: "), samotestRizeni},
        {QStringLiteral("Projekty: "), samotestProjektu},
        {QStringLiteral("Test přepnutí: "), [] { return samotestTestuPrepnuti(); }},
        {QStringLiteral("Zpracování: "), samotestZpracovani},
        {QStringLiteral("Nahrávání: "), [] { return Nahravac::samotest(); }},
        {QStringLiteral("Detekce: "), DetektorHovoru::samotest},
        {QStringLiteral("Průvodce: "), PruvodceSamotest::spust},
        {QStringLiteral("Připojit k AI: "), PASamotest::samotest},
        {QStringLiteral("Whisper: "), WhisperNastroj::samotest},
        {QStringLiteral("Zapojení: "), samotestZapojeni},
        {QStringLiteral("Zvuk bez ffmpeg: "), samotestZvuku},
        {QStringLiteral("Potlačení ozvěny: "), Ozvena::samotest},
        {QStringLiteral("MCP: "), MCPServer::samotestJenCist},
        {QStringLiteral("Spolehlivost: "), samotestSpolehlivosti},
        {QStringLiteral("Pojmenování a jazyk: "), samotestVlnyC},
        {QStringLiteral("Rozhraní a podpora: "), samotestVlnyD},
        {QStringLiteral("AI a iPhone: "), samotestVlnyD2},
        {QStringLiteral("Opravy po kontrole: "), samotestVlnyD3},
    };
}

int spust(const QList<Sada>& sady, const std::function<void(const QString&)>& radek) {
    QStringList selhani;
    for (const Sada& sada : sady) {
        QStringList texty;
        try {
            // The assignment happens only when the suite returns, so a suite that throws leaves
            // the exception text as its single failure.
            texty = sada.spust();
        } catch (const std::exception& e) {
            // A suite reports its failures and never throws; one that does
            // has failed in a way of its own, and the others still run.
            texty.append(QStringLiteral("výjimka: ") + QString::fromUtf8(e.what()));
        }
        for (const QString& text : texty) {
            // A text "x" from the first suite becomes "Model: x" and is printed below as "✗ Model:
            // x".
            selhani.append(sada.predpona + text);
        }
    }
    if (selhani.isEmpty()) {
        radek(QStringLiteral("Všechny samotesty prošly."));
        return 0;
    }
    for (const QString& text : selhani) {
        radek(QStringLiteral("✗ ") + text);
    }
    return 1;
}

}  // namespace kvelo::Samotesty
