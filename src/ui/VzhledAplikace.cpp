#include "VzhledAplikace.h"

#include "ui/spolecne/LiStylAplikace.h"
#include "ui/spolecne/LiVzhled.h"

#include <QApplication>

namespace kvelo {

QPalette paletaAplikace(bool tmava) {
    namespace B = LiBarvy::Okno;
    QPalette p;
    const auto barva = [&](QPalette::ColorRole role, const LiBarva& b) {
        p.setColor(role, b.pro(tmava));
    };
    barva(QPalette::Window, B::okno);
    barva(QPalette::WindowText, B::text);
    barva(QPalette::Base, B::zaklad);
    barva(QPalette::AlternateBase, B::zakladStridavy);
    barva(QPalette::Text, B::text);
    barva(QPalette::Button, B::tlacitko);
    barva(QPalette::ButtonText, B::text);
    barva(QPalette::PlaceholderText, B::zastupnyText);
    barva(QPalette::Highlight, B::vyber);
    barva(QPalette::HighlightedText, B::textVyberu);
    barva(QPalette::Mid, B::stredni);
    barva(QPalette::Light, B::svetla);
    barva(QPalette::Dark, B::tmava);
    // Setting a role sets it for every state: a disabled control's text is
    // the placeholder's grey, as the platform themes draw it.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, B::zastupnyText.pro(tmava));
    }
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
