/*
 * Lays out a single row with the name on the left and two icon buttons on the right. The callbacks
 * given to the constructor are moved on into the buttons, so the header keeps only pointers to
 * them; as its child widgets, the buttons are deleted together with it.
 */
#include "ui/popover/LiHlavicka.h"

#include "ui/spolecne/LiText.h"

#include <QHBoxLayout>

namespace kvelo {

LiHlavicka::LiHlavicka(std::function<void()> nastaveni, std::function<void()> knihovna,
                       QWidget* rodic)
    : QWidget(rodic) {
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(LiMiry::mezeraHlavicky);
    radek->addWidget(new LiText(QStringLiteral("Kvelo"),
                                LiPismo::pismo(LiPismo::Popover::nazevAplikace), LiBarvy::primarni,
                                this));
    // Takes up the spare width and so pushes the buttons to the right edge.
    radek->addStretch(1);
    nastaveni_ = new LiIkonoveTlacitko(QStringLiteral("gearshape"), QStringLiteral("Nastavení"),
                                       LiMiry::symbolHlavicky, std::move(nastaveni), this);
    knihovna_ =
        new LiIkonoveTlacitko(QStringLiteral("books.vertical"), QStringLiteral("Otevřít knihovnu"),
                              LiMiry::symbolHlavicky, std::move(knihovna), this);
    radek->addWidget(nastaveni_);
    radek->addWidget(knihovna_);
}

}  // namespace kvelo
