/*
 * Transcribes a microphone recording on a second thread while the main thread announces, five
 * seconds in, that a recording has begun and, eight seconds later, that it has ended. The run
 * gives 0 when a transcript with at least one word still comes out, 2 when the recogniser or its
 * model is absent, and 1 otherwise.
 */
#include "main/SimulaceScenare.h"

#include "core/Cesty.h"
#include "core/ChyboveHlasky.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "main/Vypis.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "transcription/WhisperNastroj.h"

#include <QFileInfo>

#include <chrono>
#include <thread>

namespace kvelo::Simulace {

namespace {

QString nazev(PrioritaPrepisu::PriStartu akce) {
    switch (akce) {
        case PrioritaPrepisu::PriStartu::ukoncit:
            return QStringLiteral("ukoncit");
        case PrioritaPrepisu::PriStartu::pozastavit:
            return QStringLiteral("pozastavit");
        case PrioritaPrepisu::PriStartu::zpomalit:
            return QStringLiteral("zpomalit");
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return {};
}

// The words recognised; the sentence saved in place of a transcript when no
// speech was heard is none of them.
int slov(const Prepis& prepis) {
    if (ChyboveHlasky::jePrazdny(prepis.telo)) {
        return 0;
    }
    int n = 0;
    for (const Odstavec& o : prepis.odstavce()) {
        // Empty parts are skipped, so two spaces in a row don't add a word.
        n += static_cast<int>(o.text.split(u' ', Qt::SkipEmptyParts).size());
    }
    return n;
}

}  // namespace

int prerus(const QString& mic, std::uint64_t pametGB) {
    // Without the recogniser or a model nothing can be interrupted: a
    // setup to mend, not a failed simulation.
    if (!WhisperNastroj::cesta()) {
        vypis(QStringLiteral("prerus: whisper-cli není k dispozici"));
        return 2;
    }
    if (!QFileInfo(Cesty::whisperModel()).isFile()) {
        vypis(QStringLiteral("prerus: chybí model pro přepis (") + Cesty::whisperModel() +
              QStringLiteral(")"));
        return 2;
    }
    const std::optional<Vzorky> zvuk = vzorky(mic);
    if (!zvuk) {
        vypis(QStringLiteral("soubor ") + mic + QStringLiteral(" nejde přečíst"));
        return 1;
    }
    // Length in seconds: 480,000 samples at 48,000 Hz give 10.
    const double d = static_cast<double>(zvuk->vzorky.size()) / zvuk->frekvence;
    const std::optional<Seance> seance = nahravkaMikrofonu(mic, d, 60);
    if (!seance) {
        return 1;
    }

    const double t0 = Hodiny::monotonni();
    const auto radek = [&](const QString& text) {
        vypis(QString::asprintf("%5.1f s ", Hodiny::monotonni() - t0) + text);
    };
    std::optional<Prepis> prepis;
    // The thread writes the transcript through a reference, so nothing may read it before the
    // join. The id is copied into the thread.
    std::thread zpracovani(
        [&prepis, id = seance->id] { prepis = Zpracovani::shared().zpracujHned(id); });

    std::this_thread::sleep_for(std::chrono::seconds(5));
    // Read once and used for both announcements, so the end is reported under the same mode as the
    // start.
    const PrioritaPrepisu::Rezim rezim = PrioritaPrepisu::rezim();
    radek(QStringLiteral("NAHRAVANI zacalo (režim ") + PrioritaPrepisu::nazev(rezim) +
          QStringLiteral(", paměť ") + QString::number(pametGB) + QStringLiteral(" GB: ") +
          nazev(PrioritaPrepisu::priStartu(rezim, pametGB)) + u')');
    PrioritaPrepisu::nastavNahravani(true, rezim, pametGB);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    radek(QStringLiteral("NAHRAVANI skoncilo"));
    PrioritaPrepisu::nastavNahravani(false, rezim, pametGB);

    // No return may come between the thread's start and this line: destroying a thread that is
    // still joinable ends the process.
    zpracovani.join();
    logVyprazdni();
    const int pocet = prepis ? slov(*prepis) : 0;
    radek(QStringLiteral("PREPIS ") +
          (prepis ? QStringLiteral("hotov, ") + QString::number(pocet) + QStringLiteral(" slov")
                  : QStringLiteral("selhal")));
    vypis(QStringLiteral("SEANCE ") + seance->id);
    // A transcript that holds only the no-speech sentence counts zero words and fails.
    if (prepis && pocet >= 1) {
        vypis(QStringLiteral("VYSLEDEK ok"));
        return 0;
    }
    vypis(QStringLiteral("VYSLEDEK chyba"));
    return 1;
}

}  // namespace kvelo::Simulace
