/*
 * Lays out a button as a row: an icon, a title over a subtitle, and the shortcut's text at the
 * end. The subtitle can be replaced later, and the accessible description changes with it.
 */
#include "ui/popover/LiTlacitkoNahrat.h"

#include "core/Zkratky.h"
#include "ui/popover/LiZnakDvaHlasy.h"
#include "ui/spolecne/LiText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

LiTlacitkoNahrat::LiTlacitkoNahrat(const QString& podtitul, QWidget* rodic)
    : LiTlacitko(LiStyl::plochy(LiMiry::polomerNahrat, LiBarvy::ja, 0.09, 0.14, 0.2), {}, rodic) {
    setAccessibleName(QStringLiteral("Nahrát"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(LiMiry::okrajNahrat);
    radek->setSpacing(LiMiry::mezeraNahrat);
    radek->addWidget(new LiZnakDvaHlasy(this));
    auto* texty = new QVBoxLayout;
    texty->setSpacing(LiMiry::mezeraTextuNahrat);
    texty->addWidget(new LiText(QStringLiteral("Nahrát"), LiPismo::pismo(LiPismo::Popover::nahrat),
                                LiBarvy::primarni, this));
    podtitul_ = new LiText({}, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
    podtitul_->setMinimumWidth(1);
    // The text's own width is ignored, so a long subtitle cannot widen the button; it takes the
    // width the column gets.
    podtitul_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Beside the shortcut's name a longer subtitle goes on to a second line.
    podtitul_->setWordWrap(true);
    texty->addWidget(podtitul_);
    radek->addLayout(texty, 1);
    radek->addSpacing(LiMiry::predZkratkou);
    radek->addWidget(new LiText(Zkratky::text(Zkratky::nahravani),
                                LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this));
    // Mouse events pass through the children to the button itself. This must come after every
    // child is created, as findChildren sees only those that exist.
    for (QWidget* dite : findChildren<QWidget*>()) {
        dite->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Needs podtitul_, which was created empty above.
    nastavPodtitul(podtitul);
}

void LiTlacitkoNahrat::nastavPodtitul(const QString& podtitul) {
    podtitul_->setText(podtitul);
    setAccessibleDescription(podtitul);
}

QString LiTlacitkoNahrat::podtitul() const {
    return podtitul_->text();
}

}  // namespace kvelo
