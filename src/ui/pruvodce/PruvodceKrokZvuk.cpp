/*
 * Shows the state of the computer-sound check and keeps it in step with the model. The constructor
 * builds the fixed parts once and connects the model's change signal to obnov, which reads the
 * model anew each time and pushes the result into the badge, the track row and the notes column.
 * The badge comes from odznak; the notes are chosen separately under an integer key, and
 * PruvodceObmena rebuilds them only when that key changes. The one action that goes back to the
 * model is the retry link made in poznamkaTicha.
 */
#include "ui/pruvodce/PruvodceKrokZvuk.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceObmena.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceRadekStopy.h"
#include "ui/pruvodce/PruvodceStav.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

namespace {

using P = PruvodcePovoleni;
using K = PruvodceKontrolaTicha;

// Picks the badge by priority: a sound server that is not running, then the result of the check,
// then the permission. A check that is neprobehla together with a permission that is nezjisteno
// falls through to the last return. For example, ticho with povoleno gives the silence badge,
// since the permission is read only when no check has run.
std::pair<QString, PruvodceStav::Druh> odznak(K kontrola, P zvuk, bool nebezi, bool sePovoluje) {
    // A tone that arrived outweighs the server's state, so zvukDorazil still gets its ok badge.
    if (nebezi && kontrola != K::zvukDorazil) {
        return {PruvodceText::stavServerNebezi(), PruvodceStav::Druh::problem()};
    }
    switch (kontrola) {
        case K::zvukDorazil:
            return {PruvodceText::stavZvukDorazil(),
                    PruvodceStav::Druh::ok(&PruvodceBarvy::ostatni)};
        case K::ticho:
            return {PruvodceText::stavTicho(), PruvodceStav::Druh::problem()};
        case K::probiha:
            return {PruvodceText::stavPosloucham(), PruvodceStav::Druh::neutralni()};
        case K::neprobehla:
            break;
    }
    switch (zvuk) {
        case P::povoleno:
            return {PruvodceText::stavPovoleno(), PruvodceStav::Druh::ok(&PruvodceBarvy::ostatni)};
        case P::zamitnuto:
            return {PruvodceText::stavNepovoleno(), PruvodceStav::Druh::problem()};
        case P::ceka:
            return {PruvodceText::stavCekaNaOdpoved(), PruvodceStav::Druh::neutralni()};
        case P::nezjisteno:
            break;
    }
    // With nothing to allow, what is missing is the check.
    return {sePovoluje ? PruvodceText::stavCekaNaPovoleni() : PruvodceText::stavNeovereno(),
            PruvodceStav::Druh::neutralni()};
}

// Which notes show; the values key the notes column.
enum class Poznamky {
    // The first four must stay first and in this order, because obnov computes them as ticho plus
    // 1 for the link plus 2 for waiting: ticho is 0 and tichoSOdkazemCeka is 3.
    ticho,
    tichoSOdkazem,
    tichoCeka,
    tichoSOdkazemCeka,
    bezMikrofonu,
    obvykle,
    serverNebezi,
};

}  // namespace

PruvodceKrokZvuk::PruvodceKrokZvuk(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      nadpis_(new PruvodceNadpis(PruvodceText::zvukNadpis(), PruvodceText::zvukPopis())),
      stav_(new PruvodceStav({}, PruvodceStav::Druh::neutralni())),
      stopa_(new PruvodceRadekStopy(model.urovne(), PruvodceMluvci::ostatni)),
      poznamky_(new PruvodceObmena(PruvodceMiry::mezeraPoznamek)) {
    auto* kontrola = new QWidget;
    kontrola->setMinimumHeight(PruvodceMiry::vyskaKartyZarizeni);
    auto* blok = new QVBoxLayout(kontrola);
    blok->setContentsMargins(PruvodceMiry::okrajKarty, PruvodceMiry::okrajKartyNahore,
                             PruvodceMiry::okrajKarty, PruvodceMiry::okrajKartyDole);
    blok->setSpacing(PruvodceMiry::Zvuk::mezeraTextu);
    auto* hlavicka = new QHBoxLayout;
    hlavicka->setSpacing(PruvodceMiry::mezeraKarty);
    hlavicka->addWidget(pruvodceTitulekKarty(PruvodceText::zvukKarta()), 1);
    hlavicka->addSpacing(PruvodceMiry::predOdznakem);
    hlavicka->addWidget(stav_);
    blok->addLayout(hlavicka);
    blok->addWidget(new PruvodceSazba(PruvodceText::zvukKartaPopis(),
                                      LiPismo::pismo(PruvodcePismo::popis), &PruvodceBarvy::t2));
    blok->addStretch(1);
    pruvodceKrokSeStopou(*this, nadpis_, kontrola, stopa_, poznamky_);

    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokZvuk::obnov);
    // The signal reports only later changes, so the first state is filled in here.
    obnov();
}

PruvodceOdkaz* PruvodceKrokZvuk::zkusitZnovu() const {
    return zkusitZnovu_;
}

// Builds the widgets for one silence key of the notes column. PruvodceObmena puts them into its
// layout and deletes them when the key next changes.
QList<QWidget*> PruvodceKrokZvuk::poznamkaTicha(bool sOdkazem, bool ceka) {
    auto* ticho = new QWidget;
    auto* stoh = new QVBoxLayout(ticho);
    stoh->setContentsMargins(0, 0, 0, 0);
    stoh->setSpacing(PruvodceMiry::Zvuk::mezeraTicha);
    stoh->addWidget(new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                         PruvodceText::zvukPoznamkaTicho(), true));
    if (sOdkazem) {
        auto* odkaz = new PruvodceOdkaz(PruvodceText::zkusitZnovu(), true);
        connect(odkaz, &QAbstractButton::clicked, this, [this] {
            if (model_) {
                model_->proved(PruvodceAkce::prosta(PruvodceAkce::Druh::zkontrolovatZnovu));
            }
        });
        // The column deletes this link along with its note, which clears the QPointer, so
        // zkusitZnovu() returns null until a link is built again.
        zkusitZnovu_ = odkaz;
        auto* radek = new QHBoxLayout;
        radek->setContentsMargins(PruvodceMiry::odsazeniOdkazu, 0, 0, 0);
        radek->addWidget(odkaz);
        radek->addStretch(1);
        stoh->addLayout(radek);
    }
    QList<QWidget*> poznamky{ticho};
    if (ceka) {
        poznamky.append(new PruvodcePoznamka(QStringLiteral("gearshape"),
                                             PruvodceText::poznamkaCekamNaNastaveni()));
    }
    return poznamky;
}

void PruvodceKrokZvuk::obnov() {
    // The QPointer turns null once the model is destroyed; the widgets then keep what they last
    // showed.
    if (!model_) {
        return;
    }
    const K kontrola = model_->kontrola();
    const P zvuk = model_->zvukSystemu();
    const bool nebezi = model_->serverZvuku() == PruvodceServerZvuku::nebezi;
    const auto [text, druh] = odznak(kontrola, zvuk, nebezi, model_->zvukSePovoluje());
    stav_->nastav(text, druh);
    stopa_->nastavAktivni(model_->ostatniSvetli() || kontrola == K::probiha,
                          nebezi ? PruvodceText::stavServerNebezi() : QString());

    const bool bezMikrofonu = model_->kontrolaCekaNaMikrofon();
    // The same condition opens odznak, so the badge and the note tell of the same problem; change
    // the two together.
    if (nebezi && kontrola != K::zvukDorazil) {
        poznamky_->nastav(int(Poznamky::serverNebezi), [] {
            return QList<QWidget*>{new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                                        PruvodceText::serverNebeziPoznamka(),
                                                        true)};
        });
    } else if (kontrola == K::ticho || zvuk == P::zamitnuto) {
        const bool sOdkazem = !bezMikrofonu;
        const bool ceka = model_->cekaNaNastaveni().contains(PruvodceOpravneni::zvukSystemu);
        // The builder runs only when the key differs, so both flags have to be part of it:
        // otherwise a change of one alone would leave the old note standing. With the link and the
        // waiting note the key is 0 + 1 + 2 = 3.
        const int klic = int(Poznamky::ticho) + (sOdkazem ? 1 : 0) + (ceka ? 2 : 0);
        poznamky_->nastav(klic, [this, sOdkazem, ceka] { return poznamkaTicha(sOdkazem, ceka); });
    } else if (bezMikrofonu && (zvuk == P::povoleno || !model_->zvukSePovoluje()) &&
               kontrola == K::neprobehla) {
        // Here the sound is allowed or needs no permission and no check has run, so the note names
        // the microphone the check waits for.
        poznamky_->nastav(int(Poznamky::bezMikrofonu), [] {
            return QList<QWidget*>{new PruvodcePoznamka(
                QStringLiteral("mic.slash"), PruvodceText::zvukPoznamkaBezMikrofonu(), true)};
        });
    } else {
        poznamky_->nastav(int(Poznamky::obvykle), [] {
            return QList<QWidget*>{
                new PruvodcePoznamka(QStringLiteral("info.circle"), PruvodceText::zvukPoznamka()),
                new PruvodcePoznamka(QStringLiteral("safari"),
                                     PruvodceText::hotovoPoznamkaProhlizec())};
        });
    }
}

}  // namespace kvelo
