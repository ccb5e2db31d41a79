#pragma once

#include "core/SeriovaFronta.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace kvelo {

// What a re-transcription keeps of the transcript it replaces.
struct ZpZachovat {
    std::optional<QString> nazev;
    std::optional<QString> projekt;
    std::optional<QString> popis;
    QStringList mluvci;
    std::optional<QString> url;
    bool operator==(const ZpZachovat&) const = default;
};

// The processing queue: the one place where finished recordings wait and go
// through the pipeline run, one at a time, on the serial queue
// "com.kvelo.mac.zpracovani". It keeps each recording's stored state in step
// with its place in the queue (ceka, then zpracovava and hotovo or chyba,
// written by the run), and tells the interface through four callbacks and
// two lists.
//
// One lock guards the queue's sets and maps; it is held only for short reads
// and updates, never while files are read or written, a callback runs or a
// task runs.
class Zpracovani : public std::enable_shared_from_this<Zpracovani> {
public:
    // How a task treats a recording.
    struct Bezne {};
    struct DokoncitAudio {};
    using Prepsat = ZpZachovat;
    using Rezim = std::variant<Bezne, Prepsat, DokoncitAudio>;

    // The pipeline run: turns the recording (updated in place) into the saved
    // transcript, or throws (ZpChyba or a store error). Installed by the
    // pipeline; never called with DokoncitAudio.
    using Beh = std::function<Prepis(Zpracovani&, Seance&, const Rezim&)>;
    // Finishes only the audio of a recording whose transcript exists.
    using DokonceniAudia = std::function<void(Zpracovani&, Seance&)>;

    inline static const QString krokCekaNaModel = QStringLiteral("Čeká na model pro přepis");
    inline static const QString krokCekaNaNahravani = QStringLiteral("Čeká na konec nahrávání");
    inline static const QString krokCekaNaMisto = QStringLiteral("Čeká na místo na disku");

    // The outcome of importing a file: the new recording's id, or a sentence
    // for the user that begins "Soubor " and the file's name.
    struct VysledekImportu {
        std::optional<QString> id;
        QString chyba;
    };

    // The application's one queue, created on first use and never released.
    static Zpracovani& shared();
    // A queue of its own (tests); use it through a shared_ptr.
    static std::shared_ptr<Zpracovani> nova();
    ~Zpracovani();

    // Set at start-up, before the first recording is queued.
    std::function<void()> onZmena;                 // main thread
    std::function<void(const Prepis&)> onHotovo;   // main thread
    std::function<void()> onCekaNaModel;           // on the processing queue
    std::function<void(const Seance&)> onSelhalo;  // main thread
    Beh beh;
    DokonceniAudia dokonciAudio;

    SeriovaFronta& fronta() { return fronta_; }
    SeriovaFronta& frontaPojmenovani() { return frontaPojmenovani_; }

    // Queues a recording for normal processing; refused (and logged) when it
    // waits or runs already, is missing, or still records. Any thread; reads
    // and writes meta.json on the caller's thread.
    void zarad(const QString& id);
    // Reserves a place: false when the id waits already, or runs and
    // `zaBezici` is false.
    bool rezervuj(const QString& id, bool zaBezici);
    // Queues the task of a recording that the caller reserved.
    void naplanuj(const QString& id, Rezim rezim);
    // Saves (when `ulozit`) and keeps the queue's copy of a waiting or
    // running recording, then notifies.
    void zapis(const Seance& seance, bool ulozit, bool vynutit);
    // One task: the run of a reserved recording. Processing queue only.
    void uloha(const QString& id, const Rezim& rezim);
    // The run with all its outcomes; the saved transcript or nothing.
    // Processing queue only.
    std::optional<Prepis> zpracuj(const QString& id, const Rezim& rezim);
    // Tells onZmena on the main thread: at once when forced, otherwise at
    // most once a second; never two pending.
    void oznam(bool vynutit);

    // Processes a recording at once and waits for it (after every task
    // queued before); its transcript, or nothing. Never on fronta().
    std::optional<Prepis> zpracujHned(const QString& id);

    // Checks an audio or video file, makes a new recording of it with one
    // mono segment (a copy of the file) and queues it. Blocks while it probes
    // and copies; no recording folder is left when it fails.
    VysledekImportu importujSVysledkem(const QString& soubor, const QString& zdroj,
                                       const std::optional<QDateTime>& datum,
                                       const std::optional<QString>& projekt);
    std::optional<QString> importuj(const QString& soubor, const QString& zdroj,
                                    const std::optional<QDateTime>& datum,
                                    const std::optional<QString>& projekt);

    // For the pipeline run. Sets the progress (clamped to 0…1) and, when
    // given, the step text, and stores the recording: meta.json is written
    // when the step changed or 2 s passed since the run's last save.
    void aktualizuj(Seance& seance, double postup, const std::optional<QString>& krok = {});
    // Progress from inside a recogniser run, applied to the queue's copy.
    void nastavPostup(const QString& id, double postup);
    // What a run learns at its start: whether the whole recording is to be
    // transcribed again (the id was marked so, and loses the mark), and
    // whether it must wait for its conditions first.
    struct ZacatekBehu {
        bool cele = false;
        bool cekat = false;
    };
    ZacatekBehu zacniBeh(const QString& id);
    // The next run of the id transcribes the whole recording.
    void prepisCele(const QString& id);
    // Set by the start-up recovery: runs wait for the end of a recording and
    // for disk space.
    void nastavCekatNaPodminky(bool cekat);

    // The waiting and running recordings: running first, then by start.
    QList<Seance> aktivni();
    // The failed recordings of the last `dni` days that are not queued
    // again, newest first.
    QList<Seance> selhane(int dni = 7);

    // Read by the pipeline run and the queue operations.
    bool probehlo(const QString& id);
    bool cekaNaModel(const QString& id);
    std::optional<QString> bezici();

private:
    Zpracovani();
    void dorucOznameni();

    SeriovaFronta fronta_{QStringLiteral("com.kvelo.mac.zpracovani")};
    SeriovaFronta frontaPojmenovani_{QStringLiteral("com.kvelo.mac.pojmenovani")};

    std::mutex zamek_;
    QHash<QString, Seance> cache_;
    QSet<QString> cekajici_;
    std::optional<QString> bezici_;
    QSet<QString> probehlo_;
    QSet<QString> cekaNaModel_;
    QHash<QString, ZpZachovat> cekaNaModelPrepsat_;
    QSet<QString> prepsatCele_;
    bool cekatNaPodminky_ = false;
    QHash<QString, double> posledniUlozeni_;  // on Hodiny::monotonni()
    double posledniOznameni_ = -1e18;         // on Hodiny::monotonni()
    bool oznameniCeka_ = false;
};

// The transcript of a recording: the file it names when that file holds its
// id, else the one the store finds by the id.
std::optional<Prepis> zpNactiPrepis(const Seance& seance);
// The current copy of a transcript: the file at `url` when it holds the id,
// else the one the store finds by the id.
std::optional<Prepis> zpCerstvyPrepis(const QString& id, const std::optional<QString>& url);

}  // namespace kvelo
