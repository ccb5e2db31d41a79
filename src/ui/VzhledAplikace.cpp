#include "VzhledAplikace.h"

#include "ui/spolecne/LiStylAplikace.h"

#include <QApplication>

namespace kvelo {

QPalette paletaAplikace(bool tmava) {
    QPalette p;
    const auto barva = [&](QPalette::ColorRole role, QRgb svetla, QRgb tmava_) {
        p.setColor(role, QColor::fromRgb(tmava ? tmava_ : svetla));
    };
    barva(QPalette::Window, 0xECECEC, 0x26272B);
    barva(QPalette::WindowText, 0x1D1D1F, 0xE8E8EA);
    barva(QPalette::Base, 0xFCFCFD, 0x1B1C20);
    barva(QPalette::AlternateBase, 0xF4F4F6, 0x222328);
    barva(QPalette::Text, 0x1D1D1F, 0xE8E8EA);
    barva(QPalette::Button, 0xF6F6F7, 0x3A3B40);
    barva(QPalette::ButtonText, 0x1D1D1F, 0xE8E8EA);
    barva(QPalette::PlaceholderText, 0x6E6E73, 0x9A9BA0);
    barva(QPalette::Highlight, 0x3F5BD8, 0x4C66E0);
    barva(QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF);
    barva(QPalette::Mid, 0xC8C8CC, 0x4A4B50);
    barva(QPalette::Light, 0xFFFFFF, 0x44454A);
    barva(QPalette::Dark, 0xA0A0A5, 0x18191C);
    return p;
}

void nastavVzhled(Vzhled vzhled) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    pouzijStylAplikace();
    // A palette that sets no colour gives the application back the platform
    // theme's, which follows the desktop.
    QApplication::setPalette(vzhled == Vzhled::system ? QPalette()
                                                      : paletaAplikace(vzhled == Vzhled::tmavy));
}

void zapojVzhled(Nastaveni& nastaveni) {
    QObject::connect(&nastaveni, &Nastaveni::pouzitVzhled, &nastaveni, &nastavVzhled);
}

}  // namespace kvelo
