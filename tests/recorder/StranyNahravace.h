/*
 * Wires a microphone side and a system side to callbacks that give fixed answers, pass tasks to
 * real serial queues, or note the call in lists under one mutex. A test enters a side through
 * naMic or naSystemu, lets queued work finish with dobehni and then reads the lists. A planned
 * restart stays a mere record. The callbacks point back into this object, so the sides must not be
 * used after it is gone.
 */
#pragma once

#include "core/SeriovaFronta.h"
#include "recorder/NahravacMikrofon.h"
#include "recorder/NahravacStopa.h"
#include "recorder/NahravacSystem.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace kvelo::test {

// Stands in for the recorder around its two capture sides: the control and
// listener queues, the reports, and the scheduling, which it only records
// (a test runs a delayed task by hand when it wants it to happen).
class StranyNahravace {
public:
    // Equality compares all three fields, the delay exactly, so a test can search the records for
    // one whole expected restart.
    struct Restart {
        QString duvod;
        double za = 0;
        bool jenKdyzTreba = false;
        bool operator==(const Restart&) const = default;
    };
    // The task is already bound to the control queue of the side that asked, so calling ukol runs
    // it there and returns when it is done.
    struct Odlozeny {
        double za = 0;
        std::function<void()> ukol;
    };

    // The sides are created in the body, not in the initializer list, because their callbacks use
    // zvuk_, which is declared after them.
    explicit StranyNahravace(std::shared_ptr<ZvukovySystem> zvuk) : zvuk_(std::move(zvuk)) {
        mic = std::make_shared<NahravacMikrofon>(vazbyMic());
        system = std::make_shared<NahravacSystem>(vazbySystem());
    }

    ~StranyNahravace() {
        // The sides stop their sources on their own queues, as the recorder
        // does, before the queues go.
        naMic([&] { mic->ukonci(); });
        naSystemu([&] { system->ukonci(); });
        // The last reference held here is dropped on the side's own queue, behind whatever was
        // queued there before. The final dobehni drains what these steps queued while the queues
        // still exist.
        rizeniMic.sync([&] { mic.reset(); });
        rizeniSystem.sync([&] { system.reset(); });
        dobehni();
    }

    // Errors of a track land in the same list as the reports of the sides, so an empty hlaseni
    // covers both.
    std::shared_ptr<NahravacStopa> stopa(Stopa druh, const QString& slozka) {
        NahravacStopa::Zpetna z;
        z.chyba = [this](const QString& t) { nahlas(t); };
        return NahravacStopa::create(druh, slozka, QDateTime::currentDateTime(), std::move(z));
    }

    // Returns only after the task has run, so a test may capture its locals by reference and read
    // the results right after.
    void naMic(const std::function<void()>& ukol) { rizeniMic.sync(ukol); }
    void naSystemu(const std::function<void()>& ukol) { rizeniSystem.sync(ukol); }
    // Waits until the listener queue and then both control queues have run
    // what was queued so far.
    void dobehni() {
        // The listener queue goes first because its work may hand tasks to the control queues.
        // Work queued later than that needs another call.
        posluchac.sync([] {});
        rizeniMic.sync([] {});
        rizeniSystem.sync([] {});
    }

    // The texts reported to the user, each once, in order.
    QStringList hlaseni() const {
        const std::lock_guard z(zamek_);
        return hlaseni_;
    }
    std::vector<Restart> restartyMic() const {
        const std::lock_guard z(zamek_);
        return restartyMic_;
    }
    std::vector<Restart> restartySystemu() const {
        const std::lock_guard z(zamek_);
        return restartySystemu_;
    }
    std::vector<std::optional<bool>> restartovano() const {
        const std::lock_guard z(zamek_);
        return restartovano_;
    }
    // Takes the list away, unlike the other readers, which return copies, so each delayed task is
    // handed out once. The tasks refer to the queues and must run while this object lives.
    std::vector<Odlozeny> odlozene() {
        const std::lock_guard z(zamek_);
        return std::exchange(odlozene_, {});
    }
    std::vector<double> cekani() const {
        const std::lock_guard z(zamek_);
        return cekani_;
    }

    SeriovaFronta rizeniMic{QStringLiteral("test.nahravac.mic")};
    SeriovaFronta rizeniSystem{QStringLiteral("test.nahravac.system")};
    SeriovaFronta posluchac{QStringLiteral("test.nahravac.posluchac")};
    std::shared_ptr<NahravacMikrofon> mic;
    std::shared_ptr<NahravacSystem> system;

    // Switches the test sets before it calls in.
    bool vynutitEngine = false;
    bool postaru = false;
    // Shared by both sides and looked up at each call, so a test can replace it after
    // construction.
    std::function<std::optional<QString>()> neplatnaData = [] { return std::nullopt; };

private:
    // The set only tells whether a text is new; the list keeps the order, which a sorted set would
    // lose.
    void nahlas(const QString& text) {
        const std::lock_guard z(zamek_);
        if (nahlasene_.insert(text).second) {
            hlaseni_ << text;
        }
    }

    // The delay is noted and not waited for. The queue is captured by reference, which works
    // because both callers pass a member of this object.
    void odloz(double za, std::function<void()> ukol, SeriovaFronta& fronta) {
        const std::lock_guard z(zamek_);
        odlozene_.push_back({za, [&fronta, u = std::move(ukol)] { fronta.sync(u); }});
    }

    NahravacMikrofon::Vazby vazbyMic() {
        NahravacMikrofon::Vazby v;
        v.zvuk = zvuk_;
        v.posluchac = &posluchac;
        // Queues the task and returns, so a caller that is itself on the control queue does not
        // wait for itself.
        v.naRizeni = [this](std::function<void()> u) { rizeniMic.async(std::move(u)); };
        v.pozdeji = [this](double za, std::function<void()> u) {
            odloz(za, std::move(u), rizeniMic);
        };
        // Together these describe a recording that is running, with no restart pending and the
        // same generation throughout.
        v.aktivni = [] { return true; };
        v.restartNaplanovan = [] { return false; };
        v.generace = [] { return 1; };
        v.nahlas = [this](const QString& t) { nahlas(t); };
        v.nastavNazevVstupu = [](const QString&) {};
        // Reads mic when called; while these callbacks are being built it is still null. The
        // newest source gives the name, and without sources it is empty.
        v.nazevVstupu = [this] {
            return mic->micZdroje.empty() ? QString() : mic->micZdroje.back()->nazev;
        };
        v.naplanujRestart = [this](const QString& d, double za, bool j) {
            const std::lock_guard z(zamek_);
            restartyMic_.push_back({d, za, j});
        };
        // The microphone side can ask for a restart of the other side. The request joins the
        // system side's own, so the list does not tell who asked.
        v.naplanujRestartSystemu = [this](const QString& d, double za, bool j) {
            const std::lock_guard z(zamek_);
            restartySystemu_.push_back({d, za, j});
        };
        // Both sides write to this one list, and only the flag is kept, not the reason.
        v.restartuj = [this](const QString&, std::optional<bool> mrtvy) {
            const std::lock_guard z(zamek_);
            restartovano_.push_back(mrtvy);
        };
        v.neplatnaData = [this](const NahravacMicZdroj&) { return neplatnaData(); };
        v.uklidZdroju = [this] {
            // Ended sources are stopped and dropped, as the recorder's tidying
            // does.
            auto& z = mic->micZdroje;
            // Sources are stopped in a pass of their own, because erasing below drops the pointers
            // that zastavMic needs.
            for (const auto& s : z) {
                if (mic->stopaMic->stav(s->id) == NahravacStavZdroje::konec) {
                    mic->zastavMic(*s);
                }
            }
            std::erase_if(z, [this](const auto& s) {
                return mic->stopaMic->stav(s->id) == NahravacStavZdroje::konec;
            });
        };
        v.vynutitEngine = [this] { return vynutitEngine; };
        return v;
    }

    NahravacSystem::Vazby vazbySystem() {
        NahravacSystem::Vazby v;
        v.zvuk = zvuk_;
        v.posluchac = &posluchac;
        v.naRizeni = [this](std::function<void()> u) { rizeniSystem.async(std::move(u)); };
        v.pozdeji = [this](double za, std::function<void()> u) {
            odloz(za, std::move(u), rizeniSystem);
        };
        // Records the requested wait and returns at once, so tests do not spend the time.
        v.cekej = [this](double s) {
            const std::lock_guard z(zamek_);
            cekani_.push_back(s);
        };
        v.aktivni = [] { return true; };
        v.restartNaplanovan = [] { return false; };
        v.platnaGenerace = [] { return true; };
        v.nahlas = [this](const QString& t) { nahlas(t); };
        v.nastavNazevVystupu = [](const QString&) {};
        v.naplanujRestart = [this](const QString& d, double za, bool j) {
            const std::lock_guard z(zamek_);
            restartySystemu_.push_back({d, za, j});
        };
        v.restartuj = [this](const QString&, std::optional<bool> mrtvy) {
            const std::lock_guard z(zamek_);
            restartovano_.push_back(mrtvy);
        };
        v.neplatnaData = [this](const NahravacSystemZdroj&) { return neplatnaData(); };
        v.cekaCerstvyZdroj = [] { return std::nullopt; };
        v.vynulujHlidaniNul = [] {};
        v.postaru = [this] { return postaru; };
        return v;
    }

    std::shared_ptr<ZvukovySystem> zvuk_;
    // Guards the containers below, which queues and the test's thread use at once; mutable so that
    // the const readers can lock it.
    mutable std::mutex zamek_;
    QStringList hlaseni_;
    std::set<QString> nahlasene_;
    std::vector<Restart> restartyMic_;
    std::vector<Restart> restartySystemu_;
    std::vector<std::optional<bool>> restartovano_;
    std::vector<Odlozeny> odlozene_;
    std::vector<double> cekani_;
};

}  // namespace kvelo::test
