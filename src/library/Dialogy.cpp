/*
 * Puts Qt widgets behind the Dialogy and Plocha interfaces. Callers get a form through aktualni(),
 * which prefers the installed one and otherwise falls back to the Qt one here. The dialogs run
 * modally over the active window and turn the user's choice into a path, an index or nothing, and
 * the message boxes pass through jenText() before they show.
 */
#include "library/Dialogy.h"

#include "core/PravidlaVlaken.h"
#include "platform/plocha/ZobrazeniSouboru.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kvelo {

namespace {

// Null when none of the application's windows is active; the dialog then opens without a parent.
QWidget* okno() {
    return QApplication::activeWindow();
}

// A question names a transcript or a project by its title, which can come
// from any file in the library or an AI client: the box shows its texts as
// they are, and no link in them opens anything. The informative text has a
// label of its own that the box's text format does not reach.
void jenText(QMessageBox& okno) {
    // Finds only the labels that exist already, so it has to run after setInformativeText(), which
    // creates the informative one. With plain text, a title such as "<b>x</b>" shows its tags.
    for (QLabel* popisek : okno.findChildren<QLabel*>()) {
        popisek->setTextFormat(Qt::PlainText);
        popisek->setOpenExternalLinks(false);
    }
}

class DialogyQt final : public Dialogy {
public:
    QStringList otevriSoubory(const QString& tlacitko, const QString& zprava,
                              const QString& filtr) override {
        QFileDialog panel(okno(), zprava);
        panel.setFileMode(QFileDialog::ExistingFiles);
        panel.setLabelText(QFileDialog::Accept, tlacitko);
        panel.setNameFilter(filtr);
        return panel.exec() == QDialog::Accepted ? panel.selectedFiles() : QStringList();
    }

    std::optional<QString> ulozSoubor(const QString& navrh, const QString& tlacitko,
                                      const QString& zprava, const QString& filtr) override {
        QFileDialog panel(okno(), zprava);
        panel.setAcceptMode(QFileDialog::AcceptSave);
        panel.setLabelText(QFileDialog::Accept, tlacitko);
        panel.setNameFilter(filtr);
        panel.selectFile(navrh);
        // An accepted panel with no file in it counts as cancelled, which also keeps first() off
        // an empty list.
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return panel.selectedFiles().first();
    }

    void varovani(const QString& zprava, const QString& informace,
                  const QString& tlacitko) override {
        // The variable hides the function of the same name from its own declaration on, hence the
        // qualified kvelo::okno() for the parent.
        QMessageBox okno(QMessageBox::Warning, QString(), zprava, QMessageBox::NoButton,
                         kvelo::okno());
        okno.setInformativeText(informace);
        jenText(okno);
        okno.addButton(tlacitko, QMessageBox::AcceptRole);
        okno.exec();
    }

    std::optional<int> nabidka(const QStringList& polozky) override {
        QMenu menu(okno());
        for (const QString& p : polozky) {
            menu.addAction(p);
        }
        const QAction* vybrana = menu.exec(QCursor::pos());
        // Actions were added in the order of polozky, so positions match: the second of three
        // items gives 1. A menu dismissed without a choice gives a null action, then -1, then
        // nothing.
        const int index =
            vybrana != nullptr ? static_cast<int>(menu.actions().indexOf(vybrana)) : -1;
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    }

    std::optional<int> potvrzeni(const QString& titulek, const QString& zprava,
                                 const QStringList& tlacitka, bool zrusit) override {
        return zeptejSe(QMessageBox::Question, titulek, zprava, tlacitka, zrusit);
    }

    std::optional<int> chyba(const QString& titulek, const QString& zprava,
                             const QStringList& tlacitka) override {
        return zeptejSe(QMessageBox::Warning, titulek, zprava, tlacitka, false);
    }

private:
    // Shared by potvrzeni() and chyba(). The title serves as both window title and main text, and
    // zprava goes beneath it. The result is the position in tlacitka, however the style arranges
    // the buttons on screen.
    static std::optional<int> zeptejSe(QMessageBox::Icon ikona, const QString& titulek,
                                       const QString& zprava, const QStringList& tlacitka,
                                       bool zrusit) {
        QMessageBox okno(ikona, titulek, titulek, QMessageBox::NoButton, kvelo::okno());
        okno.setInformativeText(zprava);
        jenText(okno);
        QList<QAbstractButton*> tlacitkaOkna;
        for (const QString& t : tlacitka) {
            tlacitkaOkna.append(okno.addButton(t, QMessageBox::AcceptRole));
        }
        if (zrusit) {
            // Left out of tlacitkaOkna on purpose: with two buttons, pressing the second gives 1,
            // while "Zrušit" is not found, gives -1 and so returns nothing.
            okno.addButton(QStringLiteral("Zrušit"), QMessageBox::RejectRole);
        }
        // Set before exec(), which would otherwise make the box block every window of the
        // application instead of its parent's.
        okno.setWindowModality(Qt::WindowModal);
        okno.exec();
        const int index = static_cast<int>(tlacitkaOkna.indexOf(okno.clickedButton()));
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
};

class PlochaQt final : public Plocha {
public:
    void otevriAdresu(const QString& adresa) override { QDesktopServices::openUrl(QUrl(adresa)); }
    void zobrazSoubory(const QStringList& cesty) override { ZobrazeniSouboru::zobraz(cesty); }
    void otevriSlozku(const QString& cesta) override {
        // fromLocalFile() keeps characters that mean something in an address: parsed as a plain
        // URL, a folder "/a#b" would lose everything from the "#".
        QDesktopServices::openUrl(QUrl::fromLocalFile(cesta));
    }
    void doSchranky(const QString& text) override {
        QClipboard* schranka = QGuiApplication::clipboard();
        schranka->clear();
        schranka->setText(text);
    }
};

}  // namespace

// Returns the pointer itself by reference, so that NahradaRozhrani can swap it and later put the
// old value back. Being local to the function, it is ready whenever it is first asked for.
Dialogy*& Dialogy::nainstalovane() {
    static Dialogy* d = nullptr;
    return d;
}

Dialogy& Dialogy::aktualni() {
    KVELO_JEN_HLAVNI_VLAKNO();
    static DialogyQt skutecne;
    // Looked up on every call, so a replacement counts from the next call on. A reference kept
    // from before still leads to the earlier form.
    return nainstalovane() != nullptr ? *nainstalovane() : skutecne;
}

Plocha*& Plocha::nainstalovane() {
    static Plocha* p = nullptr;
    return p;
}

Plocha& Plocha::aktualni() {
    KVELO_JEN_HLAVNI_VLAKNO();
    static PlochaQt skutecna;
    return nainstalovane() != nullptr ? *nainstalovane() : skutecna;
}

}  // namespace kvelo
