#include "Nahled.h"

#include "app/AppStav.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "ui/panely/HlaskaView.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/VzhledPanelu.h"

namespace kvelo {

namespace {

// A floating panel around `obsah`, with the state object's offer and
// question put back when the scene ends.
std::unique_ptr<Scena> panel(QWidget* obsah, qreal polomer) {
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(poKonci([] {
        AppStav::shared().setNabidka(std::nullopt);
        AppStav::shared().setZbyvaOdpocet(std::nullopt);
        AppStav::shared().setDotaz(std::nullopt);
    }));
    scena->pohled = std::make_unique<LiPanel>(obsah, QStringLiteral("Náhled"), polomer);
    return scena;
}

// A Zoom call offered, `zbyva` seconds of a 15-second countdown left.
std::unique_ptr<Scena> nabidka(std::optional<int> zbyva) {
    const int odpocet = Nastaveni::shared().cti(PolozkyNastaveni::odpocetSekund);
    Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, 15);
    ZjistenyHovor zoom;
    zoom.bundleID = QStringLiteral("us.zoom.xos");
    zoom.aplikace = QStringLiteral("Zoom");
    zoom.popis = QStringLiteral("Hovor v Zoomu");
    AppStav::shared().setNabidka(zoom);
    AppStav::shared().setZbyvaOdpocet(zbyva);
    auto* obsah = new LiNabidkaObsah(AppStav::shared());
    obsah->nastavOmezitPohyb(true);
    auto scena = panel(obsah, VzhledPanelu::polomerNabidky);
    scena->drzi.push_back(poKonci(
        [odpocet] { Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, odpocet); }));
    return scena;
}

std::unique_ptr<Scena> dotaz(DotazNahravani::Druh druh, const QString& titulek,
                             const QString& text) {
    DotazNahravani d;
    d.druh = druh;
    d.titulek = titulek;
    d.text = text;
    d.vyprsi = Hodiny::ted().addSecs(91);
    AppStav::shared().setDotaz(d);
    return panel(new LiDotazObsah(AppStav::shared(), VzhledPanelu::sirkaDotazu),
                 VzhledPanelu::polomer);
}

std::unique_ptr<Scena> nabidkaSOdpoctem() {
    return nabidka(12);
}

std::unique_ptr<Scena> nabidkaBezOdpoctu() {
    return nabidka(std::nullopt);
}

std::unique_ptr<Scena> dotazPoradNahravas() {
    return dotaz(DotazNahravani::Druh::poradNahravas, QStringLiteral("Pořád nahráváš?"),
                 QStringLiteral("Už 20 minut je ticho. Jestli schůzka skončila, nahrávání "
                                "zastav."));
}

std::unique_ptr<Scena> dotazSchuzkaSkoncila() {
    return dotaz(DotazNahravani::Druh::schuzkaSkoncila, QStringLiteral("Schůzka asi skončila"),
                 QStringLiteral("Zoom pustil mikrofon. Když nebudeš chtít nahrávat dál, "
                                "nahrávka se zastaví."));
}

// The own notice panel, shown where notifications do not reach the user.
std::unique_ptr<Scena> hlasityPanel() {
    auto scena = std::make_unique<Scena>();
    scena->pohled = std::make_unique<HlaskaView>(
        QStringLiteral("Nahrávání se zastavilo"),
        QStringLiteral("Na disku zbývá jen 250 MB. Co se nahrálo, je uložené."), nullptr);
    return scena;
}

}  // namespace

QList<Nahled> nahledyPanelu() {
    return {
        {QStringLiteral("nabidka"), QStringLiteral("s-odpoctem"), nabidkaSOdpoctem},
        {QStringLiteral("nabidka"), QStringLiteral("bez-odpoctu"), nabidkaBezOdpoctu},
        {QStringLiteral("dotaz"), QStringLiteral("porad-nahravas"), dotazPoradNahravas},
        {QStringLiteral("dotaz"), QStringLiteral("schuzka-skoncila"), dotazSchuzkaSkoncila},
        {QStringLiteral("hlasity-panel"), QString(), hlasityPanel},
    };
}

}  // namespace kvelo
