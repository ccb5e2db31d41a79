#include "ui/library/KNEditorPrepisu.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/PravidlaVlaken.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr int nejsirsi = KNMiry::sloupec;
constexpr int okraj = KNMiry::okrajEditoru;
constexpr int vnitrni = KNMiry::vnitrniEditoru;

}  // namespace

KNEditorPrepisu::KNEditorPrepisu(KnihovnaModel& knihovna, QWidget* rodic)
    : QWidget(rodic), knihovna_(knihovna) {
    auto* vnejsi = new QHBoxLayout(this);
    vnejsi->setContentsMargins(okraj, okraj, okraj, okraj);
    auto* sloupec = new QWidget(this);
    sloupec->setMaximumWidth(nejsirsi);
    // Centred once the column is at its widest: the two stretches share
    // what it leaves.
    vnejsi->addStretch(1);
    vnejsi->addWidget(sloupec, 100);
    vnejsi->addStretch(1);

    auto* l = new QVBoxLayout(sloupec);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(KNMiry::mezeraEditoru);
    // The marker is shown as typed: it is what the user has to type.
    napoveda_ = popisekTextu(
        QStringLiteral("Upravuješ text přepisu. Nový odstavec začíná značkou **[00:01:15] "
                       "Mluvčí:** na začátku řádku."),
        sloupec);
    napoveda_->setWordWrap(true);
    napoveda_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    napoveda_->setFont(LiPismo::na(napoveda_->font(), KNPismo::drobny));
    napoveda_->setForegroundRole(QPalette::PlaceholderText);
    l->addWidget(napoveda_);

    // A text field of the shared look, its text further in for a page.
    pole_ = new QPlainTextEdit(sloupec);
    pole_->document()->setDocumentMargin(vnitrni);
    pole_->setAccessibleName(QStringLiteral("Text přepisu"));
    pole_->setFont(LiPismo::na(pole_->font(), KNPismo::veta));
    l->addWidget(pole_, 1);
}

void KNEditorPrepisu::zacni(const Prepis& prepis) {
    prepis_ = prepis;
    pole_->setPlainText(prepis.telo);
    pole_->document()->setModified(false);
}

QString KNEditorPrepisu::koncept() const {
    return pole_->toPlainText();
}

bool KNEditorPrepisu::zmeneno() const {
    return koncept() != prepis_.telo;
}

void KNEditorPrepisu::uloz() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (uklada_) {
        return;
    }
    zapis([this](KnihovnaModel::PoUlozeni hotovo) {
        knihovna_.ulozTelo(prepis_, koncept(), std::move(hotovo));
    });
}

void KNEditorPrepisu::zapis(const std::function<void(KnihovnaModel::PoUlozeni)>& ulozeni) {
    uklada_ = true;
    ulozeni([ja = QPointer<KNEditorPrepisu>(this)](const std::optional<Prepis>& p) {
        if (!ja) {
            return;
        }
        ja->uklada_ = false;
        if (p) {
            ja->prepis_ = *p;
            emit ja->ulozeno(*p);
        } else {
            ja->poSelhani();
        }
    });
}

void KNEditorPrepisu::poSelhani() {
    // The library was read again with the failure: it shows whether the
    // transcript is gone or changed since the edit began. Either way the
    // question says what happened instead of the store's alert, which
    // would tell to open it again and lose the text.
    const std::optional<Prepis> ted = knihovna_.prepis(prepis_.id);
    const bool zmizel = !ted;
    if (!zmizel && ted->zaklad == prepis_.zaklad) {
        emit ulozeniSelhalo();
        return;
    }
    knihovna_.nastavPosledniChybu(QString());
    Prepis zaznam = prepis_;
    zaznam.telo = koncept();
    // Without the values it was read with, the store writes the record as
    // it is: anew where the file is gone, over the file where it changed.
    zaznam.zaklad.reset();
    const QStringList tlacitka = zmizel ? QStringList{KnihovnaModel::TextyDetailu::ulozitJakoNovy}
                                        : QStringList{KnihovnaModel::TextyDetailu::ponechatOboji,
                                                      KnihovnaModel::TextyDetailu::prepsat};
    const auto volba = knihovna_.dialogy().potvrzeni(
        zmizel ? KnihovnaModel::TextyDetailu::zmizelTitulek(prepis_.nazev)
               : KnihovnaModel::TextyDetailu::konfliktTitulek(prepis_.nazev),
        zmizel ? KnihovnaModel::TextyDetailu::zmizelZprava
               : KnihovnaModel::TextyDetailu::konfliktZprava,
        tlacitka, true);
    if (volba == 0 && !zmizel) {
        zaznam.id = knihovna_.idKopie(prepis_);
        zaznam.nazev = KnihovnaModel::TextyDetailu::nazevKopie(prepis_.nazev);
        zaznam.url.clear();
    }
    if (volba) {
        zapis([this, zaznam](KnihovnaModel::PoUlozeni hotovo) {
            knihovna_.uloz(zaznam, std::move(hotovo));
        });
    } else {
        emit ulozeniSelhalo();
    }
}

bool knSmiOdejit(KNEditorPrepisu& editor, std::function<void()> pak) {
    if (!editor.zmeneno()) {
        return true;
    }
    const auto volba = editor.knihovna().dialogy().potvrzeni(
        KnihovnaModel::TextyDetailu::ulozitZmeny,
        KnihovnaModel::TextyDetailu::neulozeneUpravy(editor.prepis().nazev),
        {QStringLiteral("Uložit"), QStringLiteral("Zahodit")}, true);
    if (volba == 1) {
        return true;
    }
    if (volba == 0) {
        // One connection for this save only.
        auto* kontext = new QObject(&editor);
        QObject::connect(&editor, &KNEditorPrepisu::ulozeno, kontext,
                         [kontext, pak = std::move(pak)] {
                             kontext->deleteLater();
                             if (pak) {
                                 pak();
                             }
                         });
        QObject::connect(&editor, &KNEditorPrepisu::ulozeniSelhalo, kontext,
                         [kontext] { kontext->deleteLater(); });
        editor.uloz();
    }
    return false;
}

}  // namespace kvelo
