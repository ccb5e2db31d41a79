#pragma once

#include "core/DomenaNastaveni.h"
#include "core/PodobaNastaveni.h"
#include "core/PolozkyNastaveni.h"

#include <QJsonValue>
#include <QVariant>

#include <optional>
#include <type_traits>

namespace kvelo {

// The settings as the store holds them at this moment, another process's
// writes included, reached only through their declarations: every setting
// read straight from the store (PrimaPolozka), and the table's where code
// runs in another process or must see such writes. Writing a table setting
// here passes the live settings object by (Nastaveni::zapis announces it),
// so only code that stands in for another process does. Any thread.
class UlozeneNastaveni {
public:
    explicit UlozeneNastaveni(DomenaNastaveni& domena) : d_(&domena) {}

    // Nothing when the key is missing or holds no value of the setting.
    template <typename T>
    std::optional<T> cti(const PrimaPolozka<T>& polozka) const {
        return zUlozeni<T>(d_->ulozena(polozka.klic));
    }
    template <typename T>
    void zapis(const PrimaPolozka<T>& polozka, const std::type_identity_t<T>& hodnota) {
        d_->uloz(polozka.klic, doUlozeni(hodnota));
    }

    // A setting of the table as stored, or nothing; or with its default.
    template <typename T>
    std::optional<T> ulozeno(const Polozka<T>& polozka) const {
        return ulozenoVDomene(*d_, polozka);
    }
    template <typename T>
    T cti(const Polozka<T>& polozka) const {
        return ctiZDomeny(*d_, polozka);
    }
    template <typename T>
    void zapis(const Polozka<T>& polozka, const std::type_identity_t<T>& hodnota) {
        d_->uloz(polozka.klic, doUlozeni(hodnota));
    }

    // Of either kind of declaration: whether anything is stored under its
    // key, removing it, the stored value of whatever kind as its QVariant
    // (an invalid one removes it) and as the store keeps it.
    template <typename P>
    bool ma(const P& polozka) const {
        return d_->ma(polozka.klic);
    }
    template <typename P>
    void odeber(const P& polozka) {
        d_->odeber(polozka.klic);
    }
    template <typename P>
    QVariant surova(const P& polozka) const {
        return d_->ulozena(polozka.klic);
    }
    template <typename P>
    void zapisSurovou(const P& polozka, const QVariant& hodnota) {
        d_->uloz(polozka.klic, hodnota);
    }
    template <typename P>
    QJsonValue jakJeUlozena(const P& polozka) const {
        return d_->obsah().value(polozka.klic);
    }

private:
    DomenaNastaveni* d_;
};

}  // namespace kvelo
