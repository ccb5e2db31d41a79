/*
 * Shows the microphone's permission, its device name and its live level, and keeps them in line
 * with the model. The constructor creates the badge and the device name empty, arranges the parts
 * and connects to the model's change signal; obnov then fills them, at once and after each change.
 * A single reading of the permission and the sound server decides the badge, the track's text and
 * the notes, so the three cannot contradict one another. Trouble with the server takes precedence
 * over the permission unless that is already granted.
 */
#include "ui/pruvodce/PruvodceKrokMikrofon.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceObmena.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceRadekStopy.h"
#include "ui/pruvodce/PruvodceStav.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

using P = PruvodcePovoleni;

// The microphone in a cobalt circle, hidden from screen readers: the card's
// title says the same.
class IkonaMikrofonu : public QWidget {
public:
    IkonaMikrofonu() { setFixedSize(PruvodceMiry::Mikrofon::ikona, PruvodceMiry::Mikrofon::ikona); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read on each paint, so the icon follows a change of colour scheme. The circle is a faint
        // tint of the colour the symbol has at full strength, a little stronger on dark.
        const bool tmavy = PruvodceBarvy::tmavy(*this);
        QColor kruh = PruvodceBarvy::pro(tmavy).ja;
        kruh.setAlphaF(tmavy ? 0.2F : 0.12F);
        p.setPen(Qt::NoPen);
        p.setBrush(kruh);
        p.drawEllipse(QRectF(rect()));
        // The box runs from 9.5 to 22.5, so its centre is 16, the middle of a 32-pixel circle.
        // These numbers are fixed and have to change together with the icon's size.
        kresliNahradu(p, QStringLiteral("mic.fill"), QRectF(9.5, 9.5, 13, 13),
                      PruvodceBarvy::pro(tmavy).ja);
    }
};

// Chooses the badge's text and kind. The server's two faults are tested first: a refused
// microphone on a server without one reads as no microphone, not as not permitted. A granted
// permission skips both tests and shows as granted.
std::pair<QString, PruvodceStav::Druh> odznak(P mikrofon, PruvodceServerZvuku server) {
    if (mikrofon != P::povoleno && server == PruvodceServerZvuku::nebezi) {
        return {PruvodceText::stavServerNebezi(), PruvodceStav::Druh::problem()};
    }
    if (mikrofon != P::povoleno && server == PruvodceServerZvuku::bezMikrofonu) {
        return {PruvodceText::stavBezMikrofonu(), PruvodceStav::Druh::problem()};
    }
    switch (mikrofon) {
        case P::nezjisteno:
            return {PruvodceText::stavZatimNepovoleno(), PruvodceStav::Druh::neutralni()};
        case P::ceka:
            return {PruvodceText::stavCekaNaOdpoved(), PruvodceStav::Druh::neutralni()};
        case P::povoleno:
            return {PruvodceText::stavPovoleno(), PruvodceStav::Druh::ok(&PruvodceBarvy::ja)};
        // Leaves the switch for the return below it, which gives the refused state its badge and
        // the function a value on every path.
        case P::zamitnuto:
            break;
    }
    return {PruvodceText::stavNepovoleno(), PruvodceStav::Druh::problem()};
}

}  // namespace

PruvodceKrokMikrofon::PruvodceKrokMikrofon(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      nadpis_(new PruvodceNadpis(PruvodceText::mikrofonNadpis(), PruvodceText::mikrofonPopis())),
      stav_(new PruvodceStav({}, PruvodceStav::Druh::neutralni())),
      zarizeni_(new PruvodceSazba({}, LiPismo::pismo(PruvodcePismo::popis), &PruvodceBarvy::t2)),
      stopa_(new PruvodceRadekStopy(model.urovne(), PruvodceMluvci::ja)),
      poznamky_(new PruvodceObmena(PruvodceMiry::mezeraPoznamek)) {
    auto* zarizeni = new QWidget;
    zarizeni->setFixedHeight(PruvodceMiry::vyskaKartyZarizeni);
    auto* radek = new QHBoxLayout(zarizeni);
    radek->setContentsMargins(PruvodceMiry::okrajKarty, 0, PruvodceMiry::okrajKarty, 0);
    radek->setSpacing(PruvodceMiry::mezeraKarty);
    radek->addWidget(new IkonaMikrofonu);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(PruvodceMiry::Mikrofon::mezeraTextu);
    auto* titulek = pruvodceTitulekKarty(PruvodceText::mikrofonKarta());
    // The card has a fixed height, so a long device name must not wrap to a second line.
    zarizeni_->nastavJedenRadek(true);
    // Equal stretches above and below keep the title and the device name centred in the card's
    // height.
    texty->addStretch(1);
    texty->addWidget(titulek);
    texty->addWidget(zarizeni_);
    texty->addStretch(1);
    radek->addLayout(texty, 1);
    radek->addSpacing(PruvodceMiry::predOdznakem);
    radek->addWidget(stav_);
    pruvodceKrokSeStopou(*this, nadpis_, zarizeni, stopa_, poznamky_);

    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokMikrofon::obnov);
    obnov();
}

// Reads the model afresh and sets every part again, whichever of them changed; the signal does not
// say what did.
void PruvodceKrokMikrofon::obnov() {
    if (!model_) {
        return;
    }
    const P mikrofon = model_->mikrofon();
    const PruvodceServerZvuku server = model_->serverZvuku();
    const auto [text, druh] = odznak(mikrofon, server);
    stav_->nastav(text, druh);
    zarizeni_->nastavText(model_->nazevMikrofonu());
    // Without a server, or without a microphone on it, no permission is
    // missing: the track says what the badge says.
    stopa_->nastavAktivni(mikrofon == P::povoleno,
                          server != PruvodceServerZvuku::pripraven ? text : QString());

    // A server fault replaces the notes about permission altogether, hence the return: advice on a
    // refused permission would not help here. The numbers 4 and 5 are ones the sum further down
    // cannot give.
    if (mikrofon != P::povoleno && server != PruvodceServerZvuku::pripraven) {
        const bool nebezi = server == PruvodceServerZvuku::nebezi;
        poznamky_->nastav(nebezi ? 4 : 5, [nebezi] {
            return QList<QWidget*>{
                new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                     nebezi ? PruvodceText::serverNebeziPoznamka()
                                            : PruvodceText::serverBezMikrofonuPoznamka(),
                                     true)};
        });
        return;
    }

    const bool zamitnuto = mikrofon == P::zamitnuto;
    // Waiting for the system settings matters only after a refusal; in any other state it changes
    // neither the number nor the notes.
    const bool ceka = model_->cekaNaNastaveni().contains(PruvodceOpravneni::mikrofon);
    // The number stands for the set of notes: 0 when not refused, 1 when refused, 1 + 2 = 3 when
    // refused and waiting. Another set of notes needs a number of its own, apart from these and
    // from 4 and 5.
    poznamky_->nastav(
        (zamitnuto ? 1 : 0) + (zamitnuto && ceka ? 2 : 0),
        [zamitnuto, ceka, nahravani = model_->poznamkaONahravani()] {
            // Covers granted, waiting and not yet asked alike: what recording does, and that the
            // permission can be taken back.
            if (!zamitnuto) {
                return QList<QWidget*>{
                    new PruvodcePoznamka(QStringLiteral("record.circle"), nahravani),
                    new PruvodcePoznamka(QStringLiteral("hand.raised"),
                                         PruvodceText::mikrofonPoznamkaOdebrat())};
            }
            QList<QWidget*> poznamky{
                new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                     PruvodceText::mikrofonPoznamkaZamitnuto(), true)};
            // Added under the warning, not in its place, so the reason stays on screen while the
            // settings are open.
            if (ceka) {
                poznamky.append(new PruvodcePoznamka(QStringLiteral("gearshape"),
                                                     PruvodceText::poznamkaCekamNaNastaveni()));
            }
            return poznamky;
        });
}

}  // namespace kvelo
