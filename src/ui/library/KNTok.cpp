/*
 * Lays widgets out like words in a paragraph, starting a new line when the next one would not fit.
 * The static radky does the breaking and velikost measures its result; heightForWidth, sizeHint
 * and setGeometry share that breaking, so the height asked for matches the lines placed at the
 * same width.
 */
#include "ui/library/KNTok.h"

#include <QWidget>

#include <algorithm>

namespace kvelo {

KNTok::KNTok(int rozestup, int radkovani, QWidget* rodic)
    : QLayout(rodic), rozestup_(rozestup), radkovani_(radkovani) {
    setContentsMargins(0, 0, 0, 0);
}

KNTok::~KNTok() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* p = takeAt(0)) {
        delete p;
    }
}

QList<KNTok::Radek> KNTok::radky(const QList<QSize>& velikosti, int sirka, int rozestup) {
    QList<Radek> radky{Radek()};
    int x = 0;
    for (int i = 0; i < velikosti.size(); ++i) {
        const QSize v = velikosti.at(i);
        // At width 200 and gap 6, widths 90 and 80 share a line (96 + 80 = 176), and a following
        // 70 wraps, as 182 + 70 = 252. The test x > 0 keeps an item wider than the line from
        // leaving an empty line before it.
        if (x > 0 && x + v.width() > sirka) {
            radky.append(Radek());
            x = 0;
        }
        radky.last().append({i, v});
        x += v.width() + rozestup;
    }
    return radky;
}

QSize KNTok::velikost(const QList<Radek>& radky, int rozestup, int radkovani) {
    int sirka = 0;
    int vyska = 0;
    for (const Radek& r : radky) {
        int w = 0;
        int h = 0;
        for (const auto& [i, v] : r) {
            w += v.width();
            h = std::max(h, v.height());
        }
        if (!r.isEmpty()) {
            w += rozestup * static_cast<int>(r.size() - 1);
        }
        vyska += h;
        sirka = std::max(sirka, w);
    }
    return {sirka, vyska + radkovani * std::max<int>(0, static_cast<int>(radky.size()) - 1)};
}

void KNTok::addItem(QLayoutItem* polozka) {
    polozky_.append(polozka);
}

QLayoutItem* KNTok::takeAt(int i) {
    return i >= 0 && i < polozky_.size() ? polozky_.takeAt(i) : nullptr;
}

QList<QSize> KNTok::velikosti() const {
    QList<QSize> v;
    for (const QLayoutItem* p : polozky_) {
        v.append(p->isEmpty() ? QSize() : p->sizeHint());
    }
    return v;
}

int KNTok::heightForWidth(int sirka) const {
    if (polozky_.isEmpty()) {
        return 0;
    }
    return velikost(radky(velikosti(), sirka, rozestup_), rozestup_, radkovani_).height();
}

QSize KNTok::sizeHint() const {
    if (polozky_.isEmpty()) {
        return {0, 0};
    }
    // Measured at the largest widget width, so the preferred size is normally a single line.
    return velikost(radky(velikosti(), QWIDGETSIZE_MAX, rozestup_), rozestup_, radkovani_);
}

QSize KNTok::minimumSize() const {
    int sirka = 0;
    for (const QSize& v : velikosti()) {
        sirka = std::max(sirka, v.width());
    }
    // The widest single item sets the minimum, since items wrap but are not split.
    return {sirka, 0};
}

void KNTok::setGeometry(const QRect& obdelnik) {
    QLayout::setGeometry(obdelnik);
    const QList<Radek> rady = radky(velikosti(), obdelnik.width(), rozestup_);
    int y = obdelnik.top();
    for (const Radek& r : rady) {
        int h = 0;
        for (const auto& [i, v] : r) {
            h = std::max(h, v.height());
        }
        int x = obdelnik.left();
        for (const auto& [i, v] : r) {
            // Centres the item in its line: 24 high in a line of 30, it starts 3 lower.
            polozky_.at(i)->setGeometry(QRect(QPoint(x, y + (h - v.height()) / 2), v));
            x += v.width() + rozestup_;
        }
        y += h + radkovani_;
    }
}

}  // namespace kvelo
