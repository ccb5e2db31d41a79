/*
 * Holds all settings in memory as a table of values, filled from the domain at construction and
 * read from there under a mutex. An assignment goes to the memory first, then to the domain, and
 * is announced last, so whoever hears the signal finds the new value in both. The domain is
 * chosen, and where needed migrated, before the shared object reads its first value. The domain
 * and the shared object are created on first use and live until the process ends.
 */
#include "core/Nastaveni.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/KliceNastaveni.h"
#include "core/MigraceNastaveni.h"
#include "core/PodobaNastaveni.h"
#include "core/PravidlaVlaken.h"
#include "core/PromennaKvelo.h"
#include "core/SeriovaFronta.h"
#include "core/TestovaciBeh.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kvelo {

namespace {

// The application's own domain: the one named by its bundle identifier.
std::unique_ptr<DomenaNastaveni> standardniDomena() {
    // Without an identifier, or when its domain cannot be opened, the fixed name below is used.
    if (const auto id = Balicek::identifikator()) {
        if (auto domena = DomenaNastaveni::otevri(*id)) {
            return domena;
        }
    }
    return DomenaNastaveni::otevri(QStringLiteral("kvelo"));
}

std::unique_ptr<DomenaNastaveni> zvolDomenu() {
    const QString produkcni = Identita::produkcniID();
    const QString stare = Identita::stareID();
    // A redirection that is unset or names the production or the earlier domain does not count;
    // the choice then goes on as if there were none. The same test applies to the source of the
    // copy.
    const auto neniVlastni = [&](const std::optional<QString>& nazev) {
        return nazev && *nazev != produkcni && *nazev != stare;
    };
    const auto presmerovani = promennaKvelo("KVELO_NASTAVENI");
    if (neniVlastni(presmerovani)) {
        auto domena = DomenaNastaveni::otevri(*presmerovani);
        if (!domena) {
            // The entry refuses such a run before any mode starts; whatever
            // else gets here stops too, as the real domain in its place
            // would take the run's settings over the user's.
            std::fputs(
                qUtf8Printable(QStringLiteral("Kvelo: ") +
                               vadnePresmerovaniNastaveni(*presmerovani).value_or(QString()) +
                               QLatin1Char('\n')),
                stderr);
            std::exit(2);
        }
        const auto zdroj = promennaKvelo("KVELO_MIGRACE_Z");
        if (neniVlastni(zdroj)) {
            // The copy must finish before the domain is returned, as the settings object reads its
            // values only once.
            MigraceNastaveni::proved(*zdroj, *domena);
        }
        return domena;
    }
    std::unique_ptr<DomenaNastaveni> domena;
    // Only this branch migrates from the earlier identifier; a development build opens the
    // production domain as it is.
    if (Identita::jeOstra()) {
        domena = standardniDomena();
        MigraceNastaveni::proved(stare, *domena);
    } else {
        domena = DomenaNastaveni::otevri(produkcni);
        if (!domena) {
            domena = standardniDomena();
        }
    }
    return domena;
}

}  // namespace

// Gives "claude" only when the switch is stored as true and the second argument is true. A switch
// never stored counts as off, so it gives "server".
QString vychoziUrovenPojmenovani(std::optional<bool> ulozenyPrepinac, bool claudeVMacu) {
    return ulozenyPrepinac.value_or(false) && claudeVMacu ? QStringLiteral("claude")
                                                          : QStringLiteral("server");
}

QString vychoziUrovenPojmenovani(const DomenaNastaveni& d) {
    return vychoziUrovenPojmenovani(ulozenoVDomene(d, PolozkyNastaveni::pojmenovatPresClaude),
                                    Cesty::jeSpustitelny(Cesty::claude()));
}

QString Nastaveni::souborDomeny() {
    return domena().soubor();
}

DomenaNastaveni& Nastaveni::domena() {
    // Released from its owner on purpose: references to the domain, such as the one in Nastaveni,
    // stay valid even while the process shuts down.
    static DomenaNastaveni* const d = zvolDomenu().release();
    return *d;
}

Nastaveni& Nastaveni::shared() {
    static Nastaveni* const s = [] {
        auto* nastaveni = new Nastaveni(domena());
        // First use may come from a worker thread, and a QObject belongs to the thread that
        // creates it. Moving it gives it the application's thread; before an application object
        // exists, it stays with its creator.
        if (QCoreApplication* aplikace = QCoreApplication::instance()) {
            nastaveni->moveToThread(aplikace->thread());
        }
        return nastaveni;
    }();
    return *s;
}

Nastaveni::Nastaveni(DomenaNastaveni& d, QObject* rodic) : QObject(rodic), d_(d) {
    // Loads each entry of the table in turn. No lock is needed, as no other thread can have the
    // object yet.
    std::apply([this](const auto*... polozka) { (nacti(*polozka), ...); },
               PolozkyNastaveni::vsechny);
}

template <typename T>
void Nastaveni::nacti(const Polozka<T>& polozka) {
    // The variant holds exactly the type T, which cti asks for again when it takes the value out.
    hodnoty_[poradi(polozka.klic)] = QVariant::fromValue(ctiZDomeny(d_, polozka));
}

// Found by the address of the key, which every copy of an entry shares, so
// that reading a setting does not hash its key.
std::size_t Nastaveni::poradi(const QString& klic) {
    static constexpr auto klice =
        std::apply([](const auto*... polozka) { return std::array{&polozka->klic...}; },
                   PolozkyNastaveni::vsechny);
    const auto i =
        static_cast<std::size_t>(std::find(klice.begin(), klice.end(), &klic) - klice.begin());
    // A key of equal text at another address is not found either, and ends the process.
    if (i == klice.size()) {
        qFatal("Nastaveni: %s is not in the table of settings", qPrintable(klic));
    }
    return i;
}

template <typename T>
T Nastaveni::cti(const Polozka<T>& polozka) const {
    // The lock covers the copying of the value, so the caller gets its own copy, untouched by
    // later assignments.
    const QMutexLocker zamek(&zamek_);
    return hodnoty_[poradi(polozka.klic)].template value<T>();
}

// T is deduced from the entry alone, and the value converts to it: a literal can be assigned to a
// QString setting.
template <typename T>
void Nastaveni::zapis(const Polozka<T>& polozka, const std::type_identity_t<T>& hodnota) {
    KVELO_JEN_HLAVNI_VLAKNO();
    {
        // The lock ends with this block, before the signal. Slots run by it call cti, as those of
        // sleduj do, and would deadlock on a mutex still held, since it is not recursive.
        const QMutexLocker zamek(&zamek_);
        hodnoty_[poradi(polozka.klic)] = QVariant::fromValue(hodnota);
    }
    d_.uloz(polozka.klic, doUlozeni(hodnota));
    emit zmeneno(polozka.klic);
    if constexpr (std::is_same_v<T, Vzhled>) {
        pouzijVzhled(hodnota);
    }
}

// Reads the domain again for one entry without writing to it, and does not apply an appearance.
template <typename T>
void Nastaveni::prevezmi(const Polozka<T>& polozka) {
    KVELO_JEN_HLAVNI_VLAKNO();
    {
        const QMutexLocker zamek(&zamek_);
        nacti(polozka);
    }
    // Emitted after the lock is released, for the same reason as in zapis.
    emit zmeneno(polozka.klic);
}

// The types of the table's settings.
#define KVELO_TYP_NASTAVENI(T)                                                         \
    template T Nastaveni::cti(const Polozka<T>&) const;                                \
    template void Nastaveni::zapis(const Polozka<T>&, const std::type_identity_t<T>&); \
    template void Nastaveni::prevezmi(const Polozka<T>&);
// The templates are defined only in this source file, so other files can link just the types
// listed here. A setting of a new type needs its own line, or its use elsewhere fails to link.
KVELO_TYP_NASTAVENI(int)
KVELO_TYP_NASTAVENI(bool)
KVELO_TYP_NASTAVENI(QString)
KVELO_TYP_NASTAVENI(QStringList)
KVELO_TYP_NASTAVENI(RezimDetekce)
KVELO_TYP_NASTAVENI(Vzhled)
#undef KVELO_TYP_NASTAVENI

void Nastaveni::pouzijVzhled(Vzhled vzhled) {
    // A settings object made for one domain may be gone by the time the
    // event loop gets to it.
    SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), vzhled] {
        if (ja) {
            emit ja->pouzitVzhled(vzhled);
        }
    });
}

}  // namespace kvelo
