#include "Nahled.h"

#include "app/knihovna/KnihovnaModel.h"
#include "snimky/ukazky/DocasneNastaveni.h"
#include "snimky/ukazky/KNUkazka.h"
#include "snimky/ukazky/UkazkovaKnihovna.h"
#include "snimky/ukazky/UkazkoveNastaveni.h"
#include "snimky/ukazky/UkazkyPripojeni.h"
#include "ui/nastaveni/OknoNastaveni.h"

#include <QDir>

namespace kvelo {

namespace {

// The settings window on `zalozka`, over fixed lists and sizes at the
// naming level `uroven`, the countdown mode shown with its row.
std::unique_ptr<Scena> okno(KNZalozka zalozka, UrovenPojmenovani uroven) {
    KNNahledNastaveni nahled;
    nahled.vzdy = {QStringLiteral("us.zoom.xos")};
    nahled.nikdy = {QStringLiteral("com.microsoft.teams2"), QStringLiteral("org.gnome.Calls")};
    nahled.projekt = KNUkazka::projekty()[0].nazev;
    nahled.velikostAudia = QStringLiteral("2,4\u00A0GB v\u00A037 nahrávkách");
    nahled.slozka = QDir::homePath() + QStringLiteral("/Dokumenty/Kvelo");
    nahled.uroven = uroven;
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(docasneNastaveni(PolozkyNastaveni::rezim, RezimDetekce::odpocet));
    auto knihovna = std::make_shared<UkazkovaKnihovna>();
    // The samples every render shows: a project has one colour everywhere.
    knihovna->nastavProjekty(KNUkazka::projekty());
    std::shared_ptr<KnihovnaModel> modelKnihovny = knihovna->modelKnihovny();
    scena->drzi.push_back(knihovna);
    scena->drzi.push_back(modelKnihovny);
    std::shared_ptr<ModelNastaveni> model =
        ukazkovyModelNastaveni(std::move(nahled), *modelKnihovny);
    std::shared_ptr<PAModel> pripojeni = ukazkaPripojeni(UkazkaPripojeni::klienti);
    model->nastavPripojeniAI(pripojeni.get());
    scena->drzi.push_back(pripojeni);
    auto okno = std::make_unique<NastaveniOkno>(*model, zalozka);
    // A full HD desktop's free height, below its panel.
    okno->predstavVyskuObrazovky(1040);
    scena->pohled = std::move(okno);
    scena->drzi.push_back(model);
    return scena;
}

}  // namespace

QList<Nahled> nahledyNastaveni() {
    QList<Nahled> n;
    const QStringList stavy{QStringLiteral("obecne"), QStringLiteral("projekty"),
                            QStringLiteral("prepis"), QStringLiteral("pripojit-ai"),
                            QStringLiteral("uloziste")};
    for (KNZalozka z : vsechnyZalozky()) {
        n.append({QStringLiteral("nastaveni"), stavy.at(static_cast<int>(z)),
                  [z] { return okno(z, UrovenPojmenovani::server); }});
    }
    // With the naming level and model pickers.
    n.append({QStringLiteral("nastaveni"), QStringLiteral("prepis-claude"),
              [] { return okno(KNZalozka::prepis, UrovenPojmenovani::claude); }});
    return n;
}

}  // namespace kvelo
