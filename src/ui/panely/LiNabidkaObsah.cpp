#include "ui/panely/LiNabidkaObsah.h"

#include "app/ZverejnenyStav.h"
#include "app/panely/NabidkaModel.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/LiNahledVolby.h"
#include "ui/VetaProUcastniky.h"
#include "ui/panely/LiOdpocet.h"
#include "ui/panely/LiTextyNabidky.h"
#include "ui/panely/VzhledPanelu.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

namespace {

// How long the subtitle says that the sentence was copied.
constexpr double dobaUpozorneni = 6;

}  // namespace

const QSet<QString>& liProhlizece() {
    static const QSet<QString> p{
        QStringLiteral("com.google.chrome"),          QStringLiteral("com.apple.safari"),
        QStringLiteral("company.thebrowser.browser"), QStringLiteral("company.thebrowser.dia"),
        QStringLiteral("com.microsoft.edgemac"),      QStringLiteral("com.brave.browser"),
        QStringLiteral("org.mozilla.firefox"),        QStringLiteral("com.operasoftware.opera"),
        QStringLiteral("com.vivaldi.vivaldi"),        QStringLiteral("com.openai.atlas"),
        QStringLiteral("org.chromium.chromium"),
    };
    return p;
}

LiNabidkaObsah::LiNabidkaObsah(NabidkaModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      stav_(model.stav()),
      upozorneno_(LiNahledVolby::upozornenoUcastniky) {
    setFixedWidth(VzhledPanelu::sirkaNabidky);

    ikona_ = new QLabel(this);
    ikona_->setFixedSize(VzhledPanelu::ikonaNabidky, VzhledPanelu::ikonaNabidky);
    ikona_->setAccessibleName(QString());
    titulek_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::titulek), LiBarvy::primarni, this);
    podtitulek_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::text), LiBarvy::vedlejsi, this);
    for (LiText* t : {titulek_, podtitulek_}) {
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* texty = new QVBoxLayout;
    texty->setSpacing(VzhledPanelu::mezeraTitulkuNabidky);
    texty->addWidget(titulek_);
    texty->addWidget(podtitulek_);
    auto* hlavicka = new QHBoxLayout;
    hlavicka->setSpacing(VzhledPanelu::zaIkonouNabidky);
    hlavicka->addWidget(ikona_, 0, Qt::AlignVCenter);
    hlavicka->addLayout(texty, 1);

    odpocet_ = new LiOdpocet(this);

    nahrat_ = new LiTlacitko(LiStyl::plny(LiBarvy::jaPlna, LiMiry::vyskaTlacitka),
                             LiTextyNabidky::nahrat, this);
    nahrat_->setAccessibleName(LiTextyNabidky::nahrat);
    connect(nahrat_, &QAbstractButton::clicked, this, [this] { model_.prijmout(); });
    tedNe_ = new LiTlacitko(LiStyl::vedlejsi(LiMiry::vyskaTlacitka, LiPismo::Tlacitka::vedlejsi.px),
                            LiTextyNabidky::tedNe, this);
    tedNe_->setAccessibleName(LiTextyNabidky::tedNe);
    connect(tedNe_, &QAbstractButton::clicked, this, [this] { model_.odmitnout(); });
    const auto upozornit = [this] { upozornitUcastniky(false); };
    bublina_ = new LiIkonoveTlacitko(QStringLiteral("bubble.left"), VetaProUcastniky::nazevTlacitka,
                                     VzhledPanelu::symbolNabidky, upozornit, this);
    fajfka_ = new LiIkonoveTlacitko(QStringLiteral("checkmark"), VetaProUcastniky::nazevTlacitka,
                                    VzhledPanelu::symbolNabidky, upozornit, this);
    for (LiIkonoveTlacitko* t : {bublina_, fajfka_}) {
        t->setFixedSize(LiMiry::vyskaTlacitka, LiMiry::vyskaTlacitka);
    }
    dalsi_ = new LiIkonoveTlacitko(QStringLiteral("ellipsis"), LiTextyNabidky::dalsiMoznosti,
                                   VzhledPanelu::symbolNabidky, nullptr, this);
    dalsi_->setFixedSize(LiMiry::vyskaTlacitka, LiMiry::vyskaTlacitka);
    connect(dalsi_, &QAbstractButton::clicked, this, [this] {
        QMenu menu(this);
        naplnMenu(menu);
        menu.exec(dalsi_->mapToGlobal(QPoint(0, dalsi_->height())));
    });
    auto* tlacitka = new QHBoxLayout;
    tlacitka->setSpacing(VzhledPanelu::mezeraTlacitek);
    tlacitka->addWidget(nahrat_);
    tlacitka->addWidget(tedNe_);
    tlacitka->addStretch(1);
    tlacitka->addWidget(bublina_);
    tlacitka->addWidget(fajfka_);
    tlacitka->addWidget(dalsi_);

    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(VzhledPanelu::okrajNabidky);
    sloupec->setSpacing(VzhledPanelu::mezeraNabidky);
    sloupec->addLayout(hlavicka);
    sloupec->addWidget(odpocet_);
    sloupec->addLayout(tlacitka);

    if (stav_.nabidka()) {
        posledni_ = stav_.nabidka();
        posledniZbyva_ = stav_.zbyvaOdpocet();
    }
    connect(&stav_, &ZverejnenyStav::nabidkaChanged, this, [this] { priNabidce(); });
    connect(&stav_, &ZverejnenyStav::zbyvaOdpocetChanged, this, [this] { priOdpoctu(); });
    // The call's application may be known only after the offer is shown.
    LiIkonyAplikaci::sleduj(this, [this] { obnov(); });
    obnov();
}

LiNabidkaObsah::~LiNabidkaObsah() = default;

QLabel& LiNabidkaObsah::titulek() {
    return *titulek_;
}

QLabel& LiNabidkaObsah::podtitulek() {
    return *podtitulek_;
}

QWidget& LiNabidkaObsah::upozornit() {
    return upozorneno_ ? *fajfka_ : *bublina_;
}

void LiNabidkaObsah::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    odpocet_->nastavOmezitPohyb(omezit);
}

std::optional<ZjistenyHovor> LiNabidkaObsah::zobrazeny() const {
    return stav_.nabidka() ? stav_.nabidka() : posledni_;
}

std::optional<int> LiNabidkaObsah::zobrazenyOdpocet() const {
    return stav_.nabidka() ? stav_.zbyvaOdpocet() : posledniZbyva_;
}

QString LiNabidkaObsah::nazevAplikace() const {
    const auto hovor = zobrazeny();
    if (!hovor) {
        return {};
    }
    if (!hovor->aplikace.isEmpty()) {
        return hovor->aplikace;
    }
    // Detection may know the program without a name for it; its desktop
    // entry has one.
    const auto a = LiIkonyAplikaci::aplikace(hovor->bundleID);
    return a ? a->nazev : QString();
}

QString LiNabidkaObsah::vAplikaci() const {
    const QString nazev = nazevAplikace();
    return nazev.isEmpty() ? QStringLiteral("v\u00A0této aplikaci")
                           : QStringLiteral("v\u00A0aplikaci ") + nazev;
}

void LiNabidkaObsah::priNabidce() {
    if (const auto n = stav_.nabidka()) {
        posledni_ = n;
        if (!LiNahledVolby::upozornenoUcastniky) {
            upozorneno_ = false;
            konecUpozorneni_.zrus();
        }
    }
    obnov();
}

void LiNabidkaObsah::priOdpoctu() {
    // Stored a turn later and only while the offer stands, so the value the
    // withdrawal clears never replaces the last one shown.
    QTimer::singleShot(0, this, [this] {
        if (stav_.nabidka()) {
            posledniZbyva_ = stav_.zbyvaOdpocet();
        }
    });
    obnov();
}

void LiNabidkaObsah::obnov() {
    const auto hovor = zobrazeny();
    titulek_->setText(hovor ? hovor->popis : LiTextyNabidky::zacalHovor);
    podtitulek_->setText(upozorneno_ ? VetaProUcastniky::poZkopirovani : LiTextyNabidky::otazka);
    QIcon ikona = LiIkonyAplikaci::ikona(hovor ? std::optional(hovor->bundleID) : std::nullopt);
    if (ikona.isNull()) {
        ikona = LiIkonyAplikaci::obecna();
    }
    // At least twice the density, as the panel may be shown on such a screen
    // or rendered at it.
    ikona_->setPixmap(ikona.pixmap(QSize(VzhledPanelu::ikonaNabidky, VzhledPanelu::ikonaNabidky),
                                   std::max<qreal>(2.0, devicePixelRatioF())));

    const auto zbyva = zobrazenyOdpocet();
    const bool prvni = zbyva && odpocet_->isHidden();
    odpocet_->setVisible(zbyva.has_value());
    if (zbyva && (prvni || *zbyva != odpocet_->zbyva())) {
        odpocet_->nastav(*zbyva, model_.delkaOdpoctu(), omezitPohyb_, prvni);
    }
    bublina_->setVisible(!upozorneno_);
    fajfka_->setVisible(upozorneno_);
    for (LiIkonoveTlacitko* t : {bublina_, fajfka_}) {
        t->setToolTip(VetaProUcastniky::napoveda(model_.nastaveni()));
    }
}

void LiNabidkaObsah::upozornitUcastniky(bool ohlasit) {
    const QString kod = VetaProUcastniky::aktualniKod(model_.nastaveni());
    if (ohlasit) {
        VetaProUcastniky::zkopirujAOhlas(kod);
    } else {
        VetaProUcastniky::zkopiruj(kod);
    }
    zkopirovano();
}

void LiNabidkaObsah::zkopirovano() {
    if (!upozorneno_ && !LiNahledVolby::upozornenoUcastniky) {
        // A second copy within the six seconds does not restart them.
        konecUpozorneni_.spust(dobaUpozorneni, [this] {
            upozorneno_ = false;
            obnov();
        });
    }
    upozorneno_ = true;
    obnov();
}

void LiNabidkaObsah::hodinuNenabizet() {
    model_.hodinuNenabizet();
}

void LiNabidkaObsah::naplnMenu(QMenu& menu) {
    menu.addAction(VetaProUcastniky::nazevTlacitka, this, [this] { upozornitUcastniky(true); });
    QMenu* jazyky = menu.addMenu(LiTextyNabidky::jinyJazyk);
    VetaProUcastniky::nabidkaJazyku(*jazyky, [this] { zkopirovano(); });
    menu.addSeparator();
    const QString v = vAplikaci();
    menu.addAction(LiTextyNabidky::vzdyNahravat + v, this,
                   [this] { model_.vzdyNahravatTutoAplikaci(); });
    const auto hovor = zobrazeny();
    const QString id = hovor ? hovor->bundleID.toLower() : QString();
    if (!id.isEmpty() && liProhlizece().contains(id)) {
        menu.addAction(LiTextyNabidky::hodinuNenabizet + v, this, [this] { hodinuNenabizet(); });
        menu.addSeparator();
        menu.addAction(LiTextyNabidky::proProhlizec)->setEnabled(false);
    } else {
        menu.addAction(LiTextyNabidky::nikdyNenabizet + v, this,
                       [this] { model_.nikdyNenabizet(); });
    }
    if (stav_.zbyvaOdpocet()) {
        menu.addSeparator();
        menu.addAction(LiTextyNabidky::zastavitOdpocet, this,
                       [this] { model_.pozastavitOdpocet(); });
    }
}

}  // namespace kvelo
