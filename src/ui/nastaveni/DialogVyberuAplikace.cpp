/*
 * Lets the user narrow a list of applications by typing and take one of them. nastavAplikace()
 * fills the rows and stores in each its id and the text to search; filtruj() hides the rows that
 * do not match and makes the first match current. The choice is kept nowhere but in the list's
 * current row, which vybrana() reads. After the rows change, filtruj() has to run, since it also
 * sets the add button and the sentence for an empty list.
 */
#include "ui/nastaveni/DialogVyberuAplikace.h"

#include "ui/spolecne/LiVzhled.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// Each row carries the id that vybrana() returns and the text that filtruj() searches, in roles Qt
// leaves to applications.
constexpr int roleId = Qt::UserRole;
constexpr int roleHledani = Qt::UserRole + 1;

// What a search matches: lower case without accents, so "skype" finds
// "Skype" and "zpravy" finds "Zprávy".
QString proHledani(const QString& text) {
    // Form D splits "á" into "a" and a combining accent, and dropping the mark leaves "a". A
    // letter with no such split, like "ł", stays. The stored text and the typed one must both pass
    // through here, or they would not meet.
    QString bez;
    for (const QChar z : text.normalized(QString::NormalizationForm_D)) {
        if (z.category() != QChar::Mark_NonSpacing) {
            bez.append(z.toLower());
        }
    }
    return bez;
}

}  // namespace

DialogVyberuAplikace::DialogVyberuAplikace(const QList<LiIkonyAplikaci::Nainstalovana>& aplikace,
                                           QWidget* rodic)
    : QDialog(rodic),
      hledani_(new QLineEdit(this)),
      seznam_(new QListWidget(this)),
      nic_(new QLabel(QStringLiteral("Hledání neodpovídá žádná aplikace."), this)),
      pridat_(nullptr) {
    setWindowTitle(QStringLiteral("Přidat aplikaci – Kvelo"));
    auto* l = new QVBoxLayout(this);
    hledani_->setPlaceholderText(QStringLiteral("Hledat aplikaci"));
    hledani_->setAccessibleName(QStringLiteral("Hledat aplikaci"));
    hledani_->setClearButtonEnabled(true);
    l->addWidget(hledani_);
    seznam_->setAccessibleName(QStringLiteral("Aplikace"));
    seznam_->setIconSize(QSize(LiMiry::znak, LiMiry::znak));
    seznam_->setUniformItemSizes(true);
    l->addWidget(seznam_);
    // An empty list says why it is empty.
    nic_->setAccessibleName(nic_->text());
    l->addWidget(nic_);
    auto* tlacitka = new QDialogButtonBox(this);
    pridat_ = tlacitka->addButton(QStringLiteral("Přidat"), QDialogButtonBox::AcceptRole);
    // The label of the application's own, without the stock button's icon.
    tlacitka->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    l->addWidget(tlacitka);
    connect(tlacitka, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(seznam_, &QListWidget::itemActivated, this, [this] { accept(); });
    // Filling the list emits this signal, so `pridat_` must be set before nastavAplikace() runs
    // below.
    connect(seznam_, &QListWidget::currentItemChanged, this,
            [this] { pridat_->setEnabled(vybrana().has_value()); });
    connect(hledani_, &QLineEdit::textChanged, this, &DialogVyberuAplikace::filtruj);
    // Up and Down in the search field move in the list: the hands stay on
    // the keys while typing.
    hledani_->installEventFilter(this);
    nastavAplikace(aplikace);
    resize(420, 480);
}

void DialogVyberuAplikace::nastavAplikace(const QList<LiIkonyAplikaci::Nainstalovana>& aplikace) {
    // Has to be read before clear(), which deletes the rows and the choice with them.
    const std::optional<QString> vybrana = this->vybrana();
    seznam_->clear();
    for (const LiIkonyAplikaci::Nainstalovana& a : aplikace) {
        // Given the list as its parent, the item adds itself to it and is owned by it.
        auto* polozka = new QListWidgetItem(
            a.aplikace.ikona.isNull() ? LiIkonyAplikaci::obecna() : a.aplikace.ikona,
            a.aplikace.nazev, seznam_);
        polozka->setData(roleId, a.id);
        // The space keeps the name and the id apart: "Mail" with the id "org.mail" is not found by
        // "lorg".
        polozka->setData(roleHledani, proHledani(a.aplikace.nazev + QLatin1Char(' ') + a.id));
        polozka->setToolTip(a.id);
    }
    // Applies the search to the new rows. It also selects the first match, so the earlier choice
    // can be restored only afterwards.
    filtruj(hledani_->text());
    // The user's choice stays chosen when the list is refilled under it.
    for (int i = 0; vybrana && i < seznam_->count(); ++i) {
        // If the earlier choice is gone from the new list or hidden by the search, the first match
        // stays selected.
        if (!seznam_->item(i)->isHidden() && seznam_->item(i)->data(roleId) == *vybrana) {
            seznam_->setCurrentRow(i);
        }
    }
}

bool DialogVyberuAplikace::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == hledani_ && udalost->type() == QEvent::KeyPress) {
        const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
        if (klavesa == Qt::Key_Up || klavesa == Qt::Key_Down || klavesa == Qt::Key_PageUp ||
            klavesa == Qt::Key_PageDown) {
            // The list handles the key as if it had the focus. Returning true keeps the search
            // field from acting on it as well.
            QCoreApplication::sendEvent(seznam_, udalost);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, udalost);
}

void DialogVyberuAplikace::filtruj(const QString& text) {
    // An empty search, or one of spaces alone, is contained in any text and so shows all rows.
    const QString hledane = proHledani(text.trimmed());
    QListWidgetItem* prvni = nullptr;
    for (int i = 0; i < seznam_->count(); ++i) {
        QListWidgetItem* polozka = seznam_->item(i);
        const bool ukazat = polozka->data(roleHledani).toString().contains(hledane);
        polozka->setHidden(!ukazat);
        if (ukazat && !prvni) {
            prvni = polozka;
        }
    }
    // With no match this is null, which leaves the list without a current row.
    seznam_->setCurrentItem(prvni);
    // Set here as well as by the signal, which is not sent when the current row stays the same.
    // Filling an empty list with nothing goes from no row to no row, and the button would stay
    // enabled.
    pridat_->setEnabled(prvni != nullptr);
    nic_->setVisible(prvni == nullptr);
}

std::optional<QString> DialogVyberuAplikace::vybrana() const {
    const QListWidgetItem* polozka = seznam_->currentItem();
    // Hiding a row does not stop it from being current, so a hidden one is not counted as chosen.
    if (!polozka || polozka->isHidden()) {
        return std::nullopt;
    }
    return polozka->data(roleId).toString();
}

}  // namespace kvelo
