#pragma once

#include "transcription/JazykPrepisu.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kvelo {

// One language detection of one audio file.
struct ZjistenyJazyk {
    QString kod;         // as the recogniser prints it: two or three lower-case letters
    double jistota = 0;  // its probability, 0 to 1
    std::optional<double>
        reci;  // seconds of speech voice activity counted; absent when not measured

    friend bool operator==(const ZjistenyJazyk&, const ZjistenyJazyk&) = default;
};

// The pure rules that turn the recogniser's detection into a language per
// audio file, and the language texts around it. Safe on any thread.
namespace JazykLogika {

// The decision for one audio file.
struct Rozhodnuti {
    QString kod;             // given to the recogniser; never "auto"
    bool sPromptem = false;  // an initial prompt in that language is to be given
    bool silne = false;      // a fixed choice or a strong detection: may steer other files

    friend bool operator==(const Rozhodnuti&, const Rozhodnuti&) = default;
};

// Lowest probability at which any detection counts.
inline constexpr double minJistota = 0.5;
// A supported language that is not a system language needs this much
// probability and speech; so does every strong detection.
inline constexpr double minJistotaCizi = 0.8;
inline constexpr double minReciCizi = 5;
// A language outside the supported five needs this much.
inline constexpr double minJistotaOstatni = 0.9;
inline constexpr double minReciOstatni = 10;

// The 100 codes of whisper.cpp's language table: what the recogniser can be given.
const QSet<QString>& whisperZna();

// The opening sentence of a prompt and the lead-in to the expected names.
struct Uvod {
    QString veta;
    QString zazni;
};
std::optional<Uvod> uvod(const QString& kod);

// The detection in the recogniser's log ("auto-detected language: sk (p = 0.99)");
// its speech seconds stay absent.
std::optional<ZjistenyJazyk> parsujZjisteni(const QString& log);
// "total duration of speech segments: 12.25 seconds" in the recogniser's log.
std::optional<double> parsujDelkuReci(const QString& log);

// Whether the detection may be used for its own file.
bool duveryhodne(const ZjistenyJazyk& zjisteno, double delkaSouboru,
                 const QStringList& jazykySystemu);
// Whether it is also sure enough to steer the other files of the recording.
bool silne(const ZjistenyJazyk& zjisteno, double delkaSouboru, const QStringList& jazykySystemu);

// The language of one file. A fixed choice always wins; in automatic mode a
// trustworthy detection, else the fallback, else the system's language.
Rozhodnuti rozhodni(JazykPrepisu volba, const std::optional<ZjistenyJazyk>& zjisteno,
                    double delkaSouboru = std::numeric_limits<double>::infinity(),
                    const std::optional<QString>& zaloha = std::nullopt,
                    const QStringList& jazykySystemu = systemoveJazyky());

// One language with the seconds of speech it covers.
struct JazykSekundy {
    QString jazyk;
    double sekund = 0;
};

// The code with the most seconds; equal sums go to the code that sorts first.
std::optional<QString> prevazujici(const std::vector<JazykSekundy>& jazyky);

// One strong detection of a recording, with the track it was made on.
template <typename Stopa>
struct SilnaDetekce {
    Stopa stopa;
    QString jazyk;
    double sekund = 0;
};

// A fallback language for a file of `pro`: what the strong detections of the
// same track say, else what all strong detections of the recording say.
template <typename Stopa>
std::optional<QString> zaloha(const Stopa& pro, const std::vector<SilnaDetekce<Stopa>>& silna) {
    std::vector<JazykSekundy> stejnaStopa;
    std::vector<JazykSekundy> vsechna;
    for (const SilnaDetekce<Stopa>& d : silna) {
        vsechna.push_back({d.jazyk, d.sekund});
        if (d.stopa == pro) {
            stejnaStopa.push_back({d.jazyk, d.sekund});
        }
    }
    if (auto jazyk = prevazujici(stejnaStopa)) {
        return jazyk;
    }
    return prevazujici(vsechna);
}

// The initial prompt: the opening sentence of the language and, when there
// are words, the lead-in and the words. Empty for a language without one.
QString prompt(const std::optional<QString>& jazyk, const QStringList& slova);

// The language a transcript is named in.
QString proPojmenovani(const std::optional<QString>& jazykPrepisu,
                       const QStringList& jazykySystemu = systemoveJazyky());

// Front-matter lines with the "jazyk:" line replaced: any old one removed,
// the new one first when the code is two or three lower-case letters.
QStringList doHlavicky(const QStringList& radky, const std::optional<QString>& jazyk);
// The code of the first "jazyk:" line, unquoted; not checked for its form.
std::optional<QString> zHlavicky(const QStringList& radky);

}  // namespace JazykLogika
}  // namespace kvelo
