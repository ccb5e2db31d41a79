#pragma once

#include "app/nastaveni/ModelProjektu.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kvelo {

class KNNeniObsah;
class KNPaleta;
class LiTlacitko;

// The Projects tab: the library's projects on the left, the selected one's
// editor on the right. Name, description, key words and colour are stored
// by "Uložit" and when the project or the tab is left (another project or
// a new one, another tab, the window closed); the confidential mark at
// once.
class NastaveniProjekty : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniProjekty(ModelProjektu& model, QWidget* rodic = nullptr);

    const std::optional<QString>& vybrany() const { return vybrany_; }
    void vyber(const std::optional<QString>& nazev);
    // The editor differs from the stored project.
    bool zmeneno() const;

    QListWidget* seznam() const { return seznam_; }
    QToolButton* pridat() const { return pridat_; }
    QToolButton* odebrat() const { return odebrat_; }
    QLineEdit* nazev() const { return nazev_; }
    QPlainTextEdit* popis() const { return popis_; }
    QPlainTextEdit* slova() const { return slova_; }
    QPushButton* ulozit() const { return ulozit_; }
    QPushButton* zahodit() const { return zahodit_; }
    QCheckBox* duverny() const { return duverny_; }
    // The form's footer: the hint, or a refused save in red.
    QLabel* paticka() const { return paticka_; }
    QLabel* prazdno() const;
    // The empty state's main action, shown while the library has no
    // project: adds one, as "+" does.
    LiTlacitko* novy() const { return novy_; }
    // The list with its "+" and "−", hidden while there is no project.
    QWidget* sloupecSeznamu() const { return sloupecSeznamu_; }
    bool editorJeVidet() const;

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    std::optional<Projekt> vybranyProjekt() const;
    void obnovSeznam();
    void nacti();
    void uloz();
    // Stores the editor's changes, if any; false when the store is refused
    // (the refusal shown), and the project must stay selected.
    bool ulozZmeny();
    void pridej();
    void odeber();
    void obnovTlacitka();

    ModelProjektu& model_;
    std::optional<QString> vybrany_;
    std::optional<QString> chyba_;
    // A store of the editor is on the library's queue.
    bool uklada_ = false;
    QWidget* sloupecSeznamu_;
    QListWidget* seznam_;
    QToolButton* pridat_;
    QToolButton* odebrat_;
    QStackedWidget* formular_;
    KNNeniObsah* prazdno_;
    LiTlacitko* novy_;
    QLineEdit* nazev_;
    QPlainTextEdit* popis_;
    QPlainTextEdit* slova_;
    KNPaleta* paleta_;
    QLabel* paticka_;
    QCheckBox* duverny_;
    QLabel* pocet_;
    QLabel* slozka_;
    QWidget* radekSlozky_ = nullptr;
    QPushButton* zahodit_;
    QPushButton* ulozit_;
};

}  // namespace kvelo
