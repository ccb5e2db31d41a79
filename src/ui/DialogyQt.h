#pragma once

#include "platform/plocha/Dialogy.h"

#include <QMessageBox>

#include <memory>

namespace kvelo {

// The boxes the real dialogs show, made but not shown, in the look of the
// application's windows: its buttons, and its own sign in place of the
// desktop's stock one (the warning triangle, or the application's icon over
// a question). The renders show them as they are. Main thread.
namespace OknaDialogu {
// A question's box over `rodic`. Each button holds its index among the
// question's buttons under this property; the box orders them as the
// desktop does.
inline constexpr char poradiTlacitka[] = "kvelo-poradi-tlacitka";
std::unique_ptr<QMessageBox> otazka(const Otazka& otazka, QWidget* rodic);
// A warning with one button that closes it.
std::unique_ptr<QMessageBox> varovani(const QString& zprava, const QString& informace,
                                      const QString& tlacitko, QWidget* rodic);
// The about box: the product's name and version under its icon.
std::unique_ptr<QMessageBox> oAplikaci(const QString& titulek, const QString& text, QWidget* rodic);
}  // namespace OknaDialogu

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
