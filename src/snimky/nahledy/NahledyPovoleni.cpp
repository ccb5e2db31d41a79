#include "Nahled.h"

#include "app/povoleni/ModelPovoleni.h"
#include "ui/nastaveni/SekceSpousteni.h"
#include "ui/panely/HlaskaView.h"
#include "ui/povoleni/OknoPovoleni.h"
#include "ui/spolecne/LiVzhled.h"

#include <QVBoxLayout>

namespace kvelo {

namespace {

using P = PruvodcePovoleni;

// The permission window over a preview model, which never reads the
// permissions of the machine that renders it; the model lives as long as
// the scene.
std::unique_ptr<Scena> povoleni(P mikrofon, P zvuk, std::optional<P> oznameni, bool poMigraci) {
    KontrolaPovoleni::Stav stav;
    stav.mikrofon = mikrofon;
    stav.zvuk = zvuk;
    stav.oznameni = oznameni;
    auto model = std::make_shared<ModelPovoleni>(stav, poMigraci, true);
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<PovoleniView>(*model, [] {});
    pohled->setAutoFillBackground(true);
    scena->pohled = std::move(pohled);
    scena->titulekOkna = [] { return PovoleniView::titulekOkna(); };
    return scena;
}

// The own notice that stands in for a notification the desktop does not
// show, here the one about the missing microphone.
std::unique_ptr<Scena> hlaskaBezOznameni() {
    auto scena = std::make_unique<Scena>();
    scena->pohled =
        std::make_unique<HlaskaView>(QStringLiteral("Schůzka se nenahrává"),
                                     QStringLiteral("Kvelo nemá přístup k\u00A0mikrofonu. Povol ho "
                                                    "v\u00A0okně „Kvelo potřebuje povolení“."),
                                     [] {});
    return scena;
}

// The settings' launch-at-login section over an autostart entry the
// desktop keeps switched off, or one that starts another program, as wide
// as the settings window's tab and with its margins.
std::unique_ptr<Scena> spousteni(const PolozkaSpousteni& polozka) {
    auto formular = std::make_unique<QWidget>();
    formular->setAutoFillBackground(true);
    formular->setFixedWidth(LiMiryNastaveni::sirka);
    auto* sloupec = new QVBoxLayout(formular.get());
    sloupec->setContentsMargins(LiMiryNastaveni::okraj, LiMiryNastaveni::okraj,
                                LiMiryNastaveni::okraj, LiMiryNastaveni::okraj);
    sloupec->addWidget(new SekceSpousteni(polozka, formular.get()));
    auto scena = std::make_unique<Scena>();
    // As high as its lines take at that width: measured at its own size, a
    // wrapped line counts the lines of a narrower one, and the card would
    // spread its lines over the height to spare.
    scena->velikost =
        QSize(LiMiryNastaveni::sirka, formular->heightForWidth(LiMiryNastaveni::sirka));
    scena->pohled = std::move(formular);
    return scena;
}

}  // namespace

QList<Nahled> nahledyPovoleni() {
    return {
        {QStringLiteral("povoleni"), QStringLiteral("po-aktualizaci"),
         [] { return povoleni(P::nezjisteno, P::nezjisteno, std::nullopt, true); }},
        {QStringLiteral("povoleni"), QStringLiteral("zakazano"),
         [] { return povoleni(P::povoleno, P::zamitnuto, std::nullopt, false); }},
        {QStringLiteral("povoleni"), QStringLiteral("hotovo"),
         [] { return povoleni(P::povoleno, P::povoleno, std::nullopt, true); }},
        {QStringLiteral("povoleni"), QStringLiteral("bez-oznameni"),
         [] { return povoleni(P::nezjisteno, P::povoleno, P::zamitnuto, false); }},
        {QStringLiteral("hlaska"), QStringLiteral("bez-oznameni"), hlaskaBezOznameni},
        {QStringLiteral("spousteni"), QStringLiteral("skryta"),
         [] { return spousteni(ModelSpousteni::ukazka(PolozkaSpousteni::Druh::skryta)); }},
        {QStringLiteral("spousteni"), QStringLiteral("jiny-program"),
         [] {
             return spousteni(ModelSpousteni::ukazka(PolozkaSpousteni::Druh::jinyProgram,
                                                     QStringLiteral("/opt/Kvelo/kvelo")));
         }},
    };
}

}  // namespace kvelo
