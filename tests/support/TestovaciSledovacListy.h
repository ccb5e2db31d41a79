#pragma once

#include "SoukromaSbernice.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>

namespace kvelo::test {

// A test StatusNotifierWatcher (kvelo_test_sni) on a private bus: tray icons
// of programs on that bus register with it as they would with a desktop's
// panel. The test reads a registered item's properties and activates it as a
// panel does on a click. Stopped with the test.
class TestovaciSledovacListy {
public:
    explicit TestovaciSledovacListy(const SoukromaSbernice& sbernice);
    ~TestovaciSledovacListy();

    TestovaciSledovacListy(const TestovaciSledovacListy&) = delete;
    TestovaciSledovacListy& operator=(const TestovaciSledovacListy&) = delete;

    bool bezi() const { return bezi_; }
    const QString& chyba() const { return chyba_; }

    // Every registered item as "service/path", in order.
    QStringList polozky() const;

    // A property of the item's org.kde.StatusNotifierItem interface.
    QVariant vlastnost(const QString& polozka, const QString& nazev) const;
    // The title of its tooltip.
    std::optional<QString> popisek(const QString& polozka) const;
    // Its picture: the largest of IconPixmap, or the file IconName names.
    QImage obrazek(const QString& polozka) const;
    // How many signals named `nazev` (NewIcon, NewToolTip, …) the items
    // have sent so far.
    int pocetSignalu(const QString& nazev) const;
    // Activate(x, y), as a panel calls on a click; true when it was taken.
    bool aktivuj(const QString& polozka, int x = 0, int y = 0) const;
    // Clicks the entry labelled `text` of the item's menu (com.canonical.dbusmenu),
    // as a panel does; false when the menu has no such entry. It does not wait
    // for what the click does: that may be a question left open.
    bool klikniVNabidce(const QString& polozka, const QString& text) const;

private:
    const SoukromaSbernice& sbernice_;
    QTemporaryDir slozka_;
    QProcess proces_;
    bool bezi_ = false;
    QString chyba_;
};

}  // namespace kvelo::test
