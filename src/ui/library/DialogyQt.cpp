#include "ui/library/DialogyQt.h"

#include "core/Unicode.h"
#include "ui/spolecne/ProstyText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>

#include <algorithm>

namespace kvelo {

namespace {

QWidget* okno() {
    return QApplication::activeWindow();
}

// A question names a transcript or a project by its title, which can come
// from any file in the library or an AI client: the box shows its texts as
// they are, and no link in them opens anything. The informative text has a
// label of its own that the box's text format does not reach.
void jenText(QMessageBox& okno) {
    for (QLabel* popisek : okno.findChildren<QLabel*>()) {
        popisek->setTextFormat(Qt::PlainText);
        popisek->setOpenExternalLinks(false);
    }
}

// A word longer than a third of the screen, shortened in the middle to it.
// The box wraps its texts between words, and a title such as a file name
// without a space would otherwise make it wider than the screen.
QString slovaNaSirku(const QString& text, const QFontMetrics& metriky, int sirka) {
    QStringList radky = text.split(QLatin1Char('\n'));
    for (QString& radek : radky) {
        QStringList slova = radek.split(QLatin1Char(' '));
        for (QString& slovo : slova) {
            if (metriky.horizontalAdvance(slovo) > sirka) {
                slovo = metriky.elidedText(slovo, Qt::ElideMiddle, sirka);
            }
        }
        radek = slova.join(QLatin1Char(' '));
    }
    return radky.join(QLatin1Char('\n'));
}

// A text that, wrapped, would be taller than `vyska`, shortened in the
// middle until it is not: a title of thousands of words inside a question
// would push the box's buttons below the screen. The box wraps its texts
// narrower than the third of the screen, so they are measured narrower too.
QString naVysku(const QString& text, const QFontMetrics& metriky, int sirka, int vyska) {
    const auto vejdeSe = [&](const QString& t) {
        return metriky.boundingRect(QRect(0, 0, std::min(sirka, 400), 1'000'000),
                                    Qt::TextWordWrap, t)
                   .height() <= vyska;
    };
    if (vejdeSe(text)) {
        return text;
    }
    const auto zkraceny = [&](qsizetype zeStrany) {
        return Unicode::prvniZnaky(text, zeStrany) + u'…' + Unicode::posledniZnaky(text, zeStrany);
    };
    qsizetype nejvic = 0;
    for (qsizetype nejmene = 0, dost = Unicode::pocetZnaku(text) / 2; nejmene < dost;) {
        const qsizetype zkus = (nejmene + dost + 1) / 2;
        if (vejdeSe(zkraceny(zkus))) {
            nejmene = zkus;
            nejvic = zkus;
        } else {
            dost = zkus - 1;
        }
    }
    return zkraceny(nejvic);
}

// The box's texts as they are, within the screen it opens on.
void naObrazovku(QMessageBox& okno) {
    jenText(okno);
    const QScreen* obrazovka = okno.screen();
    if (obrazovka == nullptr) {
        return;
    }
    const int sirka = obrazovka->availableGeometry().width() / 3;
    const int vyska = obrazovka->availableGeometry().height() / 4;
    const QFontMetrics metriky(okno.font());
    // The box is at least as wide as its window title, which never wraps.
    okno.setWindowTitle(metriky.elidedText(okno.windowTitle(), Qt::ElideMiddle, sirka));
    okno.setText(naVysku(slovaNaSirku(okno.text(), metriky, sirka), metriky, sirka, vyska));
    okno.setInformativeText(
        naVysku(slovaNaSirku(okno.informativeText(), metriky, sirka), metriky, sirka, vyska));
}

std::optional<int> zeptejSe(QMessageBox::Icon ikona, const QString& titulek, const QString& zprava,
                            const QStringList& tlacitka, bool zrusit) {
    QMessageBox okno(ikona, titulek, titulek, QMessageBox::NoButton, kvelo::okno());
    okno.setInformativeText(zprava);
    naObrazovku(okno);
    QList<QAbstractButton*> tlacitkaOkna;
    for (const QString& t : tlacitka) {
        tlacitkaOkna.append(okno.addButton(t, QMessageBox::AcceptRole));
    }
    if (zrusit) {
        okno.addButton(QStringLiteral("Zrušit"), QMessageBox::RejectRole);
    }
    okno.setWindowModality(Qt::WindowModal);
    okno.exec();
    const int index = static_cast<int>(tlacitkaOkna.indexOf(okno.clickedButton()));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

}  // namespace

QStringList DialogyQt::otevriSoubory(const QString& tlacitko, const QString& zprava,
                                     const QString& filtr) {
    QFileDialog panel(okno(), zprava);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setLabelText(QFileDialog::Accept, tlacitko);
    panel.setNameFilter(filtr);
    return panel.exec() == QDialog::Accepted ? panel.selectedFiles() : QStringList();
}

std::optional<QString> DialogyQt::ulozSoubor(const QString& navrh, const QString& tlacitko,
                                             const QString& zprava, const QString& filtr) {
    QFileDialog panel(okno(), zprava);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setLabelText(QFileDialog::Accept, tlacitko);
    panel.setNameFilter(filtr);
    panel.selectFile(navrh);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return panel.selectedFiles().first();
}

void DialogyQt::varovani(const QString& zprava, const QString& informace, const QString& tlacitko) {
    QMessageBox okno(QMessageBox::Warning, QString(), zprava, QMessageBox::NoButton, kvelo::okno());
    okno.setInformativeText(informace);
    naObrazovku(okno);
    okno.addButton(tlacitko, QMessageBox::AcceptRole);
    okno.exec();
}

std::optional<int> DialogyQt::nabidka(const QStringList& polozky) {
    QMenu menu(okno());
    for (const QString& p : polozky) {
        menu.addAction(textOvladace(p));
    }
    const QAction* vybrana = menu.exec(QCursor::pos());
    const int index = vybrana != nullptr ? static_cast<int>(menu.actions().indexOf(vybrana)) : -1;
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

std::optional<int> DialogyQt::potvrzeni(const QString& titulek, const QString& zprava,
                                        const QStringList& tlacitka, bool zrusit) {
    return zeptejSe(QMessageBox::Question, titulek, zprava, tlacitka, zrusit);
}

std::optional<int> DialogyQt::chyba(const QString& titulek, const QString& zprava,
                                    const QStringList& tlacitka) {
    return zeptejSe(QMessageBox::Warning, titulek, zprava, tlacitka, false);
}

std::optional<QString> DialogyQt::vyberSlozku(const QString& zprava, const QString& tlacitko,
                                              const QString& od) {
    QFileDialog panel(okno(), zprava, od);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setLabelText(QFileDialog::Accept, tlacitko);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return panel.selectedFiles().constFirst();
}

bool DialogyQt::varujPredZtratou(const VarovaniPredZtratou& varovani) {
    QMessageBox okno(QMessageBox::Warning, varovani.titulek, varovani.zprava, QMessageBox::NoButton,
                     kvelo::okno());
    okno.setInformativeText(varovani.informace);
    naObrazovku(okno);
    const QPushButton* dal = okno.addButton(varovani.tlacitko, QMessageBox::DestructiveRole);
    QPushButton* zrusit = okno.addButton(QStringLiteral("Zrušit"), QMessageBox::RejectRole);
    if (varovani.zrusitVychozi) {
        okno.setDefaultButton(zrusit);
    }
    okno.setEscapeButton(zrusit);
    okno.setWindowModality(Qt::WindowModal);
    okno.exec();
    return okno.clickedButton() == dal;
}

}  // namespace kvelo
