#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace kvelo::test {

// A control as a failure names it: its class and its name.
inline QString popisOvladace(const QWidget* w) {
    if (w == nullptr) {
        return QStringLiteral("nothing");
    }
    QString nazev = w->accessibleName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && nazev.isEmpty()) {
        nazev = b->text();
    }
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" „") + nazev +
           QStringLiteral("“");
}

inline QString popisOvladacu(const QList<QWidget*>& w) {
    QStringList t;
    for (const QWidget* x : w) {
        t << popisOvladace(x);
    }
    return t.join(QStringLiteral(" → "));
}

// Once round from `od` by Tab (or Shift+Tab): the focus after each press
// until it is back at `od`. A key that leaves the focus where it was, or
// takes it out of the window, ends the round and says so in `chyba`.
inline QList<QWidget*> koloTabem(QWidget* od, bool vpred, QString& chyba) {
    QList<QWidget*> zastavky;
    QWidget* w = od;
    for (int i = 0; i < 150; ++i) {
        QTest::keyClick(w, vpred ? Qt::Key_Tab : Qt::Key_Backtab,
                        vpred ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* dalsi = QApplication::focusWidget();
        if (dalsi == od) {
            return zastavky;
        }
        if (dalsi == nullptr || dalsi == w || dalsi->window() != od->window()) {
            chyba = QStringLiteral("from ") + popisOvladace(w) +
                    QStringLiteral(" the key went to ") + popisOvladace(dalsi);
            return zastavky;
        }
        zastavky << dalsi;
        w = dalsi;
    }
    chyba = QStringLiteral("never came back round");
    return zastavky;
}

}  // namespace kvelo::test
