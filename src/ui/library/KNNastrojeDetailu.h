#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNDetailPrepisu.h"
#include "ui/library/KNVerzeDialog.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QUndoStack;

namespace kvelo {

class Knihovna;

// The commands of the transcript detail. While reading: copy, share, show
// in the file manager, edit, and the "Další akce" menu with its
// confirmations and the versions sheet; while editing only "Zrušit" (Esc)
// and "Uložit" (Ctrl+S). What belongs to the detail itself (editing, the
// find bar) it asks for by its signals. Main thread only.
class KNNastrojeDetailu final : public QWidget {
    Q_OBJECT

public:
    KNNastrojeDetailu(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                      QWidget* rodic = nullptr);

    void nastavPrepis(const Prepis& prepis);
    const Prepis& prepis() const { return prepis_; }
    void nastavUpravuje(bool upravuje);
    bool upravuje() const { return upravuje_; }

    // The actions themselves.
    void kopirujText();
    void znovuRozpoznat();
    // Asks, then moves the transcript and its recording to the Trash.
    void smazat();
    // Asks, then queues the recording to be transcribed again; when there
    // is no audio left the library's alert says so.
    void prepsat(bool cele);
    void ukazVerze();

    bool zkopirovano() const { return zkopirovano_; }
    // Recognition of this transcript's project runs.
    bool rozpoznava() const { return rozpoznavaId_ == prepis_.id; }

    // The "Další akce" menu, built afresh from the recording's folder each
    // time it opens; obnovMenu() builds it without opening it.
    QMenu* menu() const { return menu_; }
    void obnovMenu();
    // The menu's item of that text, or nullptr.
    QAction* polozka(const QString& text) const;

    QToolButton* tlacitkoKopirovat() const { return kopirovat_; }
    QToolButton* tlacitkoUpravit() const { return upravit_; }
    QPushButton* tlacitkoZrusit() const { return zrusit_; }
    QPushButton* tlacitkoUlozit() const { return ulozit_; }
    KNVerzeDialog* verze() const { return verze_; }

signals:
    void zkopirovanoChanged(bool zkopirovano);
    void rozpoznavaChanged(bool rozpoznava);
    void upravit();
    void prejmenovat();
    void hledat();
    void zrusitUpravy();
    void ulozitUpravy();

private:
    QToolButton* tlacitko(const QString& text, const QString& symbolu, const QString& napoveda);
    void ukazZkopirovano();
    void zkontrolujZkopirovano();

    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    KNAplikace aplikace_;
    Prepis prepis_;
    bool upravuje_ = false;
    bool zkopirovano_ = false;
    // The transcript whose recognition runs.
    std::optional<QString> rozpoznavaId_;
    double konecZkopirovano_ = 0;
    QTimer casovac_;
    QWidget* cteni_ = nullptr;
    QWidget* upravy_ = nullptr;
    QToolButton* kopirovat_ = nullptr;
    QToolButton* upravit_ = nullptr;
    QToolButton* dalsi_ = nullptr;
    QMenu* menu_ = nullptr;
    QPushButton* zrusit_ = nullptr;
    QPushButton* ulozit_ = nullptr;
    QPointer<KNVerzeDialog> verze_;
};

// Gives a new transcript detail its editor and its commands and joins them:
// "Upravit" starts editing the body as the detail shows it, a save or
// "Zrušit" returns to reading, the detail's own requests (the empty
// transcript's rewrite) open the same confirmations, and another selection
// while the edited text differs from the file asks whether to save it.
void knVybavDetail(KNDetailPrepisu& detail, KNAplikace aplikace);

}  // namespace kvelo
