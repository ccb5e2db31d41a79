#include "ui/ai/PASluzbyPlochy.h"

#include "platform/plocha/ZobrazeniSouboru.h"
#include "ui/Ohlas.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kvelo {

void PASluzbyPlochy::doSchranky(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void PASluzbyPlochy::ukazVeSpravci(const QString& cesta) {
    ZobrazeniSouboru::zobraz({cesta});
}

void PASluzbyPlochy::ohlas(const QString& text) {
    Ohlas::ohlas(text);
}

}  // namespace kvelo
