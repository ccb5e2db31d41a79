/*
 * Builds preview scenes of the floating panels: the offer to record, the questions during a
 * recording and the notice. The offer and question scenes write sample data into the shared
 * AppStav, build a view over it and wrap that in a LiPanel. A guard kept in the scene clears the
 * data when the scene is destroyed. Such scenes should therefore live one at a time over the same
 * state, since the end of one clears what another shows.
 */
#include "Nahled.h"

#include "app/AppStav.h"
#include "app/panely/NabidkaModel.h"
#include "app/ukazky/DocasneNastaveni.h"
#include "core/Hodiny.h"
#include "ui/panely/HlaskaView.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/VzhledPanelu.h"

namespace kvelo {

namespace {

// A floating panel around `obsah`, with the state object's offer and
// question put back when the scene ends.
std::unique_ptr<Scena> panel(AppStav& stav, QWidget* obsah, qreal polomer) {
    auto scena = std::make_unique<Scena>();
    // Captures the state by reference, so the state has to outlive the scene.
    scena->drzi.push_back(poKonci([&stav] {
        stav.setNabidka(std::nullopt);
        stav.setZbyvaOdpocet(std::nullopt);
        stav.setDotaz(std::nullopt);
    }));
    scena->pohled = std::make_unique<LiPanel>(obsah, QStringLiteral("Náhled"), polomer);
    return scena;
}

// A Zoom call offered, `zbyva` seconds of a 15-second countdown left.
std::unique_ptr<Scena> nabidka(AppStav& stav, std::optional<int> zbyva) {
    // Kept in a local until the scene exists and then moved into drzi, so the setting's handle
    // lives as long as the picture needs it.
    auto odpocet = docasneNastaveni(PolozkyNastaveni::odpocetSekund, 15);
    ZjistenyHovor zoom;
    zoom.bundleID = QStringLiteral("us.zoom.xos");
    zoom.aplikace = QStringLiteral("Zoom");
    zoom.popis = QStringLiteral("Hovor v Zoomu");
    stav.setNabidka(zoom);
    stav.setZbyvaOdpocet(zbyva);
    auto model = std::make_shared<NabidkaModel>(stav);
    auto* obsah = new LiNabidkaObsah(*model);
    // Motion is turned off so that the picture does not depend on the moment it is taken.
    obsah->nastavOmezitPohyb(true);
    auto scena = panel(stav, obsah, VzhledPanelu::polomerNabidky);
    scena->drzi.push_back(std::move(odpocet));
    scena->drzi.push_back(std::move(model));
    return scena;
}

std::unique_ptr<Scena> dotaz(AppStav& stav, DotazNahravani::Druh druh, const QString& titulek,
                             const QString& text) {
    DotazNahravani d;
    d.druh = druh;
    d.titulek = titulek;
    d.text = text;
    // Counted from the clock's present, so the question has 91 seconds left whenever the scene is
    // built.
    d.vyprsi = Hodiny::ted().addSecs(91);
    stav.setDotaz(d);
    return panel(stav, new LiDotazObsah(stav, VzhledPanelu::sirkaDotazu), VzhledPanelu::polomer);
}

std::unique_ptr<Scena> nabidkaSOdpoctem(AppStav& stav) {
    return nabidka(stav, 12);
}

std::unique_ptr<Scena> nabidkaBezOdpoctu(AppStav& stav) {
    // No remaining time is given, though the setting of 15 seconds is still in place.
    return nabidka(stav, std::nullopt);
}

std::unique_ptr<Scena> dotazPoradNahravas(AppStav& stav) {
    return dotaz(stav, DotazNahravani::Druh::poradNahravas, QStringLiteral("Pořád nahráváš?"),
                 QStringLiteral("Už 20 minut je ticho. Jestli schůzka skončila, nahrávání "
                                "zastav."));
}

std::unique_ptr<Scena> dotazSchuzkaSkoncila(AppStav& stav) {
    return dotaz(stav, DotazNahravani::Druh::schuzkaSkoncila,
                 QStringLiteral("Schůzka asi skončila"),
                 QStringLiteral("Zoom pustil mikrofon. Když nebudeš chtít nahrávat dál, "
                                "nahrávka se zastaví."));
}

// The own notice panel, shown where notifications do not reach the user.
std::unique_ptr<Scena> hlasityPanel() {
    // Needs no guard, as the texts go straight to the view and no shared state is touched.
    auto scena = std::make_unique<Scena>();
    scena->pohled = std::make_unique<HlaskaView>(
        QStringLiteral("Nahrávání se zastavilo"),
        QStringLiteral("Na disku zbývá jen 250 MB. Co se nahrálo, je uložené."), nullptr);
    return scena;
}

}  // namespace

// The entries keep a reference to `stav`, so it must still exist when they are called; until then
// none of them changes it.
QList<Nahled> nahledyPanelu(AppStav& stav) {
    return {
        {QStringLiteral("nabidka"), QStringLiteral("s-odpoctem"),
         [&stav] { return nabidkaSOdpoctem(stav); }},
        {QStringLiteral("nabidka"), QStringLiteral("bez-odpoctu"),
         [&stav] { return nabidkaBezOdpoctu(stav); }},
        {QStringLiteral("dotaz"), QStringLiteral("porad-nahravas"),
         [&stav] { return dotazPoradNahravas(stav); }},
        {QStringLiteral("dotaz"), QStringLiteral("schuzka-skoncila"),
         [&stav] { return dotazSchuzkaSkoncila(stav); }},
        {QStringLiteral("hlasity-panel"), QString(), hlasityPanel},
    };
}

}  // namespace kvelo
