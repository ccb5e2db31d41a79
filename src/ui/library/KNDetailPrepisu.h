#pragma once

#include "app/knihovna/KNHledaniVPrepisu.h"
#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNVzhled.h"

#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace kvelo {

class KNHledaniBar;
class KNPrehravacBar;
class KNCteni;

// The right-hand column of the library window for one transcript: the
// toolbar area, the find bar, the reading view (header, hairline, timed
// paragraphs) or the editor, and the player bar while there is sound.
// The detail column makes one per transcript id and throws it away when
// another transcript is selected, so every piece of view state below dies
// with it. When the same transcript is reloaded from disk the detail stays
// and is given the new record. Main thread only.
class KNDetailPrepisu final : public QWidget {
    Q_OBJECT

public:
    KNDetailPrepisu(const Prepis& prepis, KnihovnaModel& knihovna, QUndoStack* undo,
                    QWidget* rodic = nullptr);
    ~KNDetailPrepisu() override;

    const Prepis& prepis() const { return prepis_; }
    KnihovnaModel& knihovna() const { return knihovna_; }
    QUndoStack* undo() const { return undo_; }

    // The same transcript as reloaded from disk (a save, a change made
    // elsewhere). A record of another id is a programming error: the column
    // makes a new detail for it.
    void nastavPrepis(const Prepis& prepis);

    // Whether the detail may be dropped now (another selection, the
    // application's quit). The editor decides while it holds unsaved text;
    // when it saves first, `pak` runs once the save went through.
    bool smiOdejit(std::function<void()> pak = {});
    // Asked by smiOdejit(); nothing set means yes.
    std::function<bool(std::function<void()> pak)> predOdchodem;

    // --- The view's state

    bool upravuje() const { return upravuje_; }
    void nastavUpravuje(bool upravuje);
    const QString& koncept() const { return koncept_; }
    void nastavKoncept(const QString& koncept);

    bool hledaniOtevreno() const { return hledaniOtevreno_; }
    void nastavHledaniOtevreno(bool otevreno);
    const QString& hledanyText() const { return hledanyText_; }
    // A new text makes its first match the current one.
    void nastavHledanyText(const QString& text);
    int aktualniShoda() const { return aktualniShoda_; }

    bool zkopirovano() const { return zkopirovano_; }
    void nastavZkopirovano(bool zkopirovano);
    bool smazat() const { return smazat_; }
    void nastavSmazat(bool smazat);
    bool prepsat() const { return prepsat_; }
    void nastavPrepsat(bool prepsat);
    bool prepsatCele() const { return prepsatCele_; }
    void nastavPrepsatCele(bool cele);
    bool verze() const { return verze_; }
    void nastavVerze(bool verze);
    bool rozpoznava() const { return rozpoznava_; }
    void nastavRozpoznava(bool rozpoznava);

    // The width of the reading view's scroll area; below 640 the layout is
    // narrow.
    int sirka() const { return sirka_; }
    bool uzky() const { return sirka_ < uzkaSirka; }
    static constexpr int uzkaSirka = KNMiry::uzkaSirka;

    bool omezitPohyb() const { return omezitPohyb_; }
    void nastavOmezitPohyb(bool omezit);

    // --- Derived values, computed afresh from the state

    const QList<Odstavec>& odstavce() const { return odstavce_->odstavce(); }
    // The matches of the find text; empty while the find bar is closed or
    // while editing. Worked out again whenever the text, the transcript or
    // the mode changes.
    const QList<KNShoda>& seznamShod() const { return shody_; }
    std::optional<KNShoda> soucasnaShoda() const;
    // The words the reading view highlights.
    QStringList hledane() const;
    // The recording can be played, or the player pretends one.
    bool maZvuk() const;

    // --- Find

    // Opens the find bar (nothing while editing); an empty find text takes
    // the list's search text.
    void otevriHledani();
    // Moves the current match by `krok` in a list of `pocet`, wrapping.
    void posunShodu(int krok, int pocet);
    // Ctrl+G and Shift+Ctrl+G: a step while the find bar is open.
    void dalsiShoda(int krok);

    // --- Slots for the editing and the toolbar

    // The widget shown instead of the reading view while editing; the
    // detail owns it from now on.
    void nastavEditor(QWidget* editor);
    QWidget* editor() const { return editor_; }
    // The commands above the page; the detail owns it from now on.
    void nastavNastroje(QWidget* nastroje);
    QWidget* nastroje() const { return nastroje_; }

    // --- Parts, for tests and renders

    KNHledaniBar* hledaniBar() const { return hledaniBar_; }
    KNPrehravacBar* prehravacBar() const { return prehravacBar_; }
    KNCteni* cteni() const { return cteni_; }

signals:
    // The shown record changed (a reload of the same transcript).
    void prepisChanged();
    void aktualniShodaChanged();
    void zkopirovanoChanged();
    void smazatChanged();
    void prepsatChanged();
    void verzeChanged();
    void rozpoznavaChanged();

protected:
    void showEvent(QShowEvent* udalost) override;

private:
    // Shows and hides the bars and pages after a change of the state.
    void usporadej();
    QList<KNShoda> spocitejShody() const;
    // Works out the matches and hands the find state to the reading view
    // and the find bar.
    void obnovHledani();
    void pripojPrehravac();

    Prepis prepis_;
    // The paragraphs of prepis_ with their folded texts, made again when
    // the body changes.
    std::shared_ptr<const KNOdstavceHledani> odstavce_;
    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    bool omezitPohyb_ = false;

    bool upravuje_ = false;
    QString koncept_;
    bool hledaniOtevreno_ = false;
    QString hledanyText_;
    int aktualniShoda_ = 0;
    QList<KNShoda> shody_;
    bool zkopirovano_ = false;
    bool smazat_ = false;
    bool prepsat_ = false;
    bool prepsatCele_ = false;
    bool verze_ = false;
    bool rozpoznava_ = false;
    int sirka_ = 900;

    QVBoxLayout* sloupec_ = nullptr;
    QWidget* nastroje_ = nullptr;
    KNHledaniBar* hledaniBar_ = nullptr;
    QWidget* hledaniCara_ = nullptr;
    QStackedWidget* stranky_ = nullptr;
    KNCteni* cteni_ = nullptr;
    QWidget* editor_ = nullptr;
    KNPrehravacBar* prehravacBar_ = nullptr;
    // The reading's scroll bar keeps clear of the window's rounded corner.
    QWidget* rohCteni_ = nullptr;
    bool nacteno_ = false;
};

}  // namespace kvelo
