#pragma once

#include "app/Rizeni.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"
#include "ui/spolecne/LiVzhled.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

namespace kvelo {

class ZverejnenyStav;

// What the tray item shows for one icon state: its picture, its short title
// (the countdown, the recording's length, the progress), which the tooltip
// carries after its sentence, and that sentence. Pure functions: the tray controller asks them
// on every refresh, the tests ask them without a tray.
namespace IkonaVListe {

// The title's text with the one font it is drawn in; an empty title has no
// font.
struct Titulek {
    QString text;
    std::optional<QFont> pismo;
    bool operator==(const Titulek& jiny) const { return text == jiny.text && pismo == jiny.pismo; }
};

struct Vzhled {
    // None only when a warning triangle cannot be drawn.
    std::optional<QImage> obrazek;
    Titulek titulek;
    // A template picture is an alpha mask that takes the panel's text
    // colour; the others keep their colours.
    bool sablona = true;
};

// `delka`: seconds since the recording started; `odpocet`: the seconds left
// of an offer's countdown. `meritko` is the screen's scale, `barvaTextu` the
// colour of the panel's text, in which a template picture is painted.
Vzhled vzhled(const Rizeni::StavIkony& stav, double delka, std::optional<int> odpocet,
              double meritko = 1, const QColor& barvaTextu = LiBarvy::cerna.stala());

// The warning triangle at a pixel size: a white sign on red or a black sign
// on yellow.
std::optional<QImage> trojuhelnik(double velikost, bool cerveny, double meritko = 1);

// The text with its font: the interface font in the style, with the default
// font's figures, which have equal widths.
Titulek titulek(const QString& text, LiStylPisma styl);

// Two pictures side by side, `mezera` apart, each centred vertically.
QImage vedleSebe(const QImage& prvni, const QImage& druhy, double mezera);

// The tooltip with the title after it: a panel draws the picture in a
// square too small for the title beside it.
QString sTitulkem(const QString& popisek, const Titulek& titulek);

// What the tooltip sentence reads of the state object.
struct Okolnosti {
    std::optional<QString> upozorneni;
    std::optional<QString> chybiPovoleni;
    std::optional<QString> problemModelu;
    std::optional<Pripravenost::Problem> nepripraveno;
    std::optional<QString> popisNabidky;  // the offered call's description
    bool nabidka = false;
    std::optional<DotazNahravani> dotaz;
};
Okolnosti okolnosti(const ZverejnenyStav& stav);

QString popisek(const Rizeni::StavIkony& stav, const Okolnosti& o);

// The icon state of the state object as the tray shows it.
Rizeni::StavIkony stavZ(const ZverejnenyStav& stav);

}  // namespace IkonaVListe
}  // namespace kvelo
