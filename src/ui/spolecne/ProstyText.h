#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Text that comes from outside (a transcript's title or description, a
// project's, speaker's or application's name, a meeting's name from a
// browser tab, an error from another program) is shown as it is. A label in
// Qt's automatic mode and every tooltip read anything that looks like markup
// as HTML: a title with an <img> shows a local picture, one that points at
// /dev/zero allocates until the window dies, and a link could open a file.
namespace kvelo {

// A label that shows `text` as plain text; it holds no link to open.
QLabel* popisekTextu(const QString& text, QWidget* rodic);

// The same, wrapping, in the interface font at `velikost` pixels and
// `vaha`; `vedlejsi` draws it in the palette's secondary text colour. The
// windows' headings, labels and explanations.
QLabel* popisekTextu(const QString& text, int velikost, QFont::Weight vaha, bool vedlejsi,
                     QWidget* rodic);

// `text` as a tooltip that shows it as it is: text Qt would take for markup
// is escaped into a paragraph of its own, any other text stays unchanged.
QString napovedaTextu(const QString& text);

// `text` as the text of a menu item, an action or a button: Qt takes "&"
// there for the mark of a keyboard mnemonic, so "Marketing & PR" would show
// as "Marketing _PR"; doubled, it shows as it is.
QString textOvladace(QString text);

}  // namespace kvelo
