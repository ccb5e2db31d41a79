#pragma once

#include "ui/LiIkonyAplikaci.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kvelo {

// Picks one installed application: a search field over the applications'
// names and icons. Typing filters by name or desktop-file id, letter case
// and accents aside; the first match is selected, Enter or a double click
// takes it, and a search that matches nothing says so. Main thread.
class DialogVyberuAplikace : public QDialog {
    Q_OBJECT

public:
    DialogVyberuAplikace(const QList<LiIkonyAplikaci::Nainstalovana>& aplikace,
                         QWidget* rodic = nullptr);

    // Shows these applications instead, the search and the choice kept:
    // the desktop's list may arrive after the dialog has opened.
    void nastavAplikace(const QList<LiIkonyAplikaci::Nainstalovana>& aplikace);

    // The selected application's desktop-file id; none when no row shown.
    std::optional<QString> vybrana() const;

    QLineEdit* hledani() const { return hledani_; }
    QListWidget* seznam() const { return seznam_; }
    // The sentence shown instead of an empty list.
    QLabel* nic() const { return nic_; }

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void filtruj(const QString& text);

    QLineEdit* hledani_;
    QListWidget* seznam_;
    QLabel* nic_;
    QPushButton* pridat_;
};

}  // namespace kvelo
