#include "main/AppDelegate.h"

#include "app/Rizeni.h"
#include "core/Log.h"
#include "core/Zkratky.h"
#include "koren/KorenAplikace.h"
#include "main/KrokyStartu.h"
#include "main/PopisOkenProTesty.h"
#include "platform/okna/GlobalniZkratka.h"
#include "platform/oznameni/Oznameni.h"
#include "platform/sezeni/SpravceSezeni.h"
#include "platform/sezeni/VypnutiSystemu.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace kvelo {

namespace {

// The terminate signal's self-pipe: the handler only writes a byte, the GUI
// thread reads it.
int trubkaSIGTERM[2] = {-1, -1};

void priSignalu(int) {
    const char bajt = 1;
    [[maybe_unused]] const ssize_t n = ::write(trubkaSIGTERM[1], &bajt, 1);
}

}  // namespace

std::uint32_t duvodKonceSezeni(bool smiSeZeptat) {
    return Rizeni::kod(smiSeZeptat ? "logo" : "rlgo");
}

AppDelegate::AppDelegate(QObject* rodic)
    : QObject(rodic), koren_(std::make_unique<KorenAplikace>()) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::spust() {
    // Before the root takes the recordings over, which the watchdog's
    // record and the interrupted recording are read without.
    const KrokyStartu kroky = provedKrokyStartu();
    // SIGTERM is caught before the start is announced: whoever reads the
    // announcement may end the application at once, and expects the
    // orderly end.
    instalujSIGTERM();
    koren_->spust(kroky.stavajici, kroky.necisty);

    zkratka_ = std::make_unique<GlobalniZkratka>();
    if (zkratka_->registruj()) {
        connect(zkratka_.get(), &GlobalniZkratka::stisknuta, koren_.get(), &KorenAplikace::zkratka,
                Qt::QueuedConnection);
    } else {
        log(QStringLiteral("Zkratka ") + Zkratky::text(Zkratky::nahravani) +
            QStringLiteral(" není k dispozici (bez X serveru, nebo ji drží jiný program)"));
    }
    // A desktop posts notifications without asking the user, so the start
    // asks no permission for them; it only listens for their clicks.
    Oznameni::priKliknuti(
        [this](const std::optional<QString>& id) { koren_->kliknutoNaOznameni(id); });
    sezeni_ = std::make_unique<SpravceSezeni>();
    connect(sezeni_.get(), &SpravceSezeni::ukoncit, this,
            [this](const SpravceSezeni::Konec& konec) {
                log(QStringLiteral("Sezení končí (") +
                    (konec.smiSeZeptat ? QStringLiteral("odhlášení")
                                       : QStringLiteral("odhlášení bez dotazu")) +
                    QStringLiteral("): ukončuji"));
                koren_->ukoncit(duvodKonceSezeni(konec.smiSeZeptat));
            });
    sezeni_->pripoj();
    // logind cannot say whether the machine shuts down or restarts; either
    // is the system's quit, which asks nothing.
    vypnuti_ = std::make_unique<VypnutiSystemu>();
    connect(vypnuti_.get(), &VypnutiSystemu::vypina, this, [this] {
        log(QStringLiteral("Systém se vypíná: ukončuji"));
        koren_->ukoncit(Rizeni::kod("shut"));
    });
    vypnuti_->pripoj();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            koren_->aktivovano();
        }
    });
    PopisOkenProTesty::spust();
}

void AppDelegate::priUkonceni() {
    koren_->priUkonceni();
}

void AppDelegate::znovuOtevreno(bool knihovna) {
    koren_->znovuOtevreno(knihovna);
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
    koren_->priSIGTERM();
}

}  // namespace kvelo
