/*
 * Decides which items the popover's bottom menu offers and shows them as buttons. polozky() turns
 * the state in Vstup into a plain list without touching a widget, nastav() builds the buttons from
 * such a list, and a click hands the item's Druh to the callback given at construction. polozky_
 * and tlacitka_ run in parallel by index, which is what tlacitko() relies on.
 */
#include "ui/popover/LiPaticka.h"

#include "core/ChyboveHlasky.h"
#include "core/Zkratky.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

// The order here is the order on screen. With both setup and updates off, the list is pruvodce,
// knihovna, nahlasit, ukoncit.
QList<LiPaticka::Polozka> LiPaticka::polozky(const Vstup& vstup) {
    QList<Polozka> vysledek;
    if (vstup.dokoncitNastaveni) {
        vysledek.append({Druh::dokoncitNastaveni, QStringLiteral("Dokončit nastavení…"), {}});
    } else {
        vysledek.append({Druh::pruvodce, QStringLiteral("Průvodce prvním spuštěním…"), {}});
    }
    vysledek.append({Druh::knihovna, QStringLiteral("Otevřít knihovnu"),
                     Zkratky::text(Zkratky::otevritKnihovnu)});
    vysledek.append({Druh::nahlasit, ChyboveHlasky::nahlasit, {}});
    if (vstup.aktualizace) {
        // The optional is read only when it holds a value: "2.1" gives "Nainstalovat aktualizaci
        // 2.1…", none gives the offer to check.
        vysledek.append({Druh::aktualizace,
                         vstup.dostupnaAktualizace
                             ? QStringLiteral("Nainstalovat aktualizaci ") +
                                   *vstup.dostupnaAktualizace + QStringLiteral("…")
                             : QStringLiteral("Zkontrolovat aktualizace…"),
                         {}});
    }
    vysledek.append(
        {Druh::ukoncit,
         vstup.nahrava ? QStringLiteral("Zastavit a\u00A0ukončit") : QStringLiteral("Ukončit"),
         Zkratky::text(Zkratky::ukoncit)});
    return vysledek;
}

LiPaticka::LiPaticka(std::function<void(Druh)> akce, QWidget* rodic)
    : QWidget(rodic), akce_(std::move(akce)) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
}

void LiPaticka::nastav(const QList<Polozka>& polozky) {
    // An unchanged list keeps its buttons, and with them the keyboard focus.
    if (polozky == polozky_ && !tlacitka_.isEmpty()) {
        return;
    }
    polozky_ = polozky;
    // Later: the click that changed the items may come from one of them.
    for (LiTlacitko* t : std::as_const(tlacitka_)) {
        // The old button lives until the event loop deletes it, so it is hidden and leaves the
        // layout now, or it would show among the new ones.
        t->hide();
        layout()->removeWidget(t);
        t->deleteLater();
    }
    tlacitka_.clear();
    for (const Polozka& p : polozky_) {
        LiTlacitko* t = polozka(p.titulek, p.zkratka, p.druh);
        layout()->addWidget(t);
        tlacitka_.append(t);
    }
}

// Null when the list has no such item. A rebuild in nastav() ends the life of the returned button.
LiTlacitko* LiPaticka::tlacitko(Druh druh) const {
    for (int i = 0; i < polozky_.size() && i < tlacitka_.size(); ++i) {
        if (polozky_[i].druh == druh) {
            return tlacitka_[i];
        }
    }
    return nullptr;
}

LiTlacitko* LiPaticka::polozka(const QString& titulek, const QString& zkratka, Druh druh) {
    auto* t = new LiTlacitko(
        LiStyl::plochy(LiMiry::Paticka::polomer, LiBarvy::primarni, 0, 0.07, 0.13), {}, this);
    t->setFixedHeight(LiMiry::Paticka::vyska);
    t->setAccessibleName(titulek);
    auto* radek = new QHBoxLayout(t);
    radek->setContentsMargins(LiMiry::Paticka::okraj, 0, LiMiry::Paticka::okraj, 0);
    radek->setSpacing(0);
    auto* nazev =
        new LiText(titulek, LiPismo::pismo(LiPismo::Popover::radek), LiBarvy::primarni, t);
    // The label would otherwise take the click meant for the button beneath it.
    nazev->setAttribute(Qt::WA_TransparentForMouseEvents);
    radek->addWidget(nazev, 0, Qt::AlignVCenter);
    radek->addStretch(1);
    if (!zkratka.isEmpty()) {
        auto* klavesy =
            new LiText(zkratka, LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, t);
        klavesy->setAttribute(Qt::WA_TransparentForMouseEvents);
        radek->addWidget(klavesy, 0, Qt::AlignVCenter);
    }
    connect(t, &QAbstractButton::clicked, this, [this, druh] {
        if (akce_) {
            akce_(druh);
        }
    });
    return t;
}

}  // namespace kvelo
