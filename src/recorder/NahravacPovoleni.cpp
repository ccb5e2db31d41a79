/*
 * Converts capture permission states to and from text and passes permission queries to the sound
 * server, with one process-wide flag that lets the question go out once.
 */
#include "recorder/NahravacPovoleni.h"

#include <mutex>

namespace kvelo::NahravacPovoleni {

namespace {

std::mutex zamek;
bool zadano = false;

}  // namespace

QString text(Stav stav) {
    switch (stav) {
        case Stav::povoleno:
            return QStringLiteral("povoleno");
        case Stav::odmitnuto:
            return QStringLiteral("odmitnuto");
        case Stav::nezjisteno:
            break;
    }
    return QStringLiteral("nezjisteno");
}

std::optional<Stav> zTextu(const QString& t) {
    // Comparing against text() keeps both directions in step; the match is exact and
    // case-sensitive.
    for (Stav s : {Stav::povoleno, Stav::odmitnuto, Stav::nezjisteno}) {
        if (t == text(s)) {
            return s;
        }
    }
    return std::nullopt;
}

std::optional<Stav> systemovyZvuk(ZvukovySystem& zvuk) {
    return zvuk.povoleniZachytu();
}

bool pozadej(ZvukovySystem& zvuk, std::function<void(bool)> hotovo) {
    {
        const std::lock_guard z(zamek);
        if (zadano) {
            return false;
        }
        // Set under the lock, so of two concurrent callers only one asks; the server is then
        // called with the lock released.
        zadano = true;
    }
    return zvuk.pozadejOPovoleni(std::move(hotovo));
}

void zapomenZadostProTesty() {
    const std::lock_guard z(zamek);
    zadano = false;
}

}  // namespace kvelo::NahravacPovoleni
