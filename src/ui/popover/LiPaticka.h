#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kvelo {

class LiTlacitko;

// The popover's bottom menu: the wizard, the library, a problem report,
// updates and quitting, each a full-width item with its shortcut's text.
class LiPaticka : public QWidget {
    Q_OBJECT

public:
    enum class Druh { dokoncitNastaveni, pruvodce, knihovna, nahlasit, aktualizace, ukoncit };

    struct Polozka {
        Druh druh;
        QString titulek;
        QString zkratka;
        bool operator==(const Polozka&) const = default;
    };

    // What decides the items.
    struct Vstup {
        // The wizard is due but no longer opens by itself.
        bool dokoncitNastaveni = false;
        // A production build with an update service.
        bool aktualizace = false;
        std::optional<QString> dostupnaAktualizace;
        bool nahrava = false;
    };

    static QList<Polozka> polozky(const Vstup& vstup);

    explicit LiPaticka(std::function<void(Druh)> akce, QWidget* rodic = nullptr);

    // Rebuilds the items when they differ from the shown ones.
    void nastav(const QList<Polozka>& polozky);
    const QList<Polozka>& polozky() const { return polozky_; }
    QList<LiTlacitko*> tlacitka() const { return tlacitka_; }
    // The item of that kind, when shown.
    LiTlacitko* tlacitko(Druh druh) const;

private:
    // One item: the title, a flexible space and the shortcut's text.
    LiTlacitko* polozka(const QString& titulek, const QString& zkratka, Druh druh);

    std::function<void(Druh)> akce_;
    QList<Polozka> polozky_;
    QList<LiTlacitko*> tlacitka_;
};

}  // namespace kvelo
