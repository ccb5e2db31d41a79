/*
 * Keeps at most one report dialog open. A call from another thread is queued to the main one,
 * where otevri() either raises the open dialog or builds a new one that owns its model and view.
 * The shared QPointer empties itself when the closed dialog is deleted, so the next call starts
 * afresh.
 */
#include "ui/hlaseni/OknoHlaseni.h"

#include "app/hlaseni/ModelHlaseni.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "ui/hlaseni/HlaseniView.h"
#include "ui/spolecne/UmisteniOkna.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace kvelo {

namespace {

QPointer<QDialog>& otevreneHlaseni() {
    static QPointer<QDialog> okno;
    return okno;
}

void doPopredi(QDialog* okno) {
    okno->show();
    okno->raise();
    okno->activateWindow();
}

}  // namespace

namespace OknoHlaseni {

QDialog* okno() {
    return otevreneHlaseni().data();
}

void otevri(const QString& popis) {
    if (!PravidlaVlaken::muzeHlavni()) {
        SeriovaFronta::naHlavnimVlakne([popis] { otevri(popis); });
        return;
    }
    if (QDialog* o = otevreneHlaseni()) {
        doPopredi(o);
        return;
    }
    // A dialog, so that Return presses the default button and Escape closes.
    auto* o = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                       Qt::CustomizeWindowHint);
    o->setAttribute(Qt::WA_DeleteOnClose);
    o->setWindowTitle(HlaseniView::titulekOkna());
    auto* model = new ModelHlaseni(popis.isEmpty() ? QString() : popis + QStringLiteral("\n\n"),
                                   std::nullopt, false, ModelHlaseni::okoliAplikace(), o);
    // The guarded pointer makes a late request to close harmless once the dialog is gone.
    model->nastavZavreni([okno = QPointer<QDialog>(o)] {
        if (okno) {
            okno->close();
        }
    });
    auto* rozvrzeni = new QVBoxLayout(o);
    rozvrzeni->setContentsMargins(0, 0, 0, 0);
    // The dialog follows its content's size hint, growing or shrinking as the view shows or hides
    // parts.
    rozvrzeni->setSizeConstraint(QLayout::SetFixedSize);
    rozvrzeni->addWidget(new HlaseniView(*model, o));
    o->adjustSize();
    UmisteniOkna::hlidej(*o);
    otevreneHlaseni() = o;
    doPopredi(o);
}

}  // namespace OknoHlaseni

}  // namespace kvelo
