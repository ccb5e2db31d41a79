#pragma once

#include "wizard/PruvodceTypy.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The values the wizard's test recording passes between its service, the
// model and the test step: the phase, the service's events, the result, the
// sample meeting and the evaluation of the recorded levels.
namespace kvelo {

// The phase of the test.
struct PruvodceFazeNahravky {
    enum class Druh { pripraveno, nahrava, prepisuje, hotovo, chyba };
    Druh druh = Druh::pripraveno;
    std::optional<double> postup;  // 0 to 1 while transcribing, when reported
    QString chyba;                 // the user-facing sentence of a failure

    static PruvodceFazeNahravky pripraveno() { return {}; }
    static PruvodceFazeNahravky nahrava() { return {Druh::nahrava, {}, {}}; }
    static PruvodceFazeNahravky prepisuje(std::optional<double> postup) {
        return {Druh::prepisuje, postup, {}};
    }
    static PruvodceFazeNahravky hotovo() { return {Druh::hotovo, {}, {}}; }
    static PruvodceFazeNahravky selhala(const QString& veta) { return {Druh::chyba, {}, veta}; }

    bool jePrepis() const { return druh == Druh::prepisuje; }
    bool operator==(const PruvodceFazeNahravky&) const = default;
};

// One of the first paragraphs of the test transcript.
struct PruvodceOdstavec {
    int id = 0;  // position 0, 1 or 2
    double cas = 0;
    PruvodceMluvci mluvci = PruvodceMluvci::ja;
    QString text;

    bool operator==(const PruvodceOdstavec&) const = default;
};

// The test transcript as its card shows it.
struct VysledekZkusebniNahravky {
    std::optional<QString> idPrepisu;  // to open it
    QString nazev;
    QDateTime datum;
    double delka = 0;                  // seconds
    QList<PruvodceOdstavec> odstavce;  // at most the first three

    bool operator==(const VysledekZkusebniNahravky&) const = default;
};

// What the test-recording service reports to the model.
struct UdalostZkusebniNahravky {
    struct Uroven {
        double cas = 0;  // seconds since the recording started
        double ja = 0;
        double ostatni = 0;
        bool operator==(const Uroven&) const = default;
    };
    struct Prepisuje {
        std::optional<double> postup;
        bool operator==(const Prepisuje&) const = default;
    };
    struct Hotovo {
        VysledekZkusebniNahravky vysledek;
        bool operator==(const Hotovo&) const = default;
    };
    struct Chyba {
        QString veta;
        bool operator==(const Chyba&) const = default;
    };
    // The start waits for a permission prompt.
    struct CekaNaPovoleni {
        bool operator==(const CekaNaPovoleni&) const = default;
    };

    std::variant<Uroven, Prepisuje, Hotovo, Chyba, CekaNaPovoleni> druh;

    bool operator==(const UdalostZkusebniNahravky&) const = default;
};

// The sample meeting: a short voice clip played through the speakers as the
// other side of the test call.
struct PruvodceUkazkaSchuzky {
    QString text;        // its script, shown in the recording card
    double zacatek = 0;  // seconds from the recording's start to the voice
    double delka = 0;    // the clip's length in seconds

    double konec() const { return zacatek + delka; }

    // The languages of the clips, and each one's script.
    static const QStringList& jazyky();
    static const QMap<QString, QString>& texty();
    static const QString textCesky;
    static const QString textAnglicky;

    // The clip's language for a transcription language ("auto" or empty for
    // automatic) and the system's preferred language codes in order.
    static QString jazyk(const QString& jazykPrepisu, const QStringList& kodySystemu);
    // The script of a language; the English one for a language without a clip.
    static QString textJazyka(const QString& jazyk);

    bool operator==(const PruvodceUkazkaSchuzky&) const = default;
};

// The evaluation of a test's recorded levels.
namespace ZkusebniSchuzka {

enum class Nalez {
    ostatniMlci,  // the sample meeting was not heard on the others' track
    prosakovani,  // the microphone also hears the speakers
    jaMlci,       // the user's own voice is not heard
};

struct Vzorek {
    double cas = 0;
    double ja = 0;
    double ostatni = 0;
    bool operator==(const Vzorek&) const = default;
};

// A level at or above it counts as sound.
inline constexpr double prah = 0.3;
// The share of loud others' samples that must be loud on the microphone too
// to count as leakage.
inline constexpr double podilProsakovani = 0.5;
// Samples kept per test.
inline constexpr int maxVzorku = 800;

// Which tracks the test proved.
struct Overeno {
    bool ja = true;
    bool ostatni = true;
    bool operator==(const Overeno&) const = default;
};

// The findings of the samples (in the order they arrived), at most two, the
// sample window's first.
QList<Nalez> vyhodnot(const QList<Vzorek>& vzorky,
                      const std::optional<PruvodceUkazkaSchuzky>& ukazka);
Overeno overeno(const QList<Vzorek>& vzorky, const std::optional<PruvodceUkazkaSchuzky>& ukazka);

}  // namespace ZkusebniSchuzka
}  // namespace kvelo
