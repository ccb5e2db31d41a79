/*
 * Holds the parts that the project dialogs build on: trimming a name, the small wrapping footer,
 * the button row and the switch between hint and failure. A dialog creates the footer and the row
 * once, then calls knNastavChybu whenever the state to show changes.
 */
#include "ui/library/KNPrvkyFormulare.h"

#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kvelo {

// Narrows the range z to k from both ends and leaves inner blanks alone: " Web 2 " has 7
// characters, ends with z = 1 and k = 6, and gives "Web 2". For blanks alone z meets k and the
// result is empty.
QString knBezMezer(const QString& text) {
    // Spaces and tabs only, as the buttons' rule has it.
    qsizetype z = 0;
    qsizetype k = text.size();
    auto mezera = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (z < k && mezera(text.at(z))) {
        ++z;
    }
    while (k > z && mezera(text.at(k - 1))) {
        --k;
    }
    return text.mid(z, k - z);
}

QLabel* knNovaPaticka(QWidget* rodic) {
    auto* l = popisekTextu({}, rodic);
    l->setWordWrap(true);
    l->setFont(LiPismo::na(l->font(), KNPismo::drobny));
    return l;
}

QPushButton* knRadekTlacitek(QDialog* formular, QVBoxLayout* sloupec, const QString& potvrdit) {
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

void knNastavChybu(QLabel* paticka, const std::optional<QString>& chyba, const QString& napoveda) {
    QPalette pal = paticka->palette();
    if (chyba) {
        pal.setColor(QPalette::WindowText, KNBarva::chyba.pro(pal));
        paticka->setText(*chyba);
    } else {
        // The hint's colour comes from the parent's palette, so the footer must have a parent
        // widget.
        pal.setColor(QPalette::WindowText,
                     paticka->parentWidget()->palette().color(QPalette::PlaceholderText));
        paticka->setText(napoveda);
    }
    paticka->setPalette(pal);
}

}  // namespace kvelo
