#pragma once

#include "core/DomenaNastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "core/UlozeneNastaveni.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <tuple>
#include <type_traits>

namespace kvelo {

// The user's settings: one shared observable object over the settings domain,
// one key per setting of the table in PolozkyNastaveni.h.
//
// The domain is read once, when the object is created; zapis stores the
// value, writes the key at once (also when the value did not change) and
// emits zmeneno on the calling thread. Settings are assigned on the main
// thread and may be read from any thread. Code in other processes, code that
// must see another process's writes, and every setting read straight from the
// store go through ulozene(). Nothing outside core reaches the domain itself,
// nor names a key (scripts/check-ui-layers keeps it so).
class Nastaveni : public QObject {
    Q_OBJECT

public:
    // Created on first use from any thread; never destroyed.
    static Nastaveni& shared();

    // The settings domain, chosen once per process on first use: a
    // KVELO_NASTAVENI redirection (with a one-time copy from KVELO_MIGRACE_Z),
    // else the application's own domain in a production build, else the
    // production domain (so a development build reads the real settings).
    // A production build first copies the earlier identifier's settings.
    // Core's own and the tests'; the rest of the program uses ulozene().
    static DomenaNastaveni& domena();

    // The settings as the domain holds them now, through their declarations.
    static UlozeneNastaveni ulozene() { return UlozeneNastaveni(domena()); }
    // The domain's file, for what puts it back as a whole (the renders).
    static QString souborDomeny();

    // The settings as read from `domena`, without the shared instance's
    // process-wide state; what shared() is made of.
    explicit Nastaveni(DomenaNastaveni& domena, QObject* rodic = nullptr);

    template <typename T>
    T cti(const Polozka<T>& polozka) const;

    // Assigning vzhled also applies it (pouzijVzhled).
    template <typename T>
    void zapis(const Polozka<T>& polozka, const std::type_identity_t<T>& hodnota);

    // Takes the value that code off the main thread has just written to the
    // domain for `polozka`, and emits zmeneno as zapis does. Main thread.
    template <typename T>
    void prevezmi(const Polozka<T>& polozka);

    // Calls `funkce` in `kontext` after every assignment of `polozka`, with
    // the assigned value when it takes one.
    template <typename T, typename F>
    QMetaObject::Connection sleduj(const Polozka<T>& polozka, const QObject* kontext, F funkce);

    // Applies an appearance to the whole application: emits
    // pouzitVzhled on the main thread from the event loop (also when called
    // there), where the interface layer sets its colours. Without an
    // application object nothing happens.
    void pouzijVzhled(Vzhled vzhled);

signals:
    // A setting was assigned; `klic` is its key.
    void zmeneno(const QString& klic);
    void pouzitVzhled(Vzhled vzhled);

private:
    // Reads the setting's stored value, or its default, into hodnoty_.
    template <typename T>
    void nacti(const Polozka<T>& polozka);
    // The setting's place in hodnoty_: its place in the table.
    static std::size_t poradi(const QString& klic);

    DomenaNastaveni& d_;
    mutable QMutex zamek_;
    // Every setting's value, each of its own type, in the order of the table.
    std::array<QVariant, std::tuple_size_v<decltype(PolozkyNastaveni::vsechny)>> hodnoty_;
};

template <typename T, typename F>
QMetaObject::Connection Nastaveni::sleduj(const Polozka<T>& polozka, const QObject* kontext,
                                          F funkce) {
    if constexpr (std::is_invocable_v<F, T>) {
        return connect(this, &Nastaveni::zmeneno, kontext,
                       [this, polozka, funkce = std::move(funkce)](const QString& klic) {
                           if (klic == polozka.klic) {
                               funkce(cti(polozka));
                           }
                       });
    } else {
        return sleduj(polozka, kontext, [funkce = std::move(funkce)](const T&) { funkce(); });
    }
}

}  // namespace kvelo
