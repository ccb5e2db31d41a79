/*
 * Carries one update run from the feed to the replaced files. spust() fetches the feed, appcast()
 * chooses a release and starts the archive's download, stazeno() checks size, signature and
 * version and unpacks, and instaluj() swaps the files, at once or when the postponement lets it.
 * Both downloads go through stahni(), one request at a time. Each way out leads to konec(), which
 * cleans up and reports one exit code: 0 for a release found or installed, 1 for a failure, 3 when
 * nothing is newer.
 */
#include "updates/BehAktualizace.h"

#include "core/Balicek.h"
#include "core/Identita.h"
#include "core/LimitVelikosti.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "platform/sit/DotazHttp.h"
#include "startup/Spousteni.h"
#include "updates/Aktualizace.h"
#include "updates/InstalaceAktualizace.h"
#include "updates/SouboryInstalace.h"

#include <QFileInfo>
#include <QNetworkReply>

#include <memory>

#include <utility>

namespace kvelo {

namespace {

const QString domena = QStringLiteral("com.kvelo.mac.aktualizace");

// The error codes of the update layer's domain; 1 is the refused background
// check while the application is busy.
enum Kod {
    kodAppcast = 2,
    kodCteni = 3,
    kodStazeni = 4,
    kodPodpis = 5,
    kodRozbaleni = 6,
    kodInstalace = 7,
    kodVerze = 8
};

}  // namespace

QString jmenoAktualizatoru() {
    return QStringLiteral("Aktualizátor");
}

namespace {

QString prefixKvela() {
    if (!Identita::jeOstra()) {
        if (const auto prefix = promennaKvelo("KVELO_TEST_PREFIX")) {
            return QDir::cleanPath(*prefix);
        }
        throw ChybaInstalace("testovací sestavení instaluje jen do KVELO_TEST_PREFIX");
    }
    if (Spousteni::appImage()) {
        throw ChybaInstalace("Kvelo běží z AppImage, aktualizuje ho jen nový AppImage");
    }
    // The prefix is the folder above "bin": /opt/kvelo/bin/kvelo gives /opt/kvelo. /usr/bin/kvelo
    // gives /usr, which is refused along with /usr/local and the root, as is a program outside a
    // "bin" folder.
    const QFileInfo program(Spousteni::cestaProgramu());
    const QString prefix = QFileInfo(program.path()).path();
    if (program.dir().dirName() != QLatin1String("bin") || prefix == QLatin1String("/usr") ||
        prefix == QLatin1String("/usr/local") || prefix == QLatin1String("/")) {
        throw ChybaInstalace("Kvelo je nainstalované správcem balíčků, aktualizuje se jím");
    }
    return prefix;
}

}  // namespace

QString instalaceKvela() {
    const QString prefix = prefixKvela();
    // Before anything is downloaded: without its list the update cannot run.
    SouboryInstalace::nacti(prefix);
    return prefix;
}

// The postponement gets the member zapis_, because the parameter has already been moved from. That
// needs zapis_ to be declared before odklad_ in the class, since members are initialised in
// declaration order.
BehAktualizace::BehAktualizace(Volby volby, std::function<void(const QString&)> zapis,
                               std::function<void(int)> hotovo, QObject* rodic)
    : QObject(rodic),
      volby_(std::move(volby)),
      zapis_(std::move(zapis)),
      hotovo_(std::move(hotovo)),
      odklad_(Aktualizace::zaneprazdnena, zapis_) {
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] {
        zapis_(QStringLiteral("časový limit %1 s vypršel").arg(volby_.limit));
        konec(1);
    });
}

// Destroying an unfinished run cancels the request and removes the working folder, but does not
// call hotovo_.
BehAktualizace::~BehAktualizace() {
    zavriDotaz();
    if (!pracovni_.isEmpty()) {
        QDir(pracovni_).removeRecursively();
    }
}

void BehAktualizace::spust() {
    // A write past a file-size limit would otherwise end the process and
    // leave the working folder in the installation.
    zapisPresLimitVelikostiSelze();
    // The limit is in seconds, so 30 becomes 30000 ms. One timer spans the whole run: it is not
    // restarted for the archive and stops only in konec().
    limit_.start(static_cast<int>(volby_.limit * 1000));
    zapis_(QStringLiteral("kontroluji appcast…"));
    stahni(
        volby_.appcast,
        [this](QByteArrayView kus) {
            // The size is checked before the piece is added, so the buffer never grows past the
            // limit. The flag stays set after the request is cut off, and appcast() uses it to
            // report the real reason.
            appcastPrilisVelky_ = appcast_.size() + kus.size() > nejvetsiAppcast;
            if (!appcastPrilisVelky_) {
                appcast_ += kus;
            }
            return !appcastPrilisVelky_;
        },
        [this](const std::optional<QString>& chyba) { appcast(chyba); });
}

// The first end counts; an answer that the end itself cuts off, or that
// arrives after it, changes nothing.
void BehAktualizace::konec(int kod) {
    if (skonceno_) {
        return;
    }
    // Set before the request is cancelled, so that an end reported during the cancelling finds the
    // run already over.
    skonceno_ = true;
    limit_.stop();
    zavriDotaz();
    if (!pracovni_.isEmpty()) {
        QDir(pracovni_).removeRecursively();
        pracovni_.clear();
    }
    logVyprazdni();
    // Comes last, when the folder is gone and the log is flushed, so the receiver sees a finished
    // run and no member is used after the call.
    hotovo_(kod);
}

// The code appears only in the message; the run itself ends with 1 for every failure. A bad
// signature, for one, reads "CHYBA: … (com.kvelo.mac.aktualizace 5)".
void BehAktualizace::selhani(const QString& popis, int kod) {
    zapis_(QStringLiteral("CHYBA: ") + popis + QStringLiteral(" (") + domena +
           QStringLiteral(" %1)").arg(kod));
    konec(1);
}

void BehAktualizace::stahni(const QUrl& adresa, const std::function<bool(QByteArrayView)>& kus,
                            const std::function<void(const std::optional<QString>&)>& hotovo) {
    // The status of the final answer, when it is not the file.
    auto status = std::make_shared<std::optional<QString>>();
    // This function returns before the answer arrives, so the handlers share the status through a
    // shared_ptr instead of a local variable.
    const DotazHttp::Obsluha obsluha{[status](const HlavickaHttp& h) {
                                         if (h.kod != 200) {
                                             *status = QStringLiteral("HTTP %1").arg(h.kod);
                                         }
                                         return h.kod == 200;
                                     },
                                     kus,
                                     {},
                                     [](const QUrl& kam) { return Aktualizace::smiStahnout(kam); }};
    // Piece by piece, so that no answer is ever held whole before its size
    // is known to be right; the run's own limit ends a request that takes
    // too long.
    dotaz_ = new DotazHttp(
        adresa, {{"Accept-Encoding", "identity"}}, obsluha, 0, QDeadlineTimer::Forever,
        [this, status, hotovo](const KonecDotazu& k) {
            // Has to come before hotovo, which may start the next download: closing afterwards
            // would cancel that new request instead of the finished one.
            zavriDotaz();
            // The HTTP status is the weakest reason: an exception or a network error replaces it.
            std::optional<QString> chyba = *status;
            if (k.vyjimka) {
                try {
                    std::rethrow_exception(k.vyjimka);
                } catch (const std::exception& e) {
                    chyba = QString::fromUtf8(e.what());
                }
            } else if (k.chyba != QNetworkReply::NoError) {
                chyba = k.duvod.isEmpty() ? QStringLiteral("chyba sítě %1").arg(k.chyba) : k.duvod;
            }
            if (!skonceno_) {
                hotovo(chyba);
            }
        },
        this);
    // Started only once dotaz_ is set, so that an early end can find the request and close it.
    dotaz_->zacni();
}

void BehAktualizace::zavriDotaz() {
    if (dotaz_ != nullptr) {
        dotaz_->zrus();
        // The request may be running this very callback, so it is deleted later from the event
        // loop. The null pointer makes a second call do nothing.
        dotaz_->deleteLater();
        dotaz_ = nullptr;
    }
}

void BehAktualizace::appcast(const std::optional<QString>& chybaPrenosu) {
    // Asked before the transfer error, because cutting off an oversized feed may itself be
    // reported as one.
    if (appcastPrilisVelky_) {
        return selhani(
            QStringLiteral("appcast je větší než %1 B, takový appcast není").arg(nejvetsiAppcast),
            kodCteni);
    }
    if (chybaPrenosu) {
        return selhani(QStringLiteral("appcast nejde stáhnout: ") + *chybaPrenosu, kodAppcast);
    }
    QList<PolozkaAppcastu> polozky;
    try {
        polozky = nactiAppcast(std::exchange(appcast_, {}), volby_.appcast);
    } catch (const ChybaAppcastu& e) {
        return selhani(QString::fromStdString(e.what()), kodCteni);
    }
    const QString kanal = Aktualizace::kanal();
    // With no channel set, only items without a channel qualify.
    nalezena_ = novejsi(polozky, Balicek::verze(),
                        kanal.isEmpty() ? QSet<QString>{} : QSet<QString>{kanal});
    if (!nalezena_) {
        zapis_(QStringLiteral("žádná novější verze není (verze ") + Balicek::verze() +
               QStringLiteral(" je nejnovější)"));
        return konec(3);
    }
    const PolozkaAppcastu& nova = *nalezena_;
    zapis_(QStringLiteral("nalezena verze ") + nova.zobrazenaVerze + QStringLiteral(" (build ") +
           nova.verze + QStringLiteral("), soubor ") +
           (nova.soubor.fileName().isEmpty() ? QStringLiteral("?") : nova.soubor.fileName()));
    // A run that only checks ends here with 0, before any folder is created.
    if (!volby_.instalovat) {
        return konec(0);
    }
    if (!Aktualizace::smiStahnout(nova.soubor)) {
        return selhani(QStringLiteral("archiv není na povolené adrese"), kodStazeni);
    }
    // The download stops at the announced size, so this bounds it too.
    if (nova.velikost > nejvetsiArchiv) {
        return selhani(QStringLiteral("archiv verze %1 má podle appcastu %2 B, víc než nejvýš "
                                      "povolených %3 B")
                           .arg(nova.zobrazenaVerze)
                           .arg(nova.velikost)
                           .arg(nejvetsiArchiv),
                       kodStazeni);
    }
    try {
        instalace_ = instalaceKvela();
        // From here on konec() and the destructor have a folder to remove, so the failures below
        // need no cleanup of their own.
        pracovni_ = InstalaceAktualizace::pracovniSlozka(instalace_);
    } catch (const ChybaInstalace& e) {
        return selhani(QString::fromStdString(e.what()), kodInstalace);
    }
    archiv_.setFileName(pracovni_ + QStringLiteral("/archiv.zip"));
    if (!archiv_.open(QIODevice::WriteOnly)) {
        return selhani(QStringLiteral("archiv nejde uložit: ") + archiv_.errorString(), kodStazeni);
    }
    zapis_(QStringLiteral("stahuji…"));
    stahni(
        nova.soubor,
        [this](QByteArrayView kus) {
            // Counted before writing: with 1000 B announced and 900 received, a piece of 200 makes
            // 1100, is not written and stops the transfer. The count stays at 1100, so stazeno()
            // sees the mismatch even without a transfer error.
            stazeno_ += kus.size();
            return stazeno_ <= nalezena_->velikost &&
                   archiv_.write(kus.data(), kus.size()) == kus.size();
        },
        [this](const std::optional<QString>& chyba) { stazeno(chyba); });
}

void BehAktualizace::stazeno(const std::optional<QString>& chybaPrenosu) {
    // Closing writes out what is still buffered; the size and the signature below are taken from
    // the file on disk.
    archiv_.close();
    if (chybaPrenosu) {
        return selhani(QStringLiteral("archiv nejde stáhnout: ") + *chybaPrenosu, kodStazeni);
    }
    zapis_(QStringLiteral("staženo %1 B z %2 B, ověřuji podpis a rozbaluji…")
               .arg(archiv_.size())
               .arg(nalezena_->velikost));
    QFile f(archiv_.fileName());
    // The count tells what arrived, the file size what was really stored; both must equal the
    // announced size exactly.
    if (stazeno_ != nalezena_->velikost || archiv_.size() != nalezena_->velikost ||
        !f.open(QIODevice::ReadOnly)) {
        return selhani(QStringLiteral("archiv nemá velikost, kterou uvádí appcast"), kodStazeni);
    }
    // Nothing of the archive is unpacked before its signature holds.
    const uchar* data = f.map(0, f.size());
    // The array wraps the mapped file without copying it, so it must not outlive f. A mapping that
    // fails counts as a signature that does not hold.
    const bool sedi = data != nullptr &&
                      InstalaceAktualizace::podpisSedi(
                          QByteArray::fromRawData(reinterpret_cast<const char*>(data), f.size()),
                          nalezena_->podpis, volby_.klic);
    f.close();
    if (!sedi) {
        return selhani(QStringLiteral("podpis archivu nesedí, nic se nerozbalilo"), kodPodpis);
    }
    const QString strom = pracovni_ + QStringLiteral("/strom");
    try {
        InstalaceAktualizace::rozbal(archiv_.fileName(), strom);
        if (!QFileInfo(strom + QStringLiteral("/bin/kvelo")).isFile()) {
            throw ChybaInstalace("archiv neobsahuje bin/kvelo");
        }
    } catch (const ChybaInstalace& e) {
        QDir(strom).removeRecursively();
        return selhani(QString::fromStdString(e.what()), kodRozbaleni);
    }
    if (const auto chyba = chybaVerze(strom)) {
        return selhani(*chyba, kodVerze);
    }
    zapis_(QStringLiteral("připraveno k instalaci"));
    // odloz() returns false when nothing has to be waited for, and the install then runs here.
    // Otherwise it keeps the callback, which holds its own copy of the path because this function
    // will have returned.
    if (!odklad_.odloz(nalezena_->zobrazenaVerze, [this, strom] { instaluj(strom); })) {
        zapis_(QStringLiteral("aplikace je volná, instalace smí proběhnout hned"));
        instaluj(strom);
    }
}

// The signature covers the archive, not the feed's word on its version: an
// older release, signed in its day, must not pass for the one the feed
// names. The version the archive itself carries decides.
std::optional<QString> BehAktualizace::chybaVerze(const QString& strom) const {
    const auto verze = SouboryInstalace::verze(strom);
    if (!verze) {
        return QStringLiteral("archiv neuvádí svou verzi (") + SouboryInstalace::souborVerze() +
               QStringLiteral("), nic se nenahradilo");
    }
    // An equal version is refused too: with 1.2.0 running, an archive carrying 1.2.0 or 1.1.0 ends
    // here, whatever the feed calls it.
    if (porovnejVerze(*verze, Balicek::verze()) <= 0) {
        return QStringLiteral("archiv nese verzi %1, ne novější než běžící %2, nic se nenahradilo")
            .arg(*verze, Balicek::verze());
    }
    // Compared as versions, not as text, so an archive carrying "1.3" matches a feed that says
    // "1.3.0".
    if (porovnejVerze(*verze, nalezena_->verze) != 0) {
        return QStringLiteral("archiv nese verzi %1, appcast ho uvádí jako %2, nic se nenahradilo")
            .arg(*verze, nalezena_->verze);
    }
    return std::nullopt;
}

// The files are replaced by this process itself: no separate installer
// takes the update over and waits for this process to end, so the run ends
// with "nainstalováno" or an error.
void BehAktualizace::instaluj(const QString& strom) {
    zapis_(jmenoAktualizatoru() + QStringLiteral(" předává instalaci verze ") +
           nalezena_->zobrazenaVerze + QStringLiteral(" instalátoru"));
    try {
        // The tree lies in the working folder that konec() deletes, so the exchange must be
        // complete when this returns.
        SouboryInstalace::vymen(strom, instalace_);
    } catch (const ChybaInstalace& e) {
        return selhani(QString::fromStdString(e.what()), kodInstalace);
    }
    // Set only after the exchange succeeded and before konec(), so that it is already in place
    // when hotovo_ is called.
    nainstalovano_ = instalace_;
    log(QStringLiteral("Aktualizace: nainstalována verze ") + nalezena_->zobrazenaVerze +
        QStringLiteral(" do ") + instalace_);
    zapis_(QStringLiteral("nainstalováno"));
    konec(0);
}

}  // namespace kvelo
