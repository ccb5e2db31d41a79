#pragma once

#include "detection/DetekceKatalog.h"

#include <QString>

#include <optional>
#include <vector>

namespace kvelo {

// The meeting found in a browser's tabs.
struct DetekceSchuzka {
    QString sluzba;
    std::optional<QString> nazev;

    bool operator==(const DetekceSchuzka&) const = default;
};

// Finding the meeting in a browser's tab text: one line "A", tab, address,
// tab, title for the front tab, and one line "K", tab, address, tab, title per
// tab. Pure functions, callable from any thread.
namespace DetekceKarty {

struct Karta {
    QString url;
    QString titulek;
    bool aktivni = false;

    bool operator==(const Karta&) const = default;
};

struct Sluzba {
    QString nazev;
    // The address is certainly a meeting, not just the service's site.
    bool silna = false;

    bool operator==(const Sluzba&) const = default;
};

std::vector<Karta> rozparsuj(const QString& text);
std::optional<Sluzba> sluzba(const QString& url);
std::optional<QString> nazevSchuzky(const QString& titulek);
std::optional<DetekceSchuzka> schuzka(const QString& text);
QString popis(const DetekceSchuzka& schuzka, const DetekceAplikace& aplikace);

}  // namespace DetekceKarty
}  // namespace kvelo
