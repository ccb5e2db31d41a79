#include "platform/plocha/PostovniKlient.h"

#include "core/Cesty.h"
#include "core/Spust.h"

#include <QProcess>
#include <QStringList>

namespace kvelo::PostovniKlient {

namespace {

const QString xdgEmail = QStringLiteral("/usr/bin/xdg-email");
const QString xdgMime = QStringLiteral("/usr/bin/xdg-mime");
// xdg-mime is a shell script that starts a dozen processes: on a busy
// machine it can take seconds. The question is asked while the report is
// put together, off the main thread, so the limit only guards against a
// helper that hangs; a short one would send the link to a client that takes
// the attachment.
constexpr double limitDotazu = 30;

// The clients whose command line xdg-email knows how to give an attachment,
// by a part of their desktop entry's name.
const QStringList& klientiSPrilohou() {
    static const QStringList klienti = {
        QStringLiteral("thunderbird"), QStringLiteral("icedove"), QStringLiteral("seamonkey"),
        QStringLiteral("evolution"),   QStringLiteral("kmail"),
    };
    return klienti;
}

}  // namespace

bool umiPrilohu() {
    if (!Cesty::jeSpustitelny(xdgEmail) || !Cesty::jeSpustitelny(xdgMime)) {
        return false;
    }
    const VysledekSpusteni vysledek = spust(xdgMime,
                                            {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")},
                                            std::nullopt, limitDotazu);
    if (vysledek.kod != 0) {
        return false;
    }
    const QString klient = vysledek.vystup.trimmed().toLower();
    for (const QString& znamy : klientiSPrilohou()) {
        if (klient.contains(znamy)) {
            return true;
        }
    }
    return false;
}

bool napis(const QString& komu, const QString& predmet, const QString& telo,
           const std::optional<QString>& priloha) {
    QStringList argumenty = {QStringLiteral("--utf8"), QStringLiteral("--subject"), predmet,
                             QStringLiteral("--body"), telo};
    if (priloha) {
        argumenty << QStringLiteral("--attach") << *priloha;
    }
    // Each text is the value of its option, so a description that begins
    // with "--" is never read as one.
    argumenty << komu;
    return QProcess::startDetached(xdgEmail, argumenty);
}

}  // namespace kvelo::PostovniKlient
