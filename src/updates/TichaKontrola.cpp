#include "updates/TichaKontrola.h"

#include "core/Balicek.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "startup/Spousteni.h"
#include "updates/Aktualizace.h"
#include "updates/Appcast.h"
#include "updates/InstalaceAktualizace.h"
#include "updates/OdkladInstalace.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace kvelo {

namespace {

const QString jmeno = QStringLiteral("Aktualizátor");
const QString domena = QStringLiteral("com.kvelo.mac.aktualizace");

// The error codes of the update layer's domain.
enum Kod {
    kodZaneprazdnena = 1,
    kodAppcast = 2,
    kodCteni = 3,
    kodStazeni = 4,
    kodPodpis = 5,
    kodRozbaleni = 6,
    kodInstalace = 7
};

double limitSekund() {
    if (!Identita::jeOstra()) {
        if (const auto t = promennaKvelo("KVELO_TEST_LIMIT_AKTUALIZACI")) {
            bool ok = false;
            const double s = t->toDouble(&ok);
            if (ok && s > 0) {
                return s;
            }
        }
    }
    return 300;
}

// Where the update goes: the folder holding bin/kvelo. A test build installs
// only into KVELO_TEST_PREFIX; a copy that the system's package manager put
// into /usr is updated by it, not here.
QString instalace() {
    if (!Identita::jeOstra()) {
        if (const auto prefix = promennaKvelo("KVELO_TEST_PREFIX")) {
            return QDir::cleanPath(*prefix);
        }
        throw ChybaInstalace("testovací sestavení instaluje jen do KVELO_TEST_PREFIX");
    }
    const QFileInfo program(Spousteni::cestaProgramu());
    const QString prefix = QFileInfo(program.path()).path();
    if (program.dir().dirName() != QLatin1String("bin") || prefix == QLatin1String("/usr") ||
        prefix == QLatin1String("/usr/local") || prefix == QLatin1String("/")) {
        throw ChybaInstalace("Kvelo je nainstalované správcem balíčků, aktualizuje se jím");
    }
    return prefix;
}

class Kontrola : public QObject {
public:
    Kontrola(bool instalovat, QByteArray klic, QUrl appcast,
             std::function<void(const QString&)> vypis)
        : instalovat_(instalovat),
          klic_(std::move(klic)),
          appcast_(std::move(appcast)),
          vypis_(std::move(vypis)),
          odklad_(Aktualizace::zaneprazdnena, [this](const QString& t) { pis(t); }) {
        limit_.setSingleShot(true);
        connect(&limit_, &QTimer::timeout, this, [this] {
            pis(QStringLiteral("časový limit %1 s vypršel").arg(limitSekund()));
            konec(1);
        });
    }

    ~Kontrola() override {
        if (!pracovni_.isEmpty()) {
            QDir(pracovni_).removeRecursively();
        }
    }

    int spust() {
        limit_.start(static_cast<int>(limitSekund() * 1000));
        pis(QStringLiteral("kontroluji appcast…"));
        stahni(appcast_, [this](QNetworkReply* r) { appcast(r); });
        return smycka_.exec();
    }

private:
    void pis(const QString& text) { vypis_(radekAktualizace(text)); }

    // The first end counts; an answer that the end itself cuts off, or that
    // arrives after it, changes nothing.
    void konec(int kod) {
        if (skonceno_) {
            return;
        }
        skonceno_ = true;
        limit_.stop();
        smycka_.exit(kod);
        if (odpoved_) {
            odpoved_->abort();
        }
        logVyprazdni();
    }

    void selhani(const QString& popis, int kod) {
        pis(QStringLiteral("CHYBA: ") + popis + QStringLiteral(" (") + domena +
            QStringLiteral(" %1)").arg(kod));
        konec(1);
    }

    void stahni(const QUrl& adresa, const std::function<void(QNetworkReply*)>& hotovo) {
        QNetworkRequest pozadavek(adresa);
        pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                               QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply* r = sit_.get(pozadavek);
        odpoved_ = r;
        connect(r, &QNetworkReply::redirected, r, [r](const QUrl& kam) {
            if (Aktualizace::smiStahnout(kam)) {
                emit r->redirectAllowed();
            } else {
                r->abort();
            }
        });
        connect(r, &QNetworkReply::finished, this, [this, r, hotovo] {
            r->deleteLater();
            if (odpoved_ == r) {
                odpoved_ = nullptr;
            }
            if (!skonceno_) {
                hotovo(r);
            }
        });
    }

    void appcast(QNetworkReply* r) {
        if (r->error() != QNetworkReply::NoError) {
            return selhani(QStringLiteral("appcast nejde stáhnout: ") + r->errorString(),
                           kodAppcast);
        }
        QList<PolozkaAppcastu> polozky;
        try {
            polozky = nactiAppcast(r->readAll(), appcast_);
        } catch (const ChybaAppcastu& e) {
            return selhani(QString::fromStdString(e.what()), kodCteni);
        }
        const QString kanal = Aktualizace::kanal();
        const auto nova = novejsi(polozky, Balicek::verze(),
                                  kanal.isEmpty() ? QSet<QString>{} : QSet<QString>{kanal});
        if (!nova) {
            pis(QStringLiteral("žádná novější verze není (verze ") + Balicek::verze() +
                QStringLiteral(" je nejnovější)"));
            return konec(3);
        }
        polozka_ = *nova;
        pis(QStringLiteral("nalezena verze ") + nova->zobrazenaVerze + QStringLiteral(" (build ") +
            nova->verze + QStringLiteral("), soubor ") +
            (nova->soubor.fileName().isEmpty() ? QStringLiteral("?") : nova->soubor.fileName()));
        if (!instalovat_) {
            return konec(0);
        }
        if (!Aktualizace::smiStahnout(nova->soubor)) {
            return selhani(QStringLiteral("archiv není na povolené adrese"), kodStazeni);
        }
        try {
            instalace_ = instalace();
            pracovni_ = InstalaceAktualizace::pracovniSlozka(instalace_);
        } catch (const ChybaInstalace& e) {
            return selhani(QString::fromStdString(e.what()), kodInstalace);
        }
        archiv_.setFileName(pracovni_ + QStringLiteral("/archiv.zip"));
        if (!archiv_.open(QIODevice::WriteOnly)) {
            return selhani(QStringLiteral("archiv nejde uložit: ") + archiv_.errorString(),
                           kodStazeni);
        }
        pis(QStringLiteral("stahuji…"));
        stahni(nova->soubor, [this](QNetworkReply* odpoved) { stazeno(odpoved); });
        connect(odpoved_, &QNetworkReply::readyRead, this, [this] {
            const QByteArray kus = odpoved_->readAll();
            stazeno_ += kus.size();
            if (stazeno_ > polozka_.velikost || archiv_.write(kus) != kus.size()) {
                odpoved_->abort();
            }
        });
    }

    void stazeno(QNetworkReply* r) {
        archiv_.write(r->readAll());
        archiv_.close();
        if (r->error() != QNetworkReply::NoError) {
            return selhani(QStringLiteral("archiv nejde stáhnout: ") + r->errorString(),
                           kodStazeni);
        }
        pis(QStringLiteral("staženo %1 B z %2 B, ověřuji podpis a rozbaluji…")
                .arg(archiv_.size())
                .arg(polozka_.velikost));
        QFile f(archiv_.fileName());
        if (archiv_.size() != polozka_.velikost || !f.open(QIODevice::ReadOnly)) {
            return selhani(QStringLiteral("archiv nemá velikost, kterou uvádí appcast"),
                           kodStazeni);
        }
        // Nothing of the archive is unpacked before its signature holds.
        const uchar* data = f.map(0, f.size());
        const bool sedi = data != nullptr && InstalaceAktualizace::podpisSedi(
                                                 QByteArray::fromRawData(
                                                     reinterpret_cast<const char*>(data), f.size()),
                                                 polozka_.podpis, klic_);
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
        pis(QStringLiteral("připraveno k instalaci"));
        const auto instaluj = [this, strom] {
            pis(jmeno + QStringLiteral(" předává instalaci verze ") + polozka_.zobrazenaVerze +
                QStringLiteral(" instalátoru"));
            try {
                InstalaceAktualizace::vymen(strom, instalace_);
            } catch (const ChybaInstalace& e) {
                return selhani(QString::fromStdString(e.what()), kodInstalace);
            }
            log(QStringLiteral("Aktualizace: nainstalována verze ") + polozka_.zobrazenaVerze +
                QStringLiteral(" do ") + instalace_);
            pis(QStringLiteral("nainstalováno"));
            konec(0);
        };
        if (!odklad_.odloz(polozka_.zobrazenaVerze, instaluj)) {
            pis(QStringLiteral("aplikace je volná, instalace smí proběhnout hned"));
            instaluj();
        }
    }

    const bool instalovat_;
    const QByteArray klic_;
    const QUrl appcast_;
    const std::function<void(const QString&)> vypis_;
    QNetworkAccessManager sit_;
    QPointer<QNetworkReply> odpoved_;
    QEventLoop smycka_;
    QTimer limit_;
    OdkladInstalace odklad_;
    PolozkaAppcastu polozka_;
    QString instalace_;
    QString pracovni_;
    QFile archiv_;
    qint64 stazeno_ = 0;
    bool skonceno_ = false;
};

}  // namespace

QString radekAktualizace(const QString& text) {
    return QStringLiteral("[aktualizace ") + Hodiny::ted().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("] ") + text;
}

int zkontrolujAktualizaceBezRozhrani(bool instalovat, std::optional<double> zaneprazdnenaSekund,
                                     const std::function<void(const QString&)>& vypis) {
    const auto pis = [&](const QString& t) { vypis(radekAktualizace(t)); };
    if (!Aktualizace::kDispozici()) {
        pis(QStringLiteral("v tomhle sestavení nejsou nastavené (") + Aktualizace::klicAdresy() +
            QStringLiteral(", ") + Aktualizace::klicKlice() + QLatin1Char(')'));
        return 1;
    }
    if (zaneprazdnenaSekund) {
        Aktualizace::nastavTestZaneprazdnenaDo(
            Hodiny::ted().addMSecs(static_cast<qint64>(*zaneprazdnenaSekund * 1000)));
    }
    const QUrl appcast(*Aktualizace::adresaAppcastu());
    const auto klic = InstalaceAktualizace::dekodujKlic(*Aktualizace::verejnyKlic());
    if (!klic) {
        pis(jmeno + QStringLiteral(" se nespustil: veřejný klíč není platný klíč Ed25519"));
        return 1;
    }
    if (!Aktualizace::smiStahnout(appcast)) {
        pis(jmeno + QStringLiteral(" se nespustil: appcast ") + appcast.toString() +
            QStringLiteral(" není adresa HTTPS"));
        return 1;
    }
    pis(QStringLiteral("verze ") + Balicek::verze() + QStringLiteral(" (build ") +
        Balicek::verze() + QStringLiteral("), appcast ") + appcast.toString());
    Kontrola kontrola(instalovat, *klic, appcast, vypis);
    return kontrola.spust();
}

}  // namespace kvelo
