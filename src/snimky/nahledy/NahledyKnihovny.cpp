#include "Nahled.h"

#include "OdlozenaUkazka.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Hodiny.h"
#include "snimky/ukazky/KNUkazka.h"
#include "snimky/ukazky/UkazkovaKnihovna.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNNastrojeDetailu.h"
#include "ui/library/KNOdlozenyPrepis.h"
#include "ui/library/KNVerzeDialog.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiCekani.h"

#include <QToolButton>
#include <QUuid>

namespace kvelo {

namespace {

// The search field's clear button fades in for 160 ms once it holds text.
constexpr int usazeniHledani = 400;

// The library window's content over a sample library and a window state of
// its own; `nepovedene` are the failed recordings on disk.
struct Okno {
    std::unique_ptr<Scena> scena = std::make_unique<Scena>();
    std::shared_ptr<UkazkovaKnihovna> knihovna = std::make_shared<UkazkovaKnihovna>();
    std::shared_ptr<KnihovnaModel> model = knihovna->modelKnihovny();
    KNKnihovnaView* pohled = nullptr;

    Okno() {
        scena->drzi.push_back(knihovna);
        scena->drzi.push_back(model);
        model->nastavSekci(KNSekce::vsechny());
        scena->velikost = KNMiry::okno;
    }

    // Made once the sample data is in place: the view reads it as it opens.
    void ukaz(QList<Seance> nepovedene = {}) {
        auto v = std::make_unique<KNKnihovnaView>(*model, KNAplikace{},
                                                  [nepovedene] { return nepovedene; });
        pohled = v.get();
        // As the library window titles itself.
        scena->titulekOkna = [v = v.get()] { return v->titulekOkna(); };
        scena->pohled = std::move(v);
    }

    std::unique_ptr<Scena> hotovo() { return std::move(scena); }

    // Ready once the list shows `n` transcripts.
    void cekejNa(qsizetype n) {
        scena->pripraveno = [p = pohled, n] { return p->hledani().viditelne().size() == n; };
    }
};

// The samples' projects, with their colours: the first pinned, the
// fourth confidential; and six transcripts of the last two weeks in the
// first three.
QList<Prepis> naplnKnihovnu(UkazkovaKnihovna& k) {
    QList<Projekt> seznam = KNUkazka::projekty();
    seznam[0].pripnuty = true;
    k.nastavProjekty(seznam);
    struct Zaznam {
        const char* nazev;
        int projekt;
        qint64 hodinZpet;
        int minut;
        const char* popis;
    };
    const Zaznam zaznamy[] = {
        {"Konzultace: pronájem vozu", 0, 2, 42,
         "Cena, kilometry a\u00A0rozpočet na listopadový sraz."},
        {"Nový skript pro navolávání", 1, 5, 28,
         "Klient chce snížit rozpočet na navolávání o\u00A0pětinu."},
        {"Týdenní synchronizace webu", 2, 26, 55, ""},
        {"Nápady na zimní srazy", 0, 30, 12, "Trasy, termíny a\u00A0polygon v\u00A0Mostě."},
        {"Revize webu obchodu", 2, 80, 64, "Barvy, písmo a\u00A0navigace nového webu."},
        {"Hovor s\u00A0dodavatelem", -1, 300, 19, ""},
    };
    QList<Prepis> ulozene;
    for (const Zaznam& z : zaznamy) {
        Prepis p = UkazkovaKnihovna::novy(
            QString::fromUtf8(z.nazev),
            z.projekt < 0 ? QString() : KNUkazka::projekty()[z.projekt].nazev, 3600 * z.hodinZpet,
            z.minut * 60.0);
        if (*z.popis != 0) {
            p.popis = QString::fromUtf8(z.popis);
        }
        ulozene.append(k.uloz(p));
    }
    return ulozene;
}

std::unique_ptr<Scena> prazdna() {
    Okno o;
    o.ukaz();
    return o.hotovo();
}

// The first transcript selected, under its projects.
std::unique_ptr<Scena> sProjekty() {
    Okno o;
    o.model->nastavVyber({naplnKnihovnu(*o.knihovna)[0].id});
    o.ukaz();
    o.cekejNa(6);
    return o.hotovo();
}

std::unique_ptr<Scena> hledaniVKnihovne() {
    Okno o;
    o.model->nastavVyber({naplnKnihovnu(*o.knihovna)[0].id});
    o.model->nastavHledani(QStringLiteral("rozpočet"));
    o.ukaz();
    o.cekejNa(2);
    o.scena->usazeniMs = usazeniHledani;
    return o.hotovo();
}

// Two transcripts selected and the bar that undoes a deletion.
std::unique_ptr<Scena> smazani() {
    Okno o;
    const QList<Prepis> p = naplnKnihovnu(*o.knihovna);
    o.model->nastavVyber({p[1].id, p[2].id});
    o.model->nastavPosledniSmazani(KNSmazani{
        QUuid::createUuid(), QStringLiteral("„Hovor s\u00A0dodavatelem“ je v\u00A0Koši"), {}, {}});
    o.ukaz();
    o.cekejNa(6);
    return o.hotovo();
}

Seance seance(qint64 pred, StavSeance stav) {
    Seance s;
    s.zacatek = Hodiny::tedUtc().addSecs(-pred);
    s.id = s.zacatek.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    s.konec = s.zacatek.addSecs(600);
    s.zdroj = QStringLiteral("mac");
    s.stav = stav;
    return s;
}

// One recording being processed, one waiting and one failed.
std::unique_ptr<Scena> zpracovani() {
    Okno o;
    naplnKnihovnu(*o.knihovna);
    Seance selhana = seance(7200, StavSeance::chyba);
    selhana.aplikace = QStringLiteral("Zoom");
    selhana.chyba = QStringLiteral("whisper-cli skončil s\u00A0chybou");
    Seance bezi = seance(3600, StavSeance::zpracovava);
    bezi.postup = 0.4;
    bezi.krok = QStringLiteral("Přepisuji řeč…");
    Seance ceka = seance(1800, StavSeance::ceka);
    ceka.zdroj = QStringLiteral("import");
    o.ukaz({selhana});
    o.pohled->nastavAktivni({bezi, ceka});
    KNKnihovnaView* v = o.pohled;
    KnihovnaModel* model = o.model.get();
    o.scena->pripraveno = [v] { return v->zpracovavane().size() == 3; };
    o.scena->poZobrazeni = [model] { model->nastavSekci(KNSekce::zpracovava()); };
    return o.hotovo();
}

// A transcript of a meeting about a web site's budget, edited once since:
// a paragraph added.
Prepis upravovany(UkazkovaKnihovna& k) {
    Prepis p = UkazkovaKnihovna::novy(
        QStringLiteral("Porada k\u00A0rozpočtu webu"), KNUkazka::projekty()[2].nazev, 5400, 3725,
        {{QStringLiteral("Já"),
          QStringLiteral("Dobrý den, projdeme rozpočet na nový web a\u00A0termíny dodávek.")},
         {QStringLiteral("Petra"),
          QStringLiteral("Grafika je hotová, vývoj začne v\u00A0pondělí. Rozpočet zatím sedí, jen "
                         "hosting bude o\u00A0něco dražší, než jsme čekali.")},
         {QStringLiteral("Já"), QStringLiteral("Dobře. Pošleš mi prosím nabídku hostingu do "
                                               "pátku?")},
         {QStringLiteral("Petra"),
          QStringLiteral("Pošlu, a\u00A0přidám i\u00A0srovnání se současným řešením.")}});
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Petra")};
    p = k.uloz(p);
    p.telo += QStringLiteral("\n\n**[00:01:40] Já:** Nový text.");
    return k.uloz(p, VerzePrepisu::Duvod::text);
}

// The window with the edited transcript open in its editor.
std::unique_ptr<Scena> upravy() {
    Okno o;
    const Prepis p = upravovany(*o.knihovna);
    o.model->nastavVyber({p.id});
    o.ukaz();
    KNKnihovnaView* v = o.pohled;
    o.scena->pripraveno = [v, id = p.id] {
        return v->detail()->detail() != nullptr && v->detail()->detail()->prepis().id == id;
    };
    o.scena->poZobrazeni = [v] {
        qobject_cast<KNNastrojeDetailu*>(v->detail()->detail()->nastroje())
            ->tlacitkoUpravit()
            ->click();
    };
    return o.hotovo();
}

// The window as a transcript of the sample library was just selected: its
// detail from the top, or, with a search, the words found.
std::unique_ptr<Scena> otevreny(const QString& hledani) {
    Okno o;
    naplnKnihovnu(*o.knihovna);
    const Prepis p = upravovany(*o.knihovna);
    o.model->nastavHledani(hledani);
    o.model->nastavVyber({p.id});
    o.ukaz();
    o.scena->usazeniMs = usazeniHledani;
    KNKnihovnaView* v = o.pohled;
    o.scena->pripraveno = [v, id = p.id] {
        return v->detail()->detail() != nullptr && v->detail()->detail()->prepis().id == id &&
               !v->hledani().viditelne().isEmpty();
    };
    return o.hotovo();
}

std::unique_ptr<Scena> otevrenyPrepis() {
    return otevreny(QString());
}

std::unique_ptr<Scena> hledaniSeZasahy() {
    return otevreny(QStringLiteral("rozpočet"));
}

// A transcript of the sample library's other computer, not downloaded
// yet, selected: the column waits for its file.
std::unique_ptr<Scena> odlozeny() {
    Okno o;
    naplnKnihovnu(*o.knihovna);
    o.scena->drzi.push_back(odlozenaUkazka(KNUkazka::projekty()[1].nazev,
                                           QStringLiteral("Plánování kampaně"), 3 * 3600));
    o.model->obnov();
    for (const Prepis& p : o.model->prepisy()) {
        if (p.odlozeny) {
            o.model->nastavVyber({o.model->klic(p)});
        }
    }
    o.ukaz();
    KNKnihovnaView* v = o.pohled;
    o.scena->pripraveno = [v] { return v->detail()->odlozeny() != nullptr; };
    // The indicator stands still, so that every render is the same.
    o.scena->poZobrazeni = [v] { v->detail()->odlozeny()->cekani()->nastavOmezitPohyb(true); };
    return o.hotovo();
}

// The versions sheet of the edited transcript.
std::unique_ptr<Scena> verze() {
    auto scena = std::make_unique<Scena>();
    auto knihovna = std::make_shared<UkazkovaKnihovna>();
    scena->drzi.push_back(knihovna);
    auto model = knihovna->modelKnihovny();
    scena->drzi.push_back(model);
    scena->pohled = std::make_unique<KNVerzeDialog>(*model, upravovany(*knihovna));
    return scena;
}

}  // namespace

QList<Nahled> nahledyKnihovny() {
    const QString k = QStringLiteral("knihovna");
    return {
        {k, QStringLiteral("prazdna"), prazdna},
        {k, QStringLiteral("projekty"), sProjekty},
        {k, QStringLiteral("hledani"), hledaniVKnihovne},
        {k, QStringLiteral("smazani"), smazani},
        {k, QStringLiteral("zpracovani"), zpracovani},
        {k, QStringLiteral("upravy"), upravy},
        {k, QStringLiteral("otevreny"), otevrenyPrepis},
        {k, QStringLiteral("hledani-zasahy"), hledaniSeZasahy},
        {k, QStringLiteral("odlozeny"), odlozeny},
        {QStringLiteral("verze"), QString(), verze},
    };
}

}  // namespace kvelo
