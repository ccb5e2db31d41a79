#pragma once

#include <QString>

#include <QByteArray>

#include <exception>

namespace kvelo {

// A failure of the processing pipeline, with the Czech text the recording
// shows. Tool failures come back as codes and texts (ZpVystup); only these
// and the store's errors end a run.
class ZpChyba : public std::exception {
public:
    enum class Druh {
        chybiWhisper,  // no usable whisper-cli
        cekaNaModel,   // the speech model is not there yet
        zadneAudio,    // the recording has no valid segment
        prevod,        // no segment could be converted
        whisper,       // the recogniser failed on a piece
        zapis,         // the transcript could not be saved
    };

    // `text` is the finder's title and help text for a missing recogniser,
    // joined with one space.
    static ZpChyba chybiWhisper(const QString& text);
    static ZpChyba cekaNaModel();
    static ZpChyba zadneAudio();
    // `soubory`: the valid segment file names joined with ", "; `radek`: the
    // last error line of the last failed conversion (may be empty).
    static ZpChyba prevod(const QString& soubory, const QString& radek);
    // `mluvci`: the track's display name ("Já", "Ostatní", "Mluvčí").
    static ZpChyba whisper(const QString& mluvci, const QString& duvod);
    static ZpChyba zapis(const QString& text);

    Druh druh() const { return druh_; }
    const QString& prvni() const { return prvni_; }
    const QString& druhy() const { return druhy_; }

    // The user's text of the failure.
    QString popis() const;
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    ZpChyba(Druh druh, QString prvni = {}, QString druhy = {});

    Druh druh_;
    QString prvni_;
    QString druhy_;
    QByteArray utf8_;
};

}  // namespace kvelo
