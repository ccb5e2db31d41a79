#pragma once

#include "updates/Appcast.h"
#include "updates/OdkladInstalace.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace kvelo {

class DotazHttp;
struct KonecDotazu;

// The updater's name in its messages.
QString jmenoAktualizatoru();

// Where an update goes: the prefix holding bin/kvelo, whose list of Kvelo's
// files must be readable. A test build installs only into KVELO_TEST_PREFIX;
// a copy that the system's package manager put into /usr is updated by it,
// one that runs from an AppImage by a new image. Throws ChybaInstalace.
QString instalaceKvela();

// One run of the updater: reads the feed and, when asked to, downloads the
// newer release, verifies its signature, unpacks it, waits while the
// application is busy and puts it in place. Every step is one line through
// `zapis`; the end comes once through `hotovo` with the exit status of the
// headless check (0 installed or found, 1 failed or out of time, 3 nothing
// newer). Main thread.
class BehAktualizace : public QObject {
public:
    struct Volby {
        bool instalovat = false;
        QByteArray klic;  // the 32 bytes of the Ed25519 public key
        QUrl appcast;
        double limit = 300;  // seconds for the whole run
    };

    // The largest archive a run downloads, whatever the feed says: the
    // installation (the program, its helpers and whisper-cli) takes about
    // 70 MiB unpacked, so this leaves room for years of growth while a feed
    // gone wrong cannot fill the disk beside the installation.
    static constexpr qint64 nejvetsiArchiv = 512LL << 20;
    // The largest feed a run reads: a release takes a few hundred bytes of
    // it, so thousands of them fit many times over, while an answer that
    // never ends is cut off long before it could matter.
    static constexpr qint64 nejvetsiAppcast = 4LL << 20;

    BehAktualizace(Volby volby, std::function<void(const QString&)> zapis,
                   std::function<void(int)> hotovo, QObject* rodic = nullptr);
    ~BehAktualizace() override;

    void spust();

    // The release found, once the feed was read.
    const std::optional<PolozkaAppcastu>& nalezena() const { return nalezena_; }
    // Where the release was installed; empty before.
    const QString& nainstalovano() const { return nainstalovano_; }

private:
    void konec(int kod);
    void selhani(const QString& popis, int kod);
    // Fetches the address through the application's HTTP client, handing
    // each piece of the body to `kus` as it arrives (false stops the
    // download), and then to `hotovo` why it failed, or nothing. Only a
    // 200 answer is the file; a redirect goes only where smiStahnout allows.
    void stahni(const QUrl& adresa, const std::function<bool(QByteArrayView)>& kus,
                const std::function<void(const std::optional<QString>&)>& hotovo);
    // Closes the running request's connection at once.
    void zavriDotaz();
    void appcast(const std::optional<QString>& chybaPrenosu);
    void stazeno(const std::optional<QString>& chybaPrenosu);
    // Why the unpacked release must not be installed: its own version is
    // missing, not newer than the running one, or not the feed's.
    std::optional<QString> chybaVerze(const QString& strom) const;
    void instaluj(const QString& strom);

    const Volby volby_;
    const std::function<void(const QString&)> zapis_;
    const std::function<void(int)> hotovo_;
    DotazHttp* dotaz_ = nullptr;
    QTimer limit_;
    OdkladInstalace odklad_;
    QByteArray appcast_;
    bool appcastPrilisVelky_ = false;
    std::optional<PolozkaAppcastu> nalezena_;
    QString instalace_;
    QString nainstalovano_;
    QString pracovni_;
    QFile archiv_;
    qint64 stazeno_ = 0;
    bool skonceno_ = false;
};

}  // namespace kvelo
