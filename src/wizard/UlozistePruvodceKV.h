#pragma once

#include "core/PolozkyNastaveni.h"
#include "wizard/PruvodceSluzby.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kvelo {

class Nastaveni;

// The wizard's stored state over two plain functions, one that reads a value
// by key and one that writes it (an invalid QVariant is none: reading
// nothing, or removing the key). The same rules run over the settings domain,
// over memory and over whatever a test supplies. Values are Booleans,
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

    // The raw stored value.
    QVariant hodnota(const QString& klic) const { return cti_(klic); }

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
    std::optional<bool> logicka(const QString& klic) const;
    std::optional<int> cislo(const QString& klic) const;
    bool maDatum(const QString& klic) const;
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
};

}  // namespace kvelo
