#pragma once

#include "app/OknaAplikace.h"

#include <QStringList>

// A substitute for the application's windows that only notes what was
// asked of it: installed as the window port for its lifetime, the one
// installed before it back afterwards.
namespace kvelo::test {

class ZaznamOken final : public OknaAplikace {
public:
    ZaznamOken() : predtim_(nainstalujOkna(this)) {}
    ~ZaznamOken() override { nainstalujOkna(predtim_); }
    ZaznamOken(const ZaznamOken&) = delete;
    ZaznamOken& operator=(const ZaznamOken&) = delete;

    // What was asked, in order: "knihovna" (with ":" and the transcript
    // when one is selected), "nastaveni", "pruvodce" (":od-zacatku"),
    // "hlaseni:" and the description, "povoleni" (":po-migraci"),
    // "nabidka.ukaz", "nabidka.skryj", "dotaz.ukaz", "dotaz.skryj".
    QStringList zaznam;
    // What popoverJeVidet() answers.
    bool popover = false;
    // What pruvodceJeOtevreny() answers.
    bool pruvodce = false;
    // What smiUkoncit() answers.
    bool odpovedNaUkonceni = true;

    void otevriKnihovnu(const std::optional<QString>& vybrat) override {
        zaznam.append(QStringLiteral("knihovna") +
                      (vybrat ? QLatin1Char(':') + *vybrat : QString()));
    }
    void otevriNastaveni() override { zaznam.append(QStringLiteral("nastaveni")); }
    void otevriPruvodce(bool odZacatku) override {
        zaznam.append(odZacatku ? QStringLiteral("pruvodce:od-zacatku")
                                : QStringLiteral("pruvodce"));
    }
    void otevriHlaseni(const QString& popis) override {
        zaznam.append(QStringLiteral("hlaseni:") + popis);
    }
    void otevriPovoleni(bool poMigraci) override {
        zaznam.append(poMigraci ? QStringLiteral("povoleni:po-migraci")
                                : QStringLiteral("povoleni"));
    }
    bool popoverJeVidet() const override { return popover; }
    bool pruvodceJeOtevreny() const override { return pruvodce; }
    bool smiUkoncit(std::function<void()>) override { return odpovedNaUkonceni; }
    void ukazNabidku() override { zaznam.append(QStringLiteral("nabidka.ukaz")); }
    void skryjNabidku() override { zaznam.append(QStringLiteral("nabidka.skryj")); }
    void ukazDotaz() override { zaznam.append(QStringLiteral("dotaz.ukaz")); }
    void skryjDotaz() override { zaznam.append(QStringLiteral("dotaz.skryj")); }

private:
    OknaAplikace* predtim_;
};

}  // namespace kvelo::test
