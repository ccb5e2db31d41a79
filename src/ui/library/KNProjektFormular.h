#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvelo {

class KNPaleta;

// The form of a new project, or of an existing one's description, key words
// and colour.
class KNProjektFormular final : public QDialog {
    Q_OBJECT

public:
    KNProjektFormular(KnihovnaModel& knihovna, const std::optional<Projekt>& puvodni,
                      std::function<void(const QString&)> hotovo, QWidget* rodic = nullptr);

    // Saves; the form closes when it did, else shows the sentence in red.
    void uloz();

    QLineEdit* poleNazvu() const { return nazev_; }
    QPlainTextEdit* poleSlov() const { return slova_; }
    KNPaleta* paleta() const { return paleta_; }
    QLabel* paticka() const { return paticka_; }
    QPushButton* tlacitkoUlozit() const { return ulozit_; }

private:
    void ukazChybu(const std::optional<QString>& chyba);

    KnihovnaModel& knihovna_;
    std::optional<Projekt> puvodni_;
    std::function<void(const QString&)> hotovo_;
    QLineEdit* nazev_ = nullptr;
    QPlainTextEdit* popis_ = nullptr;
    QPlainTextEdit* slova_ = nullptr;
    KNPaleta* paleta_ = nullptr;
    QLabel* paticka_ = nullptr;
    QPushButton* ulozit_ = nullptr;
};

}  // namespace kvelo
