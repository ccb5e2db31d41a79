#pragma once

#include "core/PolozkyNastaveni.h"
#include "core/UlozeneNastaveni.h"
#include "wizard/PruvodceSluzby.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kvelo {

class Nastaveni;

// The wizard's stored state over two plain functions, one that reads a value
// by its declaration's key and one that writes it (an invalid QVariant is
// none: reading nothing, or removing the key), or over the settings domain in
// use. The same rules run over the settings domain, over memory and over
// whatever a test supplies. Values are Booleans,
// integers, texts and dates; a value of another type than expected reads as
// absent. Main thread.
//
// The application's settings among them (the detection mode, the countdown)
// are reached through their declarations: with a settings object, read from
// and assigned to it like any control of the settings window does; without
// one, kept under their keys in the settings' own stored form
// (core/PodobaNastaveni.h).
class UlozistePruvodceKV final : public UlozistePruvodce {
public:
    using Cteni = std::function<QVariant(const QString& klic)>;
    using Zapis = std::function<void(const QString& klic, const QVariant& hodnota)>;

    UlozistePruvodceKV(Cteni cti, Zapis zapis, Nastaveni* nastaveni = nullptr);

    // A new, empty store in memory.
    static std::shared_ptr<UlozistePruvodceKV> pamet();
    // The store over the application's settings domain and its live settings
    // object. Storing the cloud-naming consent switches cloud naming to
    // match, after the domain holds the consent.
    static std::shared_ptr<UlozistePruvodceKV> kvelo();

    // The reader a store over functions was made with (none for kvelo()), for
    // a store that puts its own values over another's.
    const Cteni& cteni() const { return cti_; }
    // The keys a store in memory holds; none for any other.
    QStringList ulozeneKlice() const { return klice_ ? klice_() : QStringList(); }

    // The raw stored value of a setting the guide keeps.
    template <typename P>
    QVariant hodnota(const P& polozka) const {
        return ulozene_ ? ulozene_->surova(polozka) : cti_(polozka.klic);
    }

    bool dokonceno() const override;
    // Only for a finished wizard; 1 when no version was stored.
    std::optional<int> dokoncenaVerze() const override;
    std::optional<PruvodceKrok> posledniKrok() const override;
    // 15 when absent, never below 3.
    int odpocetSekund() const override;
    int automatickychOtevreni() const override;
    void nastavAutomatickychOtevreni(int pocet) override;
    VolbyPruvodce nactiVolby() const override;
    // Writes what differs from the stored choices.
    void uloz(const VolbyPruvodce& volby) override;
    // Writes what differs from the previous choices, reading nothing.
    void uloz(const VolbyPruvodce& volby, const VolbyPruvodce& zmenenoProti) override;
    // Stores the detection mode when no known one is stored.
    void doplnChybejici(const VolbyPruvodce& volby) override;
    void ulozPosledniKrok(PruvodceKrok krok) override;
    // Finished in `verze`, now; the last step is forgotten.
    void oznacDokonceno(int verze) override;
    bool zvukOveren() const override;
    void ulozZvukOveren(bool overen) override;

private:
    std::optional<bool> logicka(const PrimaPolozka<bool>& polozka) const;
    // A whole number within the range of int.
    template <typename T>
    std::optional<int> cislo(const PrimaPolozka<T>& polozka) const;
    bool maDatum(const PrimaPolozka<QDateTime>& polozka) const;
    // An invalid value removes the key.
    template <typename T>
    void zapisSkryte(const PrimaPolozka<T>& polozka, const QVariant& hodnota);
    // A setting of the table. None only without a settings object, for a
    // key that is missing or holds no value of the setting.
    template <typename T>
    std::optional<T> cti(const Polozka<T>& polozka) const;
    template <typename T>
    void zapis(const Polozka<T>& polozka, const T& hodnota);
    void ulozOdpovednost(bool potvrzena);
    void ulozSouhlas(std::optional<bool> souhlas);

    Cteni cti_;
    Zapis zapis_;
    Nastaveni* nastaveni_;
    // The settings domain in use, in place of cti_ and zapis_ (kvelo()).
    std::optional<UlozeneNastaveni> ulozene_;
    std::function<QStringList()> klice_;
};

}  // namespace kvelo
