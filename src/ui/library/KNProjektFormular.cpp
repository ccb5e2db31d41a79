/*
 * Builds one dialog for two tasks, told apart by whether puvodni_ holds a project: creating a
 * project, or editing an existing one with its name locked. The constructor fills the fields from
 * that project or from the library's suggested colour. The uloz method hands the fields to
 * KnihovnaModel, which answers with a failure sentence or nothing. A failure goes to the footer
 * and keeps the form open; success calls hotovo_ and then closes the form.
 */
#include "ui/library/KNProjektFormular.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNPaleta.h"
#include "ui/library/KNPrvkyFormulare.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// Makes a text box that grows between two heights counted in lines of its own font. With a line
// spacing of 16, the limits 3 and 6 give 48 and 96 pixels, each plus KNMiry::navicPole.
QPlainTextEdit* poleVice(const QString& napoveda, int radkyOd, int radkyDo, QWidget* rodic) {
    auto* pole = new QPlainTextEdit(rodic);
    pole->setPlaceholderText(napoveda);
    const int radek = pole->fontMetrics().lineSpacing();
    pole->setMinimumHeight(radek * radkyOd + KNMiry::navicPole);
    pole->setMaximumHeight(radek * radkyDo + KNMiry::navicPole);
    // Tab moves on to the next field instead of typing a tab into the text.
    pole->setTabChangesFocus(true);
    return pole;
}

const QString napovedaFormulare = QStringLiteral(
    "Kvelo podle popisu a\u00A0klíčových slov pozná, ke kterému projektu schůzka patří. Slova "
    "odděl "
    "čárkou.");

}  // namespace

KNProjektFormular::KNProjektFormular(KnihovnaModel& knihovna, const std::optional<Projekt>& puvodni,
                                     std::function<void(const QString&)> hotovo, QWidget* rodic)
    : QDialog(rodic), knihovna_(knihovna), puvodni_(puvodni), hotovo_(std::move(hotovo)) {
    setWindowModality(Qt::WindowModal);
    setFixedWidth(KNMiry::sirkaFormulare);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(KNMiry::okrajFormulare);
    auto* nadpis = popisekTextu(
        puvodni_ ? QStringLiteral("Projekt ") + puvodni_->nazev : QStringLiteral("Nový projekt"),
        this);
    nadpis->setFont(LiPismo::na(nadpis->font(), KNPismo::titulek));
    l->addWidget(nadpis);
    auto* formular = new QFormLayout;
    nazev_ = new QLineEdit(this);
    nazev_->setPlaceholderText(QStringLiteral("Např. Nový web"));
    nazev_->setAccessibleName(QStringLiteral("Název"));
    // An existing project is renamed through its own form only.
    nazev_->setReadOnly(puvodni_.has_value());
    popis_ = poleVice(QStringLiteral("O\u00A0čem projekt je, s\u00A0kým se v\u00A0něm mluví"), 3, 6,
                      this);
    popis_->setAccessibleName(QStringLiteral("Popis"));
    slova_ = poleVice(QStringLiteral("Jména, firmy, produkty"), 1, 3, this);
    slova_->setAccessibleName(QStringLiteral("Klíčová slova"));
    paleta_ = new KNPaleta(this);
    formular->addRow(QStringLiteral("Název"), nazev_);
    formular->addRow(QStringLiteral("Popis"), popis_);
    formular->addRow(QStringLiteral("Klíčová slova"), slova_);
    formular->addRow(QStringLiteral("Barva"), paleta_);
    l->addLayout(formular);
    paticka_ = knNovaPaticka(this);
    l->addWidget(paticka_);
    ulozit_ =
        knRadekTlacitek(this, l, puvodni_ ? QStringLiteral("Uložit") : QStringLiteral("Vytvořit"));
    connect(ulozit_, &QPushButton::clicked, this, &KNProjektFormular::uloz);

    if (puvodni_) {
        nazev_->setText(puvodni_->nazev);
        popis_->setPlainText(puvodni_->popis);
        // The list is shown as one text with commas, the form in which the hint asks for the
        // words; uloz passes the text on unsplit.
        slova_->setPlainText(puvodni_->klicovaSlova.join(QStringLiteral(", ")));
        paleta_->nastavVybranou(puvodni_->barva);
    } else {
        paleta_->nastavVybranou(knihovna_.barvaNovehoProjektu());
    }
    auto povol = [this] { ulozit_->setEnabled(!knBezMezer(nazev_->text()).isEmpty()); };
    connect(nazev_, &QLineEdit::textChanged, this, povol);
    // Runs after the fields are filled, so an existing project's form starts with the button
    // enabled and a new one's with it disabled.
    povol();
    ukazChybu(std::nullopt);
    pouzijVzhledOvladacu(*this);
}

void KNProjektFormular::ukazChybu(const std::optional<QString>& chyba) {
    knNastavChybu(paticka_, chyba, napovedaFormulare);
}

void KNProjektFormular::uloz() {
    // One trimmed name is used for both saving and hotovo_, so the caller hears the same name the
    // library was given.
    const QString nazev = nazev_->text().trimmed();
    if (puvodni_) {
        // The original name tells the library which project to change.
        if (const auto chyba = knihovna_.ulozProjekt(puvodni_->nazev, nazev, popis_->toPlainText(),
                                                     slova_->toPlainText(), paleta_->vybrana())) {
            ukazChybu(chyba);
            return;
        }
    } else if (const auto chyba = knihovna_.zalozProjekt(
                   nazev, popis_->toPlainText(), slova_->toPlainText(), paleta_->vybrana())) {
        ukazChybu(chyba);
        return;
    }
    // The callback is optional, and it runs before the dialog is accepted.
    if (hotovo_) {
        hotovo_(nazev);
    }
    accept();
}

}  // namespace kvelo
