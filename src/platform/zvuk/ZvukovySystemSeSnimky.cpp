/*
 * Forwards calls to the wrapped server, except that a thread with a hold gets repeated reads from
 * that hold's cache. The holds of a thread form a linked list through posledniSnimek and
 * predchozi_, so finding one needs no lock. A read looks up the hold belonging to this object,
 * fills the cache if needed and hands back a copy. Starting a stream or asking for permission
 * empties the cache before the call goes out.
 */
#include "platform/zvuk/ZvukovySystemSeSnimky.h"

#include <utility>

namespace kvelo {

namespace {

// The calling thread's innermost hold, on whichever system. In the static
// TLS block: the program's modes are a module the program loads, and a
// module's own thread-local block is allocated on a thread's first use,
// which LeakSanitizer's scan of the threads at exit misreads.
[[gnu::tls_model("initial-exec")]] thread_local ZvukovySystemSeSnimky::Snimek* posledniSnimek =
    nullptr;

}  // namespace

ZvukovySystemSeSnimky::ZvukovySystemSeSnimky(std::shared_ptr<ZvukovySystem> server)
    : server_(std::move(server)) {}

ZvukovySystemSeSnimky::Snimek::Snimek(ZvukovySystemSeSnimky& zvuk)
    : zvuk_(zvuk), drzi_(zvuk.snimek() == nullptr) {
    // A nested hold on the same system stays off the list, so its end leaves the outer hold and
    // its cache in place.
    if (drzi_) {
        predchozi_ = posledniSnimek;
        posledniSnimek = this;
    }
}

ZvukovySystemSeSnimky::Snimek::~Snimek() {
    // Putting back the saved pointer works only when holds end in the reverse order of their
    // making and on the thread that made them, as scoped locals do.
    if (drzi_) {
        posledniSnimek = predchozi_;
    }
}

ZvukovySystemSeSnimky::Snimek* ZvukovySystemSeSnimky::snimek() const {
    for (Snimek* s = posledniSnimek; s; s = s->predchozi_) {
        // Holds on other systems may lie on top: with a hold on A and then one on B, a read of A
        // steps over B's.
        if (&s->zvuk_ == this) {
            return s;
        }
    }
    return nullptr;
}

// The reference points into the hold's cache, so it is valid only until zapomen() or the end of
// the hold.
const std::optional<StavPristroju>& ZvukovySystemSeSnimky::stavZeSnimku(Snimek& s) {
    if (!s.pristroje_) {
        s.pristroje_ = server_->stavPristroju();
    }
    return *s.pristroje_;
}

void ZvukovySystemSeSnimky::zapomen() {
    if (Snimek* s = snimek()) {
        s->pristroje_.reset();
        s->proudy_.reset();
    }
}

std::optional<std::vector<ZvukoveZarizeni>> ZvukovySystemSeSnimky::zarizeni() {
    // Asks the server even during a hold, because a snapshot keeps no list of capture devices.
    return server_->zarizeni();
}

std::optional<std::vector<ZvukovyProud>> ZvukovySystemSeSnimky::proudy() {
    Snimek* s = snimek();
    if (!s) {
        return server_->proudy();
    }
    if (!s->proudy_) {
        s->proudy_ = server_->proudy();
    }
    return *s->proudy_;
}

std::optional<std::vector<ZvukovyPristroj>> ZvukovySystemSeSnimky::pristroje() {
    Snimek* s = snimek();
    if (!s) {
        return server_->pristroje();
    }
    const std::optional<StavPristroju>& stav = stavZeSnimku(*s);
    return stav ? std::optional(stav->pristroje) : std::nullopt;
}

std::optional<ZvukovyPristroj> ZvukovySystemSeSnimky::pristroj(quint32 id) {
    Snimek* s = snimek();
    if (!s) {
        return server_->pristroj(id);
    }
    const std::optional<StavPristroju>& stav = stavZeSnimku(*s);
    if (stav) {
        // A device that appeared after the snapshot was read stays unknown here until the cache is
        // dropped.
        for (const ZvukovyPristroj& p : stav->pristroje) {
            if (p.id == id) {
                return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<quint32> ZvukovySystemSeSnimky::vychoziZeSnimku(
    Snimek& s, std::optional<quint32> StavPristroju::*vychozi) {
    const std::optional<StavPristroju>& stav = stavZeSnimku(s);
    return stav ? (*stav).*vychozi : std::nullopt;
}

std::optional<quint32> ZvukovySystemSeSnimky::vychoziVstup() {
    Snimek* s = snimek();
    return s ? vychoziZeSnimku(*s, &StavPristroju::vychoziVstup) : server_->vychoziVstup();
}

std::optional<quint32> ZvukovySystemSeSnimky::vychoziVystup() {
    Snimek* s = snimek();
    return s ? vychoziZeSnimku(*s, &StavPristroju::vychoziVystup) : server_->vychoziVystup();
}

std::optional<StavPristroju> ZvukovySystemSeSnimky::stavPristroju() {
    Snimek* s = snimek();
    return s ? stavZeSnimku(*s) : server_->stavPristroju();
}

std::unique_ptr<OdberZvuku> ZvukovySystemSeSnimky::sleduj(NaZmenu naZmenu) {
    return server_->sleduj(std::move(naZmenu));
}

StartZaznamu ZvukovySystemSeSnimky::zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData) {
    // Dropped before the attempt, so a failed start also makes the next read ask again.
    zapomen();
    return server_->zaznamenej(pozadavek, std::move(naData));
}

PovoleniZachytu ZvukovySystemSeSnimky::povoleniZachytu() {
    return server_->povoleniZachytu();
}

SpojeniZvuku ZvukovySystemSeSnimky::spojeni() {
    return server_->spojeni();
}

bool ZvukovySystemSeSnimky::pozadejOPovoleni(std::function<void(bool)> odpoved) {
    zapomen();
    return server_->pozadejOPovoleni(std::move(odpoved));
}

}  // namespace kvelo
