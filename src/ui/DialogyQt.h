#pragma once

#include "platform/plocha/Dialogy.h"

namespace kvelo {

// The real dialogs: the desktop's file panels, message boxes and a menu at
// the pointer, over the active window; a box of the application over every
// window. A box shows outside text (a title
// from any file or AI client) as it is and within the screen it opens on.
class DialogyQt final : public Dialogy {
public:
    QStringList otevriSoubory(const QString& tlacitko, const QString& zprava,
                              const QString& filtr) override;
    std::optional<QString> ulozSoubor(const QString& navrh, const QString& tlacitko,
                                      const QString& zprava, const QString& filtr) override;
    void varovani(const QString& zprava, const QString& informace,
                  const QString& tlacitko) override;
    std::optional<int> nabidka(const QStringList& polozky) override;
    std::optional<int> potvrzeni(const QString& titulek, const QString& zprava,
                                 const QStringList& tlacitka, bool zrusit) override;
    std::optional<int> chyba(const QString& titulek, const QString& zprava,
                             const QStringList& tlacitka) override;
    std::optional<int> otazka(const Otazka& otazka) override;
    void oAplikaci(const QString& titulek, const QString& text) override;
    std::optional<QString> vyberSlozku(const QString& zprava, const QString& tlacitko,
                                       const QString& od) override;
};

}  // namespace kvelo
