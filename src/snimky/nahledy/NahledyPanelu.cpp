/*
 * Builds preview scenes of the offer, question and notice panels. The offer and the question read
 * the application's shared state object, so their builders reset it with necinnyStav, set what the
 * preview needs and only then create the content. The lists hold callbacks, so nothing in the
 * state changes until a scene is asked for.
 */
#include "Nahled.h"

#include "app/ZverejnenyStav.h"
#include "core/Hodiny.h"
#include "koren/AppStav.h"
#include "recorder/DotazNahravani.h"
#include "snimky/ukazky/DocasneNastaveni.h"
#include "ui/LiNahledVolby.h"
#include "ui/panely/HlaskaView.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/VzhledPanelu.h"

namespace kvelo {

namespace {

// A panel's content on a card, with the state object and the switches put
// back to idle when the scene ends.
std::unique_ptr<Scena> panel(ZverejnenyStav& stav, std::unique_ptr<QWidget> obsah, qreal polomer) {
    auto scena = std::make_unique<Scena>();
    // The reset acts on the shared state, not on a copy: a scene has to end before the next one is
    // prepared, or its end would clear the state under the other.
    scena->drzi.push_back(poKonci([&stav] { necinnyStav(stav); }));
    scena->pohled = std::move(obsah);
    scena->karta = polomer;
    return scena;
}

// A Meet call in Chrome offered, `zbyva` seconds of a 15-second countdown
// left; `upozorneno`: the participants were told.
std::unique_ptr<Scena> nabidka(AppStav& o, std::optional<int> zbyva, bool upozorneno) {
    ZverejnenyStav& stav = o.stav();
    necinnyStav(stav);
    // Set before the content is created, so that the content finds the 15 seconds in place.
    auto odpocet = docasneNastaveni(PolozkyNastaveni::odpocetSekund, 15);
    ZjistenyHovor hovor;
    hovor.bundleID = QStringLiteral("com.google.Chrome");
    hovor.aplikace = QStringLiteral("Google Chrome");
    hovor.popis = QStringLiteral("Google Meet v\u00A0Chrome");
    hovor.jisty = true;
    stav.setNabidka(hovor);
    // Empty means an offer without a countdown; 12 stands for 12 of the 15 seconds left.
    stav.setZbyvaOdpocet(zbyva);
    LiNahledVolby::upozornenoUcastniky = upozorneno;
    auto obsah = std::make_unique<LiNabidkaObsah>(o.modelyOken().nabidka);
    obsah->nastavOmezitPohyb(true);
    auto scena = panel(stav, std::move(obsah), VzhledPanelu::polomerNabidky);
    // The scene takes over the holder of the setting, which would otherwise be destroyed on
    // return, before the scene is used.
    scena->drzi.push_back(std::move(odpocet));
    return scena;
}

// Shows the question `d` at the panel's own fixed width. The question is set after the reset,
// which would clear it, and before the content is created as an argument of panel.
std::unique_ptr<Scena> dotaz(AppStav& o, const DotazNahravani& d) {
    necinnyStav(o.stav());
    o.stav().setDotaz(d);
    return panel(o.stav(),
                 std::make_unique<LiDotazObsah>(o.modelyOken().dotaz, VzhledPanelu::sirkaDotazu),
                 VzhledPanelu::polomer);
}

// The own notice panel, shown where notifications do not reach the user.
std::unique_ptr<Scena> hlasityPanel() {
    // The texts are passed in directly, so this scene needs neither the shared state nor a reset
    // at its end.
    auto scena = std::make_unique<Scena>();
    scena->pohled = std::make_unique<HlaskaView>(
        QStringLiteral("Nahrávání se zastavilo"),
        QStringLiteral("Na disku zbývá jen 250\u00A0MB. Co se nahrálo, je uložené."), nullptr);
    return scena;
}

}  // namespace

QList<Nahled> nahledyPanelu(AppStav& o) {
    const QString d = QStringLiteral("lista-dotaz");
    const QString n = QStringLiteral("lista-nabidka");
    return {
        {d, QStringLiteral("schuzka-skoncila"),
         [&o] {
             // The time is read when the scene is built, not when the list is made.
             return dotaz(o, DotazNahravani::schuzkaSkoncila(QStringLiteral("Google Chrome"), false,
                                                             Hodiny::ted()));
         }},
        {d, QStringLiteral("porad-nahravas"),
         [&o] {
             return dotaz(
                 o, DotazNahravani::poradNahravas(PojistkaZapomenute::Duvod::ticho, Hodiny::ted()));
         }},
        {n, QString(), [&o] { return nabidka(o, 12, false); }},
        {n, QStringLiteral("bez-odpoctu"), [&o] { return nabidka(o, std::nullopt, false); }},
        {n, QStringLiteral("upozorneno"), [&o] { return nabidka(o, std::nullopt, true); }},
    };
}

QList<Nahled> nahledyHlasitehoPanelu() {
    return {{QStringLiteral("hlasity-panel"), QString(), hlasityPanel}};
}

}  // namespace kvelo
