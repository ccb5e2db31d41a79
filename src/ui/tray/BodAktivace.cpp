/*
 * Picks the click's point out of Qt's tray debug output. `zapoj` installs a message handler and a
 * category filter: the filter keeps the tray's debug lines coming, the handler stores the point of
 * the latest matching line in `posledni`, and `vezmi` hands it out and clears it. The state they
 * share is plain globals without a lock.
 */
#include "ui/tray/BodAktivace.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>

#include <cstring>
#include <utility>

namespace kvelo::BodAktivace {

namespace {

constexpr char kategorie[] = "qt.qpa.tray";

QtMessageHandler predchoziVystup = nullptr;
QLoggingCategory::CategoryFilter predchoziFiltr = nullptr;
// The user's logging rules turned the tray's debug lines on themselves.
bool ukazovatLadeni = false;
std::optional<QPoint> posledni;

bool jeKategorieListy(const char* nazev) {
    return nazev != nullptr && std::strcmp(nazev, kategorie) == 0;
}

void filtr(QLoggingCategory* k) {
    // The earlier filter goes first and sets the category anew, so that the read below sees the
    // user's setting and not the `true` forced here on a previous run.
    if (predchoziFiltr) {
        predchoziFiltr(k);
    }
    if (jeKategorieListy(k->categoryName())) {
        ukazovatLadeni = k->isDebugEnabled();
        k->setEnabled(QtDebugMsg, true);
    }
}

void vystup(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (typ == QtDebugMsg && jeKategorieListy(kontext.category)) {
        // Activate, ContextMenu and SecondaryActivate write their two
        // coordinates and nothing else.
        static const QRegularExpression souradnice(QStringLiteral("^(-?\\d+) (-?\\d+)$"));
        if (const QRegularExpressionMatch m = souradnice.match(text); m.hasMatch()) {
            posledni = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
        }
        if (!ukazovatLadeni) {
            return;
        }
    }
    if (predchoziVystup) {
        predchoziVystup(typ, kontext, text);
    }
}

}  // namespace

void zapoj() {
    static bool zapojeno = false;
    if (zapojeno) {
        return;
    }
    zapojeno = true;
    predchoziVystup = qInstallMessageHandler(&vystup);
    predchoziFiltr = QLoggingCategory::installFilter(&filtr);
}

std::optional<QPoint> vezmi() {
    return std::exchange(posledni, std::nullopt);
}

}  // namespace kvelo::BodAktivace
