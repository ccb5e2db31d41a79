/*
 * Couples copying the participants' sentence with a spoken confirmation, and fills a menu whose
 * actions go through the same path, each holding its own language code and callback.
 */
#include "ui/VetaProUcastniky.h"

#include "ui/Ohlas.h"

#include <QMenu>

namespace kvelo::VetaProUcastniky {

QString zkopirujAOhlas(const QString& k) {
    const QString veta = zkopiruj(k);
    Ohlas::ohlas(poZkopirovani);
    return veta;
}

void nabidkaJazyku(QMenu& menu, std::function<void()> potom) {
    for (const QString& k : podporovane()) {
        menu.addAction(nazevJazyka(k), [k, potom] {
            zkopirujAOhlas(k);
            if (potom) {
                potom();
            }
        });
    }
}

}  // namespace kvelo::VetaProUcastniky
