/*
 * Runs one HTTP attempt that continues a partial file on disk. `spust` opens the file, takes its
 * length as the offset to ask for, and hands DotazHttp three callbacks that share its local
 * variables: one judges the status and the lengths, one appends the body, one decides whether to
 * stop. The callbacks record a failure and return instead of throwing; once the request has ended,
 * the recorded outcomes become an exception or a result in a fixed order. The Content-Range
 * helpers supply the numbers that are compared with the file and the catalogue.
 */
#include "models/UsekStahovani.h"

#include "core/AtomickyZapis.h"
#include "core/Hodiny.h"
#include "core/LimitVelikosti.h"
#include "models/ChybaModelu.h"
#include "models/Zruseni.h"
#include "platform/sit/DotazHttp.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkReply>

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

// Reads an optional sign and decimal digits only, trimmed of blanks and tabs.
std::optional<qint64> celeCislo(QStringView text) {
    text = bezOkrajovychMezer(text);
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
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580 a next digit 7 gives exactly the qint64 maximum and passes; an 8
        // lowers the bound to 922337203685477579 and the text is refused.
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
    // Also runs while an exception leaves `spust`, so the bytes received before a failure are
    // flushed before the descriptor is closed.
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

}  // namespace

std::optional<qint64> UsekStahovani::zacatekRozsahu(const std::optional<QString>& hodnota) {
    if (!hodnota) {
        return std::nullopt;
    }
    const QStringView text = bezOkrajovychMezer(QStringView(*hodnota));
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
    // `odkud` is the offset the answer must continue from, `zapsano` the length of the file as it
    // grows; they part once the body is being written.
    qint64 odkud = konec;
    qint64 zapsano = konec;
    // Looked at before the offline check, so a cancelled attempt ends as cancelled even without a
    // network.
    if (zruseni.zruseno()) {
        throw Zruseno();
    }
    if (konfigurace.bezSite) {
        throw ChybaSite(QNetworkReply::NetworkSessionFailedError);
    }

    // No content coding: the body is the file's bytes and the announced
    // length is the file's length.
    QList<std::pair<QByteArray, QByteArray>> hlavicky{{"Accept-Encoding", "identity"}};
    // A file of 1000 bytes asks for "bytes=1000-"; an empty one sends no range and expects a plain
    // 200.
    if (odkud > 0) {
        hlavicky.prepend({"Range", "bytes=" + QByteArray::number(odkud) + "-"});
    }

    std::exception_ptr chyba;
    VysledekUseku vysledek = VysledekUseku::hotovo;
    bool zrusenoNami = false;
    double posledniHlaseni = -std::numeric_limits<double>::infinity();

    // Decides from the status and the lengths whether the body continues
    // the partial file; nothing is written before this has answered.
    const auto zkontroluj = [&](const HlavickaHttp& odpoved) -> bool {
        const int kod = odpoved.kod;
        const qint64 delka = odpoved.delka.value_or(-1);
        if (kod == 416) {
            vysledek = VysledekUseku::rozsahMimo;
            return false;
        }
        if (kod == 200 && delka == ocekavanaVelikost_) {
            // The server sent the whole file in spite of the range. The old bytes are dropped and
            // the position goes back to 0: truncating alone leaves it at the old end, and the next
            // write would leave a hole before it.
            if (odkud > 0) {
                if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
                    chyba = std::make_exception_ptr(ChybaSouboru(errno));
                    return false;
                }
                odkud = 0;
                zapsano = 0;
            }
            return true;
        }
        // Without an announced length a 200 is taken only for an empty file; `zapis` still stops
        // the body at the catalogue size.
        if (kod == 200 && delka == -1 && odkud == 0) {
            return true;
        }
        if (kod == 200) {
            chyba = std::make_exception_ptr(
                ChybaModelu::necekanaOdpoved("HTTP 200, délka " + QString::number(delka) +
                                             ", katalog " + QString::number(ocekavanaVelikost_)));
            return false;
        }
        if (kod == 206) {
            const std::optional<QByteArray> hlavicka = odpoved.hodnota("Content-Range");
            const std::optional<QString> rozsah =
                hlavicka ? std::optional<QString>(QString::fromLatin1(*hlavicka)) : std::nullopt;
            const auto zacatek = zacatekRozsahu(rozsah);
            // Only a start that is present and different refuses the answer; a header without a
            // readable one is let through.
            if (zacatek && *zacatek != odkud) {
                chyba = std::make_exception_ptr(
                    ChybaModelu::neznama("server poslal úsek od " + QString::number(*zacatek) +
                                         ", ne od " + QString::number(odkud)));
                return false;
            }
            const auto celkem = celkemRozsahu(rozsah);
            if (celkem && *celkem != ocekavanaVelikost_) {
                chyba = std::make_exception_ptr(ChybaModelu::necekanaOdpoved(
                    "Content-Range celkem " + QString::number(*celkem) + ", katalog " +
                    QString::number(ocekavanaVelikost_)));
                return false;
            }
            // With 1000 of 5000 bytes on disk a length of 4000 passes and 4001 does not. An
            // unannounced length counts as -1 and passes too.
            if (delka > ocekavanaVelikost_ - odkud) {
                chyba = std::make_exception_ptr(ChybaModelu::necekanaOdpoved(
                    "HTTP 206, délka " + QString::number(delka) + ", chybí " +
                    QString::number(ocekavanaVelikost_ - odkud)));
                return false;
            }
            return true;
        }
        chyba = std::make_exception_ptr(ChybaModelu::server(kod));
        return false;
    };

    // Appends what has arrived, up to the catalogue size; false after a
    // write failure or a body longer than the model.
    qint64 prijato = 0;
    const auto zapis = [&](QByteArrayView kus) -> bool {
        prijato += kus.size();
        // With a catalogue size of 5000 and 4900 bytes written, a chunk of 300 gives 100: those
        // are kept and the surplus ends the transfer as an error. The lower bound 0 covers a
        // partial file already longer than the catalogue size.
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
        const double ted = Hodiny::monotonni();
        if (ted - posledniHlaseni >= 0.1) {
            posledniHlaseni = ted;
            prubeh_(zapsano);
        }
        return true;
    };

    // The cancellation comes from another thread; it is looked at often
    // enough that a pause feels immediate. The same look ends a transfer
    // that brought too little in the last window of the clock.
    double oknoOd = Hodiny::monotonni();
    qint64 prijatoOd = 0;
    const auto zastavit = [&]() -> bool {
        if (zruseni.zruseno()) {
            zrusenoNami = true;
            return true;
        }
        const double ted = Hodiny::monotonni();
        if (ted - oknoOd < konfigurace.prubeh.sekund) {
            return false;
        }
        // Counts received bytes, not written ones. With the defaults, 65535 bytes in a window of
        // 120 s end the request as timed out, while 65536 open the next window.
        if (prijato - prijatoOd < konfigurace.prubeh.bajtu) {
            chyba = std::make_exception_ptr(ChybaModelu::casovyLimit());
            return true;
        }
        oknoOd = ted;
        prijatoOd = prijato;
        return false;
    };

    // The model host answers with a redirect to its storage, which the
    // client follows with the same headers, the range included.
    const KonecDotazu konecDotazu =
        DotazHttp::probehni(url_, hlavicky, {zkontroluj, zapis, zastavit, {}},
                            konfigurace.limitPrenosuMs, QDeadlineTimer(konfigurace.limitZdrojeMs));
    // A damaged answer or a refused redirect; the bytes before it are the
    // file's.
    if (konecDotazu.vyjimka && !chyba) {
        chyba = std::make_exception_ptr(ChybaModelu::z(konecDotazu.vyjimka));
    }
    const int chybaSite = konecDotazu.vyjimka ? int(QNetworkReply::NoError) : konecDotazu.chyba;

    // Reports the final length regardless of the 0.1 s spacing and before any throw, so the last
    // chunk is not missing from the progress.
    prubeh_(zapsano);
    // The reasons recorded here come before the network error: stopping from a callback may also
    // surface as a failed reply, which would hide the cause.
    if (chyba) {
        std::rethrow_exception(chyba);
    }
    if (vysledek == VysledekUseku::rozsahMimo) {
        return vysledek;
    }
    if (zrusenoNami) {
        throw Zruseno();
    }
    if (chybaSite != QNetworkReply::NoError) {
        // A cancellation that arrived after the last look of `zastavit` still ends as cancelled.
        if (zruseni.zruseno()) {
            throw Zruseno();
        }
        throw ChybaSite(chybaSite, konecDotazu.duvod);
    }
    return VysledekUseku::hotovo;
}

}  // namespace kvelo
