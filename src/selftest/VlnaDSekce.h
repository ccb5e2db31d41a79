#pragma once

#include "core/Samotest.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QDateTime>
#include <QString>

namespace kvelo {
class Prohlizece;
}

// The groups of wave D, each in the wave's order. `slozka` is the wave's own
// work folder, which the frame removes with everything in it; `ted` the time
// the report material's groups share.
namespace kvelo::VlnaD {

// The product name, the permission messages with their settings links and
// the recording messages.
void povoleni(Kontroly& k);

// The plain text of a transcript, saving it as a text file and the sentence
// for the meeting's participants.
void cistyText(Kontroly& k, const QString& slozka);

// The sentences of failed transcriptions, empty transcripts and recordings
// that did not start, and the rotation of the log.
void chybyARotace(Kontroly& k, const QString& slozka);

// The log scrubber and the describers of new log lines.
void cisteniLogu(Kontroly& k);

// The log line of a detected browser call whose meeting name is known.
void hovorDoLogu(Kontroly& k);

// The report's material: a call without a service, cleaned recording
// metadata, the choice of recordings and of crash notes.
void materialHlaseni(Kontroly& k, const QString& slozka, const QDateTime& ted);

// The report package, its sending and its mail link.
void hlaseni(Kontroly& k, const QString& slozka, const QDateTime& ted);

// The start-up notification question, reopening, tab-reading states and the
// wizard's project names.
void startAProjekty(Kontroly& k);

// Firefox, whose session file this system reads, is among the browsers
// whose tabs can be read by `prohlizece`.
void kartyFirefoxu(Kontroly& k, const Prohlizece& prohlizece);

// The wizard's test meeting: level series, the sample, its phases and clips;
// then the model through one meeting, and the wizard's texts.
void zkusebniSchuzka(Kontroly& k);

// The levels of a test meeting every 50 ms until `konec`, around a sample
// that plays from 1.5 s for 7 s: the computer's sound and the microphone as
// given while it plays, quiet after it, and from one second after it the
// microphone at `jaPotom`.
QList<ZkusebniSchuzka::Vzorek> prubeh(double ostatniPriUkazce, double jaPriUkazce, double jaPotom,
                                      double konec);

// A real wizard model on hand-driven services: the test meeting, the finish
// step's buttons and skipping the project step.
void modelPruvodce(Kontroly& k);

// Fixtures the groups share: a home folder, the transcripts folder in it and
// a client's project name.
inline const QString domov = QStringLiteral("/home/bohdana");
inline const QString knihovna = domov + QStringLiteral("/Dokumenty/Kvelo");
inline const QString prijmeni = QStringLiteral("VRBATOVÁ");
inline const QString klient = QStringLiteral("KLIENT ") + prijmeni;

inline QString s(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace kvelo::VlnaD
