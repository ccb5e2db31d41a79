#include "app/pruvodce/PruvodceModel.h"
#include "selftest/VlnaDSekce.h"
#include "wizard/PruvodceSluzby.h"
#include "wizard/PruvodceText.h"
#include "wizard/UlozistePruvodceKV.h"

#include <QSet>

namespace kvelo::VlnaD {

namespace {

using Nalez = ZkusebniSchuzka::Nalez;
using Akce = PruvodceAkce::Druh;
using StavKaret = PruvodceProhlizec::Stav;

// Both capture permissions granted; checks and metering never report, as
// the test-meeting step asks for neither.
class OpravneniPovolena final : public SluzbaOpravneni {
public:
    PruvodcePovoleni stav(PruvodceOpravneni) override { return PruvodcePovoleni::povoleno; }
    void pozadej(PruvodceOpravneni, std::function<void(PruvodcePovoleni)> hotovo) override {
        hotovo(PruvodcePovoleni::povoleno);
    }
    bool otevriNastaveni(PruvodceOpravneni) override { return true; }
    QString nazevMikrofonu() override { return s("Vestavěný mikrofon"); }
    void spustMereniMikrofonu(std::function<void(double)>) override {}
    void zastavMereniMikrofonu() override {}
    void zkontrolujTicho(std::function<void(double)>,
                         std::function<void(std::optional<bool>)>) override {}
    void zrusKontrolu() override {}
    bool kontrolaPotrebujeMikrofon() override { return false; }
};

class SpousteniVypnute final : public SluzbaSpousteni {
public:
    bool zapnuto() override { return false; }
    void nastav(bool) override {}
};

// The test recording driven by hand: it reports exactly the events the
// group sends.
class NahravkaRucne final : public SluzbaZkusebniNahravky {
public:
    static PruvodceUkazkaSchuzky vzor() { return {PruvodceUkazkaSchuzky::textCesky, 1.5, 7.0}; }

    void zacni(std::function<void(const UdalostZkusebniNahravky&)> u) override {
        udalost_ = std::move(u);
    }
    void zastavAPrepis() override {}
    void zrus() override { udalost_ = {}; }
    std::optional<PruvodceUkazkaSchuzky> ukazka() override { return vzor(); }

    void posli(const UdalostZkusebniNahravky& u) {
        if (udalost_) {
            // A copy: the model may end the attempt from inside the event.
            const auto kopie = udalost_;
            kopie(u);
        }
    }

private:
    std::function<void(const UdalostZkusebniNahravky&)> udalost_;
};

// The folder, notification and browser answers of the finish step, with
// the count of every question the wizard put.
class NastaveniSeZaznamem final : public SluzbaNastaveniPruvodce {
public:
    std::optional<QString> popis = s("Dokumenty › Kvelo");
    PruvodcePovoleni oznameni = PruvodcePovoleni::nezjisteno;
    QList<PruvodceProhlizec> seznamProhlizecu{
        {s("org.mozilla.firefox"), s("Firefox"), StavKaret::nezjisteno},
        {s("com.google.Chrome"), s("Google Chrome"), StavKaret::nezjisteno}};
    QHash<QString, StavKaret> odpovedKaret;
    QStringList projekty;
    int dotazuNaOznameni = 0;
    int otevrenaNastaveniOznameni = 0;
    int dotazuNaKarty = 0;
    int zmenSlozky = 0;

    std::optional<QString> popisSlozky() override { return popis; }
    bool slozkuJdeZmenit() override { return true; }
    void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) override {
        ++zmenSlozky;
        popis = s("Dokumenty › Schůzky");
        hotovo(popis);
    }
    void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) override {
        hotovo(oznameni);
    }
    void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) override {
        ++dotazuNaOznameni;
        oznameni = PruvodcePovoleni::povoleno;
        hotovo(oznameni);
    }
    void otevriNastaveniOznameni() override { ++otevrenaNastaveniOznameni; }
    QList<PruvodceProhlizec> prohlizece() override { return seznamProhlizecu; }
    void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) override {
        ++dotazuNaKarty;
        for (PruvodceProhlizec& p : seznamProhlizecu) {
            if (p.stav != StavKaret::povoleno) {
                p.stav = odpovedKaret.value(p.id, StavKaret::povoleno);
            }
        }
        hotovo(seznamProhlizecu);
    }
    void otevriNastaveniAutomatizace() override {}
    QStringList existujiciProjekty() override { return projekty; }
    std::optional<QString> zalozProjekty(const QStringList& nazvy) override {
        projekty += nazvy;
        return std::nullopt;
    }
};

struct Pruvodce {
    std::shared_ptr<NahravkaRucne> nahravka = std::make_shared<NahravkaRucne>();
    std::shared_ptr<NastaveniSeZaznamem> nastaveni = std::make_shared<NastaveniSeZaznamem>();
    PruvodceSluzby sluzby{std::make_shared<OpravneniPovolena>(), nahravka,
                          std::make_shared<SpousteniVypnute>(), UlozistePruvodceKV::pamet(),
                          nastaveni};
};

VysledekZkusebniNahravky vysledek() {
    return {std::nullopt,
            s("Zkušební schůzka"),
            QDateTime::currentDateTime(),
            12,
            {{0, 1.5, PruvodceMluvci::ostatni, s("Dobrý den, slyšíte mě?")},
             {1, 9.0, PruvodceMluvci::ja, s("Ano, slyším.")}}};
}

// Levels of a meeting until `konec`, as the level checks build them.
void posliPrubeh(NahravkaRucne& n, double ostatni, double ja, double jaPotom, double konec) {
    const PruvodceUkazkaSchuzky u = NahravkaRucne::vzor();
    for (int i = 0; i * 0.05 < konec; ++i) {
        const double t = i * 0.05;
        const bool hraje = t >= u.zacatek && t < u.konec();
        const double urovenJa = hraje ? ja : (t > u.konec() + 1.0 ? jaPotom : 0.02);
        n.posli({UdalostZkusebniNahravky::Uroven{t, urovenJa, hraje ? ostatni : 0.01}});
    }
}

QString vypis(const QList<Nalez>& nalezy) {
    QStringList nazvy;
    for (Nalez n : nalezy) {
        nazvy.append(n == Nalez::ostatniMlci   ? s("ostatniMlci")
                     : n == Nalez::prosakovani ? s("prosakovani")
                                               : s("jaMlci"));
    }
    return u'[' + nazvy.join(s(", ")) + u']';
}

void schuzka(Kontroly& k, Pruvodce& p, PruvodceModel& m) {
    k.over(m.ukazka() == NahravkaRucne::vzor(), "průvodce zná ukázku služby");
    m.proved(PruvodceAkce::prosta(Akce::nahrat));
    posliPrubeh(*p.nahravka, 0, 0.04, 0.7, 14);
    k.over(m.faziSchuzky() == PruvodceModel::FazeSchuzky::tedTy &&
               m.veta() == PruvodceText::vetaSchuzkaTedTy(),
           "po ukázce je řada na uživateli");
    m.proved(PruvodceAkce::prosta(Akce::zastavitAPrepsat));
    k.over(m.nalezy() == QList<Nalez>{Nalez::ostatniMlci}, [&] {
        return s("zkušební schůzka odhalí chybějící zvuk počítače: ") + vypis(m.nalezy());
    });
    p.nahravka->posli({UdalostZkusebniNahravky::Hotovo{vysledek()}});
    QSet<PruvodceMluvci> mluvci;
    for (const PruvodceOdstavec& o :
         m.vysledek() ? m.vysledek()->odstavce : QList<PruvodceOdstavec>()) {
        mluvci.insert(o.mluvci);
    }
    k.over(m.krok() == PruvodceKrok::zkusebniNahravka &&
               m.faze().druh == PruvodceFazeNahravky::Druh::hotovo && m.vysledek() &&
               mluvci == QSet<PruvodceMluvci>{PruvodceMluvci::ja, PruvodceMluvci::ostatni},
           "hotový přepis se dvěma hlasy zůstane v kroku zkušební schůzky");
    m.proved(PruvodceAkce::prosta(Akce::nahrat));
    k.over(m.nalezy().isEmpty() && !m.vysledek(), "nový pokus začíná načisto");
    posliPrubeh(*p.nahravka, 0.6, 0.5, 0.7, 14);
    p.nahravka->posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
    k.over(m.nalezy() == QList<Nalez>{Nalez::prosakovani}, [&] {
        return s("prosakování se vyhodnotí i při zastavení mimo průvodce: ") + vypis(m.nalezy());
    });
}

QList<StavKaret> stavyKaret(const PruvodceModel& m) {
    QList<StavKaret> stavy;
    for (const PruvodceProhlizec& p : m.prohlizece()) {
        stavy.append(p.stav);
    }
    return stavy;
}

void hotovo(Kontroly& k, Pruvodce& p, PruvodceModel& m) {
    NastaveniSeZaznamem& n = *p.nastaveni;
    p.nahravka->posli({UdalostZkusebniNahravky::Hotovo{vysledek()}});
    m.proved(PruvodceAkce::prosta(Akce::pokracovat));
    k.over(m.krok() == PruvodceKrok::hotovo && m.popisSlozky() == s("Dokumenty › Kvelo") &&
               m.oznameni() == PruvodcePovoleni::nezjisteno && m.prohlizece().size() == 2,
           "Hotovo ukazuje složku, stav oznámení a prohlížeče");
    k.over(n.dotazuNaOznameni == 0 && n.dotazuNaKarty == 0, "vstup do Hotovo se na nic neptá");
    m.zmenSlozku();
    k.over(m.popisSlozky() == s("Dokumenty › Schůzky") && n.zmenSlozky == 1,
           "Změnit složku se propíše do kroku Hotovo");
    m.povolOznameni();
    k.over(n.dotazuNaOznameni == 1 && m.oznameni() == PruvodcePovoleni::povoleno,
           "Povolit vyvolá dotaz na oznámení a ukáže výsledek");
    n.oznameni = PruvodcePovoleni::zamitnuto;
    m.obnovNastaveni();
    m.povolOznameni();
    k.over(n.dotazuNaOznameni == 1 && n.otevrenaNastaveniOznameni == 1,
           "zakázaná oznámení: podruhé se macOS neptá, otevřít Nastavení systému");
    k.over(m.cteniKaretZbyva(), "před povolením je co povolovat");
    n.odpovedKaret = {{s("com.google.Chrome"), StavKaret::nebezi}};
    m.povolCteniKaret();
    k.over(n.dotazuNaKarty == 1 &&
               stavyKaret(m) == QList<StavKaret>{StavKaret::povoleno, StavKaret::nebezi} &&
               m.cteniKaretZbyva(),
           "čtení karet: Safari povoleno, Chrome neběží");
    n.odpovedKaret.clear();
    m.povolCteniKaret();
    k.over(!m.cteniKaretZbyva(), "po druhém kliknutí je povoleno všude");
}

void preskoceneProjekty(Kontroly& k) {
    Pruvodce p;
    PruvodceModel m(p.sluzby, PruvodceKrok::projekty);
    QStringList pole = m.projektyPole();
    if (pole.isEmpty()) {
        pole.append(QString());
    }
    pole[0] = s("Nový web");
    m.nastavProjektyPole(pole);
    m.preskocit();
    k.over(p.nastaveni->projekty.isEmpty() && m.krok() == PruvodceKrok::zkusebniNahravka &&
               m.stavKroku(PruvodceKrok::projekty) == PruvodceStavKroku::hotovo,
           "Přeskočit projekty nic nezaloží");
}

}  // namespace

void modelPruvodce(Kontroly& k) {
    Pruvodce p;
    PruvodceModel m(p.sluzby, PruvodceKrok::zkusebniNahravka);
    m.zacni();
    schuzka(k, p, m);
    hotovo(k, p, m);
    preskoceneProjekty(k);
}

}  // namespace kvelo::VlnaD
