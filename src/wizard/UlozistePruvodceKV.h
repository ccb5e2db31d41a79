#pragma once

#include "wizard/PruvodceSluzby.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kvelo {

// The wizard's stored state over two plain functions, one that reads a value
// by key and one that writes it (an invalid QVariant is none: reading
// nothing, or removing the key). The same rules run over the settings domain,
// over memory and over whatever a test supplies. Values are Booleans,
// integers, texts and dates; a value of another type than expected reads as
// absent. Main thread.
class UlozistePruvodceKV final : public UlozistePruvodce {
public:
    using Cteni = std::function<QVariant(const QString& klic)>;
    using Zapis = std::function<void(const QString& klic, const QVariant& hodnota)>;

    UlozistePruvodceKV(Cteni cti, Zapis zapis);

    // A new, empty store in memory.
    static std::shared_ptr<UlozistePruvodceKV> pamet();
    // The store over the application's settings domain. The detection mode
    // is read from and written to the live settings object, and storing the
    // cloud-naming consent switches cloud naming to match, after the domain
    // holds the consent.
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
    std::optional<QString> text(const QString& klic) const;
    bool maDatum(const QString& klic) const;
    void ulozOdpovednost(bool potvrzena);
    void ulozSouhlas(std::optional<bool> souhlas);

    Cteni cti_;
    Zapis zapis_;
};

}  // namespace kvelo
