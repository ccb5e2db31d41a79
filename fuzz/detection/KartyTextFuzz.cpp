// Feeds a DevTools target list and a browser's tab text to the readers and
// to the meeting rules: the list must give well-formed tab text, and a meeting
// name is never longer than 60 characters and never holds a control or
// bidirectional-format character.

#include "core/Unicode.h"
#include "detection/DetekceKarty.h"
#include "platform/karty/KartyChromia.h"

#include "RadkyKaret.h"

#include <cstddef>
#include <cstdint>

namespace {

void overNazev(const std::optional<QString>& nazev) {
    using namespace kvelo;
    if (!nazev) {
        return;
    }
    over(Unicode::pocetZnaku(*nazev) <= 60);
    over(Unicode::bezRidicichZnaku(*nazev) == *nazev);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray vstup(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QString> text = kartyZSeznamuDevTools(vstup)) {
        overRadkyKaret(*text);
        if (const auto s = DetekceKarty::schuzka(*text)) {
            overNazev(s->nazev);
        }
    }
    const QString text = Unicode::zUtf8(vstup);
    if (const auto s = DetekceKarty::schuzka(text)) {
        overNazev(s->nazev);
        over(!s->sluzba.isEmpty());
    }
    overNazev(DetekceKarty::nazevSchuzky(text));
    portDevTools(vstup);
    return 0;
}
