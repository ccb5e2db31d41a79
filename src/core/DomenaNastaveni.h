#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace kvelo {

// One settings domain: a named, persistent key-value store shared by every
// process of the user, kept as the JSON file $XDG_CONFIG_HOME/kvelo/<name>.json.
//
// Values keep their kind: integers, Booleans, texts, dates and lists of texts
// are stored so that one never reads as another (the text "20" is no integer;
// a date is stored as {"datum": "<ISO 8601>"}). A typed reader gives nothing
// for a missing key and for a value of another kind; values of kinds the
// readers do not know are kept untouched.
//
// Every read sees what another process wrote: the file is read again whenever
// it changed on disk since the last read. Every write takes the domain's
// lock, applies the change to what is on disk now (so keys that other
// processes wrote meanwhile are kept) and replaces the file atomically. A
// damaged file reads as an empty domain and is copied aside under its name
// followed by ".poskozeny-" and the time before the first write replaces it.
//
// All members may be used from any thread.
class DomenaNastaveni {
public:
    // Opens the domain `nazev`. Only plain names can be opened (letters,
    // digits, ".", "-" and "_", not starting with a dot), because the name
    // becomes a file name; any other name gives nothing.
    static std::unique_ptr<DomenaNastaveni> otevri(const QString& nazev);
    static bool jePlatnyNazev(const QString& nazev);

    // The folder of all domains: $XDG_CONFIG_HOME/kvelo (~/.config/kvelo).
    static QString slozka();

    const QString& nazev() const { return nazev_; }
    const QString& soubor() const { return soubor_; }

    // The stored values as they are, of every kind.
    QJsonObject obsah() const;
    bool ma(const QString& klic) const;

    std::optional<qint64> celeCislo(const QString& klic) const;
    std::optional<bool> logicka(const QString& klic) const;
    std::optional<QString> text(const QString& klic) const;
    std::optional<QDateTime> datum(const QString& klic) const;
    std::optional<QStringList> texty(const QString& klic) const;
    // The value of whichever of those kinds the key holds, as the QVariant of
    // its type (an integer as qint64); nothing for a missing key or another
    // kind.
    QVariant ulozena(const QString& klic) const;

    // Writes one value at once. Failures to write are not reported: like the
    // platform's defaults store, the domain keeps the value for this process
    // and the file keeps what it had.
    void nastavCeleCislo(const QString& klic, qint64 hodnota);
    void nastavLogickou(const QString& klic, bool hodnota);
    void nastavText(const QString& klic, const QString& hodnota);
    void nastavDatum(const QString& klic, const QDateTime& hodnota);
    void nastavTexty(const QString& klic, const QStringList& hodnota);
    void odeber(const QString& klic);
    // Writes a value of one of those kinds by its QVariant type; any other
    // value, an invalid one included, removes the key.
    void uloz(const QString& klic, const QVariant& hodnota);

    // Writes several stored values, of any kind, in one replacement of the
    // file; used to copy values from one domain into another unchanged.
    void zapis(const QList<QPair<QString, QJsonValue>>& hodnoty);

    // Writes `hodnoty` in one replacement of the file only when the file
    // holds no `klic` at that moment, as read under the folder's lock: a
    // default that must not take the place of what another writer, in this
    // process or another, stored meanwhile. True when it wrote.
    bool zapisBez(const QString& klic, const QList<QPair<QString, QJsonValue>>& hodnoty);

    // The stored form of a date.
    static QJsonValue hodnotaData(const QDateTime& datum);

private:
    DomenaNastaveni(QString nazev, QString soubor);

    struct Otisk {
        dev_t zarizeni = 0;
        ino_t inode = 0;
        off_t velikost = -1;
        timespec zmena{};
        bool operator==(const Otisk& o) const;
    };
    struct Precteno {
        QJsonObject obsah;
        bool poskozeny = false;
        std::optional<Otisk> otisk;
    };

    Precteno prectiSoubor() const;
    static std::optional<Otisk> otiskSouboru(const QByteArray& cesta);
    QJsonValue hodnota(const QString& klic) const;
    // Applies the changes to what is on disk; with `jenBez`, only when the
    // file holds no such key (false then, nothing written).
    bool zmen(const QList<QPair<QString, std::optional<QJsonValue>>>& zmeny,
              const QString* jenBez = nullptr);

    const QString nazev_;
    const QString soubor_;
    mutable QMutex zamek_;
    mutable QJsonObject obsah_;
    mutable std::optional<Otisk> otisk_;
    mutable bool nacteno_ = false;
};

}  // namespace kvelo
