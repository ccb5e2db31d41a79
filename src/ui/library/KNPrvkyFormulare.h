#pragma once

#include <QString>

#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the project's form and the form that renames a project share: the
// name's rule, the footer with the hint or the failure, and the buttons.
namespace kvelo {

QString knBezMezer(const QString& text);
QLabel* knNovaPaticka(QWidget* rodic);
// The form's last row: "Zrušit" (Escape) and its default button (Return),
// which is returned.
QPushButton* knRadekTlacitek(QDialog* formular, QVBoxLayout* sloupec, const QString& potvrdit);
void knNastavChybu(QLabel* paticka, const std::optional<QString>& chyba, const QString& napoveda);

}  // namespace kvelo
