// The root's launch sequence and its end.
#include "koren/KorenAplikace.h"

#include "app/DohledModelu.h"
#include "app/KontrolaPovoleniBeh.h"
#include "app/OknaAplikace.h"
#include "app/OvladacAktualizaci.h"
#include "app/OvladacListy.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PodrizeneProcesy.h"
#include "core/VychoziSlozka.h"
#include "iphone/SledovaniIPhone.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "models/SpravceModelu.h"
#include "permissions/KontrolaPovoleni.h"
#include "platform/oznameni/Oznameni.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "startup/Hlidac.h"
#include "startup/PolozkaVNabidce.h"
#include "startup/Spousteni.h"
#include "store/Knihovna.h"
#include "store/VerzePrepisu.h"
#include "transcription/WhisperNastroj.h"
#include "ui/VzhledAplikace.h"
#include "ui/okna/SpravceOken.h"
#include "ui/panely/HlasityPanel.h"
#include "ui/tray/PolozkaListy.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <functional>

namespace kvelo {

namespace {

// The clean-up of old transcript versions: 90 s after the start, then every
// 6 hours.
constexpr int uklidPoStartuMs = 90'000;
constexpr int uklidKazdychMs = 6 * 3600 * 1000;

void naPozadi(std::function<void()> prace) {
    QThreadPool::globalInstance()->start(std::move(prace));
}

}  // namespace

void KorenAplikace::spust(bool stavajici, bool necisty) {
    // Before the state object takes the recordings over, which the
    // watchdog's record and the interrupted recording are read without.
    const bool prerusena = necisty && Hlidac::rozdelanaNahravka();

    ZverejnenyStav& stav = app_.stav();
    SeznamZpracovani& zpracovani = app_.ovladace().zpracovani;
    // A transcripts folder chosen in an iCloud container that has gone is
    // told at once: new transcripts would not reach it.
    app_.ovladace().upozorneni.zkontrolujKontejner();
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
        *modely_, stav, app_.zpravy(),
        DohledModelu::Okoli{[&zpracovani] { return zpracovani.cekaNecoNaModel(); },
                            [&zpracovani] { zpracovani.zaradCekajiciNaModel(); },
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
    lista_ = std::make_unique<OvladacListy>([this](bool aktivovat) { polozka_->ukaz(aktivovat); });
    stav.setBezListy(!polozka_->listaDostupna());
    lista_->priStartu(polozka_->listaDostupna());
    // Loud messages whose notification would not arrive show in the panel.
    OvladacUpozorneni::nastavPanel({&HlasityPanel::ukaz, &HlasityPanel::zavri});

    KontrolaPovoleni::obnovOznameni();

    app_.spust();
    polozka_->aktualizujIkonu();

    zapojVzhled(Nastaveni::shared());
    Nastaveni::shared().pouzijVzhled(Nastaveni::shared().cti(PolozkyNastaveni::vzhled));

    log(QStringLiteral("Kvelo spuštěno (") +
        Balicek::identifikator().value_or(QStringLiteral("bez balíčku")) + QLatin1Char(' ') +
        Balicek::verze() + QStringLiteral(", build ") +
        Balicek::informace(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("?")) +
        QLatin1Char(')'));
    Hlidac::spustHlidace();
    if (necisty) {
        log(Hlidac::radekPoPadu());
        const Hlidac::OznameniPoPadu o = Hlidac::oznameniPoPadu(prerusena);
        Oznameni::zverejni(Znacka::nazev(), o.titulek, o.text, std::nullopt);
    }

    aktualizace_->spust();
    okna_->nastavAktualizace([this] { aktualizace_->zkontrolujRucne(); },
                             [this] { return aktualizace_->lzeZkontrolovat(); });
    nahravaProIPhone_ = stav.nahrava();
    connect(&stav, &ZverejnenyStav::nahravaChanged, this,
            [this](bool nahrava) { nahravaProIPhone_ = nahrava; });
    OvladacUpozorneni& upozorneni = app_.ovladace().upozorneni;
    iphone_ = std::make_unique<SledovaniIPhone>(SledovaniIPhone::Okoli{
        [this] { return nahravaProIPhone_.load(); },
        [&upozorneni](const PrevzetiIPhone::Vysledek& v) { upozorneni.poPrevzetiZIPhonu(v); }});
    iphone_->spust();
    if (pruvodceSeOteviraSam()) {
        okna_->otevriPruvodcePokudJeTreba();
    }
    KontrolaPovoleni::priStartu(stavajici);
    if (Identita::ostryProvoz()) {
        app_.spustPripravenost(modely_.get());
    }
    naPozadi([] { PrioritaPrepisu::uklidOsirelych(); });
    QTimer::singleShot(uklidPoStartuMs, this, [] { naPozadi([] { VerzePrepisu::uklid(); }); });
    connect(&uklidVerzi_, &QTimer::timeout, this, [] { naPozadi([] { VerzePrepisu::uklid(); }); });
    uklidVerzi_.start(uklidKazdychMs);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &KorenAplikace::priUkonceni);
}

void KorenAplikace::priUkonceni() {
    if (ukonceno_) {
        return;
    }
    ukonceno_ = true;
    // The worker threads end before anything they use goes, the call
    // detector's first: it starts recordings, and a scan under way reads
    // tables that static destruction takes down once main() has returned.
    // The other workers end once the windows have gone (ukonciVlakna).
    app_.ovladace().nabidky.detektor().ukonci();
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

void KorenAplikace::znovuOtevreno(bool knihovna) {
    lista_->znovuSpusteno(knihovna);
}

void KorenAplikace::kliknutoNaOznameni(const std::optional<QString>& id) {
    QTimer::singleShot(0, this, [this, id] { okna_->otevriKnihovnu(id); });
}

void KorenAplikace::aktivovano() {
    KontrolaPovoleni::zkontroluj(false);
}

}  // namespace kvelo
