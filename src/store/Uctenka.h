#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The receipt of a processed recording: what processing found and where the
// transcript went. Processing fills it in; it lives here because it travels
// inside the recording's meta.json, whose reader and writer are the store's,
// and the store sits below processing.
struct Uctenka {
    double delka = 0;                      // seconds of processed content
    std::optional<double> zvukJa;          // seconds with sound on the microphone track
    std::optional<double> zvukOstatni;     // seconds with sound from the computer
    std::optional<double> tichoOstatniOd;  // start of the other side's long silence, s
    std::optional<double> tichoOstatniDo;  // its end, s
    qint64 slov = 0;                       // number of words
    std::optional<double> nezpracovano;    // seconds at the end left untranscribed
    QString projekt;
    bool osobni = false;  // an in-person meeting
    QStringList problemy;

    bool operator==(const Uctenka&) const = default;

    // Less sound than this from the other side: the others were not heard.
    static constexpr double minZvuk = 1.0;
    // A linked meeting shorter than this was probably cut short; no speech is
    // only a problem from this length on.
    static constexpr double kratka = 15.0;
    // A silence of the other side this long goes into the receipt.
    static constexpr double dlouheTicho = 600.0;
    // Sound past the processing limit from which its loss is reported.
    static constexpr double zvukVOriznutemOstatni = 30.0;
    static constexpr double zvukVOriznutemJa = 60.0;
    static const QString kdePrepsatCele;

    // The problem sentences for the user, in the order of their rules (the
    // field of the same name holds what this gave). `neprepsaneStopy` names
    // the tracks ("Já", …) of which audio was left out of recognition.
    static QStringList problemyPro(double delka, bool dveStopy, bool navazana,
                                   std::optional<double> zvukJa, std::optional<double> zvukOstatni,
                                   qint64 slov, bool micBezSignalu, double oriznutoJa,
                                   double oriznutoOstatni, bool zkusebni,
                                   const QStringList& neprepsaneStopy = {});

    // One paragraph: length, what the tracks held, the project, the other
    // side's silence and the untranscribed end.
    QString souhrn() const;

    struct Oznameni {
        QString titulek;
        QString text;
        bool hlasite = false;
        bool operator==(const Oznameni&) const = default;
    };
    // The notification for the finished transcript titled `nazev`.
    Oznameni oznameni(const QString& nazev) const;
};

}  // namespace kvelo
