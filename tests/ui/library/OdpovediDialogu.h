#pragma once

#include "library/Dialogy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo::test {

// Answers the library window's dialogs as a user would, and remembers what
// they asked.
class OdpovediDialogu final : public Dialogy {
public:
    struct Otazka {
        QString titulek;
        QString zprava;
        QStringList tlacitka;
        // Shown as a failure, with a warning sign.
        bool varovani = false;
    };

    QStringList otevriSoubory(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> ulozSoubor(const QString&, const QString&, const QString&,
                                      const QString&) override {
        return std::nullopt;
    }
    void varovani(const QString& zprava, const QString&, const QString&) override {
        otazky.append({zprava, {}, {}});
    }
    std::optional<int> nabidka(const QStringList&) override { return std::nullopt; }
    std::optional<int> potvrzeni(const QString& titulek, const QString& zprava,
                                 const QStringList& tlacitka, bool) override {
        otazky.append({titulek, zprava, tlacitka});
        return odpoved;
    }
    std::optional<int> chyba(const QString& titulek, const QString& zprava,
                             const QStringList& tlacitka) override {
        otazky.append({titulek, zprava, tlacitka, true});
        return odpoved;
    }

    std::optional<QString> vyberSlozku(const QString& zprava, const QString&,
                                       const QString&) override {
        otazky.append({zprava, {}, {}});
        return slozka;
    }
    // Goes ahead when the first button is the answer.
    bool varujPredZtratou(const VarovaniPredZtratou& varovani) override {
        ztraty.append(varovani);
        return odpoved == 0;
    }

    // The alerts of failed actions the window showed.
    QStringList chyby() const {
        QStringList texty;
        for (const Otazka& o : otazky) {
            if (o.titulek == QStringLiteral("Akce se nepovedla")) {
                texty.append(o.zprava);
            }
        }
        return texty;
    }

    QList<Otazka> otazky;
    QList<VarovaniPredZtratou> ztraty;
    std::optional<int> odpoved = 0;
    // The folder a folder dialog answers.
    std::optional<QString> slozka;
};

}  // namespace kvelo::test
