#pragma once

#include "app/popover/AkcePopoveru.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Seance.h"

#include <QColor>
#include <QList>
#include <QObject>

namespace kvelo {

class Knihovna;
class Nastaveni;
class ZverejnenyStav;
namespace Pripravenost {
struct Nastaveni;
}

// What the tray's popover shows and does, without a widget: the published
// state, the library's newest transcripts and projects, whether
// transcription waits for a running recording, the settings it shows and
// the actions of its controls. The view reads the state through it and
// changes nothing of it but through the model's methods. The application
// makes one for the one popover; tests and the renders make their own. Main
// thread.
class PopoverModel : public QObject {
    Q_OBJECT

public:
    PopoverModel(ZverejnenyStav& stav, Knihovna& knihovna, Nastaveni& nastaveni,
                 AkcePopoveru akce = AkcePopoveru::vychozi(), QObject* rodic = nullptr);

    const ZverejnenyStav& stav() const { return stav_; }
    Nastaveni& nastaveni() const { return nastaveni_; }
    const AkcePopoveru& akce() const { return akce_; }

    // The library's transcripts, newest first, and its projects.
    const QList<Prepis>& prepisy() const;
    const QList<Projekt>& projekty() const;
    // Transcription holds back until the recording ends.
    bool prepisPozastaven() const;

    // The popover opens: the library is read again without waiting, so that
    // transcripts changed, added or removed outside the application show
    // (nothing watches the folder while the library's window is closed).
    // knihovnaZmenena follows when the read finds a change.
    void priOtevreni();

    // The notice card's close: the notice goes.
    void skrytUpozorneni();
    // The notice card's retry: the notice goes and a recording starts as the
    // record button starts one.
    void zkusitZnovu();
    // The processing row's retry: the failed recording is queued again and
    // the processing list published.
    void zaradZnovu(const QString& id);
    // The desktop's settings at `adresa` (a NastaveniSystemu place).
    static void otevriNastaveni(const QString& adresa);
    // The program that mends a readiness problem, started on its own; a
    // program that does not start is logged.
    static void spustNastaveni(const Pripravenost::Nastaveni& nastaveni);
    // A project's colour in the list of recent transcripts, the neutral grey
    // when its text is not one.
    static QColor barvaProjektu(const Projekt& projekt);

    // The text a copied transcript puts on the clipboard: its clean text.
    static QString textKeZkopirovani(const Prepis& prepis);

signals:
    // The library's transcripts or projects changed.
    void knihovnaZmenena();

private:
    ZverejnenyStav& stav_;
    Knihovna& knihovna_;
    Nastaveni& nastaveni_;
    AkcePopoveru akce_;
};

}  // namespace kvelo
