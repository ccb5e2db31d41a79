/*
 * Opens the group's libraries once, at the first symbol lookup, then searches their handles in the
 * given order until one has the name. A library that fails to open leaves a null handle.
 */
#include "core/KnihovnaNaZadost.h"

#include "core/Log.h"

#include <dlfcn.h>

#include <stdexcept>

namespace kvelo {

KnihovnaNaZadost::KnihovnaNaZadost(const char* nazev, std::initializer_list<const char*> soubory)
    : nazev_(nazev), soubory_(soubory) {}

void KnihovnaNaZadost::otevri() const {
    for (const char* soubor : soubory_) {
        void* knihovna = ::dlopen(soubor, RTLD_NOW | RTLD_LOCAL);
        if (!knihovna && chyba_.isEmpty()) {
            chyba_ = QString::fromLocal8Bit(::dlerror());
        }
        knihovny_.push_back(knihovna);
    }
}

void* KnihovnaNaZadost::symbol(const char* jmeno) const {
    std::call_once(otevreno_, [this] { otevri(); });
    for (void* knihovna : knihovny_) {
        // On Linux a null handle means RTLD_DEFAULT, so dlsym would search the whole program and
        // could return the calling wrapper itself.
        if (void* s = knihovna ? ::dlsym(knihovna, jmeno) : nullptr) {
            return s;
        }
    }
    const QString popis =
        QLatin1String(nazev_) + QStringLiteral(": funkce ") + QLatin1String(jmeno) +
        QStringLiteral(" není k dispozici") +
        (chyba_.isEmpty() ? QString() : QStringLiteral(" (") + chyba_ + QLatin1Char(')'));
    log(popis);
    throw std::runtime_error(popis.toStdString());
}

}  // namespace kvelo
