#include "models/UsekStahovani.h"

#include "core/AtomickyZapis.h"
#include "core/Hodiny.h"
#include "core/LimitVelikosti.h"
#include "models/ChybaModelu.h"
#include "models/Zruseni.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace kvelo {
namespace {

QStringView oriznuty(QStringView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) {
        text = text.mid(1);
    }
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) {
        text.chop(1);
    }
    return text;
}

// Reads an optional sign and decimal digits only, trimmed of blanks and tabs.
std::optional<qint64> celeCislo(QStringView text) {
    text = oriznuty(text);
    bool zaporne = false;
    if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
        zaporne = text.front() == '-';
        text = text.mid(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qint64 hodnota = 0;
    for (const QChar znak : text) {
        if (znak < '0' || znak > '9') {
            return std::nullopt;
        }
        const int cislice = znak.unicode() - '0';
        if (hodnota > (std::numeric_limits<qint64>::max() - cislice) / 10) {
            return std::nullopt;
        }
        hodnota = hodnota * 10 + cislice;
    }
    return zaporne ? -hodnota : hodnota;
}

// The partial file open for appending, flushed and closed on every way out.
class OtevrenySoubor {
public:
    explicit OtevrenySoubor(int fd) : fd_(fd) {}
    ~OtevrenySoubor() {
        ::fsync(fd_);
        ::close(fd_);
    }
    OtevrenySoubor(const OtevrenySoubor&) = delete;
    OtevrenySoubor& operator=(const OtevrenySoubor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The statuses that send a GET on to their Location.
bool jePresmerovani(int kod) {
    return kod == 301 || kod == 302 || kod == 303 || kod == 307 || kod == 308;
}

// The most of the body held in memory: the reply reads no further from the
// network until it has been written.
constexpr qint64 kusPrenosu = 1024 * 1024;

}  // namespace

bool UsekStahovani::smiPresmerovat(const QUrl& z, const QUrl& kam) {
    if (kam.scheme() == QLatin1String("https")) {
        return true;
    }
    return kam.scheme() == QLatin1String("http") && z.scheme() != QLatin1String("https");
}

std::optional<qint64> UsekStahovani::zacatekRozsahu(const std::optional<QString>& hodnota) {
    if (!hodnota) {
        return std::nullopt;
    }
    const QStringView text = oriznuty(*hodnota);
    if (!text.startsWith(QLatin1String("bytes "), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    const QStringView zbytek = text.mid(6);
    const qsizetype pomlcka = zbytek.indexOf('-');
    if (pomlcka < 0) {
        return std::nullopt;
    }
    return celeCislo(zbytek.left(pomlcka));
}

std::optional<qint64> UsekStahovani::celkemRozsahu(const std::optional<QString>& hodnota) {
    if (!hodnota) {
        return std::nullopt;
    }
    const qsizetype lomitko = hodnota->lastIndexOf('/');
    if (lomitko < 0) {
        return std::nullopt;
    }
    return celeCislo(QStringView(*hodnota).mid(lomitko + 1));
}

UsekStahovani::UsekStahovani(QUrl url, QString cil, qint64 ocekavanaVelikost,
                             std::function<void(qint64)> prubeh)
    : url_(std::move(url)),
      cil_(std::move(cil)),
      ocekavanaVelikost_(ocekavanaVelikost),
      prubeh_(std::move(prubeh)) {}

VysledekUseku UsekStahovani::spust(const KonfiguraceSite& konfigurace, const Zruseni& zruseni) {
    // A partial file that reaches a file-size limit ends the attempt with
    // a write error, not the process.
    zapisPresLimitVelikostiSelze();
    const QByteArray cesta = QFile::encodeName(cil_);
    if (!QFileInfo::exists(cil_)) {
        const int novy = ::open(cesta.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (novy < 0) {
            throw ChybaModelu::zapis("nelze vytvořit " + QFileInfo(cil_).fileName());
        }
        ::close(novy);
    }
    const int fd = ::open(cesta.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ChybaSouboru(errno);
    }
    const OtevrenySoubor soubor(fd);
    const off_t konec = ::lseek(fd, 0, SEEK_END);
    if (konec < 0) {
        throw ChybaSouboru(errno);
    }
    qint64 odkud = konec;
    qint64 zapsano = konec;
    if (zruseni.zruseno()) {
        throw Zruseno();
    }
    if (konfigurace.bezSite) {
        throw ChybaSite(QNetworkReply::NetworkSessionFailedError);
    }

    QNetworkRequest pozadavek(url_);
    pozadavek.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                           QNetworkRequest::AlwaysNetwork);
    pozadavek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    pozadavek.setTransferTimeout(konfigurace.limitPrenosuMs);
    // The model host answers with a redirect to its storage. This attempt
    // follows it with a request of its own, the same headers and range
    // included: Qt's own following can report the new answer's status
    // beside the redirect's length.
    pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::ManualRedirectPolicy);
    if (odkud > 0) {
        pozadavek.setRawHeader("Range", "bytes=" + QByteArray::number(odkud) + "-");
    }
    // No content coding: the body is the file's bytes and the announced
    // length is the file's length.
    pozadavek.setRawHeader("Accept-Encoding", "identity");

    // The loop first: on a worker thread it brings the event dispatcher
    // that the network manager's timers need.
    QEventLoop smycka;
    QNetworkAccessManager sit;
    std::exception_ptr chyba;
    VysledekUseku vysledek = VysledekUseku::hotovo;
    bool zkontrolovano = false;
    bool zrusenoNami = false;
    double posledniHlaseni = -std::numeric_limits<double>::infinity();
    QNetworkReply* odpoved = nullptr;
    int presmerovano = 0;
    std::optional<QUrl> dalsi;  // where the current answer redirects to

    // Ends the request from the event loop: aborting from inside one of
    // the reply's own signals confuses its error bookkeeping. Nothing more
    // is written meanwhile, because the check no longer lets a chunk in.
    const auto ukonci = [&] {
        QMetaObject::invokeMethod(odpoved, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto zastav = [&](std::exception_ptr proc) {
        chyba = std::move(proc);
        ukonci();
    };

    // Decides from the status and the lengths whether the body continues
    // the partial file; nothing is written before this has answered.
    const auto zkontroluj = [&]() -> bool {
        if (zkontrolovano) {
            return !chyba && vysledek == VysledekUseku::hotovo;
        }
        const QVariant stav = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!stav.isValid()) {
            return false;
        }
        const int kod = stav.toInt();
        // A redirect is not the answer yet: its reply ends and the next
        // request goes to where it points.
        if (jePresmerovani(kod) && odpoved->hasRawHeader("Location")) {
            const QUrl z = odpoved->url();
            const QUrl kam = z.resolved(QUrl(QString::fromUtf8(odpoved->rawHeader("Location"))));
            if (presmerovano == nejvicePresmerovani) {
                zastav(std::make_exception_ptr(ChybaModelu::neznama(
                    "víc než " + QString::number(nejvicePresmerovani) + " přesměrování")));
            } else if (!smiPresmerovat(z, kam)) {
                zastav(std::make_exception_ptr(ChybaModelu::neznama(
                    "přesměrování z " + z.scheme() + " na " + kam.scheme() + " odmítnuto")));
            } else {
                dalsi = kam;
                ukonci();
            }
            return false;
        }
        zkontrolovano = true;
        const QVariant delkaHlavicky = odpoved->header(QNetworkRequest::ContentLengthHeader);
        const qint64 delka = delkaHlavicky.isValid() ? delkaHlavicky.toLongLong() : -1;
        if (kod == 416) {
            vysledek = VysledekUseku::rozsahMimo;
            ukonci();
            return false;
        }
        if (kod == 200 && delka == ocekavanaVelikost_) {
            if (odkud > 0) {
                if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
                    zastav(std::make_exception_ptr(ChybaSouboru(errno)));
                    return false;
                }
                odkud = 0;
                zapsano = 0;
            }
            return true;
        }
        if (kod == 200 && delka == -1 && odkud == 0) {
            return true;
        }
        if (kod == 200) {
            zastav(std::make_exception_ptr(
                ChybaModelu::necekanaOdpoved("HTTP 200, délka " + QString::number(delka) +
                                             ", katalog " + QString::number(ocekavanaVelikost_))));
            return false;
        }
        if (kod == 206) {
            const QByteArray hlavicka = odpoved->rawHeader("Content-Range");
            const std::optional<QString> rozsah =
                odpoved->hasRawHeader("Content-Range")
                    ? std::optional<QString>(QString::fromLatin1(hlavicka))
                    : std::nullopt;
            const auto zacatek = zacatekRozsahu(rozsah);
            if (zacatek && *zacatek != odkud) {
                zastav(std::make_exception_ptr(
                    ChybaModelu::neznama("server poslal úsek od " + QString::number(*zacatek) +
                                         ", ne od " + QString::number(odkud))));
                return false;
            }
            const auto celkem = celkemRozsahu(rozsah);
            if (celkem && *celkem != ocekavanaVelikost_) {
                zastav(std::make_exception_ptr(ChybaModelu::necekanaOdpoved(
                    "Content-Range celkem " + QString::number(*celkem) + ", katalog " +
                    QString::number(ocekavanaVelikost_))));
                return false;
            }
            if (delka > ocekavanaVelikost_ - odkud) {
                zastav(std::make_exception_ptr(ChybaModelu::necekanaOdpoved(
                    "HTTP 206, délka " + QString::number(delka) + ", chybí " +
                    QString::number(ocekavanaVelikost_ - odkud))));
                return false;
            }
            return true;
        }
        zastav(std::make_exception_ptr(ChybaModelu::server(kod)));
        return false;
    };

    // Appends what has arrived, up to the catalogue size; false after a
    // write failure or a body longer than the model.
    qint64 prijato = 0;
    const auto zapisPrijate = [&]() -> bool {
        const QByteArray kus = odpoved->readAll();
        prijato += kus.size();
        const qint64 vejde = std::clamp<qint64>(ocekavanaVelikost_ - zapsano, 0, kus.size());
        if (const int cislo = zapisVse(fd, kus.first(vejde)); cislo != 0) {
            chyba = std::make_exception_ptr(ChybaSouboru(cislo));
            return false;
        }
        zapsano += vejde;
        if (vejde < kus.size()) {
            chyba = std::make_exception_ptr(ChybaModelu::necekanaOdpoved(
                "server posílá víc než " + QString::number(ocekavanaVelikost_) + " B"));
            return false;
        }
        return true;
    };
    const auto prijmi = [&] {
        if (!zkontroluj()) {
            odpoved->readAll();
            return;
        }
        if (!zapisPrijate()) {
            ukonci();
            return;
        }
        const double ted = Hodiny::monotonni();
        if (ted - posledniHlaseni >= 0.1) {
            posledniHlaseni = ted;
            prubeh_(zapsano);
        }
    };
    // Sends the request, and once more to where each redirect points.
    std::function<void()> posli = [&] {
        odpoved = sit.get(pozadavek);
        odpoved->setReadBufferSize(kusPrenosu);
        QObject::connect(odpoved, &QNetworkReply::metaDataChanged, &smycka, [&] { zkontroluj(); });
        QObject::connect(odpoved, &QNetworkReply::readyRead, &smycka, prijmi);
        QObject::connect(odpoved, &QNetworkReply::finished, &smycka, [&] {
            if (!dalsi || chyba) {
                smycka.quit();
                return;
            }
            ++presmerovano;
            pozadavek.setUrl(*std::exchange(dalsi, std::nullopt));
            posli();
        });
    };
    posli();

    // The cancellation comes from another thread; it is looked at often
    // enough that a pause feels immediate. The same look ends a transfer
    // that brought too little in the last window of the clock.
    double oknoOd = Hodiny::monotonni();
    qint64 prijatoOd = 0;
    QTimer hlidac;
    hlidac.setInterval(20);
    QObject::connect(&hlidac, &QTimer::timeout, &smycka, [&] {
        if (odpoved->isFinished() || chyba) {
            return;
        }
        if (zruseni.zruseno()) {
            zrusenoNami = true;
            dalsi.reset();
            odpoved->abort();
            return;
        }
        const double ted = Hodiny::monotonni();
        if (ted - oknoOd < konfigurace.prubeh.sekund) {
            return;
        }
        if (prijato - prijatoOd < konfigurace.prubeh.bajtu) {
            zastav(std::make_exception_ptr(ChybaModelu::casovyLimit()));
            return;
        }
        oknoOd = ted;
        prijatoOd = prijato;
    });
    hlidac.start();
    QTimer limitZdroje;
    limitZdroje.setSingleShot(true);
    QObject::connect(&limitZdroje, &QTimer::timeout, &smycka, [&] {
        if (!odpoved->isFinished()) {
            dalsi.reset();
            odpoved->abort();
        }
    });
    limitZdroje.start(std::chrono::milliseconds(konfigurace.limitZdrojeMs));

    if (!odpoved->isFinished()) {
        smycka.exec();
    }
    // A body that arrived together with the end is still the file's.
    if (odpoved->bytesAvailable() > 0 && !chyba && zkontroluj()) {
        zapisPrijate();
    }
    const QNetworkReply::NetworkError chybaSite = odpoved->error();
    delete odpoved;

    prubeh_(zapsano);
    if (chyba) {
        std::rethrow_exception(chyba);
    }
    if (vysledek == VysledekUseku::rozsahMimo) {
        return vysledek;
    }
    if (chybaSite != QNetworkReply::NoError) {
        if (zrusenoNami || zruseni.zruseno()) {
            throw Zruseno();
        }
        throw ChybaSite(chybaSite);
    }
    return VysledekUseku::hotovo;
}

}  // namespace kvelo
