#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMimeData;
class QToolButton;
class QUndoStack;

namespace kvelo {

class KNListaSmazani;
class KNModelSeznamu;
class KNSeznamZpracovani;

// Fills the menu with the projects as move targets, "Nezařazeno" last;
// choosing one calls `vyber` with its name.
void knMenuProjektu(QMenu* menu, const KnihovnaModel& knihovna,
                    const std::function<void(const QString&)>& vyber);

// The second column: the transcripts of the section in day groups, the
// search field, the sort menu and the record button; the processing list
// in the processing section; the undo bar.
class KNSeznam final : public QWidget {
    Q_OBJECT

public:
    KNSeznam(KnihovnaModel& knihovna, KNHledani& hledani, QUndoStack* undo, KNAplikace aplikace,
             QWidget* rodic = nullptr);

    void nastavZpracovavane(const QList<Seance>& zpracovavane,
                            const std::optional<QString>& bezici);
    void nastavNahrava(bool nahrava);
    // No sound server runs: the record button offers nothing (a running
    // recording can still be stopped).
    void nastavBezServeru(bool bezServeru);

    QLineEdit* hledaciPole() const { return hledani_; }
    QToolButton* tlacitkoNahrat() const { return nahrat_; }
    QListView* seznam() const { return seznam_; }
    KNSeznamZpracovani* zpracovani() const { return zpracovani_; }
    KNListaSmazani* listaSmazani() const { return lista_; }
    QLabel* hlavicka() const { return hlavicka_; }
    // Which content shows: the list, the processing list or an empty text.
    QWidget* obsah() const { return obsah_->currentWidget(); }

    // The delete command: the confirmation for the selection, or at once.
    void smazVybrane(bool bezPotvrzeni);
    // A drop of files on the column: true when some were recordings.
    bool prijmi(const QMimeData* data);
    void nastavPodtitulek(const QString& podtitulek);

signals:
    void zmenaZpracovani();

protected:
    // Keys of the search field: Down goes into the list, Enter opens the
    // first result, Escape clears the search.
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void dragEnterEvent(QDragEnterEvent* udalost) override;
    void dragMoveEvent(QDragMoveEvent* udalost) override;
    void dropEvent(QDropEvent* udalost) override;

private:
    void ukazObsah();
    void ukazVyber();
    void prevezmiVyber();
    void menu(const QPoint& misto);
    void smaz(const QSet<QString>& ids, bool bezPotvrzeni);
    void vyberPrvni();
    void obnovModel();
    // The row to select once these are deleted.
    std::optional<QString> poSmazani(const QSet<QString>& ids) const;

    KnihovnaModel& knihovna_;
    KNHledani& hledaniVPozadi_;
    QPointer<QUndoStack> undo_;
    KNAplikace aplikace_;
    QLineEdit* hledani_ = nullptr;
    QToolButton* razeni_ = nullptr;
    QToolButton* nahrat_ = nullptr;
    QLabel* hlavicka_ = nullptr;
    QStackedWidget* obsah_ = nullptr;
    QListView* seznam_ = nullptr;
    KNModelSeznamu* model_ = nullptr;
    KNSeznamZpracovani* zpracovani_ = nullptr;
    QLabel* prazdny_ = nullptr;
    QWidget* nic_ = nullptr;
    KNListaSmazani* lista_ = nullptr;
    bool meniVyber_ = false;
    bool nahrava_ = false;
    bool bezServeru_ = false;
};

}  // namespace kvelo
