#pragma once

#include "core/Hak.h"
#include "core/SeriovaFronta.h"
#include "processing/CasovaFronta.h"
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
    using Beh = Prepis(Zpracovani&, Seance&, const Rezim&);
    // Finishes only the audio of a recording whose transcript exists.
    using DokonceniAudia = void(Zpracovani&, Seance&);

    inline static const QString krokCekaNaModel = QStringLiteral("Čeká na model pro přepis");
    // A recording put back to wait for the speech model: queued, but nothing
    // processes it until the model arrives.
    static bool cekaNaModel(const Seance& seance) {
        return seance.stav == StavSeance::ceka && seance.krok == krokCekaNaModel;
    }
    inline static const QString krokCekaNaNahravani = QStringLiteral("Čeká na konec nahrávání");
    inline static const QString krokCekaNaMisto = QStringLiteral("Čeká na místo na disku");

    // The outcome of importing a file: the new recording's id, or a sentence
    // for the user that begins "Soubor " and the file's name.
    struct VysledekImportu {
        std::optional<QString> id;
        QString chyba;
    };

    // Audio files of a recording still marked as recording that changed less
    // than this many seconds ago may still be written: the recovery looks at
    // it again after odkladObnovy seconds.
    static constexpr double cerstvyZapis = 15;
    static constexpr double odkladObnovy = 20;
    // The deferred-naming timer: first after 120 s, then every 30 minutes.
    static constexpr double prvniDopojmenovani = 120;
    static constexpr double periodaDopojmenovani = 1800;

    // Deferred naming lives in the naming layer above the queue; the wiring
    // installs its two entry points for every queue of the process.
    struct DodatecnePojmenovani {
        // One pass over the transcripts waiting for naming; blocks, runs on
        // the naming queue only.
        std::function<void(Zpracovani&)> kolo;
        // Takes a transcript off the waiting list.
        std::function<void(const QString&)> zapomen;
    };
    static void nainstalujPojmenovani(DodatecnePojmenovani pojmenovani);

    // The application's one queue, created on first use and never released.
    static Zpracovani& shared();
    // A queue of its own (tests); use it through a shared_ptr.
    static std::shared_ptr<Zpracovani> nova();
    ~Zpracovani();

    // Installed at start-up, before the first recording is queued. Each is
    // replaced and read under a lock of its own, so installing one while
    // the queue runs is safe; the comment says where each is called.
    Hak<void()> onZmena;                 // main thread
    Hak<void(const Prepis&)> onHotovo;   // main thread
    Hak<void()> onCekaNaModel;           // on the processing queue
    Hak<void(const Seance&)> onSelhalo;  // main thread
    Hak<Beh> beh;
    Hak<DokonceniAudia> dokonciAudio;
    // The recording this program captures now, or nothing. Installed by the
    // application controller; called on the main thread only.
    Hak<std::optional<QString>()> nahravanaSeance;

    SeriovaFronta& fronta() { return fronta_; }
    SeriovaFronta& frontaPojmenovani() { return frontaPojmenovani_; }

    // The application's quit: ends the timer of the second looks and the
    // deferred naming, then the processing queue, whose runs queue naming,
    // then the naming queue. Each waits for its running task; what waits
    // for processing or naming stays saved and is taken up at the next
    // start. Nothing runs afterwards.
    void ukonci();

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
    // most once a second; never two pending. The list of aktivniPredane()
    // is read first, on the timer thread, so that the main thread reads no
    // file for it; while that thread runs the start's recovery, the changes
    // it makes are told once, at its end.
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
    // Looks for each one's record on disk.
    QList<Seance> aktivni();
    // aktivni() as it was last handed to the main thread: before every
    // notice of onZmena and before the `potom` of the work off the main
    // thread. Main thread; reads no file.
    const QList<Seance>& aktivniPredane() const { return predaneAktivni_; }
    // The failed recordings of the last `dni` days that are not queued
    // again, newest first.
    QList<Seance> selhane(int dni = 7);

    // Read by the pipeline run and the queue operations.
    bool probehlo(const QString& id);
    bool cekaNaModel(const QString& id);
    std::optional<QString> bezici();

    // Recovery at start and deferred work.

    // Once at start-up, never on the main thread (it reads every
    // recording's record): queues again what the last run of the program
    // left unfinished and starts the deferred-naming timer. Recordings left
    // in state "nahrava" are repaired after a crash; one whose audio was
    // written a moment ago gets a second look later, one whose folder cannot
    // be listed waits for the next start. Records being captured that began
    // at `zacatekBehu` or later belong to this run and are left alone.
    void obnovNedokoncene(const std::optional<QString>& krome = std::nullopt,
                          const std::optional<QDateTime>& zacatekBehu = std::nullopt);
    // The application's start and its queuing of a recording, which would
    // hold up every window while they read and write records: obnovNedokoncene
    // and zarad on the thread of the recovery's second looks, one after
    // another in the order of the calls (so a recording queued after the
    // start comes after the recovered ones), each followed by `potom` on the
    // main thread, with aktivniPredane() as the work left the queue.
    void obnovNedokonceneMimoHlavni(std::function<void()> potom);
    void zaradMimoHlavni(const QString& id, std::function<void()> potom);
    // Queues the recordings parked until the transcription model is ready.
    void zaradCekajiciNaModel();
    bool cekaNecoNaModel();
    // Repairs a recording cut short by a crash, given the audio files its
    // listed folder holds: without any its folder goes to the Trash and the
    // result is nothing; otherwise it is stored as waiting and returned.
    std::optional<Seance> obnovPrerusenou(Seance seance, const QStringList& audio);
    // The second look at a recording whose audio changed just before start,
    // on the timer thread. Which recording this program captures is the
    // main thread's to tell: the question is handed over there without
    // waiting, and the look goes on with the answer back on the timer thread.
    void obnovOdlozenou(const QString& id, const std::optional<QDateTime>& posledniZapis);
    // The rule of the first look: the last write is less than cerstvyZapis
    // seconds before `ted` (or after it).
    static bool obnovuPockat(const std::optional<QDateTime>& posledniZapis, const QDateTime& ted);
    // The rule of the second look: the files were written between the two.
    static bool stalaSeZapisuje(const std::optional<QDateTime>& prvni,
                                const std::optional<QDateTime>& druhy);
    // Starts the deferred-naming timer, once.
    void zapniDopojmenovani();
    // Queues one deferred-naming pass unless one waits already; nothing
    // before the timer was started.
    void naplanujDopojmenovani();

    // Operations on existing recordings and transcripts.

    // Discards a failed recording: without a transcript its folder goes to
    // the Trash; with one only the error is dropped. Any thread.
    void zahod(const QString& id);
    // Discards the guide's test recordings other than `krome` that still
    // wait for the speech model: the newer test recording takes their
    // place, so passes through the guide without a model leave one waiting
    // test, not one each. Any thread.
    void zahodZkusebniCekajiciNaModel(const QString& krome);
    // Transcribes a transcript's recording again, keeping its title,
    // project, description, speakers and file. With `cele` the whole
    // recording, past the processing limit it had; without, the same part
    // of it as before (up to that limit, all of it when it had none).
    void prepsatZnovu(const Prepis& prepis, bool cele);
    // Deletes everything but meta.json from the folders of processed
    // recordings older than the kept days (Nastaveni::uchovatAudioDni; 0 or
    // less keeps audio for ever), leaving alone those the queue holds. On
    // the caller's thread, never the main thread.
    void uklidStareAudio();

private:
    Zpracovani();
    void dorucOznameni();
    // Reads aktivni() on the calling thread and hands it to the main thread,
    // then runs `potom` there.
    void predejAktivni(std::function<void()> potom);
    void tikDopojmenovani();
    // The hooks of the naming layer; throws when the program was not wired.
    static DodatecnePojmenovani pojmenovani();
    // Runs `ukol` with the queue on the timer thread, then `potom` on the
    // main thread.
    void naVlaknuObnovy(std::function<void(Zpracovani&)> ukol, std::function<void()> potom);
    // The rest of the second look, on the timer thread, once the main
    // thread told which recording this program captures.
    void dokonciObnovu(const QString& id, const std::optional<QDateTime>& posledniZapis,
                       const std::optional<QString>& nahravana);

    SeriovaFronta fronta_{QStringLiteral("com.kvelo.mac.zpracovani")};
    SeriovaFronta frontaPojmenovani_{QStringLiteral("com.kvelo.mac.pojmenovani")};

    Mutex zamek_;
    QHash<QString, Seance> cache_ KVELO_GUARDED_BY(zamek_);
    QSet<QString> cekajici_ KVELO_GUARDED_BY(zamek_);
    std::optional<QString> bezici_ KVELO_GUARDED_BY(zamek_);
    QSet<QString> probehlo_ KVELO_GUARDED_BY(zamek_);
    QSet<QString> cekaNaModel_ KVELO_GUARDED_BY(zamek_);
    QHash<QString, ZpZachovat> cekaNaModelPrepsat_ KVELO_GUARDED_BY(zamek_);
    QSet<QString> prepsatCele_ KVELO_GUARDED_BY(zamek_);
    bool cekatNaPodminky_ KVELO_GUARDED_BY(zamek_) = false;
    // On Hodiny::monotonni().
    QHash<QString, double> posledniUlozeni_ KVELO_GUARDED_BY(zamek_);
    double posledniOznameni_ KVELO_GUARDED_BY(zamek_) = -1e18;
    bool oznameniCeka_ KVELO_GUARDED_BY(zamek_) = false;
    bool dopojmenovaniZapnuto_ KVELO_GUARDED_BY(zamek_) = false;
    bool dopojmenovaniNaplanovano_ KVELO_GUARDED_BY(zamek_) = false;
    // Main thread only.
    QList<Seance> predaneAktivni_;

    // The second looks of the recovery and the deferred-naming timer.
    CasovaFronta casovac_;
};

// The transcript of a recording: the file it names when that file holds its
// id, else the one the store finds by the id.
std::optional<Prepis> zpNactiPrepis(const Seance& seance);
// The current copy of a transcript: the file at `url` when it holds the id,
// else the one the store finds by the id.
std::optional<Prepis> zpCerstvyPrepis(const QString& id, const std::optional<QString>& url);

}  // namespace kvelo
