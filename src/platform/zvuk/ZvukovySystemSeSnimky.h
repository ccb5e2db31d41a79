#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// The sound server for code that asks it many small questions in a row: the
// recorder's watchdog asks about two dozen at each tick, and each is a round
// trip that wakes the server, its sound loop and this program's. While a
// thread holds a snapshot, its reads of the devices, the defaults and the
// streams answer from one read of the devices with their defaults and one
// of the streams, each made at the first question that needs it. Other
// threads, and every thread outside a hold, ask the server. Everything else
// goes to the server; a stream started or a permission asked for on the
// holding thread drops what was read, so the questions after it see the
// server anew.
class ZvukovySystemSeSnimky final : public ZvukovySystem {
public:
    explicit ZvukovySystemSeSnimky(std::shared_ptr<ZvukovySystem> server);

    // A hold on the calling thread, for as long as it lives. A hold made
    // while that thread already holds one on the same system adds nothing:
    // the outer one answers.
    class Snimek {
    public:
        explicit Snimek(ZvukovySystemSeSnimky& zvuk);
        ~Snimek();
        Snimek(const Snimek&) = delete;
        Snimek& operator=(const Snimek&) = delete;

    private:
        friend class ZvukovySystemSeSnimky;
        const ZvukovySystemSeSnimky& zvuk_;
        const bool drzi_;
        Snimek* predchozi_ = nullptr;
        // Outer: whether it was read; inner: nothing when the server could
        // not be asked, which the rest of the hold keeps to as well.
        std::optional<std::optional<StavPristroju>> pristroje_;
        std::optional<std::optional<std::vector<ZvukovyProud>>> proudy_;
    };

    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override;
    std::optional<std::vector<ZvukovyProud>> proudy() override;
    std::optional<std::vector<ZvukovyPristroj>> pristroje() override;
    std::optional<ZvukovyPristroj> pristroj(quint32 id) override;
    std::optional<quint32> vychoziVstup() override;
    std::optional<quint32> vychoziVystup() override;
    std::optional<StavPristroju> stavPristroju() override;
    std::unique_ptr<OdberZvuku> sleduj(NaZmenu naZmenu) override;
    StartZaznamu zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData) override;
    PovoleniZachytu povoleniZachytu() override;
    SpojeniZvuku spojeni() override;
    bool pozadejOPovoleni(std::function<void(bool)> odpoved) override;

private:
    // The calling thread's hold on this system, if any.
    Snimek* snimek() const;
    // The devices and defaults: from the hold's read when there is a hold.
    const std::optional<StavPristroju>& stavZeSnimku(Snimek& s);
    std::optional<quint32> vychoziZeSnimku(Snimek& s,
                                           std::optional<quint32> StavPristroju::*vychozi);
    void zapomen();

    const std::shared_ptr<ZvukovySystem> server_;
};

}  // namespace kvelo
