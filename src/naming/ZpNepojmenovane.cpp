/*
 * Keeps a list of waiting transcripts in one JSON file, which is read anew for each operation. The
 * changing operations pass a small function to a shared helper, which takes the lock, reads the
 * list, lets the function edit it and writes it back only when the function says that it changed.
 * Reading gives the whole list or an empty one, never a part.
 */
#include "naming/ZpNepojmenovane.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/JsonCteni.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/ZamekSouboru.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kvelo::ZpNepojmenovane {

namespace {

// The keys and types must match zJson, or the next reading rejects the whole list. The time is
// stored in UTC to whole seconds, so an entry read back can differ from the one in memory by its
// milliseconds.
QJsonObject doJson(const ZpNepojmenovany& z) {
    return QJsonObject{
        {QStringLiteral("id"), z.id},
        {QStringLiteral("nazev"), z.nazev},
        {QStringLiteral("projekt"), z.projekt},
        {QStringLiteral("zamcenyProjekt"), z.zamcenyProjekt},
        {QStringLiteral("pridano"), z.pridano.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("pokusu"), z.pokusu},
        {QStringLiteral("duvod"), z.duvod},
    };
}

// Throws Json::ChybaCteni when a key is missing or of another type: one bad
// entry makes the whole file unreadable, as for every record of this kind.
ZpNepojmenovany zJson(const QJsonObject& o) {
    ZpNepojmenovany z;
    z.id = Json::text(o, QStringLiteral("id"));
    z.nazev = Json::text(o, QStringLiteral("nazev"));
    z.projekt = Json::text(o, QStringLiteral("projekt"));
    z.zamcenyProjekt = Json::logicka(o, QStringLiteral("zamcenyProjekt"));
    z.pridano = QDateTime::fromString(Json::text(o, QStringLiteral("pridano")), Qt::ISODate);
    // fromString reports a bad date by an invalid value, not by throwing, so it is turned into the
    // same error as the other keys give.
    if (!z.pridano.isValid()) {
        throw Json::ChybaCteni("pridano");
    }
    z.pokusu = static_cast<int>(Json::celeCislo(o, QStringLiteral("pokusu")));
    z.duvod = Json::text(o, QStringLiteral("duvod"));
    return z;
}

// Takes no lock itself; nacti and zmen hold it around the call. One bad entry after two good ones
// still gives an empty list.
QList<ZpNepojmenovany> precti() {
    QFile soubor(ZpNepojmenovane::soubor());
    if (!soubor.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(soubor.readAll());
    if (!dokument.isArray()) {
        return {};
    }
    QList<ZpNepojmenovany> seznam;
    try {
        for (const QJsonValue& hodnota : dokument.array()) {
            if (!hodnota.isObject()) {
                return {};
            }
            seznam.append(zJson(hodnota.toObject()));
        }
    } catch (const Json::ChybaCteni&) {
        return {};
    }
    return seznam;
}

// The lock spans both the reading and the writing, so no other holder can change the file between
// them. The function returns true when the list must be written.
template <typename Zmena>
void zmen(Zmena&& zmena) {
    ZamekSouboru::s(soubor(), [&] {
        QList<ZpNepojmenovany> seznam = precti();
        if (zmena(seznam)) {
            zapis(seznam);
        }
    });
}

}  // namespace

QString soubor() {
    return Cesty::podpora() + QStringLiteral("/nepojmenovane.json");
}

QList<ZpNepojmenovany> nacti() {
    return ZamekSouboru::s(soubor(), [] { return precti(); });
}

void zapis(const QList<ZpNepojmenovany>& seznam) {
    // An empty list is stored as no file, which precti reads back as an empty list.
    if (seznam.isEmpty()) {
        QFile::remove(soubor());
        return;
    }
    QDir().mkpath(Cesty::podpora());
    QJsonArray pole;
    for (const ZpNepojmenovany& zaznam : seznam) {
        pole.append(doJson(zaznam));
    }
    // A failed write is only logged, so callers get no sign that their change was not stored.
    try {
        zapisAtomicky(soubor(), Json::zapis(pole), 0600);
    } catch (const ChybaZapisu& chyba) {
        log(QStringLiteral("Zápis ") + soubor() + QStringLiteral(" selhal: ") +
            QString::fromStdString(chyba.what()));
    }
}

void pridej(const ZpNepojmenovany& zaznam) {
    zmen([&](QList<ZpNepojmenovany>& seznam) {
        // The new entry brings its own pokusu, so the count of a replaced entry is not carried
        // over.
        seznam.removeIf([&](const ZpNepojmenovany& z) { return z.id == zaznam.id; });
        seznam.append(zaznam);
        return true;
    });
}

void odeber(const QString& id) {
    zmen([&](QList<ZpNepojmenovany>& seznam) {
        return seznam.removeIf([&](const ZpNepojmenovany& z) { return z.id == id; }) > 0;
    });
}

// An entry with pokusu 1 gets 2. An id no longer in the list writes nothing, so a late report
// cannot bring back an entry removed meanwhile.
void zaznamenejPokus(const QString& id, const QString& duvod) {
    zmen([&](QList<ZpNepojmenovany>& seznam) {
        for (ZpNepojmenovany& zaznam : seznam) {
            if (zaznam.id == id) {
                ++zaznam.pokusu;
                zaznam.duvod = duvod;
                return true;
            }
        }
        return false;
    });
}

}  // namespace kvelo::ZpNepojmenovane
