#pragma once

#include "models/ModelWhisper.h"
#include "models/SouhrnModelu.h"
#include "models/StavModelu.h"
#include "models/UsekStahovani.h"
#include "platform/obnoveni/ZdrojObnoveni.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// The model manager: keeps the model files of a list of catalogue entries
// ready in one folder, publishes the state of every model, and runs at most
// one ensure task at a time that takes the folder's lock, takes over older
// copies, downloads and verifies what is missing. The folder rules are those
// of the well-known paths, so the manager and Cesty::whisperModel always
// agree on where a model lies.
//
// Every member is used on the main thread, and states change only there.
// The ensure task runs on a worker thread of its own (transfer, hashing and
// copying never hold up the main thread) and hands every state change back
// to the main thread in order.
class SpravceModelu : public QObject {
    Q_OBJECT

public:
    // What a manager needs from its surroundings, so that a test can replace
    // it; the defaults are the production values. The functions may be
    // called from any thread.
    struct Prostredi {
        KonfiguraceSite konfigurace;
        std::function<std::optional<qint64>(const QString&)> volneMisto =
            &SpravceModelu::volneMisto;
        qint64 rezerva = 1'000'000'000;  // bytes that must stay free beside the model
        int pokusu = 5;                  // retries after failed attempts of one download
        std::function<double(int)> prodleva = &SpravceModelu::vychoziProdleva;
        QStringList starsiSlozky = SpravceModelu::vychoziStarsiSlozky();
        double prodlevaZamku = 1.0;  // seconds between tries of a lock held elsewhere
        // Where network return and wake come from; either may give null.
        std::function<std::unique_ptr<ZdrojObnoveni>()> sit = &navratSite;
        std::function<std::unique_ptr<ZdrojObnoveni>()> probuzeni = &probuzeniLogind;
    };

    explicit SpravceModelu(QList<ModelWhisper> modely = ModelWhisper::vychozi(),
                           QString slozka = vychoziSlozka());
    SpravceModelu(QList<ModelWhisper> modely, QString slozka, Prostredi prostredi);
    ~SpravceModelu() override;

    SpravceModelu(const SpravceModelu&) = delete;
    SpravceModelu& operator=(const SpravceModelu&) = delete;

    // The models folder: "modely" in the support folder (KVELO_PODPORA when
    // set).
    static QString vychoziSlozka();

    // The older folders searched for complete copies: with KVELO_PODPORA set
    // only KVELO_STARSI_MODELY (or none), otherwise ~/.cache/whisper.
    static QStringList vychoziStarsiSlozky();

    // Bytes free for the user on the volume of `cesta` (or of its nearest
    // existing parent); absent when the volume cannot be asked.
    static std::optional<qint64> volneMisto(const QString& cesta);

    // The wait before retry n: 1, 2, 4, 8, 16 and then 30 seconds.
    static double vychoziProdleva(int n);

    // The model's file in `slozka`, whether or not it exists.
    static QString cestaModelu(const ModelWhisper& model, const QString& slozka = vychoziSlozka());

    // That file when it exists with exactly the catalogue size.
    static std::optional<QString> hotovyModel(const ModelWhisper& model,
                                              const QString& slozka = vychoziSlozka());

    // True when every model of the list is ready; true for an empty list.
    static bool vsePripraveno(const QList<ModelWhisper>& modely, const StavyModelu& stavy);

    // The SHA-256 of a file as 64 lower-case hexadecimal digits, read in
    // blocks of 8 MiB. Throws ChybaSouboru when the file cannot be read.
    // Blocks: call it away from the main thread.
    static QString sha256(const QString& cesta);

    const QList<ModelWhisper>& modely() const { return modely_; }
    const QString& slozka() const { return slozka_; }
    const StavyModelu& stavy() const { return stavy_; }

    QString cesta(const ModelWhisper& model) const;
    QString castecna(const ModelWhisper& model) const;
    StavModelu stav(const ModelWhisper& model) const;
    std::optional<QString> pripravenaCesta(const ModelWhisper& model) const;
    bool vsePripraveno() const;
    bool bezi() const { return prace_ != nullptr; }
    SouhrnModelu souhrn() const;

    // Re-reads all states from disk unless an ensure task runs. There is no
    // check of every ready model's digest on demand: nothing in the
    // application would ask for one, and each model is verified whole when
    // it is downloaded or taken over from an older folder.
    void zkontroluj();

    // For a model file that went missing: re-reads the states and starts
    // the ensure task when something is missing (not while one runs).
    // Answers whether everything is ready.
    bool obnovPoZtrate();

    // Starts the ensure task; one at a time. A task started while a
    // cancelled one still finishes waits for it.
    void spust();

    // Cancels the ensure task; the partial file stays for a later resume.
    void zrus();

    // Cancels the ensure task and deletes every partial file; the models
    // that are not ready become missing.
    void zahodCastecne();

    // Restarts a download that stopped for a passing reason when the network
    // comes back or the computer wakes. Once per manager.
    void sledujSitASpanek();

signals:
    void stavyZmeneny();
    void beziZmeneno(bool bezi);
    // Only when the value changes.
    void vsePripravenoZmeneno(bool vsePripraveno);

private:
    struct Prace;
    class Beh;
    friend class Beh;

    void nastavStavy(const StavyModelu& stavy);
    void nastavStav(const QString& id, const StavModelu& stav);
    void hlasPrubeh(const ModelWhisper& model, qint64 n);
    void zacni(const std::shared_ptr<Prace>& prace);
    void dokonceno(const std::shared_ptr<Prace>& prace);
    void navazPoObnoveni();
    void zahodCastecneSoubory();

    const QList<ModelWhisper> modely_;
    const QString slozka_;
    const Prostredi prostredi_;
    StavyModelu stavy_;
    bool vsePripraveno_ = false;
    std::shared_ptr<Prace> prace_;
    std::vector<std::shared_ptr<Prace>> spustene_;
    int cisloPrace_ = 0;
    QHash<QString, VzorekRychlosti> mereni_;
    std::unique_ptr<ZdrojObnoveni> sit_;
    std::unique_ptr<ZdrojObnoveni> pozorovatelProbuzeni_;
    bool sleduje_ = false;
};

// The states of `modely` as their files lie in `slozka`: ready when the
// complete file has the catalogue size, paused with a partial file, missing
// otherwise. Only file sizes are read.
StavyModelu stavyZDisku(const QList<ModelWhisper>& modely, const QString& slozka);

}  // namespace kvelo
