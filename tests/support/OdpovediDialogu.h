#pragma once

#include "platform/plocha/Dialogy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo::test {

// Answers the windows' dialogs as a user would, and remembers what they
// asked.
class OdpovediDialogu final : public Dialogy {
public:
    struct Dotaz {
        QString titulek;
        QString zprava;
        QStringList tlacitka;
        // Shown as a failure, with a warning sign.
        bool varovani = false;
        // The buttons Return and Escape press, where the box names them.
        std::optional<int> vychozi;
        std::optional<int> zruseni;
    };

    QStringList otevriSoubory(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> ulozSoubor(const QString&, const QString&, const QString&,
                                      const QString&) override {
        return std::nullopt;
    }
    void varovani(const QString& zprava, const QString&, const QString&) override {
        otazky.append({zprava, {}, {}, true, std::nullopt, std::nullopt});
    }
    std::optional<int> nabidka(const QStringList& polozky) override {
        nabidky.append(polozky);
        return std::nullopt;
    }
    std::optional<int> potvrzeni(const QString& titulek, const QString& zprava,
                                 const QStringList& tlacitka, bool) override {
        otazky.append({titulek, zprava, tlacitka, false, std::nullopt, std::nullopt});
        return odpoved;
    }
    std::optional<int> chyba(const QString& titulek, const QString& zprava,
                             const QStringList& tlacitka) override {
        otazky.append({titulek, zprava, tlacitka, true, std::nullopt, std::nullopt});
        return odpoved;
    }
    std::optional<int> otazka(const Otazka& o) override {
        QStringList texty;
        for (const Otazka::Tlacitko& t : o.tlacitka) {
            texty.append(t.text);
        }
        otazky.append(
            {o.text, o.informace, texty, o.znak == Otazka::Znak::varovani, o.vychozi, o.zruseni});
        return odpoved;
    }
    void oAplikaci(const QString& titulek, const QString& text) override {
        otazky.append({titulek, text, {}, false, std::nullopt, std::nullopt});
    }

    std::optional<QString> vyberSlozku(const QString& zprava, const QString&,
                                       const QString&) override {
        otazky.append({zprava, {}, {}, false, std::nullopt, std::nullopt});
        return slozka;
    }

    // The alerts of failed actions the window showed.
    QStringList chyby() const {
        QStringList texty;
        for (const Dotaz& o : otazky) {
            if (o.titulek == QStringLiteral("Akce se nepovedla")) {
                texty.append(o.zprava);
            }
        }
        return texty;
    }

    QList<Dotaz> otazky;
    // The items of every menu offered, none of them chosen.
    QList<QStringList> nabidky;
    std::optional<int> odpoved = 0;
    // The folder a folder dialog answers.
    std::optional<QString> slozka;
};

}  // namespace kvelo::test
