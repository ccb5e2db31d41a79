#include "Snimky.h"
#include "snimky/ukazky/UkazkyListy.h"

#include "HlavniNabidkaNahledu.h"
#include "Nahled.h"
#include "OdlozenaUkazka.h"

#include "app/ZverejnenyStav.h"
#include "app/knihovna/KNNahledVolby.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Cesty.h"
#include "core/ChyboveHlasky.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/PromennaKvelo.h"
#include "snimky/ukazky/KNUkazka.h"
#include "snimky/ukazky/KnihovnaUkazek.h"
#include "snimky/ukazky/UkazkoveNastaveni.h"
#include "snimky/ukazky/UkazkyPripojeni.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNOdlozenyPrepis.h"
#include "ui/library/KNVerzeDialog.h"
#include "ui/library/KNVzhled.h"
#include "ui/nastaveni/OknoNastaveni.h"
#include "ui/spolecne/LiCekani.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace kvelo {

namespace {

// The view reads the library in the background; the list, the detail and
// the search field's clear button settle within this.
constexpr int usazeniOkna = 400;

const QString prazdnyPrepisId = QStringLiteral("20261114-120000");

// What the generator found when it started.
struct Prostredi {
    ZverejnenyStav& aplikace;
    QString slozka;
    // The sample library is written: the transcripts folder is a test
    // folder named by KVELO_KNIHOVNA, not the default one or the settings'.
    bool ukazky;
    // The project list is a test folder's: KVELO_PODPORA names it.
    bool podpora;
};

// The library window over the library in force and a window state of its
// own, under its menu bar, following the application's recordings in
// processing as the window does.
struct OknoKnihovny {
    std::unique_ptr<Scena> scena = std::make_unique<Scena>();
    std::shared_ptr<KnihovnaModel> model = KnihovnaUkazek::modelKnihovny();
    KNKnihovnaView* pohled = nullptr;

    OknoKnihovny(QSize velikost, const KNSekce& sekce) {
        scena->drzi.push_back(model);
        scena->velikost = velikost;
        scena->usazeniMs = usazeniOkna;
        model->nastavSekci(sekce);
    }

    // Made once the state is set: the view reads it as it opens. The
    // failed recordings are only the published ones.
    std::unique_ptr<Scena> ukaz(ZverejnenyStav& aplikace) {
        auto v =
            std::make_unique<KNKnihovnaView>(*model, KNAplikace{}, [] { return QList<Seance>{}; });
        pohled = v.get();
        v->nastavAktivni(aplikace.zpracovavane());
        QObject::connect(&aplikace, &ZverejnenyStav::zpracovavaneChanged, v.get(),
                         &KNKnihovnaView::nastavAktivni);
        scena->titulekOkna = [v = v.get()] { return v->titulekOkna(); };
        const QString vybrany = model->vyber().isEmpty() ? QString() : *model->vyber().cbegin();
        scena->pripraveno = [v = v.get(), vybrany] {
            return vybrany.isEmpty() || (v->detail()->detail() != nullptr &&
                                         v->detail()->detail()->prepis().id == vybrany);
        };
        scena->pohled = vOknuKnihovny(std::move(v), *scena);
        return std::move(scena);
    }
};

// The transcript the renders open, with its text: the first sample, else
// the library's newest. The library's list keeps no texts.
std::optional<Prepis> hlavniPrepis() {
    const QList<Prepis>& vse = KnihovnaUkazek::prepisy();
    const auto hlavni = std::find_if(vse.cbegin(), vse.cend(), [](const Prepis& p) {
        return p.id == QLatin1String(KNUkazka::hlavniId);
    });
    if (hlavni != vse.cend()) {
        return hlavni->sTelem();
    }
    return vse.isEmpty() ? std::nullopt : vse.first().sTelem();
}

// The whole library with the first sample open and its recording playing
// three seconds into the fourth paragraph, as if started there.
std::unique_ptr<Scena> knihovna(ZverejnenyStav& aplikace) {
    OknoKnihovny o(KNMiry::okno, KNSekce::vsechny());
    if (std::optional<Prepis> p = hlavniPrepis()) {
        o.model->nastavVyber({p->id});
        const QList<Odstavec> odstavce = p->odstavce();
        const double cas = odstavce.size() >= 4 ? odstavce[3].cas + 3
                           : odstavce.isEmpty() ? 0
                                                : odstavce[0].cas;
        KNPrehravac& prehravac = o.model->prehravac();
        prehravac.nastavSimulaci(p->id, p->delka, cas);
        prehravac.nastavOdstavce(odstavce);
    }
    return o.ukaz(aplikace);
}

// The first project's transcripts searched for the deposit.
std::unique_ptr<Scena> hledani(ZverejnenyStav& aplikace) {
    OknoKnihovny o(KNMiry::nejmensiOkno, KNSekce::proProjekt(KNUkazka::projekty()[0].nazev));
    o.model->nastavHledani(QStringLiteral("kauce"));
    o.model->nastavVyber({QString::fromLatin1(KNUkazka::hlavniId)});
    return o.ukaz(aplikace);
}

std::unique_ptr<Scena> zpracovani(ZverejnenyStav& aplikace) {
    OknoKnihovny o(KNMiry::nejmensiOkno, KNSekce::zpracovava());
    return o.ukaz(aplikace);
}

// The failed recording's details open, as after a click on them.
std::unique_ptr<Scena> zpracovaniPodrobnosti(ZverejnenyStav& aplikace) {
    KNNahledVolby::rozbalitPodrobnosti = true;
    OknoKnihovny o(KNMiry::nejmensiOkno, KNSekce::zpracovava());
    o.scena->drzi.push_back(poKonci([] { KNNahledVolby::rozbalitPodrobnosti = false; }));
    return o.ukaz(aplikace);
}

// A recording in which nothing was said, stored for its render only.
std::optional<Prepis> ulozPrazdnyPrepis() {
    Prepis p;
    p.id = prazdnyPrepisId;
    p.datum = Hodiny::ted().addSecs(-345600);
    // Named as a meeting is named when nothing was said in it.
    p.nazev = QStringLiteral("Schůzka ") + Format::cas(p.datum) + QStringLiteral(" (Zoom)");
    p.projekt = Projekt::nezarazeno;
    p.delka = 95;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.telo = ChyboveHlasky::prazdnyPrepisTelo;
    const std::optional<Prepis> ulozeny = KnihovnaUkazek::uloz(p);
    KnihovnaUkazek::obnov();
    return ulozeny;
}

void odstranPrazdnyPrepis(const Prepis& p) {
    KnihovnaUkazek::odstran(p.url);
    KnihovnaUkazek::obnov();
}

std::unique_ptr<Scena> prazdnyPrepis(ZverejnenyStav& aplikace, const QString& id) {
    OknoKnihovny o(KNMiry::nejmensiOkno, KNSekce::vsechny());
    o.model->nastavVyber({id});
    return o.ukaz(aplikace);
}

// A transcript from the other computer whose file the sync service has not
// brought yet, selected alone: the column waits for it. The file goes with
// the scene.
std::unique_ptr<Scena> odlozeny(ZverejnenyStav& aplikace) {
    OknoKnihovny o(KNMiry::nejmensiOkno, KNSekce::vsechny());
    o.scena->drzi.push_back(poKonci([] { KnihovnaUkazek::obnov(); }));
    o.scena->drzi.push_back(odlozenaUkazka(KNUkazka::projekty()[0].nazev,
                                           QStringLiteral("Plánování kampaně"), 3 * 3600));
    KnihovnaUkazek::obnov();
    for (const Prepis& p : KnihovnaUkazek::prepisy()) {
        if (p.odlozeny) {
            o.model->nastavVyber({p.id});
        }
    }
    std::unique_ptr<Scena> scena = o.ukaz(aplikace);
    KNKnihovnaView* v = o.pohled;
    scena->pripraveno = [v] { return v->detail()->odlozeny() != nullptr; };
    // The indicator stands still, so that every run paints the same pixels.
    scena->poZobrazeni = [v] { v->detail()->odlozeny()->cekani()->nastavOmezitPohyb(true); };
    return scena;
}

// Two earlier versions of the first sample, once: a later run finds them.
// Without the sample or its text, none.
std::optional<Prepis> sVerzemi() {
    const std::optional<Prepis> p = KnihovnaUkazek::najdi(QString::fromLatin1(KNUkazka::hlavniId));
    if (!p) {
        return std::nullopt;
    }
    QFile soubor(p->url);
    if (!soubor.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(soubor.readAll());
    if (!VerzePrepisu::seznam(p->id).isEmpty()) {
        return p;
    }
    const QString docasny = QDir::tempPath() + QStringLiteral("/kvelo-verze-") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) +
                            QStringLiteral(".md");
    const struct {
        const char* puvodni;
        const char* novy;
        VerzePrepisu::Duvod duvod;
        qint64 pred;
    } verze[] = {
        {"devatenáct tisíc", "dvacet tisíc", VerzePrepisu::Duvod::text, 93600},
        {"Dobrý den, děkuju", "Zdravím, děkuju", VerzePrepisu::Duvod::zpracovani, 1800},
    };
    for (const auto& v : verze) {
        QFile f(docasny);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(QString(text)
                        .replace(QString::fromUtf8(v.puvodni), QString::fromUtf8(v.novy))
                        .toUtf8());
            f.close();
            VerzePrepisu::uschovej(p->id, docasny, std::nullopt, v.duvod,
                                   Hodiny::ted().addSecs(-v.pred));
        }
    }
    QFile::remove(docasny);
    return p;
}

std::unique_ptr<Scena> verze(const Prepis& p) {
    auto scena = std::make_unique<Scena>();
    auto model = KnihovnaUkazek::modelKnihovny();
    scena->drzi.push_back(model);
    auto dialog = std::make_unique<KNVerzeDialog>(*model, p);
    scena->titulekOkna = [d = dialog.get()] { return d->windowTitle(); };
    scena->pohled = std::move(dialog);
    return scena;
}

// The settings window on `zalozka` over the library in force, with the
// renders' fixed values in place of stored lists and measurements.
std::unique_ptr<Scena> nastaveni(KNZalozka zalozka, KNNahledNastaveni hodnoty) {
    auto scena = std::make_unique<Scena>();
    auto knihovna = KnihovnaUkazek::modelKnihovny();
    std::shared_ptr<ModelNastaveni> model =
        ukazkovyModelNastaveni(std::move(hodnoty), *knihovna, [] { return true; });
    std::shared_ptr<PAModel> pripojeni = ukazkaPripojeni(UkazkaPripojeni::klienti);
    model->nastavPripojeniAI(pripojeni.get());
    scena->drzi.push_back(knihovna);
    scena->drzi.push_back(pripojeni);
    scena->drzi.push_back(model);
    auto okno = std::make_unique<NastaveniOkno>(*model, zalozka);
    // A full HD desktop's free height, below its panel.
    okno->predstavVyskuObrazovky(1040);
    dejHlavniNabidku(*okno, *scena);
    // The menu bar takes height the window makes room for.
    okno->ukaz(zalozka);
    scena->titulekOkna = [o = okno.get()] { return o->windowTitle(); };
    scena->pohled = std::move(okno);
    return scena;
}

KNNahledNastaveni zakladniHodnoty() {
    KNNahledNastaveni h;
    h.vzdy = {QStringLiteral("com.google.Chrome")};
    h.nikdy = {QStringLiteral("com.skype.skype")};
    h.projekt = KNUkazka::projekty()[0].nazev;
    h.velikostAudia = QStringLiteral("2,4\u00A0GB v\u00A037 nahrávkách");
    // The folder a user has, not the test folder of the run.
    h.slozka = QDir::homePath() + QStringLiteral("/Dokumenty/Kvelo");
    return h;
}

// An empty transcripts folder inside the output folder, no recordings in
// processing and, when the list is a test folder's, no projects, for as
// long as the scene lives; then all as before.
void prazdnaKnihovna(Scena& scena, const Prostredi& p) {
    const QString slozka = p.slozka + QStringLiteral("/.prazdna-knihovna");
    QDir().mkpath(slozka);
    auto nahrada = std::make_shared<Cesty::NahradaPrepisu>(slozka);
    const QList<Seance> zpracovavane = p.aplikace.zpracovavane();
    p.aplikace.setZpracovavane({});
    std::optional<QByteArray> projekty;
    if (p.podpora) {
        QFile f(Cesty::projektyJSON());
        if (f.open(QIODevice::ReadOnly)) {
            projekty = f.readAll();
        }
        KnihovnaUkazek::vyprazdniProjekty();
    }
    KnihovnaUkazek::obnov();
    scena.drzi.push_back(poKonci([&aplikace = p.aplikace, zpracovavane, projekty, slozka,
                                  nahrada = std::move(nahrada)]() mutable {
        if (projekty) {
            QFile f(Cesty::projektyJSON());
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                f.write(*projekty);
            }
        }
        aplikace.setZpracovavane(zpracovavane);
        nahrada.reset();
        QDir(slozka).removeRecursively();
        KnihovnaUkazek::obnov();
    }));
}

std::unique_ptr<Scena> prazdna(const Prostredi& p) {
    OknoKnihovny o(KNMiry::okno, KNSekce::vsechny());
    prazdnaKnihovna(*o.scena, p);
    return o.ukaz(p.aplikace);
}

std::unique_ptr<Scena> projektyPrazdne(const Prostredi& p) {
    KNNahledNastaveni h;
    h.velikostAudia = QStringLiteral("Žádné audio");
    h.slozka = zakladniHodnoty().slozka;
    std::unique_ptr<Scena> scena = nastaveni(KNZalozka::projekty, std::move(h));
    prazdnaKnihovna(*scena, p);
    return scena;
}

// Where each tab's render goes.
QString nazevZalozkySnimku(KNZalozka zalozka) {
    switch (zalozka) {
        case KNZalozka::obecne:
            return QStringLiteral("obecne");
        case KNZalozka::projekty:
            return QStringLiteral("projekty");
        case KNZalozka::prepis:
            return QStringLiteral("prepis");
        case KNZalozka::pripojitAI:
            return QStringLiteral("claude");
        case KNZalozka::uloziste:
            return QStringLiteral("uloziste");
    }
    return {};
}

}  // namespace

QList<Snimek> vyrobNahledyKnihovny(const QString& slozka, ZverejnenyStav& stav,
                                   const std::function<void(QWidget&, Schema)>& prohlidka) {
    // Samples go only into a separated library, never into the user's own.
    const Prostredi p{stav, slozka,
                      promennaKvelo("KVELO_KNIHOVNA").has_value() &&
                          UkazkyListy::smimeZakladat(QStringLiteral("NahledyKnihovna")),
                      promennaKvelo("KVELO_PODPORA").has_value()};
    if (p.ukazky) {
        KNUkazka::zaloz();
    }
    KnihovnaUkazek::obnov();
    const QList<Seance> zpracovavane = stav.zpracovavane();
    KnihovnaUkazek::zkontrolujData();
    if (p.ukazky) {
        stav.setZpracovavane(KNUkazka::zpracovavane());
    }

    QList<Snimek> vysledek;
    const QString k = QStringLiteral("knihovna");
    const QString n = QStringLiteral("nastaveni");
    const auto kresli = [&vysledek, &slozka, &prohlidka](const Nahled& nahled) {
        vysledek += vykresli(nahled, slozka, prohlidka);
    };
    kresli({k, QString(), [&stav] { return knihovna(stav); }});
    if (p.ukazky) {
        if (KnihovnaUkazek::maProjekt(KNUkazka::projekty()[0].nazev)) {
            vysledek.append(
                vykresli({k, QStringLiteral("hledani"), [&stav] { return hledani(stav); }}, slozka,
                         Schema::svetle));
        }
        kresli({k, QStringLiteral("zpracovani"), [&stav] { return zpracovani(stav); }});
        if (const std::optional<Prepis> prazdny = ulozPrazdnyPrepis()) {
            kresli({k, QStringLiteral("prazdny-prepis"),
                    [&stav, id = prazdny->id] { return prazdnyPrepis(stav, id); }});
            odstranPrazdnyPrepis(*prazdny);
        }
        kresli({k, QStringLiteral("odlozeny"), [&stav] { return odlozeny(stav); }});
        kresli({k, QStringLiteral("zpracovani-podrobnosti"),
                [&stav] { return zpracovaniPodrobnosti(stav); }});
        if (const std::optional<Prepis> hlavni = sVerzemi()) {
            kresli({k, QStringLiteral("verze"), [&hlavni] { return verze(*hlavni); }});
        }
        kresli({QStringLiteral("prazdna"), QString(), [&p] { return prazdna(p); }});
        if (p.podpora) {
            kresli({n, QStringLiteral("projekty-prazdne"), [&p] { return projektyPrazdne(p); }});
        }
    }
    for (const KNZalozka z : vsechnyZalozky()) {
        kresli({n, nazevZalozkySnimku(z), [z] { return nastaveni(z, zakladniHodnoty()); }});
    }
    kresli({n, QStringLiteral("prepis-claude"), [] {
                KNNahledNastaveni hodnoty = zakladniHodnoty();
                hodnoty.uroven = UrovenPojmenovani::claude;
                return nastaveni(KNZalozka::prepis, std::move(hodnoty));
            }});
    stav.setZpracovavane(zpracovavane);
    KnihovnaUkazek::obnov();
    return vysledek;
}

}  // namespace kvelo
