#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace kvelo {

// The recorder's failures. Each kind carries a detail text or a status code
// of the audio layer, and turns into one user sentence (popis()).
class NahravacChyba : public std::exception {
public:
    enum class Druh {
        mikrofon,       // detail
        soubor,         // detail
        tap,            // status
        zalozeniTapu,   // status
        agregat,        // status
        formatTapu,     // status
        ioProc,         // status
        startSystemu,   // status
        zadnyMikrofon,  // nothing
        zadnyVystup,    // nothing
    };

    static NahravacChyba mikrofon(const QString& detail) { return {Druh::mikrofon, detail, 0}; }
    static NahravacChyba soubor(const QString& detail) { return {Druh::soubor, detail, 0}; }
    static NahravacChyba sKodem(Druh druh, std::int32_t kod) { return {druh, {}, kod}; }
    static NahravacChyba zadnyMikrofon() { return {Druh::zadnyMikrofon, {}, 0}; }
    static NahravacChyba zadnyVystup() { return {Druh::zadnyVystup, {}, 0}; }

    Druh druh() const { return druh_; }
    const QString& detail() const { return detail_; }
    std::int32_t kod() const { return kod_; }

    // The user text of the failure, starting with a small letter where it
    // continues a sentence; callers capitalise it where it starts one.
    QString popis() const;
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    NahravacChyba(Druh druh, QString detail, std::int32_t kod);

    Druh druh_;
    QString detail_;
    std::int32_t kod_;
    std::string utf8_;
};

// The message the recorder shows when computer sound can't be recorded for
// lack of permission.
QString zpravaPovoleniSystemu();

// The message shown while a recording goes on after the microphone stopped
// delivering sound.
QString zpravaMikrofonVypadl();

// The problem noted when a stop could not wait for the write queue: the
// last `sekund` of the track ("Já" for the microphone, else "Ostatní") are
// missing from the recording.
QString zpravaNezapsanoPriStopu(bool mikrofon, double sekund);

// The description of any failure: a recorder failure's user text, else the
// failure's own text.
QString popisChyby(const std::exception& chyba);

// The text with its first letter capitalised.
QString velkymPismenem(const QString& text);

}  // namespace kvelo
