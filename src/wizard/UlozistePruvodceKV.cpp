/*
 * Stores the wizard's state behind typed readers and writers with two separate switches. The
 * wizard's own keys go through hodnota() and zapisSkryte(), to ulozene_ when it is set and
 * otherwise to the two functions. Application settings go through cti() and zapis(), to nastaveni_
 * when there is one and otherwise to the same functions. The public methods add the rules on top:
 * defaults for absent values and, in several, a comparison before writing.
 */
#include "wizard/UlozistePruvodceKV.h"

#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "core/PodobaNastaveni.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace kvelo {

namespace {

const QString zdrojPruvodce = QStringLiteral("pruvodce");

}  // namespace

namespace p = PolozkyNastaveni::pruvodce;

UlozistePruvodceKV::UlozistePruvodceKV(Cteni cti, Zapis zapis, Nastaveni* nastaveni)
    : cti_(std::move(cti)), zapis_(std::move(zapis)), nastaveni_(nastaveni) {}

// The lambdas share one Schranka through the shared_ptr, so the memory lives as long as any copy
// of them, such as a reader taken with cteni(). Each call makes a new Schranka, and a missing key
// reads as an invalid QVariant.
std::shared_ptr<UlozistePruvodceKV> UlozistePruvodceKV::pamet() {
    struct Schranka {
        QHash<QString, QVariant> d;
    };
    const auto s = std::make_shared<Schranka>();
    const auto zapis = [s](const QString& klic, const QVariant& hodnota) {
        if (hodnota.isValid()) {
            s->d.insert(klic, hodnota);
        } else {
            s->d.remove(klic);
        }
    };
    auto u = std::make_shared<UlozistePruvodceKV>(
        [s](const QString& klic) { return s->d.value(klic); }, zapis);
    u->klice_ = [s] { return QStringList(s->d.keyBegin(), s->d.keyEnd()); };
    return u;
}

std::shared_ptr<UlozistePruvodceKV> UlozistePruvodceKV::kvelo() {
    auto u = std::make_shared<UlozistePruvodceKV>(Cteni(), Zapis(), &Nastaveni::shared());
    // With cti_ and zapis_ empty, calling them would throw std::bad_function_call, so ulozene_
    // must be set before the store is used.
    u->ulozene_ = Nastaveni::ulozene();
    return u;
}

template <typename T>
std::optional<T> UlozistePruvodceKV::cti(const Polozka<T>& polozka) const {
    if (nastaveni_) {
        return nastaveni_->cti(polozka);
    }
    return zUlozeni<T>(hodnota(polozka));
}

template <typename T>
void UlozistePruvodceKV::zapis(const Polozka<T>& polozka, const T& hodnota) {
    if (nastaveni_) {
        nastaveni_->zapis(polozka, hodnota);
    } else {
        zapis_(polozka.klic, doUlozeni(hodnota));
    }
}

template <typename T>
void UlozistePruvodceKV::zapisSkryte(const PrimaPolozka<T>& polozka, const QVariant& hodnota) {
    if (ulozene_) {
        ulozene_->zapisSurovou(polozka, hodnota);
    } else {
        zapis_(polozka.klic, hodnota);
    }
}

std::optional<bool> UlozistePruvodceKV::logicka(const PrimaPolozka<bool>& polozka) const {
    return zUlozeni<bool>(hodnota(polozka));
}

template <typename T>
std::optional<int> UlozistePruvodceKV::cislo(const PrimaPolozka<T>& polozka) const {
    return zUlozeni<int>(hodnota(polozka));
}

bool UlozistePruvodceKV::maDatum(const PrimaPolozka<QDateTime>& polozka) const {
    return hodnota(polozka).typeId() == QMetaType::QDateTime;
}

bool UlozistePruvodceKV::dokonceno() const {
    return logicka(p::dokoncen).value_or(false);
}

std::optional<int> UlozistePruvodceKV::dokoncenaVerze() const {
    if (!dokonceno()) {
        return std::nullopt;
    }
    return cislo(p::verze).value_or(1);
}

std::optional<PruvodceKrok> UlozistePruvodceKV::posledniKrok() const {
    const auto c = cislo(p::posledniKrok);
    return c ? krokZCisla(*c) : std::nullopt;
}

int UlozistePruvodceKV::odpocetSekund() const {
    // A stored 2 gives 3, a stored 10 stays 10.
    return std::max(3, cti(PolozkyNastaveni::odpocetSekund).value_or(15));
}

bool UlozistePruvodceKV::zvukOveren() const {
    return logicka(p::zvukOveren).value_or(false);
}

void UlozistePruvodceKV::ulozZvukOveren(bool overen) {
    // An absent flag reads as false, so storing false over a missing key writes nothing.
    if (overen != zvukOveren()) {
        zapisSkryte(p::zvukOveren, overen);
    }
}

int UlozistePruvodceKV::automatickychOtevreni() const {
    return cislo(p::automatickyOtevren).value_or(0);
}

void UlozistePruvodceKV::nastavAutomatickychOtevreni(int pocet) {
    zapisSkryte(p::automatickyOtevren, pocet);
}

VolbyPruvodce UlozistePruvodceKV::nactiVolby() const {
    // Without a known stored mode, the choices' own default.
    VolbyPruvodce v;
    v.rezim = cti(PolozkyNastaveni::rezim).value_or(v.rezim);
    v.odpovednostPotvrzena = maDatum(p::odpovednostPotvrzena);
    v.pojmenovaniVCloudu = logicka(p::pojmenovaniVCloudu);
    return v;
}

// The date itself is the flag: confirming writes the current time, withdrawing removes the key,
// and when the stored state already agrees nothing is written.
void UlozistePruvodceKV::ulozOdpovednost(bool potvrzena) {
    const bool ulozena = maDatum(p::odpovednostPotvrzena);
    // An older confirmation keeps its date.
    if (potvrzena && !ulozena) {
        zapisSkryte(p::odpovednostPotvrzena, Hodiny::ted());
    } else if (!potvrzena && ulozena) {
        zapisSkryte(p::odpovednostPotvrzena, {});
    }
}

void UlozistePruvodceKV::ulozSouhlas(std::optional<bool> souhlas) {
    if (souhlas) {
        // A refusal is an answer too: false is stored with its date and source, and only an empty
        // optional clears the three keys.
        zapisSkryte(p::pojmenovaniVCloudu, *souhlas);
        zapisSkryte(p::pojmenovaniVCloudDatum, Hodiny::ted());
        zapisSkryte(p::pojmenovaniVCloudZdroj, zdrojPruvodce);
        // Cloud naming follows the consent in the live settings. The consent
        // first: its observer, woken by the switch, then finds the equal
        // consent stored and leaves its source alone.
        if (nastaveni_) {
            zapis(PolozkyNastaveni::pojmenovatPresClaude, *souhlas);
        }
    } else {
        zapisSkryte(p::pojmenovaniVCloudu, {});
        zapisSkryte(p::pojmenovaniVCloudDatum, {});
        zapisSkryte(p::pojmenovaniVCloudZdroj, {});
    }
}

void UlozistePruvodceKV::uloz(const VolbyPruvodce& volby) {
    // cti() returns an optional, so an absent mode differs from any chosen one and gets written.
    // Likewise below, no answer and a stored false count as different.
    if (cti(PolozkyNastaveni::rezim) != volby.rezim) {
        zapis(PolozkyNastaveni::rezim, volby.rezim);
    }
    ulozOdpovednost(volby.odpovednostPotvrzena);
    const auto ulozeny = logicka(p::pojmenovaniVCloudu);
    if (volby.pojmenovaniVCloudu != ulozeny) {
        ulozSouhlas(volby.pojmenovaniVCloudu);
    }
}

// Where both choices agree the stored value stays, even if it was changed elsewhere in the
// meantime; comparing with the store instead would overwrite that change with the older choice.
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
    // The qualifier is needed: inside the class a plain cislo finds the member that reads a key
    // and hides the free function.
    zapisSkryte(p::posledniKrok, kvelo::cislo(krok));
}

void UlozistePruvodceKV::oznacDokonceno(int verze) {
    zapisSkryte(p::dokoncen, true);
    zapisSkryte(p::verze, verze);
    zapisSkryte(p::dokoncenDatum, Hodiny::ted());
    zapisSkryte(p::posledniKrok, {});
}

}  // namespace kvelo
