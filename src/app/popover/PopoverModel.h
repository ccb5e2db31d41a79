#pragma once

#include "app/popover/AkcePopoveru.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Seance.h"

#include <QList>
#include <QObject>

namespace kvelo {

class Knihovna;
class Nastaveni;
class ZverejnenyStav;

// What the tray's popover shows and does, without a widget: the published
// state, the library's newest transcripts and projects, whether
// transcription waits for a running recording, the settings it shows and
// the actions of its controls. The application makes one for the one
// popover; tests and the renders make their own. Main thread.
class PopoverModel : public QObject {
    Q_OBJECT

public:
    PopoverModel(ZverejnenyStav& stav, Knihovna& knihovna,
                 AkcePopoveru akce = AkcePopoveru::vychozi(), QObject* rodic = nullptr);

    ZverejnenyStav& stav() const { return stav_; }
    Nastaveni& nastaveni() const { return nastaveni_; }
    const AkcePopoveru& akce() const { return akce_; }

    // The library's transcripts, newest first, and its projects.
    const QList<Prepis>& prepisy() const;
    const QList<Projekt>& projekty() const;
    // Transcription holds back until the recording ends.
    bool prepisPozastaven() const;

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
