#include "ui/DialogyQt.h"

#include "core/Unicode.h"
#include "ui/IkonaAplikace.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>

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
        return metriky
                   .boundingRect(QRect(0, 0, std::min(sirka, 400), 1'000'000), Qt::TextWordWrap, t)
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

// The about box: its icon, and what its width keeps free beside the title
// for the window manager's icon and buttons.
namespace rozmeryOAplikaci {
constexpr int ikona = 64;
constexpr int zahlavi = 160;
}  // namespace rozmeryOAplikaci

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

QMessageBox::ButtonRole roleTlacitka(Otazka::Role role) {
    switch (role) {
        case Otazka::Role::prijmout:
            return QMessageBox::AcceptRole;
        case Otazka::Role::odmitnout:
            return QMessageBox::RejectRole;
        case Otazka::Role::znicit:
            return QMessageBox::DestructiveRole;
    }
    return QMessageBox::AcceptRole;
}

// The box's sign at the size the style gives it: the warning triangle, or
// the application's icon over a question, never the desktop's stock signs,
// and its buttons as the windows draw theirs.
void veVzhleduAplikace(QMessageBox& okno, Otazka::Znak znak) {
    const int strana = okno.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &okno);
    const QIcon znakOkna = znak == Otazka::Znak::varovani
                               ? symbol(QStringLiteral("exclamationmark.triangle.fill"))
                               : ikonaAplikace();
    okno.setIconPixmap(znakOkna.pixmap(QSize(strana, strana), okno.devicePixelRatio()));
    pouzijVzhledOvladacu(okno);
}

// A box of a window opens over it and holds only it; a box of the
// application has no window under it and stays over all.
std::optional<int> ukaz(const Otazka& o) {
    const std::unique_ptr<QMessageBox> okno =
        OknaDialogu::otazka(o, o.nadOkny ? nullptr : kvelo::okno());
    if (o.nadOkny) {
        okno->setWindowFlag(Qt::WindowStaysOnTopHint);
    } else {
        okno->setWindowModality(Qt::WindowModal);
    }
    okno->exec();
    // The box orders its buttons as the desktop does; the answer is the
    // button's place in the question.
    const QAbstractButton* tlacitko = okno->clickedButton();
    const QVariant index = tlacitko ? tlacitko->property(OknaDialogu::poradiTlacitka) : QVariant();
    return index.isValid() ? std::optional<int>(index.toInt()) : std::nullopt;
}

// A question or a failure over the window: its title is its text, each
// choice goes on, and "Zrušit", when asked for, answers nothing.
std::optional<int> zeptejSe(Otazka::Znak znak, const QString& titulek, const QString& zprava,
                            const QStringList& tlacitka, bool zrusit) {
    Otazka o;
    o.znak = znak;
    o.titulek = titulek;
    o.text = titulek;
    o.informace = zprava;
    for (const QString& t : tlacitka) {
        o.tlacitka.append({t, Otazka::Role::prijmout});
    }
    if (zrusit) {
        o.tlacitka.append({QStringLiteral("Zrušit"), Otazka::Role::odmitnout});
    }
    const std::optional<int> volba = ukaz(o);
    return volba && *volba < tlacitka.size() ? volba : std::nullopt;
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
    OknaDialogu::varovani(zprava, informace, tlacitko, kvelo::okno())->exec();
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
    return zeptejSe(Otazka::Znak::otazka, titulek, zprava, tlacitka, zrusit);
}

std::optional<int> DialogyQt::chyba(const QString& titulek, const QString& zprava,
                                    const QStringList& tlacitka) {
    return zeptejSe(Otazka::Znak::varovani, titulek, zprava, tlacitka, false);
}

std::optional<int> DialogyQt::otazka(const Otazka& otazka) {
    return ukaz(otazka);
}

void DialogyQt::oAplikaci(const QString& titulek, const QString& text) {
    OknaDialogu::oAplikaci(titulek, text, kvelo::okno())->exec();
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

namespace OknaDialogu {

std::unique_ptr<QMessageBox> otazka(const Otazka& o, QWidget* rodic) {
    auto okno = std::make_unique<QMessageBox>(
        o.znak == Otazka::Znak::varovani ? QMessageBox::Warning : QMessageBox::Question, o.titulek,
        o.text, QMessageBox::NoButton, rodic);
    okno->setInformativeText(o.informace);
    naObrazovku(*okno);
    QList<QPushButton*> tlacitkaOkna;
    for (const Otazka::Tlacitko& t : o.tlacitka) {
        QPushButton* tlacitko = okno->addButton(t.text, roleTlacitka(t.role));
        // A button that destroys is pressed by a click, never by Return
        // through the focus that comes its way.
        tlacitko->setAutoDefault(t.role != Otazka::Role::znicit);
        tlacitko->setProperty(poradiTlacitka, tlacitkaOkna.size());
        tlacitkaOkna.append(tlacitko);
    }
    if (const std::optional<int> fokus = o.sFokusem()) {
        QPushButton* tlacitko = tlacitkaOkna.value(*fokus);
        okno->setDefaultButton(tlacitko);
        tlacitko->setFocus();
    }
    if (o.zruseni) {
        okno->setEscapeButton(tlacitkaOkna.value(*o.zruseni));
    }
    veVzhleduAplikace(*okno, o.znak);
    return okno;
}

std::unique_ptr<QMessageBox> varovani(const QString& zprava, const QString& informace,
                                      const QString& tlacitko, QWidget* rodic) {
    auto okno = std::make_unique<QMessageBox>(QMessageBox::Warning, QString(), zprava,
                                              QMessageBox::NoButton, rodic);
    okno->setInformativeText(informace);
    naObrazovku(*okno);
    okno->addButton(tlacitko, QMessageBox::AcceptRole);
    veVzhleduAplikace(*okno, Otazka::Znak::varovani);
    return okno;
}

std::unique_ptr<QMessageBox> oAplikaci(const QString& titulek, const QString& text,
                                       QWidget* rodic) {
    auto okno = std::make_unique<QMessageBox>(QMessageBox::NoIcon, titulek, text,
                                              QMessageBox::NoButton, rodic);
    okno->setIconPixmap(ikonaAplikace().pixmap(rozmeryOAplikaci::ikona));
    // The application's own button in the look of its windows, not the
    // desktop's stock "OK" with the theme's icon.
    okno->setDefaultButton(okno->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    pouzijVzhledOvladacu(*okno);
    // A box as short as the product's name and version would cut its title,
    // which the window manager draws, in bold, beside its own buttons.
    QFont zahlavi = okno->font();
    zahlavi.setBold(true);
    const int sirka = QFontMetrics(zahlavi).horizontalAdvance(titulek) + rozmeryOAplikaci::zahlavi;
    if (auto* rozvrh = qobject_cast<QGridLayout*>(okno->layout())) {
        rozvrh->addItem(new QSpacerItem(sirka, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                        rozvrh->rowCount(), 0, 1, rozvrh->columnCount());
    }
    return okno;
}

}  // namespace OknaDialogu

}  // namespace kvelo
