#include "ui/panely/LiDotazObsah.h"

#include "app/ZverejnenyStav.h"
#include "app/panely/DotazModel.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

double zbyvaSekund(const QDateTime& vyprsi, const QDateTime& ted) {
    return double(ted.msecsTo(vyprsi)) / 1000.0;
}

}  // namespace

QString LiTextyDotazu::zbyva(const QDateTime& vyprsi, const QDateTime& ted) {
    return QStringLiteral("Zbývá ") +
           Format::stopky(std::max(std::ceil(zbyvaSekund(vyprsi, ted)), 0.0));
}

QString LiTextyDotazu::zbyvaNahlas(const QDateTime& vyprsi, const QDateTime& ted) {
    return QStringLiteral("Do zastavení zbývá ") +
           Format::delka(std::max(zbyvaSekund(vyprsi, ted), 0.0));
}

LiDotazObsah::LiDotazObsah(DotazModel& model, std::optional<int> sirka, QWidget* rodic)
    : QWidget(rodic), model_(model) {
    titulek_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::titulek), LiBarvy::primarni, this);
    odpocet_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::drobny), LiBarvy::vedlejsi, this);
    text_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::text), LiBarvy::vedlejsi, this);
    text_->setWordWrap(true);
    auto* hlavicka = new QHBoxLayout;
    hlavicka->setSpacing(LiMiryPanelu::predOdpoctemDotazu);
    hlavicka->addWidget(titulek_, 0, Qt::AlignBaseline);
    hlavicka->addStretch(1);
    hlavicka->addWidget(odpocet_, 0, Qt::AlignBaseline);
    auto* otazka = new QVBoxLayout;
    otazka->setSpacing(LiMiryPanelu::mezeraTextuDotazu);
    otazka->addLayout(hlavicka);
    otazka->addWidget(text_);
    radekTlacitek_ = new QHBoxLayout;
    radekTlacitek_->setSpacing(LiMiryPanelu::mezeraTlacitek);
    radekTlacitek_->addStretch(1);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(LiMiryPanelu::okrajDotazu, LiMiryPanelu::okrajDotazu,
                                LiMiryPanelu::okrajDotazu, LiMiryPanelu::okrajDotazu);
    sloupec->setSpacing(LiMiryPanelu::mezeraDotazu);
    sloupec->addLayout(otazka);
    sloupec->addLayout(radekTlacitek_);
    if (sirka) {
        setFixedWidth(*sirka);
    }

    tik_.setInterval(1000);
    connect(&tik_, &QTimer::timeout, this, &LiDotazObsah::obnovOdpocet);
    connect(&model_.stav(), &ZverejnenyStav::dotazChanged, this,
            [this](const std::optional<DotazNahravani>& d) {
                // A withdrawn question stays until its view goes.
                if (d && d != dotaz_) {
                    zobraz(d);
                }
            });
    zobraz(model_.stav().dotaz());
}

QLabel& LiDotazObsah::titulek() {
    return *titulek_;
}

QLabel& LiDotazObsah::text() {
    return *text_;
}

QLabel& LiDotazObsah::odpocet() {
    return *odpocet_;
}

void LiDotazObsah::zobraz(const std::optional<DotazNahravani>& dotaz) {
    dotaz_ = dotaz;
    for (QWidget* w : {static_cast<QWidget*>(titulek_), static_cast<QWidget*>(text_)}) {
        w->setVisible(dotaz.has_value());
    }
    if (!dotaz) {
        odpocet_->hide();
        tik_.stop();
        for (LiTlacitko* t : {nahravatDal_, zastavit_}) {
            if (t) {
                t->hide();
            }
        }
        return;
    }
    titulek_->setText(dotaz->titulek);
    text_->setText(dotaz->text);
    tlacitka(dotaz->druh);
    obnovOdpocet();
    if (dotaz->vyprsi) {
        tik_.start();
    } else {
        tik_.stop();
    }
}

void LiDotazObsah::obnovOdpocet() {
    const bool ukazat = dotaz_ && dotaz_->vyprsi;
    odpocet_->setVisible(ukazat);
    if (!ukazat) {
        return;
    }
    const QDateTime ted = Hodiny::ted();
    odpocet_->setText(LiTextyDotazu::zbyva(*dotaz_->vyprsi, ted));
    odpocet_->setAccessibleName(LiTextyDotazu::zbyvaNahlas(*dotaz_->vyprsi, ted));
}

void LiDotazObsah::tlacitka(DotazNahravani::Druh druh) {
    if (druhTlacitek_ == druh) {
        return;
    }
    druhTlacitek_ = druh;
    delete nahravatDal_;
    delete zastavit_;
    const bool konec = druh == DotazNahravani::Druh::schuzkaSkoncila;
    const LiStyl vedlejsi = LiStyl::vedlejsi(LiMiry::vyskaTlacitka, LiPismo::Tlacitka::vedlejsi.px);
    nahravatDal_ =
        new LiTlacitko(konec ? vedlejsi : LiStyl::plny(LiBarvy::jaPlna, LiMiry::vyskaTlacitka),
                       LiTextyDotazu::nahravatDal, this);
    zastavit_ = new LiTlacitko(
        konec ? LiStyl::plny(LiBarvy::nahravaniPlna, LiMiry::vyskaTlacitka) : vedlejsi,
        LiTextyDotazu::zastavit, this);
    nahravatDal_->setAccessibleName(LiTextyDotazu::nahravatDal);
    zastavit_->setAccessibleName(LiTextyDotazu::zastavit);
    connect(nahravatDal_, &QAbstractButton::clicked, this, [this] { model_.nahravatDal(); });
    connect(zastavit_, &QAbstractButton::clicked, this, [this] { model_.zastavit(); });
    radekTlacitek_->insertWidget(0, nahravatDal_);
    radekTlacitek_->insertWidget(1, zastavit_);
}

}  // namespace kvelo
