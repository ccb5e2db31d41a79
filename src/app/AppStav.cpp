#include "app/AppStav.h"

#include "app/ZapojOvladac.h"
#include "brand/Znacka.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/NastaveniSystemu.h"
#include "core/PravidlaVlaken.h"
#include "models/SpravceModelu.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/NahravacCA.h"
#include "transcription/WhisperNastroj.h"
#include "wizard/PruvodceOkno.h"

namespace kvelo {

namespace {

AppStav::PanelHlasek& panelHlasek() {
    static AppStav::PanelHlasek panel;
    return panel;
}

}  // namespace

const QString AppStav::zpravaTicho = QStringLiteral(
    "Ze zvuku počítače 45 s nic nejde. Pokud ostatní slyšíš, zkontroluj výstup v Nastavení "
    "systému › Zvuk.");

const QString AppStav::zpravaKratka =
    QStringLiteral("Nahrávka byla kratší než 3 s, proto se neuložila ani nepřepíše.");

AppStav& AppStav::jedina() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Never destroyed: the hooks and the handed-over work hold it to the end.
    static AppStav* stav = new AppStav;
    return *stav;
}

AppStav& AppStav::shared() {
    zapojeniOvladace().over("AppStav::shared");
    return jedina();
}

AppStav::AppStav()
    : zvuk_(sdilenyZvukovySystem()),
      nahravac_(std::make_unique<Nahravac>(zvuk_)),
      detektor_(std::make_unique<DetektorHovoru>()),
      ted_(Hodiny::ted()),
      // The distant past: the first low-disk warning is always due.
      varovaniMistaPoslano_(QDate(1, 1, 1).startOfDay(Qt::UTC)) {
    detektor_->nastavNabidku(this);
}

template <class T, class Signal>
bool AppStav::nastav(T& pole, const T& hodnota, Signal zmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (pole == hodnota) {
        return false;
    }
    pole = hodnota;
    emit(this->*zmena)(pole);
    return true;
}

void AppStav::setNabidka(const std::optional<ZjistenyHovor>& hodnota) {
    nastav(nabidka_, hodnota, &AppStav::nabidkaChanged);
}

void AppStav::setZbyvaOdpocet(std::optional<int> hodnota) {
    nastav(zbyvaOdpocet_, hodnota, &AppStav::zbyvaOdpocetChanged);
}

void AppStav::setSeance(const std::optional<Seance>& hodnota) {
    const bool predtim = nahrava();
    if (nastav(seance_, hodnota, &AppStav::seanceChanged) && predtim != nahrava()) {
        emit nahravaChanged(nahrava());
    }
}

void AppStav::setTed(const QDateTime& hodnota) {
    nastav(ted_, hodnota, &AppStav::tedChanged);
}

void AppStav::setUrovenMic(float hodnota) {
    nastav(urovenMic_, hodnota, &AppStav::urovenMicChanged);
}

void AppStav::setUrovenSystem(float hodnota) {
    nastav(urovenSystem_, hodnota, &AppStav::urovenSystemChanged);
}

void AppStav::setZpracovavane(const QList<Seance>& hodnota) {
    nastav(zpracovavane_, hodnota, &AppStav::zpracovavaneChanged);
}

void AppStav::setUpozorneni(const std::optional<QString>& hodnota) {
    nastav(upozorneni_, hodnota, &AppStav::upozorneniChanged);
}

void AppStav::setProblemModelu(const std::optional<QString>& hodnota) {
    nastav(problemModelu_, hodnota, &AppStav::problemModeluChanged);
}

void AppStav::setChybiPovoleni(const std::optional<QString>& hodnota) {
    nastav(chybiPovoleni_, hodnota, &AppStav::chybiPovoleniChanged);
}

void AppStav::setChybaStartu(const std::optional<LidskaChyba>& hodnota) {
    nastav(chybaStartu_, hodnota, &AppStav::chybaStartuChanged);
}

void AppStav::setDostupnaAktualizace(const std::optional<QString>& hodnota) {
    nastav(dostupnaAktualizace_, hodnota, &AppStav::dostupnaAktualizaceChanged);
}

void AppStav::setNepripraveno(const std::optional<Pripravenost::Problem>& hodnota) {
    nastav(nepripraveno_, hodnota, &AppStav::nepripravenoChanged);
}

void AppStav::setDotaz(const std::optional<DotazNahravani>& hodnota) {
    nastav(dotaz_, hodnota, &AppStav::dotazChanged);
}

void AppStav::setVarovanoOznameni(bool hodnota) {
    KVELO_JEN_HLAVNI_VLAKNO();
    varovanoOznameni_ = hodnota;
}

double AppStav::delkaNahravani() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!seance_) {
        return 0;
    }
    return double(seance_->zacatek.msecsTo(ted_)) / 1000.0;
}

void AppStav::zrusZkusebniPokus() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!zkusebniPokus_.ceka()) {
        return;
    }
    zkusebniPokus_.zrus();
    log(QStringLiteral("Zkušební nahrávka: čekající start zrušen"));
}

void AppStav::nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                             std::unique_ptr<DetektorHovoru> detektor) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zvuk_ = std::move(zvuk);
    nahravac_ = std::make_unique<Nahravac>(zvuk_, Nahravac::ZdrojSpanku{});
    detektor_ = std::move(detektor);
    detektor_->nastavNabidku(this);
}

bool AppStav::oteviraOkna() const {
    return oknaProTesty_.value_or(Identita::ostryProvoz());
}

void AppStav::oznam(const QString& titulek, const QString& text, const std::optional<QString>& id,
                    bool hlasite) {
    oznamVBehu(titulek, text, id, hlasite, Identita::ostryProvoz());
}

void AppStav::oznamVBehu(const QString& titulek, const QString& text,
                         const std::optional<QString>& id, bool hlasite, bool ostryProvoz) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (zpusobOznameni(hlasite, KontrolaPovoleni::oznameniNedorazi()) == ZpusobOznameni::panel) {
        log(QStringLiteral("Oznámení nejsou povolená, hlášku ukazuji panelem: ") + titulek);
        // Test runs and development builds over redirected folders show no
        // floating windows.
        if (ostryProvoz && panelHlasek().ukaz) {
            panelHlasek().ukaz(titulek, text);
        }
    }
    // Posted also when the panel shows it: the notification may still
    // arrive once the user allows it, and it stays in the desktop's list.
    Oznameni::zverejni(Znacka::nazev(), titulek, text, id);
    emit jedina().oznameni(titulek, text);
}

void AppStav::otevriNastaveni(const QString& adresa) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (NastaveniSystemu::otevri(adresa)) {
        return;
    }
    const std::optional<NastaveniSystemu::Prikaz> prikaz = NastaveniSystemu::prikaz(adresa);
    const QString veta = prikaz ? QStringLiteral("Program ") + prikaz->program +
                                      QStringLiteral(" se nepodařilo spustit.")
                                : NastaveniSystemu::vetaBezProgramu(adresa);
    log(QStringLiteral("Nastavení ") + adresa + QStringLiteral(": ") + veta);
    oznam(QStringLiteral("Nastavení nejde otevřít"), veta, std::nullopt, true);
}

AppStav::ZpusobOznameni AppStav::zpusobOznameni(bool hlasite, bool oznameniNedorazi) {
    return hlasite && oznameniNedorazi ? ZpusobOznameni::panel : ZpusobOznameni::oznameni;
}

std::optional<QString> AppStav::vetaCekaNaPovoleni(const KontrolaPovoleni::Stav& stav) {
    const auto ceka = [](PruvodcePovoleni p) {
        return p == PruvodcePovoleni::nezjisteno || p == PruvodcePovoleni::ceka;
    };
    if (ceka(stav.mikrofon)) {
        return QStringLiteral(
            "Kvelo čeká, až zvukový server zpřístupní mikrofon, do té doby se nenahrává nic.");
    }
    if (stav.mikrofon == PruvodcePovoleni::povoleno && stav.zvuk && ceka(*stav.zvuk)) {
        return QStringLiteral(
            "Kvelo čeká, až zvukový server zpřístupní zvuk počítače. Když se to nestane, "
            "nahrávka se rozběhne až za 20 s a bez ostatních účastníků.");
    }
    return std::nullopt;
}

void AppStav::nastavPanelHlasek(PanelHlasek panel) {
    KVELO_JEN_HLAVNI_VLAKNO();
    panelHlasek() = std::move(panel);
}

void AppStav::zavriPanelHlasek() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (panelHlasek().zavri) {
        panelHlasek().zavri();
    }
}

void AppStav::spustPripravenost(SpravceModelu* modely) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Pripravenost::Sluzby s;
    s.nahrava = [this] { return nahrava(); };
    s.modelSeChysta = [modely] { return (modely && modely->bezi()) || PruvodceOkno::jeOtevrene(); };
    s.obnovModel = [modely] {
        if (modely) {
            modely->obnovPoZtrate();
        }
    };
    s.nepripraveno = [this] { return nepripraveno(); };
    s.nastavNepripraveno = [this](const std::optional<Pripravenost::Problem>& p) {
        setNepripraveno(p);
    };
    s.oznam = [](const QString& titulek, const QString& text) {
        oznam(titulek, text, std::nullopt, true);
    };
    s.maMikrofon = [] { return NahravacCA::maSkutecnyVstup(*sdilenyZvukovySystem()); };
    s.maWhisper = [] { return WhisperNastroj::cesta().has_value(); };
    Pripravenost::nastavSluzby(std::move(s));
    if (Identita::ostryProvoz()) {
        Pripravenost::spust();
    }
}

}  // namespace kvelo
