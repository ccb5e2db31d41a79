#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QDialog>

#include <optional>

class QAbstractButton;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTextBrowser;

namespace kvelo {

// The versions sheet of a transcript: the current text and the kept versions
// newest first, a read-only preview of the selected one, and restoring it.
// Window-modal over the library window; main thread only.
class KNVerzeDialog final : public QDialog {
    Q_OBJECT

public:
    KNVerzeDialog(KnihovnaModel& knihovna, const Prepis& prepis, QWidget* rodic = nullptr);

    // Restores the selected version; the sheet closes when it went through,
    // else shows the store's sentence in red and stays.
    void obnov();

    // The selected row's id: a version's file name or "soucasna".
    std::optional<QString> vybrana() const;
    void vyber(const QString& id);
    const QList<VerzePrepisu::Zaznam>& zaznamy() const { return zaznamy_; }

    // The rows' two lines each, top to bottom.
    QStringList textyRadku() const;
    // The preview's plain text.
    QString textNahledu() const;
    QLabel* chyba() const { return chyba_; }
    QAbstractButton* tlacitkoObnovit() const { return obnovit_; }

protected:
    void changeEvent(QEvent* udalost) override;

private:
    void ukazNahled();

    KnihovnaModel& knihovna_;
    Prepis prepis_;
    QList<VerzePrepisu::Zaznam> zaznamy_;
    QListWidget* seznam_ = nullptr;
    QTextBrowser* nahled_ = nullptr;
    QLabel* zadna_ = nullptr;
    QLabel* chyba_ = nullptr;
    QAbstractButton* obnovit_ = nullptr;
};

}  // namespace kvelo
