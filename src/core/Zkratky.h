#pragma once

#include <QKeyCombination>
#include <QString>

// The application's keyboard shortcuts: the keys each one binds and how a
// text names them. A text derives its name from the same combination that
// is bound, so what the user reads is what the keys do.
namespace kvelo::Zkratky {

// Recording on and off from anywhere, grabbed on the X11 root window
// (Meta is the Super key there).
inline constexpr QKeyCombination nahravani(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                                           Qt::Key_R);
// The popover's menu; the library also in the windows' main menu.
inline constexpr QKeyCombination otevritKnihovnu(Qt::ControlModifier, Qt::Key_O);
inline constexpr QKeyCombination ukoncit(Qt::ControlModifier, Qt::Key_Q);
// The desktop's paste, named where a text asks the user to paste.
inline constexpr QKeyCombination vlozit(Qt::ControlModifier, Qt::Key_V);
// The library window.
inline constexpr QKeyCombination kopirovatText(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C);
inline constexpr QKeyCombination ulozit(Qt::ControlModifier, Qt::Key_S);
inline constexpr QKeyCombination vratit(Qt::ControlModifier, Qt::Key_Z);
inline constexpr QKeyCombination dalsiVyskyt(Qt::ControlModifier, Qt::Key_G);
inline constexpr QKeyCombination predchoziVyskyt(Qt::ControlModifier | Qt::ShiftModifier,
                                                 Qt::Key_G);

// The combination as the desktop writes it: "Ctrl+O", "Ctrl+Shift+G",
// "Ctrl+Alt+Super+R".
QString text(QKeyCombination klavesy);
// A tooltip that names its keys: "Uložit (Ctrl+S)".
QString sKlavesami(const QString& popis, QKeyCombination klavesy);

}  // namespace kvelo::Zkratky
