/*
 * Builds the colour palette control and the two window-modal dialogs that create, edit and rename
 * a project. The dialogs share helpers for multi-line fields, the button row and a footer that
 * shows either a hint or an error. Input goes to the library model, whose save calls return an
 * optional error text: with one, the dialog shows it and stays open with the input intact; without
 * one, it accepts. The palette holds its choice as a colour string, and keyboard, mouse and the
 * project form all set it through the same setter.
 */
#include "ui/library/KNPaleta.h"
#include "ui/library/KNPrejmenovatProjekt.h"
#include "ui/library/KNProjektFormular.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"

#include <QColor>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <QWidget>

namespace kvelo {

namespace {

// The names of the project palette's colours, in its order.
const QHash<QString, QString>& nazvyBarev() {
    // Built once, at the first call. The names are paired with the palette by position, so
    // reordering either list alone would give colours the wrong names; the shorter of the two sets
    // how many pairs are made. Keys are upper case, so a lookup has to upper-case its colour too.
    static const QHash<QString, QString> nazvy = [] {
        const QStringList jmena = {
            QStringLiteral("Červená"), QStringLiteral("Oranžová"),    QStringLiteral("Žlutá"),
            QStringLiteral("Zelená"),  QStringLiteral("Tyrkysová"),   QStringLiteral("Modrá"),
            QStringLiteral("Fialová"), QStringLiteral("Levandulová"), QStringLiteral("Růžová"),
            QStringLiteral("Siena"),   QStringLiteral("Smaragdová"),  QStringLiteral("Cihlová"),
        };
        const QStringList& paleta = KnihovnaModel::paletaProjektu();
        QHash<QString, QString> podleBarvy;
        for (qsizetype i = 0; i < std::min(paleta.size(), jmena.size()); ++i) {
            podleBarvy.insert(paleta[i].toUpper(), jmena[i]);
        }
        return podleBarvy;
    }();
    return nazvy;
}

constexpr int velikostVzorku = KNMiry::vzorek;
constexpr int rozestupVzorku = KNMiry::rozestupVzorku;

QString bezMezer(const QString& text) {
    // Spaces and tabs only, as the buttons' rule has it.
    qsizetype z = 0;
    qsizetype k = text.size();
    auto mezera = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (z < k && mezera(text.at(z))) {
        ++z;
    }
    // The check against z stops the loop on text that is all blanks, which then gives an empty
    // string. For a tab, a space, "Web" and a space, z ends at 2 and k at 5, and "Web" remains.
    while (k > z && mezera(text.at(k - 1))) {
        --k;
    }
    return text.mid(z, k - z);
}

// The height is given in lines of the field's own font plus a fixed allowance: the field starts at
// no less than radkyOd lines and grows to radkyDo at most.
QPlainTextEdit* poleVice(const QString& napoveda, int radkyOd, int radkyDo, QWidget* rodic) {
    auto* pole = new QPlainTextEdit(rodic);
    pole->setPlaceholderText(napoveda);
    const int radek = pole->fontMetrics().lineSpacing();
    pole->setMinimumHeight(radek * radkyOd + KNMiry::navicPole);
    pole->setMaximumHeight(radek * radkyDo + KNMiry::navicPole);
    // Tab moves on to the next field of the form instead of being typed into the text.
    pole->setTabChangesFocus(true);
    return pole;
}

QLabel* novaPaticka(QWidget* rodic) {
    auto* l = popisekTextu({}, rodic);
    l->setWordWrap(true);
    l->setFont(LiPismo::na(l->font(), KNPismo::drobny));
    return l;
}

// The form's last row: "Zrušit" (Escape) and its default button (Return),
// which is returned.
QPushButton* radekTlacitek(QDialog* formular, QVBoxLayout* sloupec, const QString& potvrdit) {
    // Only "Zrušit" is wired here. The caller connects the returned button itself, because its
    // action may fail and must then leave the dialog open.
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    auto* zrusit = new QPushButton(QStringLiteral("Zrušit"), formular);
    QObject::connect(zrusit, &QPushButton::clicked, formular, &QDialog::reject);
    auto* potvrzeni = new QPushButton(potvrdit, formular);
    potvrzeni->setDefault(true);
    tlacitka->addWidget(zrusit);
    tlacitka->addWidget(potvrzeni);
    sloupec->addLayout(tlacitka);
    return potvrzeni;
}

// Shows the error in the error colour or, without one, the hint in the muted colour. Both branches
// set colour and text together, so a hint shown after an error does not keep the error's colour.
void nastavChybu(QLabel* paticka, const std::optional<QString>& chyba, const QString& napoveda) {
    QPalette pal = paticka->palette();
    if (chyba) {
        pal.setColor(QPalette::WindowText, KNBarva::chyba.pro(pal));
        paticka->setText(*chyba);
    } else {
        // The muted colour is read from the parent, since the label's own palette has been
        // overwritten by earlier calls.
        pal.setColor(QPalette::WindowText,
                     paticka->parentWidget()->palette().color(QPalette::PlaceholderText));
        paticka->setText(napoveda);
    }
    paticka->setPalette(pal);
}

}  // namespace

// --- KNPaleta

KNPaleta::KNPaleta(QWidget* rodic) : QWidget(rodic) {
    QSizePolicy pravidla(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The swatches wrap, so the height depends on the width; without this flag a layout would not
    // ask heightForWidth().
    pravidla.setHeightForWidth(true);
    setSizePolicy(pravidla);
    setAccessibleName(QStringLiteral("Barva projektu"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Finds a spoken name for a colour, for screen readers. A palette colour has its own name; text
// that is no colour gives the general "Barva"; a weakly saturated colour is grey; what is left is
// named by its hue.
QString KNPaleta::nazev(const QString& barva) {
    if (const auto n = nazvyBarev().constFind(barva.toUpper()); n != nazvyBarev().cend()) {
        return *n;
    }
    const std::optional<QColor> b = KnihovnaModel::barva(barva);
    if (!b) {
        return QStringLiteral("Barva");
    }
    const QColor c = *b;
    if (c.hsvSaturationF() < 0.15F) {
        return QStringLiteral("Šedá");
    }
    // An achromatic colour has a hue of -1 in Qt, which the lower bound turns into 0.
    const double odstin = std::max(0.0F, c.hsvHueF()) * 360.0;
    const std::pair<double, const char*> hranice[] = {
        {15, "Červená"},    {45, "Oranžová"}, {70, "Žlutá"},    {160, "Zelená"},
        {200, "Tyrkysová"}, {250, "Modrá"},   {285, "Fialová"}, {330, "Růžová"},
    };
    // The limits rise and the first one above the hue wins: 220 degrees passes 200 and stops at
    // 250, "Modrá". A hue of 330 or more passes them all and falls out as red, which closes the
    // colour circle.
    for (const auto& [mez, jmeno] : hranice) {
        if (odstin < mez) {
            return QString::fromUtf8(jmeno);
        }
    }
    return QStringLiteral("Červená");
}

void KNPaleta::nastavVybranou(const QString& barva) {
    // Setting the same string again does nothing, so the signal comes only with a change. The
    // comparison is exact, while the drawing and zvoleny() ignore letter case.
    if (vybrana_ != barva) {
        vybrana_ = barva;
        setAccessibleDescription(barva.isEmpty() ? QString() : nazev(barva));
        update();
        emit vybranaChanged();
    }
}

QSize KNPaleta::sizeHint() const {
    // The preferred size is one row: 12 colours take 12 swatches and 11 gaps.
    const auto n = static_cast<int>(KnihovnaModel::paletaProjektu().size());
    return {n * velikostVzorku + (n - 1) * rozestupVzorku, velikostVzorku};
}

// Four swatches to a row at the least; a narrower column wraps the rest.
QSize KNPaleta::minimumSizeHint() const {
    constexpr int nejmene = 4;
    return {nejmene * velikostVzorku + (nejmene - 1) * rozestupVzorku, velikostVzorku};
}

int KNPaleta::heightForWidth(int sirka) const {
    const auto n = static_cast<int>(KnihovnaModel::paletaProjektu().size());
    // Division rounded up, so a partly filled row counts: 12 swatches at 5 to a row give (12 + 4)
    // / 5 = 3 rows.
    const int radku = (n + vRadku(sirka) - 1) / vRadku(sirka);
    return radku * velikostVzorku + (radku - 1) * rozestupVzorku;
}

int KNPaleta::vRadku(int sirka) {
    // The last swatch of a row needs no gap after it, so one gap is added to the width before
    // dividing. Taking a swatch of 20 and a gap of 5 as an example, a width of 95 fits (95 + 5) /
    // 25 = 4. The result is at least 1, which also keeps the callers from dividing by zero.
    return std::max(1, (sirka + rozestupVzorku) / (velikostVzorku + rozestupVzorku));
}

QRect KNPaleta::vzorek(int i) const {
    // The one place that maps an index to its cell, used by painting, focus and clicks alike. At 5
    // to a row, index 7 lands in column 2 of row 1, counting from zero.
    const int krok = velikostVzorku + rozestupVzorku;
    const int radek = vRadku(width());
    return {i % radek * krok, i / radek * krok, velikostVzorku, velikostVzorku};
}

void KNPaleta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        const QRectF v(vzorek(i));
        p.setPen(Qt::NoPen);
        p.setBrush(knBarvaZHex(barvy[i]));
        // The disc leaves 2.5 at each side for the ring. The ring's line is 1.5 wide and centred
        // 0.75 inside the cell, so it covers 0 to 1.5 and leaves a gap of 1 before the disc.
        p.drawEllipse(v.adjusted(2.5, 2.5, -2.5, -2.5));
        if (vybrana_.toLower() == barvy[i].toLower()) {
            QColor okraj = palette().color(QPalette::WindowText);
            okraj.setAlphaF(0.55F);
            p.setPen(QPen(okraj, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(v.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
    if (hasFocus() && !barvy.isEmpty()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // With no palette colour selected, the focus frame goes to the first swatch, which is also
        // the one the arrows and Space would pick.
        o.rect = vzorek(std::max(0, zvoleny()));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

// The index of the selected colour, or -1 when nothing is selected or the project has a colour
// from outside the palette.
int KNPaleta::zvoleny() const {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        if (vybrana_.compare(barvy[i], Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void KNPaleta::keyPressEvent(QKeyEvent* udalost) {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    const int posledni = int(barvy.size()) - 1;
    const int i = zvoleny();
    int cil = -1;
    switch (udalost->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // The arrows walk the palette in its order and stop at both ends without wrapping. Up
            // and Down do the same as Left and Right; they do not jump by a row. Without a
            // selection, any arrow picks the first colour.
            cil = i < 0 ? 0 : std::max(0, i - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            cil = i < 0 ? 0 : std::min(posledni, i + 1);
            break;
        case Qt::Key_Home:
            cil = 0;
            break;
        case Qt::Key_End:
            cil = posledni;
            break;
        case Qt::Key_Space:
            cil = std::max(0, i);
            break;
        default:
            // The base class leaves the key unaccepted, so it goes on to the dialog, where Return
            // and Escape have their meaning.
            QWidget::keyPressEvent(udalost);
            return;
    }
    // With an empty palette posledni is -1, so no target passes this check and the list is not
    // indexed.
    if (cil >= 0 && cil <= posledni) {
        nastavVybranou(barvy[cil]);
    }
}

void KNPaleta::mousePressEvent(QMouseEvent* udalost) {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        // The whole square cell counts as a hit, corners and ring included. A press in the gap
        // between cells changes nothing.
        if (vzorek(i).contains(udalost->position().toPoint())) {
            nastavVybranou(barvy[i]);
            return;
        }
    }
}

// --- KNProjektFormular

namespace {
// The no-break spaces keep one-letter words from ending a line when the footer wraps.
const QString napovedaFormulare = QStringLiteral(
    "Kvelo podle popisu a\u00A0klíčových slov pozná, ke kterému projektu schůzka patří. Slova "
    "odděl "
    "čárkou.");
}

KNProjektFormular::KNProjektFormular(KnihovnaModel& knihovna, const std::optional<Projekt>& puvodni,
                                     std::function<void(const QString&)> hotovo, QWidget* rodic)
    : QDialog(rodic), knihovna_(knihovna), puvodni_(puvodni), hotovo_(std::move(hotovo)) {
    // Blocks only the parent window while the form is open.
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
    paticka_ = novaPaticka(this);
    l->addWidget(paticka_);
    ulozit_ =
        radekTlacitek(this, l, puvodni_ ? QStringLiteral("Uložit") : QStringLiteral("Vytvořit"));
    connect(ulozit_, &QPushButton::clicked, this, &KNProjektFormular::uloz);

    // The fields are filled before the name's signal is connected below, so filling them does not
    // run the check.
    if (puvodni_) {
        nazev_->setText(puvodni_->nazev);
        popis_->setPlainText(puvodni_->popis);
        slova_->setPlainText(puvodni_->klicovaSlova.join(QStringLiteral(", ")));
        paleta_->nastavVybranou(puvodni_->barva);
    } else {
        // A new project starts with a colour the library suggests, so it has one even if the user
        // never touches the palette.
        paleta_->nastavVybranou(knihovna_.barvaNovehoProjektu());
    }
    auto povol = [this] { ulozit_->setEnabled(!bezMezer(nazev_->text()).isEmpty()); };
    connect(nazev_, &QLineEdit::textChanged, this, povol);
    // Run once by hand: nothing has fired the signal yet, and a new project's empty name must
    // start with the button disabled.
    povol();
    ukazChybu(std::nullopt);
    pouzijVzhledOvladacu(*this);
}

void KNProjektFormular::ukazChybu(const std::optional<QString>& chyba) {
    nastavChybu(paticka_, chyba, napovedaFormulare);
}

void KNProjektFormular::uloz() {
    const QString nazev = nazev_->text().trimmed();
    if (puvodni_) {
        // The model gets the original name beside the one in the field, to know which project to
        // save. A returned text means the save failed; the form then stays open for another try.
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
    // Reached only after a successful save. The callback is optional and runs before the dialog
    // closes, with the trimmed name.
    if (hotovo_) {
        hotovo_(nazev);
    }
    accept();
}

// --- KNPrejmenovatProjekt

namespace {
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
    paticka_ = novaPaticka(this);
    l->addWidget(paticka_);
    prejmenovat_ = radekTlacitek(this, l, QStringLiteral("Přejmenovat"));
    connect(prejmenovat_, &QPushButton::clicked, this, &KNPrejmenovatProjekt::prejmenuj);
    connect(nazev_, &QLineEdit::returnPressed, this, &KNPrejmenovatProjekt::prejmenuj);
    auto povol = [this] { prejmenovat_->setEnabled(!bezMezer(nazev_->text()).isEmpty()); };
    connect(nazev_, &QLineEdit::textChanged, this, povol);
    povol();
    nastavChybu(paticka_, std::nullopt, napovedaPrejmenovani);
    pouzijVzhledOvladacu(*this);
}

void KNPrejmenovatProjekt::prejmenuj() {
    // The old name comes from the copy taken when the dialog opened, so editing the field does not
    // change which project is renamed. The new name is passed as typed, and an error replaces the
    // hint in the footer.
    if (const auto chyba = knihovna_.prejmenujProjekt(projekt_.nazev, nazev_->text())) {
        nastavChybu(paticka_, chyba, napovedaPrejmenovani);
        return;
    }
    accept();
}

}  // namespace kvelo
