#include "detection/DetekceSkripty.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/SeriovaFronta.h"
#include "detection/CteniKaret.h"
#include "detection/DetekceLinux.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace kvelo {

namespace {

// How often a waiting caller looks at the clock again: the clock can be
// replaced (tests move it by hand), so the wait cannot be one timed sleep.
constexpr auto krokCekani = std::chrono::milliseconds(20);

// Queues left to readings that never ended. They are kept, not destroyed:
// destroying one would wait for its reading for ever.
void opust(std::unique_ptr<SeriovaFronta> fronta) {
    static std::mutex zamek;
    static auto* opustene = new std::vector<std::unique_ptr<SeriovaFronta>>;
    std::lock_guard z(zamek);
    opustene->push_back(std::move(fronta));
}

// How the log names the way a browser's tabs are read here: Firefox's
// session file, or a Chromium-family browser's DevTools endpoint.
QString zdrojKaret(const QString& bundleID) {
    switch (DetekceLinux::karty(bundleID)) {
        case DetekceLinux::Karty::firefox:
            return QStringLiteral(" ze souboru relace");
        case DetekceLinux::Karty::chromium:
            return QStringLiteral(" přes DevTools");
        case DetekceLinux::Karty::zadne:
            break;
    }
    return {};
}

struct Vysledek {
    std::optional<QString> text;
    bool hotovo = false;
};

}  // namespace

struct DetekceSkripty::Sdilene {
    std::mutex zamek;
    std::condition_variable hotovo;
    QSet<QString> zakazano;
    bool bezi = false;
    // Which reading holds `bezi`, so that a reading given up on and ending
    // late cannot clear the flag of a newer one.
    quint64 beh = 0;
    double beziOd = 0;
    QString beziPro;
    std::unique_ptr<SeriovaFronta> fronta =
        std::make_unique<SeriovaFronta>(QStringLiteral("com.kvelo.mac.detekce.applescript"));
};

DetekceSkripty::DetekceSkripty(Prohlizece& prohlizece)
    : prohlizece_(prohlizece), sdilene_(std::make_shared<Sdilene>()) {}

DetekceSkripty::~DetekceSkripty() {
    bool bezi = false;
    {
        std::lock_guard z(sdilene_->zamek);
        bezi = sdilene_->bezi;
    }
    if (bezi) {
        // A stuck reading would keep the queue's destructor waiting for it;
        // the queue is left to the reading, which ends on its own or never.
        opust(std::move(sdilene_->fronta));
    } else {
        // A reading that has just finished may still hold the shared state;
        // it must let go on its own thread before the queue can be ended.
        sdilene_->fronta->sync([] {});
    }
}

std::optional<QString> DetekceSkripty::karty(const DetekceAplikace& aplikace) {
    if (!prohlizece_.maKarty(aplikace)) {
        return std::nullopt;
    }
    const QString id = aplikace.bundleID;
    Sdilene& s = *sdilene_;
    quint64 beh = 0;
    auto vysledek = std::make_shared<Vysledek>();
    {
        std::lock_guard z(s.zamek);
        if (CteniKaret::vezmiPovolene(id)) {
            s.zakazano.remove(id);
        }
        if (s.bezi && Hodiny::monotonni() - s.beziOd >= tvrdyLimit) {
            // The reading has not ended in far longer than any browser takes:
            // it is given up, its browser barred like after a failure, and
            // its queue left to it.
            s.zakazano.insert(s.beziPro);
            opust(std::move(s.fronta));
            s.fronta = std::make_unique<SeriovaFronta>(
                QStringLiteral("com.kvelo.mac.detekce.applescript"));
            s.bezi = false;
        }
        if (s.zakazano.contains(id) || s.bezi) {
            return std::nullopt;
        }
        s.bezi = true;
        beh = ++s.beh;
        s.beziOd = Hodiny::monotonni();
        s.beziPro = id;
    }
    // Reading a browser that does not run would find nothing, or start it.
    if (!prohlizece_.bezi(id)) {
        std::lock_guard z(s.zamek);
        s.bezi = false;
        return std::nullopt;
    }

    const double zacatek = Hodiny::monotonni();
    std::weak_ptr<Sdilene> slaby = sdilene_;
    Prohlizece* prohlizece = &prohlizece_;
    s.fronta->async([slaby, prohlizece, aplikace, beh, vysledek] {
        std::optional<QString> text;
        std::optional<QString> chyba;
        try {
            text = prohlizece->karty(aplikace);
        } catch (const std::exception& e) {
            chyba = QString::fromLocal8Bit(e.what());
        } catch (...) {
            chyba = QString();
        }
        // Logged before the caller is woken, so the line is in the log
        // before the caller goes on.
        if (chyba) {
            log(QStringLiteral("Detekce: čtení karet prohlížeče ") + aplikace.nazev +
                zdrojKaret(aplikace.bundleID) + QStringLiteral(" selhalo (0 ") + *chyba +
                QStringLiteral("), už ho nezkouším"));
        }
        if (const std::shared_ptr<Sdilene> sd = slaby.lock()) {
            std::lock_guard z(sd->zamek);
            if (sd->beh == beh) {
                sd->bezi = false;
            }
            if (!text) {
                sd->zakazano.insert(aplikace.bundleID);
            }
            vysledek->text = text;
            vysledek->hotovo = true;
            sd->hotovo.notify_all();
        }
    });

    std::unique_lock z(s.zamek);
    while (!vysledek->hotovo) {
        if (Hodiny::monotonni() - zacatek >= limit) {
            z.unlock();
            log(QStringLiteral("Detekce: čtení karet prohlížeče ") + aplikace.nazev +
                zdrojKaret(aplikace.bundleID) +
                QStringLiteral(" neskončilo do 2 s, beru výchozí popis"));
            return std::nullopt;
        }
        s.hotovo.wait_for(z, krokCekani);
    }
    return vysledek->text;
}

}  // namespace kvelo
