/*
 * Builds a window-modal dialog with one name field, a footer and two buttons, and has
 * KnihovnaModel carry out the rename. The footer shows a hint until prejmenuj gets a failure back
 * and puts its sentence there instead. The dialog is accepted only after a rename that reported no
 * failure.
 */
#include "ui/library/KNPrejmenovatProjekt.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNPrvkyFormulare.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {
// The no-break space keeps the one-letter word from ending a wrapped line.
const QString napovedaPrejmenovani =
    QStringLiteral("Složka projektu se přejmenuje a\u00A0přesunou se do ní všechny jeho přepisy.");
}

KNPrejmenovatProjekt::KNPrejmenovatProjekt(KnihovnaModel& knihovna, const Projekt& projekt,
                                           QWidget* rodic)
    : QDialog(rodic), knihovna_(knihovna), projekt_(projekt) {
    setWindowModality(Qt::WindowModal);
    setFixedWidth(KNMiry::sirkaPrejmenovani);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(KNMiry::okrajPrejmenovani, KNMiry::okrajPrejmenovani,
                          KNMiry::okrajPrejmenovani, KNMiry::okrajPrejmenovani);
    l->setSpacing(KNMiry::mezeraPrejmenovani);
    auto* nadpis = popisekTextu(QStringLiteral("Přejmenovat projekt"), this);
    nadpis->setFont(LiPismo::na(nadpis->font(), KNPismo::titulek));
    l->addWidget(nadpis);
    nazev_ = new QLineEdit(projekt.nazev, this);
    nazev_->setPlaceholderText(QStringLiteral("Název projektu"));
    nazev_->setAccessibleName(QStringLiteral("Název projektu"));
    l->addWidget(nazev_);
    paticka_ = knNovaPaticka(this);
    l->addWidget(paticka_);
    prejmenovat_ = knRadekTlacitek(this, l, QStringLiteral("Přejmenovat"));
    connect(prejmenovat_, &QPushButton::clicked, this, &KNPrejmenovatProjekt::prejmenuj);
    connect(nazev_, &QLineEdit::returnPressed, this, &KNPrejmenovatProjekt::prejmenuj);
    // A name of spaces and tabs alone counts as empty here. The lambda is also called once below,
    // because connecting it does not set the button's first state.
    auto povol = [this] { prejmenovat_->setEnabled(!knBezMezer(nazev_->text()).isEmpty()); };
    connect(nazev_, &QLineEdit::textChanged, this, povol);
    povol();
    knNastavChybu(paticka_, std::nullopt, napovedaPrejmenovani);
    pouzijVzhledOvladacu(*this);
}

void KNPrejmenovatProjekt::prejmenuj() {
    // A returned value is the failure to show, and no value means success. On failure the dialog
    // stays open with the typed text, so the user can correct it and try again.
    if (const auto chyba = knihovna_.prejmenujProjekt(projekt_.nazev, nazev_->text())) {
        knNastavChybu(paticka_, chyba, napovedaPrejmenovani);
        return;
    }
    accept();
}

}  // namespace kvelo
