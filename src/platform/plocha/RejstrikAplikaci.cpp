#include "platform/plocha/RejstrikAplikaci.h"

#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>

#include <atomic>
#include <memory>

namespace kvelo::RejstrikAplikaci {

namespace {

// Icons are shown at most 36 pixels wide, three times that on the densest
// screens.
constexpr int stranaIkony = 128;

struct Rejstrik {
    QList<Polozka> polozky;
    // Desktop-file id, window class and program, case folded, to the first
    // entry that has it.
    QHash<QString, qsizetype> podleJmena;
    // The folders whose change may change the index.
    QStringList hlidane;
};

// Where the entries are: the applications folder of every data directory,
// the user's own first. A data directory without one is watched itself,
// so that a folder created later is noticed.
struct Slozky {
    QStringList aplikaci;
    QStringList hlidane;
};

Slozky slozky() {
    Slozky s;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString aplikace = data + QStringLiteral("/applications");
        if (QFileInfo(aplikace).isDir()) {
            s.aplikaci << aplikace;
        } else if (QFileInfo(data).isDir()) {
            s.hlidane << data;
        }
    }
    s.aplikaci.removeDuplicates();
    s.hlidane.removeDuplicates();
    return s;
}

// The worker and the build it is on. A build that is no longer wanted (the
// index was forgotten, the process ends) stops at its next file.
struct Vlakno {
    std::atomic<quint64> generace{0};
    SeriovaFronta fronta{QStringLiteral("com.kvelo.mac.aplikace")};
    ~Vlakno() { generace = ~quint64{0}; }
};

Vlakno& vlakno() {
    static Vlakno v;
    return v;
}

// On the worker: the index of every entry of the folders. Null when
// another build is wanted instead.
std::shared_ptr<const Rejstrik> postav(const Slozky& s, const QString& jazyk, quint64 generace) {
    auto r = std::make_shared<Rejstrik>();
    r->hlidane = s.hlidane;
    QSet<QString> videne;
    for (const QString& slozka : s.aplikaci) {
        r->hlidane << slozka;
        QDirIterator i(slozka, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) {
            if (vlakno().generace != generace) {
                return nullptr;
            }
            const QString cesta = i.next();
            if (i.fileInfo().isDir()) {
                r->hlidane << cesta;
                continue;
            }
            if (!cesta.endsWith(QStringLiteral(".desktop"))) {
                continue;
            }
            // The desktop-file id: the path below the folder, '/' as '-'.
            QString id = cesta.mid(slozka.size() + 1);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (videne.contains(id)) {
                continue;
            }
            videne.insert(id);
            auto z = prectiZaznamAplikace(cesta, jazyk, stranaIkony);
            if (!z) {
                continue;
            }
            for (const QString& jmeno : {id, z->trida, z->program}) {
                const QString klic = jmeno.toCaseFolded();
                if (!klic.isEmpty() && !r->podleJmena.contains(klic)) {
                    r->podleJmena.insert(klic, r->polozky.size());
                }
            }
            r->polozky.append({id, std::move(*z)});
        }
    }
    return r;
}

struct Stav {
    std::function<QStringList(const QString&)> dalsiJmena;
    std::shared_ptr<const Rejstrik> rejstrik;
    bool buduje = false;
    // A folder changed while a build was under way: one more follows it.
    bool znovu = false;
    // Made with the first index, owned by the application.
    QPointer<QFileSystemWatcher> hlidac;
};

Stav& stav() {
    static Stav s;
    return s;
}

void spust();

void hotovo(quint64 generace, std::shared_ptr<const Rejstrik> r) {
    Stav& s = stav();
    if (!r || generace != vlakno().generace) {
        return;
    }
    s.rejstrik = std::move(r);
    s.buduje = false;
    if (!s.hlidac && QCoreApplication::instance()) {
        s.hlidac = new QFileSystemWatcher(QCoreApplication::instance());
        QObject::connect(s.hlidac, &QFileSystemWatcher::directoryChanged, s.hlidac, [] {
            Stav& s = stav();
            if (s.buduje) {
                s.znovu = true;
            } else {
                spust();
            }
        });
    }
    if (s.hlidac) {
        if (const QStringList stare = s.hlidac->directories(); !stare.isEmpty()) {
            s.hlidac->removePaths(stare);
        }
        if (!s.rejstrik->hlidane.isEmpty()) {
            s.hlidac->addPaths(s.rejstrik->hlidane);
        }
    }
    emit zmeny().zmenen();
    if (s.znovu) {
        spust();
    }
}

// Starts a build; the index there is kept until the new one is done.
void spust() {
    Stav& s = stav();
    s.buduje = true;
    s.znovu = false;
    const quint64 generace = vlakno().generace;
    vlakno().fronta.async([slozky = slozky(), jazyk = QLocale().name(), generace] {
        if (vlakno().generace != generace) {
            return;
        }
        std::shared_ptr<const Rejstrik> r = postav(slozky, jazyk, generace);
        SeriovaFronta::naHlavnimVlakne(
            [generace, r = std::move(r)]() mutable { hotovo(generace, std::move(r)); });
    });
}

}  // namespace

Zmeny& zmeny() {
    static Zmeny z;
    return z;
}

std::optional<ZaznamAplikace> najdi(const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    if (id.isEmpty()) {
        return std::nullopt;
    }
    if (!s.rejstrik) {
        if (!s.buduje) {
            spust();
        }
        return std::nullopt;
    }
    QStringList jmena{id};
    if (s.dalsiJmena) {
        jmena += s.dalsiJmena(id);
    }
    // The identifier itself first, then the names the desktop knows it by,
    // in their order: an application's own entry before a launcher's.
    for (const QString& jmeno : jmena) {
        if (const auto i = s.rejstrik->podleJmena.constFind(jmeno.toCaseFolded());
            i != s.rejstrik->podleJmena.cend()) {
            return s.rejstrik->polozky.at(*i).zaznam;
        }
    }
    return std::nullopt;
}

QList<Polozka> vsechny() {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    if (!s.rejstrik) {
        if (!s.buduje) {
            spust();
        }
        return {};
    }
    return s.rejstrik->polozky;
}

bool pripraven() {
    KVELO_JEN_HLAVNI_VLAKNO();
    return stav().rejstrik != nullptr;
}

void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Stav& s = stav();
    s.dalsiJmena = std::move(jmena);
    ++vlakno().generace;
    s.rejstrik.reset();
    s.buduje = false;
    s.znovu = false;
    if (s.hlidac) {
        if (const QStringList stare = s.hlidac->directories(); !stare.isEmpty()) {
            s.hlidac->removePaths(stare);
        }
    }
    emit zmeny().zmenen();
    if (s.dalsiJmena) {
        spust();
    }
}

}  // namespace kvelo::RejstrikAplikaci
