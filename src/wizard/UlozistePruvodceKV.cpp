#include "wizard/UlozistePruvodceKV.h"

#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "core/RezimDetekce.h"
#include "wizard/PruvodceKlice.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>

namespace kvelo {

namespace {

const QString zdrojPruvodce = QStringLiteral("pruvodce");

QVariant zDomeny(const DomenaNastaveni& d, const QString& klic) {
    if (const auto b = d.logicka(klic)) {
        return *b;
    }
    if (const auto c = d.celeCislo(klic)) {
        return *c;
    }
    if (const auto datum = d.datum(klic)) {
        return *datum;
    }
    if (const auto t = d.text(klic)) {
        return *t;
    }
    return {};
}

void doDomeny(DomenaNastaveni& d, const QString& klic, const QVariant& hodnota) {
    switch (hodnota.typeId()) {
        case QMetaType::Bool:
            d.nastavLogickou(klic, hodnota.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            d.nastavCeleCislo(klic, hodnota.toLongLong());
            break;
        case QMetaType::QString:
            d.nastavText(klic, hodnota.toString());
            break;
        case QMetaType::QDateTime:
            d.nastavDatum(klic, hodnota.toDateTime());
            break;
        default:
            d.odeber(klic);
    }
}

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
        [](const QString& klic) { return zDomeny(Nastaveni::domena(), klic); },
        [](const QString& klic, const QVariant& hodnota) {
            doDomeny(Nastaveni::domena(), klic, hodnota);
            // The domain first: the consent's observer, woken by the switch,
            // then finds the equal consent stored and leaves its source alone.
            if (klic == PruvodceKlice::pojmenovaniVCloudu && hodnota.typeId() == QMetaType::Bool) {
                Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, hodnota.toBool());
            }
        },
        &Nastaveni::shared());
}

std::optional<bool> UlozistePruvodceKV::logicka(const QString& klic) const {
    const QVariant v = cti_(klic);
    return v.typeId() == QMetaType::Bool ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<int> UlozistePruvodceKV::cislo(const QString& klic) const {
    const QVariant v = cti_(klic);
    if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    const qint64 c = v.toLongLong();
    if (c < std::numeric_limits<int>::min() || c > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(c);
}

std::optional<RezimDetekce> UlozistePruvodceKV::rezim() const {
    if (nastaveni_) {
        return nastaveni_->cti(PolozkyNastaveni::rezim);
    }
    const QVariant v = cti_(PolozkyNastaveni::rezim.klic);
    return v.typeId() == QMetaType::QString ? rezimZTextu(v.toString()) : std::nullopt;
}

std::optional<int> UlozistePruvodceKV::odpocet() const {
    if (nastaveni_) {
        return nastaveni_->cti(PolozkyNastaveni::odpocetSekund);
    }
    return cislo(PolozkyNastaveni::odpocetSekund.klic);
}

void UlozistePruvodceKV::ulozRezim(RezimDetekce rezim) {
    if (nastaveni_) {
        nastaveni_->zapis(PolozkyNastaveni::rezim, rezim);
    } else {
        zapis_(PolozkyNastaveni::rezim.klic, textRezimu(rezim));
    }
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
    return std::max(3, odpocet().value_or(15));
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
    v.rezim = rezim().value_or(v.rezim);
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
    } else {
        zapis_(PruvodceKlice::pojmenovaniVCloudu, {});
        zapis_(PruvodceKlice::pojmenovaniVCloudDatum, {});
        zapis_(PruvodceKlice::pojmenovaniVCloudZdroj, {});
    }
}

void UlozistePruvodceKV::uloz(const VolbyPruvodce& volby) {
    if (rezim() != volby.rezim) {
        ulozRezim(volby.rezim);
    }
    ulozOdpovednost(volby.odpovednostPotvrzena);
    const auto ulozeny = logicka(PruvodceKlice::pojmenovaniVCloudu);
    if (volby.pojmenovaniVCloudu != ulozeny) {
        ulozSouhlas(volby.pojmenovaniVCloudu);
    }
}

void UlozistePruvodceKV::uloz(const VolbyPruvodce& volby, const VolbyPruvodce& zmenenoProti) {
    if (volby.rezim != zmenenoProti.rezim) {
        ulozRezim(volby.rezim);
    }
    if (volby.odpovednostPotvrzena != zmenenoProti.odpovednostPotvrzena) {
        ulozOdpovednost(volby.odpovednostPotvrzena);
    }
    if (volby.pojmenovaniVCloudu != zmenenoProti.pojmenovaniVCloudu) {
        ulozSouhlas(volby.pojmenovaniVCloudu);
    }
}

void UlozistePruvodceKV::doplnChybejici(const VolbyPruvodce& volby) {
    if (!rezim()) {
        ulozRezim(volby.rezim);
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
