/*
 * Describes the visible widgets as a JSON array and keeps that description in the file named by
 * KVELO_TEST_OKNA, so a test outside the process can find and read them. A timer on the
 * application object's thread rebuilds it every 100 ms and writes only when the bytes differ from
 * the last successful write. Nothing starts in the production identity or without the variable.
 */
#include "main/PopisOkenProTesty.h"

#include "core/Identita.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kvelo::PopisOkenProTesty {

namespace {

constexpr int odstupMs = 100;

// The accessible name wins over a button's caption; an empty result makes popis() treat the widget
// as unnamed.
QString nazev(QWidget* w) {
    if (!w->accessibleName().isEmpty()) {
        return w->accessibleName();
    }
    if (auto* tlacitko = qobject_cast<QAbstractButton*>(w)) {
        return tlacitko->text();
    }
    return {};
}

QJsonObject prvek(QWidget* okno, QWidget* w, const QString& jmeno) {
    // Screen coordinates: a child at (10, 20) in a window whose content starts at (100, 200) is
    // reported at x 110, y 220.
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    QString hodnota;
    // Qt's accessibility cache owns the interface, so it is not deleted here; a widget without one
    // keeps an empty value.
    if (QAccessibleInterface* pristup = QAccessible::queryAccessibleInterface(w)) {
        hodnota = pristup->text(QAccessible::Value);
    }
    return {{"okno", okno->windowTitle()},
            {"nazev", jmeno},
            {"tlacitko", qobject_cast<QAbstractButton*>(w) != nullptr},
            {"povoleno", w->isEnabled()},
            {"x", r.x()},
            {"y", r.y()},
            {"sirka", r.width()},
            {"vyska", r.height()},
            {"hodnota", hodnota},
            {"popis", w->accessibleDescription()}};
}

}  // namespace

QByteArray popis() {
    QJsonArray prvky;
    for (QWidget* okno : QApplication::topLevelWidgets()) {
        if (!okno->isVisible()) {
            continue;
        }
        if (!okno->accessibleName().isEmpty()) {
            prvky.append(prvek(okno, okno, okno->accessibleName()));
        }
        for (QWidget* w : okno->findChildren<QWidget*>()) {
            // The search is recursive and also finds dialogs parented to this window. Those are
            // top-level widgets themselves, so without the window() test their contents would be
            // listed twice.
            if (!w->isVisible() || w->window() != okno) {
                continue;
            }
            const QString jmeno = nazev(w);
            if (!jmeno.isEmpty()) {
                prvky.append(prvek(okno, w, jmeno));
            } else if (auto* popisek = qobject_cast<QLabel*>(w);
                       popisek && !popisek->text().isEmpty()) {
                // A text to read, without a name to find it by.
                QJsonObject text = prvek(okno, w, {});
                text.insert(QStringLiteral("text"), popisek->text());
                prvky.append(text);
            }
        }
    }
    return QJsonDocument(prvky).toJson(QJsonDocument::Compact);
}

void spust() {
    const QString soubor = qEnvironmentVariable("KVELO_TEST_OKNA");
    if (Identita::jeOstra() || soubor.isEmpty()) {
        return;
    }
    auto* casovac = new QTimer(qApp);
    // Shared because the lambda's own captures are const. It starts empty, while even an empty
    // list serialises to "[]", so the first tick writes the file.
    auto posledni = std::make_shared<QByteArray>();
    QObject::connect(casovac, &QTimer::timeout, qApp, [soubor, posledni] {
        QByteArray ted = popis();
        if (ted == *posledni) {
            return;
        }
        // Replaced whole, so a reader never sees half of it.
        QSaveFile f(soubor);
        // The remembered bytes change only after a commit, so a failed write is tried again on the
        // next tick.
        if (f.open(QIODevice::WriteOnly) && f.write(ted) == ted.size() && f.commit()) {
            *posledni = std::move(ted);
        }
    });
    casovac->start(odstupMs);
}

}  // namespace kvelo::PopisOkenProTesty
