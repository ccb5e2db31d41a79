#include "main/AppDelegate.h"
#include "main/KrokyStartu.h"

#include "app/AppStav.h"
#include "app/DohledModelu.h"
#include "app/KontrolaPovoleniBeh.h"
#include "app/OknaAplikace.h"
#include "app/Ovladace.h"
#include "app/ai/PAModelAplikace.h"
#include "app/knihovna/KnihovnaModel.h"
#include "app/modely/StahovaniModeluModel.h"
#include "app/nastaveni/ModelNastaveni.h"
#include "app/popover/AkcePopoveru.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "app/pruvodce/SluzbyPruvodceKvelo.h"
#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PodrizeneProcesy.h"
#include "core/VychoziSlozka.h"
#include "core/Zkratky.h"
#include "detection/DetektorHovoru.h"
#include "iphone/SledovaniIPhone.h"
#include "main/PopisOkenProTesty.h"
#include "models/SpravceModelu.h"
#include "naming/Pojmenovani.h"
#include "permissions/KontrolaPovoleni.h"
#include "platform/okna/GlobalniZkratka.h"
#include "platform/oznameni/Oznameni.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "platform/sezeni/SpravceSezeni.h"
#include "platform/sezeni/VypnutiSystemu.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "startup/Hlidac.h"
#include "startup/PolozkaVNabidce.h"
#include "startup/Spousteni.h"
#include "startup/StaryLaunchAgent.h"
#include "store/Knihovna.h"
#include "store/VerzePrepisu.h"
#include "transcription/JazykPrepisu.h"
#include "transcription/WhisperNastroj.h"
#include "ui/VzhledAplikace.h"
#include "ui/ai/PASluzbyPlochy.h"
#include "ui/nastaveni/NastaveniUloziste.h"
#include "ui/okna/SpravceOken.h"
#include "ui/panely/HlasityPanel.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/popover/LiModelPrepisu.h"
#include "ui/popover/PopoverView.h"
#include "ui/tray/PolozkaListy.h"
#include "updates/SpravceAktualizaci.h"
#include "wizard/PruvodceInstalace.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

#include <functional>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace kvelo {

namespace {

// The clean-up of old transcript versions: 90 s after the start, then every
// 6 hours.
constexpr int uklidPoStartuMs = 90'000;
constexpr int uklidKazdychMs = 6 * 3600 * 1000;

// The terminate signal's self-pipe: the handler only writes a byte, the GUI
// thread reads it.
int trubkaSIGTERM[2] = {-1, -1};

void priSignalu(int) {
    const char bajt = 1;
    [[maybe_unused]] const ssize_t n = ::write(trubkaSIGTERM[1], &bajt, 1);
}

void naPozadi(std::function<void()> prace) {
    QThreadPool::globalInstance()->start(std::move(prace));
}

// As long-lived as the windows' state and the library they stand in front
// of: the one library window and the settings window of the run share it.
KnihovnaModel& knihovnaModel() {
    static KnihovnaModel model(KNStav::shared(), Knihovna::shared());
    // The window follows the running application from its first opening.
    [[maybe_unused]] static const bool napojeno = [] {
        AppStav::shared().napojKnihovnu(model);
        return true;
    }();
    return model;
}

}  // namespace

std::uint32_t duvodKonceSezeni(bool smiSeZeptat) {
    return Rizeni::kod(smiSeZeptat ? "logo" : "rlgo");
}

AppDelegate::AppDelegate(QObject* rodic)
    : QObject(rodic),
      modely_(std::make_unique<SpravceModelu>()),
      stahovaniModelu_(std::make_unique<StahovaniModeluModel>(*modely_)),
      okna_(std::make_unique<SpravceOken>(
          AppStav::shared().modelyOken(), &knihovnaModel,
          SpravceOken::Lista{[this] { return polozka_ ? polozka_->ramecekIkony() : std::nullopt; },
                             [this] { return polozka_ && polozka_->popoverOtevreny(); }},
          [this]() -> ModelNastaveni& {
              static ModelNastaveni model(Nastaveni::shared(), std::nullopt, stahovaniModelu_.get(),
                                          &knihovnaModel());
              if (!pripojeniAI_) {
                  sluzbyAI_ = std::make_unique<PASluzbyPlochy>(Plocha::aktualni());
                  pripojeniAI_ = std::make_unique<PAModelAplikace>(*sluzbyAI_, &Knihovna::shared());
                  model.nastavPripojeniAI(&pripojeniAI_->model());
              }
              return model;
          })) {
    nainstalujOkna(okna_.get());
    okna_->nastavSluzbyPruvodce([this] {
        return sluzbyPruvodceKvelo(AppStav::shared(), *modely_, [] {
            return vyberSlozkuPrepisu(Dialogy::aktualni(), Cesty::prepisy());
        });
    });
    okna_->nastavUkonceni([] { AppStav::shared().ovladace().ukonceni.ukoncitZMenu(); });
}

AppDelegate::~AppDelegate() {
    nainstalujOkna(nullptr);
}

QWidget* AppDelegate::vytvorPopover() {
    AppStav& app = AppStav::shared();
    AkcePopoveru akce = app.akcePopoveru();
    akce.zkontrolujAktualizace = [this] {
        if (aktualizace_) {
            aktualizace_->zkontrolujRucne();
        }
    };
    akce.ukoncit = [this] { ukoncit(); };
    auto* model = new PopoverModel(app.stav(), Knihovna::shared(), std::move(akce), this);
    auto* popover = new PopoverView(*model);
    popover->setWindowTitle(Znacka::nazev() + QStringLiteral(" – nabídka"));
    new LiModelPrepisu(*stahovaniModelu_, *popover);
    popover->nastavDotaz(new LiDotazObsah(app.modelyOken().dotaz, std::nullopt));
    return popover;
}

void AppDelegate::spust() {
    // Before the state object takes the recordings over, which the
    // watchdog's record and the interrupted recording are read without.
    const KrokyStartu kroky = provedKrokyStartu();
    const bool stavajici = kroky.stavajici;
    const bool prerusena = kroky.necisty && Hlidac::rozdelanaNahravka();

    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    VychoziSlozka::priStartu([](std::optional<VychoziSlozka::Volba> volba) {
        // The folder chosen now is read on the library's queue: a large
        // library must not hold up the start.
        if (volba) {
            Knihovna::shared().obnovNaPozadiVzdy();
        }
    });

    modely_->zkontroluj();
    modely_->sledujSitASpanek();
    if (!modely_->vsePripraveno()) {
        modely_->spust();
    }
    dohled_ = std::make_unique<DohledModelu>(
        *modely_, stav, app.zpravy(),
        DohledModelu::Okoli{[] { return Zpracovani::shared().cekaNecoNaModel(); },
                            [] { Zpracovani::shared().zaradCekajiciNaModel(); },
                            [](const QString& titulek, const QString& text) {
                                Oznameni::zverejni(Znacka::nazev(), titulek, text, std::nullopt);
                            }});
    dohled_->zapoj();

    naPozadi([] {
        const auto whisper = WhisperNastroj::cesta();
        log(QStringLiteral("Whisper: ") +
            whisper.value_or(QStringLiteral("žádný whisper-cli není k dispozici")));
    });
    // A program started where it was built gets its own menu entry and
    // icon; drawing the icon's sizes holds up nothing.
    naPozadi([] {
        if (const auto mista = PolozkaVNabidce::mistaPlochy()) {
            log(PolozkaVNabidce::priStartu(*mista, Spousteni::cestaProgramu()));
        }
    });
    // The library starts reading its transcripts on its own queue, one turn
    // later, after the tray item, which needs nothing of it.
    QTimer::singleShot(0, this, [] { Knihovna::shared(); });

    // The popover view takes the placeholder's place here.
    polozka_ = std::make_unique<PolozkaListy>(
        stav, [this] { return vytvorPopover(); }, [this] { okna_->otevriNastaveni(); },
        [this] { ukoncit(); });
    if (!polozka_->listaDostupna()) {
        bezListy();
    }
    // Loud messages whose notification would not arrive show in the panel.
    OvladacUpozorneni::nastavPanel({&HlasityPanel::ukaz, &HlasityPanel::zavri});
    Oznameni::priKliknuti([this](const std::optional<QString>& id) { kliknutoNaOznameni(id); });

    KontrolaPovoleni::obnovOznameni();

    app.spust();
    polozka_->aktualizujIkonu();

    zkratka_ = std::make_unique<GlobalniZkratka>();
    if (zkratka_->registruj()) {
        connect(zkratka_.get(), &GlobalniZkratka::stisknuta, this, &AppDelegate::zkratka,
                Qt::QueuedConnection);
    } else {
        log(QStringLiteral("Zkratka ") + Zkratky::text(Zkratky::nahravani) +
            QStringLiteral(" není k dispozici (bez X serveru, nebo ji drží jiný program)"));
    }
    zapojVzhled(Nastaveni::shared());
    Nastaveni::shared().pouzijVzhled(Nastaveni::shared().cti(PolozkyNastaveni::vzhled));

    // SIGTERM is caught before the start is announced: whoever reads the
    // announcement may end the application at once, and expects the
    // orderly end.
    instalujSIGTERM();
    log(QStringLiteral("Kvelo spuštěn (") +
        Balicek::identifikator().value_or(QStringLiteral("bez balíčku")) + QLatin1Char(' ') +
        Balicek::verze() + QStringLiteral(", build ") +
        Balicek::informace(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("?")) +
        QLatin1Char(')'));
    sezeni_ = std::make_unique<SpravceSezeni>();
    connect(sezeni_.get(), &SpravceSezeni::ukoncit, this,
            [this](const SpravceSezeni::Konec& konec) {
                log(QStringLiteral("Sezení končí (") +
                    (konec.smiSeZeptat ? QStringLiteral("odhlášení")
                                       : QStringLiteral("odhlášení bez dotazu")) +
                    QStringLiteral("): ukončuji"));
                ukoncit(duvodKonceSezeni(konec.smiSeZeptat));
            });
    sezeni_->pripoj();
    // logind cannot say whether the machine shuts down or restarts; either
    // is the system's quit, which asks nothing.
    vypnuti_ = std::make_unique<VypnutiSystemu>();
    connect(vypnuti_.get(), &VypnutiSystemu::vypina, this, [this] {
        log(QStringLiteral("Systém se vypíná: ukončuji"));
        ukoncit(Rizeni::kod("shut"));
    });
    vypnuti_->pripoj();
    PopisOkenProTesty::spust();
    Hlidac::spustHlidace();
    if (kroky.necisty) {
        log(Hlidac::radekPoPadu());
        const Hlidac::OznameniPoPadu o = Hlidac::oznameniPoPadu(prerusena);
        Oznameni::zverejni(Znacka::nazev(), o.titulek, o.text, std::nullopt);
    }

    aktualizace_ = std::make_unique<SpravceAktualizaci>(SpravceAktualizaci::Hlaseni{
        [&stav](const QString& verze) { stav.setDostupnaAktualizace(verze); },
        [] { AppStav::shared().ovladace().ukonceni.poInstalaciAktualizace(); },
        [](const QString& titulek, const QString& text) {
            OvladacUpozorneni::oznam(titulek, text);
        },
        [&stav] { stav.setDostupnaAktualizace(std::nullopt); }});
    aktualizace_->spust();
    okna_->nastavAktualizace([this] { aktualizace_->zkontrolujRucne(); },
                             [this] {
                                 return AkcePopoveru::vychozi().aktualizace() &&
                                        aktualizace_->lzeZkontrolovat();
                             });
    nahravaProIPhone_ = stav.nahrava();
    connect(&stav, &ZverejnenyStav::nahravaChanged, this,
            [this](bool nahrava) { nahravaProIPhone_ = nahrava; });
    OvladacUpozorneni& upozorneni = app.ovladace().upozorneni;
    iphone_ = std::make_unique<SledovaniIPhone>(SledovaniIPhone::Okoli{
        [this] { return nahravaProIPhone_.load(); },
        [&upozorneni](const PrevzetiIPhone::Vysledek& v) { upozorneni.poPrevzetiZIPhonu(v); }});
    iphone_->spust();
    if (pruvodceSeOteviraSam()) {
        okna_->otevriPruvodcePokudJeTreba();
    }
    KontrolaPovoleni::priStartu(stavajici);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            KontrolaPovoleni::zkontroluj(false);
        }
    });
    if (Identita::ostryProvoz()) {
        app.spustPripravenost(modely_.get());
    }
    naPozadi([] { PrioritaPrepisu::uklidOsirelych(); });
    QTimer::singleShot(uklidPoStartuMs, this, [] { naPozadi([] { VerzePrepisu::uklid(); }); });
    connect(&uklidVerzi_, &QTimer::timeout, this, [] { naPozadi([] { VerzePrepisu::uklid(); }); });
    uklidVerzi_.start(uklidKazdychMs);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::priUkonceni);
}

bool AppDelegate::ukoncit(std::optional<std::uint32_t> duvod) {
    return AppStav::shared().ovladace().ukonceni.ukoncit(duvod);
}

void AppDelegate::priUkonceni() {
    if (ukonceno_) {
        return;
    }
    ukonceno_ = true;
    // The worker threads end before anything they use goes, the call
    // detector's first: it starts recordings, and a scan under way reads
    // tables that static destruction takes down once main() has returned.
    // The other workers end once the windows have gone (ukonciVlakna).
    AppStav::shared().ovladace().nabidky.detektor().ukonci();
    // No pass starts writing the library while the application goes down.
    iphone_.reset();
    Hlidac::zapisCisteUkonceni();
    PruvodceOkno::ukonciSAplikaci();
    // The helpers go before the queues that wait for them are ended.
    const int zastaveno = PodrizeneProcesy::ukonciVse(2);
    if (zastaveno >= 1) {
        log(QStringLiteral("Ukončení: zastaveno ") + QString::number(zastaveno) +
            QStringLiteral(" běžících pomocných procesů (přepis se dokončí po příštím startu)"));
    }
}

void AppDelegate::zkratka() {
    AppStav::shared().ovladace().nahravani.prepni();
}

void AppDelegate::bezListy() {
    log(
        QStringLiteral("Lišta: panel neukazuje ikony aplikací (žádný StatusNotifierWatcher ani "
                       "oblast XEmbed), nabídka Kvela se otevírá jako okno"));
    Oznameni::zverejni(
        Znacka::nazev(), QStringLiteral("Ikona Kvela v\u00A0panelu chybí"),
        QStringLiteral("Panel neukazuje ikony aplikací. Nabídka Kvela je v\u00A0okně; "
                       "zavřenou ji znovu otevře další spuštění Kvela."),
        std::nullopt);
    // After the launch sequence, once the library and the state are up.
    QTimer::singleShot(0, this, [this] { polozka_->ukaz(); });
}

void AppDelegate::znovuOtevreno(bool knihovna) {
    if (!knihovna) {
        log(QStringLiteral("Kvelo otevřen znovu: ukazuji nabídku"));
        polozka_->ukaz();
        return;
    }
    if (otevritKnihovnuZnovu(okna_->pruvodceJeOtevreny())) {
        log(QStringLiteral("Kvelo otevřen znovu: otevírám knihovnu"));
        okna_->otevriKnihovnu(std::nullopt);
    }
}

void AppDelegate::kliknutoNaOznameni(const std::optional<QString>& id) {
    QTimer::singleShot(0, this, [this, id] { okna_->otevriKnihovnu(id); });
}

void AppDelegate::instalujSIGTERM() {
    if (::pipe2(trubkaSIGTERM, O_CLOEXEC | O_NONBLOCK) != 0) {
        log(QStringLiteral("Signál SIGTERM: nelze zachytit, ukončí proces hned"));
        return;
    }
    zdrojSIGTERM_ = std::make_unique<QSocketNotifier>(trubkaSIGTERM[0], QSocketNotifier::Read);
    connect(zdrojSIGTERM_.get(), &QSocketNotifier::activated, this, &AppDelegate::priSIGTERM);
    struct sigaction akce = {};
    akce.sa_handler = &priSignalu;
    sigemptyset(&akce.sa_mask);
    akce.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &akce, nullptr);
}

void AppDelegate::priSIGTERM() {
    char bajty[16];
    while (::read(trubkaSIGTERM[0], bajty, sizeof bajty) > 0) {
    }
    AppStav::shared().ovladace().ukonceni.priSIGTERM();
}

}  // namespace kvelo
