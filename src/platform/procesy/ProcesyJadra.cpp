/*
 * Answers questions about processes by reading /proc anew on each call, with nothing cached. The
 * small text files go through one capped read that turns a failure into an empty array, which the
 * parsers above it then treat as no answer. The Flatpak id is cut out of the same unit name that
 * is given for a desktop application. Since no state is kept, two answers about one pid may
 * describe different moments, or different processes if the pid was reused in between.
 */
#include "platform/procesy/ProcesyJadra.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <unistd.h>

#include <climits>

namespace kvelo {

namespace {

QByteArray cesta(qint32 pid, const char* soubor) {
    return QByteArray("/proc/") + QByteArray::number(pid) + '/' + soubor;
}

QByteArray precti(qint32 pid, const char* soubor, qint64 nejvyse) {
    QFile f(QString::fromLatin1(cesta(pid, soubor)));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.read(nejvyse);
}

// The last path component of the cgroup that names a desktop application's
// unit; the unified hierarchy's line is "0::/user.slice/…/app-….scope".
QByteArray jednotka(qint32 pid) {
    const QByteArray obsah = precti(pid, "cgroup", 8192);
    for (const QByteArray& radek : obsah.split('\n')) {
        if (!radek.startsWith("0::")) {
            continue;
        }
        // Only the last component counts: a process in a group nested below "app-x.scope" gets no
        // unit here.
        const QByteArray posledni = radek.mid(radek.lastIndexOf('/') + 1);
        if (posledni.startsWith("app-") &&
            (posledni.endsWith(".scope") || posledni.endsWith(".service"))) {
            return posledni;
        }
    }
    return {};
}

class LinuxProcesy final : public ProcesyJadra {
public:
    std::optional<QString> cesta(qint32 pid) const override {
        if (pid <= 0) {
            return std::nullopt;
        }
        char buf[PATH_MAX];
        // The member function hides the free one of the same name, hence the qualifier. readlink
        // writes no terminating zero, so the length must come from n, and a result that fills the
        // buffer may be cut short and is refused.
        const ssize_t n = ::readlink(kvelo::cesta(pid, "exe").constData(), buf, sizeof buf);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) {
            return std::nullopt;
        }
        QString c = QString::fromLocal8Bit(buf, n);
        // A replaced executable keeps running from the unlinked file.
        if (c.endsWith(QLatin1String(" (deleted)"))) {
            c.chop(10);
        }
        return c;
    }

    QString jmeno(qint32 pid) const override {
        return QString::fromLocal8Bit(precti(pid, "comm", 256)).trimmed();
    }

    std::optional<qint32> rodic(qint32 pid) const override {
        // The name in parentheses may itself hold blanks and parentheses, so
        // the fields are counted from the last closing one.
        const QByteArray stat = precti(pid, "stat", 4096);
        const qsizetype konec = stat.lastIndexOf(')');
        if (konec < 0) {
            return std::nullopt;
        }
        // Skips the parenthesis and the blank after it: "7 (a) b) S 1 …" leaves "S 1 …", so the
        // state is at index 0 and the parent at index 1.
        const QList<QByteArray> pole = stat.mid(konec + 2).split(' ');
        if (pole.size() < 2) {
            return std::nullopt;
        }
        bool ok = false;
        const qint32 rodic = pole[1].toInt(&ok);
        // The kernel gives parent 0 where there is none to name, so a walk up the parents ends
        // here.
        if (!ok || rodic <= 0) {
            return std::nullopt;
        }
        return rodic;
    }

    QString flatpak(qint32 pid) const override {
        // Flatpak runs an application in the unit "app-flatpak-<id>-<n>.scope".
        QByteArray j = jednotka(pid);
        if (!j.startsWith("app-flatpak-")) {
            return {};
        }
        // The prefix is 12 characters long and the last dot starts the suffix:
        // "app-flatpak-org.example.My-App-42.scope" leaves "org.example.My-App-42". Cutting at the
        // last hyphen then keeps those inside the id and gives "org.example.My-App".
        j = j.mid(12, j.lastIndexOf('.') - 12);
        const qsizetype pomlcka = j.lastIndexOf('-');
        return QString::fromUtf8(pomlcka > 0 ? j.left(pomlcka) : j);
    }

    QString jednotkaAplikace(qint32 pid) const override { return QString::fromUtf8(jednotka(pid)); }

    std::vector<qint32> vsechny() const override {
        std::vector<qint32> vysledek;
        DIR* slozka = ::opendir("/proc");
        if (!slozka) {
            return vysledek;
        }
        while (const dirent* polozka = ::readdir(slozka)) {
            bool ok = false;
            // Entries such as "self" or "meminfo" do not convert to a number and are passed over.
            const qint32 pid = QByteArray(polozka->d_name).toInt(&ok);
            if (ok && pid > 0) {
                vysledek.push_back(pid);
            }
        }
        ::closedir(slozka);
        return vysledek;
    }
};

}  // namespace

const ProcesyJadra& procesyJadra() {
    static const LinuxProcesy procesy;
    return procesy;
}

}  // namespace kvelo
