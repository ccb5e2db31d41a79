#include "wizard/UlozistePruvodceKV.h"

#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "core/PodobaNastaveni.h"
#include "wizard/PruvodceKlice.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace kvelo {

namespace {

const QString zdrojPruvodce = QStringLiteral("pruvodce");

}  // namespace

UlozistePruvodceKV::UlozistePruvodceKV(Cteni cti, Zapis zapis, Nastaveni* nastaveni)
    : cti_(std::move(cti)), zapis_(std::move(zapis)), nastaveni_(nastaveni) {}

std::shared_ptr<UlozistePruvodceKV> UlozistePruvodceKV::pamet() {
    struct Schranka {
        QHash<QString, QVariant> d;
    };
    const auto s = std::make_shared<Schranka>();
    return std::make_shared<UlozistePruvodceKV>(
        [s](const QString& klic) { return s->d.value(klic); },
        [s](const QString& klic, const QVariant& hodnota) {
            if (hodnota.isValid()) {
                s->d.insert(klic, hodnota);
            } else {
                s->d.remove(klic);
            }
        });
}

std::shared_ptr<UlozistePruvodceKV> UlozistePruvodceKV::kvelo() {
    return std::make_shared<UlozistePruvodceKV>(
        [](const QString& klic) { return Nastaveni::domena().ulozena(klic); },
        [](const QString& klic, const QVariant& hodnota) {
            Nastaveni::domena().uloz(klic, hodnota);
        },
        &Nastaveni::shared());
}

template <typename T>
std::optional<T> UlozistePruvodceKV::cti(const Polozka<T>& polozka) const {
    if (nastaveni_) {
        return nastaveni_->cti(polozka);
    }
    return zUlozeni<T>(cti_(polozka.klic));
}

template <typename T>
void UlozistePruvodceKV::zapis(const Polozka<T>& polozka, const T& hodnota) {
    if (nastaveni_) {
        nastaveni_->zapis(polozka, hodnota);
    } else {
        zapis_(polozka.klic, doUlozeni(hodnota));
    }
}

std::optional<bool> UlozistePruvodceKV::logicka(const QString& klic) const {
    return zUlozeni<bool>(cti_(klic));
}

std::optional<int> UlozistePruvodceKV::cislo(const QString& klic) const {
    return zUlozeni<int>(cti_(klic));
}

bool UlozistePruvodceKV::maDatum(const QString& klic) const {
    return cti_(klic).typeId() == QMetaType::QDateTime;
}

bool UlozistePruvodceKV::dokonceno() const {
    return logicka(PruvodceKlice::dokoncen).value_or(false);
}

std::optional<int> UlozistePruvodceKV::dokoncenaVerze() const {
    if (!dokonceno()) {
        return std::nullopt;
    }
    return cislo(PruvodceKlice::verze).value_or(1);
}

std::optional<PruvodceKrok> UlozistePruvodceKV::posledniKrok() const {
    const auto c = cislo(PruvodceKlice::posledniKrok);
    return c ? krokZCisla(*c) : std::nullopt;
}

int UlozistePruvodceKV::odpocetSekund() const {
    return std::max(3, cti(PolozkyNastaveni::odpocetSekund).value_or(15));
}

bool UlozistePruvodceKV::zvukOveren() const {
    return logicka(PruvodceKlice::zvukOveren).value_or(false);
}

void UlozistePruvodceKV::ulozZvukOveren(bool overen) {
    if (overen != zvukOveren()) {
        zapis_(PruvodceKlice::zvukOveren, overen);
    }
}

int UlozistePruvodceKV::automatickychOtevreni() const {
    return cislo(PruvodceKlice::automatickyOtevren).value_or(0);
}

void UlozistePruvodceKV::nastavAutomatickychOtevreni(int pocet) {
    zapis_(PruvodceKlice::automatickyOtevren, pocet);
}

VolbyPruvodce UlozistePruvodceKV::nactiVolby() const {
    // Without a known stored mode, the choices' own default.
    VolbyPruvodce v;
    v.rezim = cti(PolozkyNastaveni::rezim).value_or(v.rezim);
    v.odpovednostPotvrzena = maDatum(PruvodceKlice::odpovednostPotvrzena);
    v.pojmenovaniVCloudu = logicka(PruvodceKlice::pojmenovaniVCloudu);
    return v;
}

void UlozistePruvodceKV::ulozOdpovednost(bool potvrzena) {
    const bool ulozena = maDatum(PruvodceKlice::odpovednostPotvrzena);
    // An older confirmation keeps its date.
    if (potvrzena && !ulozena) {
        zapis_(PruvodceKlice::odpovednostPotvrzena, Hodiny::ted());
    } else if (!potvrzena && ulozena) {
        zapis_(PruvodceKlice::odpovednostPotvrzena, {});
    }
}

void UlozistePruvodceKV::ulozSouhlas(std::optional<bool> souhlas) {
    if (souhlas) {
        zapis_(PruvodceKlice::pojmenovaniVCloudu, *souhlas);
        zapis_(PruvodceKlice::pojmenovaniVCloudDatum, Hodiny::ted());
        zapis_(PruvodceKlice::pojmenovaniVCloudZdroj, zdrojPruvodce);
        // Cloud naming follows the consent in the live settings. The consent
        // first: its observer, woken by the switch, then finds the equal
        // consent stored and leaves its source alone.
        if (nastaveni_) {
            zapis(PolozkyNastaveni::pojmenovatPresClaude, *souhlas);
        }
    } else {
        zapis_(PruvodceKlice::pojmenovaniVCloudu, {});
        zapis_(PruvodceKlice::pojmenovaniVCloudDatum, {});
        zapis_(PruvodceKlice::pojmenovaniVCloudZdroj, {});
    }
}

void UlozistePruvodceKV::uloz(const VolbyPruvodce& volby) {
    if (cti(PolozkyNastaveni::rezim) != volby.rezim) {
        zapis(PolozkyNastaveni::rezim, volby.rezim);
    }
    ulozOdpovednost(volby.odpovednostPotvrzena);
    const auto ulozeny = logicka(PruvodceKlice::pojmenovaniVCloudu);
    if (volby.pojmenovaniVCloudu != ulozeny) {
        ulozSouhlas(volby.pojmenovaniVCloudu);
    }
}

void UlozistePruvodceKV::uloz(const VolbyPruvodce& volby, const VolbyPruvodce& zmenenoProti) {
    if (volby.rezim != zmenenoProti.rezim) {
        zapis(PolozkyNastaveni::rezim, volby.rezim);
    }
    if (volby.odpovednostPotvrzena != zmenenoProti.odpovednostPotvrzena) {
        ulozOdpovednost(volby.odpovednostPotvrzena);
    }
    if (volby.pojmenovaniVCloudu != zmenenoProti.pojmenovaniVCloudu) {
        ulozSouhlas(volby.pojmenovaniVCloudu);
    }
}

void UlozistePruvodceKV::doplnChybejici(const VolbyPruvodce& volby) {
    if (!cti(PolozkyNastaveni::rezim)) {
        zapis(PolozkyNastaveni::rezim, volby.rezim);
    }
}

void UlozistePruvodceKV::ulozPosledniKrok(PruvodceKrok krok) {
    zapis_(PruvodceKlice::posledniKrok, kvelo::cislo(krok));
}

void UlozistePruvodceKV::oznacDokonceno(int verze) {
    zapis_(PruvodceKlice::dokoncen, true);
    zapis_(PruvodceKlice::verze, verze);
    zapis_(PruvodceKlice::dokoncenDatum, Hodiny::ted());
    zapis_(PruvodceKlice::posledniKrok, {});
}

}  // namespace kvelo
