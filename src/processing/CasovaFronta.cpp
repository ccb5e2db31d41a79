#include "processing/CasovaFronta.h"

#include "core/Hodiny.h"

#include <chrono>

namespace kvelo {

CasovaFronta::CasovaFronta() : vlakno_([stav = stav_] { smycka(stav); }) {}

CasovaFronta::~CasovaFronta() {
    // The last owner may let go of it from inside one of its own tasks.
    if (jeNaFronte()) {
        zastav();
        vlakno_.detach();
    } else {
        ukonci();
    }
}

void CasovaFronta::ukonci() {
    zastav();
    if (vlakno_.joinable()) {
        vlakno_.join();
    }
}

void CasovaFronta::zastav() {
    {
        const Zamek z(stav_->zamek);
        stav_->konec = true;
        stav_->ukoly.clear();
    }
    stav_->podminka.notify_all();
}

void CasovaFronta::pozdeji(double zaSekund, std::function<void()> ukol) {
    {
        const Zamek z(stav_->zamek);
        stav_->ukoly.emplace(Hodiny::monotonni() + zaSekund, std::move(ukol));
    }
    stav_->podminka.notify_all();
}

bool CasovaFronta::jeNaFronte() const {
    return std::this_thread::get_id() == vlakno_.get_id();
}

void CasovaFronta::smycka(const std::shared_ptr<Stav>& stav) {
    Zamek z(stav->zamek);
    while (!stav->konec) {
        if (stav->ukoly.empty()) {
            z.cekej(stav->podminka);
            continue;
        }
        const double zbyva = stav->ukoly.begin()->first - Hodiny::monotonni();
        if (zbyva > 0) {
            z.cekejNejdele(stav->podminka,
                           std::chrono::duration<double>(Hodiny::nejdelsiCekani(zbyva)));
            continue;
        }
        auto ukol = std::move(stav->ukoly.begin()->second);
        stav->ukoly.erase(stav->ukoly.begin());
        z.odemkni();
        ukol();
        // The task's captures go before the lock is taken again: a task
        // that holds the last owner of this object destroys it here.
        ukol = nullptr;
        z.zamkni();
    }
}

}  // namespace kvelo
