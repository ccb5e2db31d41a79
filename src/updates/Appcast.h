#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace kvelo {

// The feed could not be read; `what()` says why, never the feed's content.
class ChybaAppcastu : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One release in the update feed, a JSON object in its "polozky" list.
struct PolozkaAppcastu {
    QString verze;           // "verze": compared with the running version
    QString zobrazenaVerze;  // "zobrazenaVerze", else the version
    QUrl soubor;             // "soubor": the zip archive, resolved against the feed
    qint64 velikost = 0;     // "velikost": the archive's exact size in bytes
    QByteArray podpis;       // "ed25519": Base64 signature of the archive's bytes
    QString kanal;           // "kanal": empty for every channel
};

QList<PolozkaAppcastu> nactiAppcast(const QByteArray& obsah, const QUrl& adresa);

// Negative, zero or positive as `a` is older than, equal to or newer than
// `b`. The release is the part before the first dash, compared part by dot-
// separated part (a missing part counts as 0); what follows a dash marks a
// pre-release, which comes before its release. Within a part, runs of digits
// compare as numbers ("rc10" after "rc9") and before text.
int porovnejVerze(const QString& a, const QString& b);

// The newest release newer than `verze` whose channel is empty or allowed.
std::optional<PolozkaAppcastu> novejsi(const QList<PolozkaAppcastu>& polozky, const QString& verze,
                                       const QSet<QString>& kanaly);

}  // namespace kvelo
