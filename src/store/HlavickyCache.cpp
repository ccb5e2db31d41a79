#include "store/HlavickyCache.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/JsonZapis.h"
#include "core/SoukromaSlozka.h"
#include "core/Unicode.h"
#include "store/Prepis.h"
#include "store/SkladNazvy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <mutex>

namespace kvelo::Sklad {

namespace {

struct Cache {
    std::mutex zamek;
    std::optional<QHash<QString, Hlavicka>> hlavicky;
    // What files read before the cache was needed gave: reading the cache
    // for each file read would make the first read of a process wait for the
    // whole cache, which a large library holds in megabytes.
    QHash<QString, Hlavicka> cekajici;
    bool zmeneny = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::optional<Hlavicka> zJson(const QJsonValue& v) {
    if (!v.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = v.toObject();
    const QJsonValue velikost = o.value(QStringLiteral("velikost"));
    const QJsonValue zmena = o.value(QStringLiteral("zmena"));
    const QJsonValue text = o.value(QStringLiteral("text"));
    if (!velikost.isDouble() || !zmena.isDouble() || !text.isString()) {
        return std::nullopt;
    }
    const double v64 = velikost.toDouble();
    if (v64 != std::trunc(v64)) {
        return std::nullopt;
    }
    return Hlavicka{static_cast<qint64>(v64), zmena.toDouble(), text.toString()};
}

// Any defect of the file gives an empty cache: it is only a cache.
QHash<QString, Hlavicka> nactiSoubor() {
    QFile soubor(souborHlavicek());
    if (!soubor.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(soubor.readAll(), &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return {};
    }
    QHash<QString, Hlavicka> vysledek;
    const QJsonObject o = dokument.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        auto h = zJson(it.value());
        if (!h) {
            return {};
        }
        vysledek.insert(it.key(), std::move(*h));
    }
    return vysledek;
}

// Called with the lock held.
void zapamatuj(Cache& c, const QString& klic, Hlavicka&& h) {
    const auto it = c.hlavicky->constFind(klic);
    if (it != c.hlavicky->cend() && it->velikost == h.velikost && it->zmena == h.zmena) {
        return;
    }
    c.hlavicky->insert(klic, std::move(h));
    c.zmeneny = true;
}

// Called with the lock held.
QHash<QString, Hlavicka>& nactene(Cache& c) {
    if (!c.hlavicky) {
        c.hlavicky = nactiSoubor();
        for (auto it = c.cekajici.begin(); it != c.cekajici.end(); ++it) {
            zapamatuj(c, it.key(), std::move(*it));
        }
        c.cekajici.clear();
    }
    return *c.hlavicky;
}

// The object of all entries as Json::zapis writes it in one line, put
// together entry by entry: a QJsonObject of a whole library would be shifted
// in memory at every insertion, and a save in a large library writes this
// file each time.
QByteArray zakoduj(const QHash<QString, Hlavicka>& hlavicky) {
    QStringList klice = hlavicky.keys();
    klice.sort();
    QByteArray out = "{";
    for (const QString& klic : klice) {
        const Hlavicka& h = *hlavicky.constFind(klic);
        if (out.size() > 1) {
            out += ',';
        }
        Json::zapisText(out, klic);
        out += ":{\"text\":";
        Json::zapisText(out, h.text);
        out += ",\"velikost\":";
        out += Json::zapis(h.velikost, Json::Styl::kompaktni);
        out += ",\"zmena\":";
        out += Json::zapis(h.zmena, Json::Styl::kompaktni);
        out += '}';
    }
    return out + '}';
}

thread_local const PruchodKnihovnou* pruchod = nullptr;

bool vKnihovne(const QString& url, const QString& klic, const StavSouboru& stav) {
    return (pruchod && pruchod->obsahuje(url, klic, stav)) || jeVKnihovne(url, Cesty::prepisy());
}

bool jeOddelovac(const QString& radek) {
    return radek.trimmed() == QStringLiteral("---");
}

}  // namespace

std::optional<QString> hlavicka(const QString& text) {
    // Line by line up to the title: a body is never split. The lines are
    // those of the text with its CR LF pairs made line feeds.
    QStringList radky;
    qsizetype od = 0;
    // Where `od` is in bytes of UTF-8.
    qsizetype bajt = 0;
    const auto konecRadku = [&] {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), od);
        return lf < 0 ? text.size() : lf;
    };
    const auto dalsi = [&] {
        const qsizetype lf = konecRadku();
        QString radek = text.mid(od, lf - od);
        bajt += Unicode::bajtuUtf8(radek) + 1;
        if (lf < text.size() && radek.endsWith(QLatin1Char('\r'))) {
            radek.chop(1);
        }
        od = lf + 1;
        radky.append(std::move(radek));
    };
    const auto konecTextu = [&] { return od > text.size(); };
    // A header reaches no further than a transcript's reader looks for one
    // (its bytes, the next line's line feed included). A line of more
    // characters than that is too long in bytes as well, and is not measured.
    const auto dalsiSeVejde = [&] {
        const qsizetype lf = konecRadku();
        const qsizetype zbyva = Prepis::nejdelsiHlavicka - bajt;
        return lf - od < zbyva &&
               Unicode::bajtuUtf8(QStringView(text).sliced(od, lf - od)) < zbyva;
    };
    dalsi();
    if (!jeOddelovac(radky.first())) {
        return std::nullopt;
    }
    do {
        if (konecTextu() || !dalsiSeVejde()) {
            return std::nullopt;
        }
        dalsi();
    } while (!jeOddelovac(radky.last()));
    const qsizetype konec = radky.size() - 1;
    qsizetype posledni = konec;
    for (qsizetype i = konec + 1; i <= konec + 5 && !konecTextu() && dalsiSeVejde(); ++i) {
        dalsi();
        if (radky.last().startsWith(QStringLiteral("# "))) {
            posledni = i;
            break;
        }
    }
    return radky.mid(0, posledni + 1).join(QLatin1Char('\n'));
}

QString klicHlavicky(const QString& url) {
    return QDir::cleanPath(QFileInfo(url).absoluteFilePath());
}

QString souborHlavicek() {
    return Cesty::podpora() + QStringLiteral("/knihovna-hlavicky.json");
}

PruchodKnihovnou::PruchodKnihovnou(const QString& klicKorene)
    : predpona_(klicKorene + QLatin1Char('/')), predchozi_(pruchod) {
    pruchod = this;
}

PruchodKnihovnou::~PruchodKnihovnou() {
    pruchod = predchozi_;
}

// The key is cleaned without looking at the disk; a ".." after a linked
// folder would lead elsewhere than the cleaned path says, so such a path is
// resolved.
bool PruchodKnihovnou::obsahuje(const QString& url, const QString& klic,
                                const StavSouboru& stav) const {
    return !stav.odkaz && !url.contains(QLatin1String("/..")) && klic.startsWith(predpona_) &&
           klic.size() > predpona_.size();
}

void zapamatujHlavicku(const QString& url, const QString& hlavicka, const StavSouboru& stav) {
    const QString klic = klicHlavicky(url);
    if (!vKnihovne(url, klic, stav)) {
        return;
    }
    Cache& c = cache();
    std::lock_guard zamek(c.zamek);
    Hlavicka h{stav.velikost, stav.zmena, hlavicka};
    if (c.hlavicky) {
        zapamatuj(c, klic, std::move(h));
    } else {
        c.cekajici.insert(klic, std::move(h));
    }
}

std::optional<Hlavicka> ulozenaHlavicka(const QString& url) {
    Cache& c = cache();
    std::lock_guard zamek(c.zamek);
    const auto& hlavicky = nactene(c);
    const auto it = hlavicky.constFind(klicHlavicky(url));
    if (it == hlavicky.cend()) {
        return std::nullopt;
    }
    return *it;
}

void uklidHlavicky(const QString& koren, const QSet<QString>& videne) {
    QByteArray data;
    {
        Cache& c = cache();
        std::lock_guard zamek(c.zamek);
        auto& hlavicky = nactene(c);
        const QString predpona = klicHlavicky(koren) + QLatin1Char('/');
        bool odebrano = false;
        for (auto it = hlavicky.begin(); it != hlavicky.end();) {
            if (it.key().startsWith(predpona) && !videne.contains(it.key())) {
                it = hlavicky.erase(it);
                odebrano = true;
            } else {
                ++it;
            }
        }
        if (!odebrano && !c.zmeneny) {
            return;
        }
        c.zmeneny = false;
        data = zakoduj(hlavicky);
    }
    if (!vytvorSoukromouSlozku(Cesty::podpora())) {
        return;
    }
    try {
        zapisAtomicky(souborHlavicek(), data, 0600);
    } catch (const ChybaZapisu&) {
        // Ignored: the cache is written again with the next change.
    }
}

void pustHlavicky() {
    Cache& c = cache();
    std::lock_guard zamek(c.zamek);
    // A write that failed keeps what it did not write, and the headers read
    // since are compared with the file when it is read again.
    if (!c.zmeneny && c.cekajici.isEmpty()) {
        c.hlavicky.reset();
    }
}

}  // namespace kvelo::Sklad
