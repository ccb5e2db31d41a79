#include "processing/ZpDokonceniAudia.h"

#include "core/AtomickyZapis.h"
#include "core/Log.h"
#include "core/Paralelne.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpPrevod.h"
#include "processing/ZpSonda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kvelo {

namespace {

const QString mixSoubor = QStringLiteral("mix.m4a");
const QString mixDocasny = QStringLiteral("mix-docasny.m4a");
const QString mixPuvodni = QStringLiteral("mix-puvodni.m4a");
const QString prevodDocasny = QStringLiteral("prevod-docasny-");

QString popisChyby(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

void logMix(const QString& id, const QString& text) {
    log(QStringLiteral("Mix ") + id + QStringLiteral(": ") + text);
}

bool neprazdny(const QString& cesta) {
    const auto velikost = zpVelikost(cesta);
    return velikost && *velikost > 0;
}

// Keeps the first mix of a recording beside the one that replaces it. A
// second name for the same file leaves "mix.m4a" in place until the new mix
// is renamed over it; where the file system has no such names, a copy does.
std::optional<QString> uschovejPuvodni(const QString& mix, const QString& puvodni) {
    if (::link(QFile::encodeName(mix).constData(), QFile::encodeName(puvodni).constData()) == 0) {
        return std::nullopt;
    }
    const int chyba = errno;
    if (QFile::copy(mix, puvodni)) {
        return std::nullopt;
    }
    return popisChyby(chyba);
}

// The files of the recording's segments that may be used: bare names of
// existing files in its folder.
QList<Segment> existujici(const Seance& seance) {
    const QDir slozka(seance.slozka());
    QList<Segment> vysledek;
    for (const Segment& s : seance.segmenty) {
        if (zpSouborSegmentu(slozka.path(), s.soubor)) {
            vysledek.append(s);
        }
    }
    return vysledek;
}

// The mix's inputs: the segments, with the cleaned microphone tracks in
// place of the raw segments they were made from, each track on its own
// timeline and level-matched; `hlasitost` gets the matching's log text.
QList<ZpVstupMixu> vstupyMixu(const QString& slozkaSeance, const QList<Segment>& segmenty,
                              const QList<ZpCistyMic>& cisteMic, const ZpUrovenJa& urovenJa,
                              std::optional<QString>& hlasitost) {
    const QDir slozka(slozkaSeance);
    QList<ZpCistyMic> ciste;
    QSet<QString> nahrazene;
    for (const ZpCistyMic& c : cisteMic) {
        if (QFileInfo::exists(c.cesta)) {
            ciste.append(c);
            for (const QString& z : c.zdroje) {
                nahrazene.insert(z);
            }
        }
    }
    QList<ZpVstupMixu> zdroje;
    for (const Segment& s : segmenty) {
        if (!nahrazene.contains(s.soubor)) {
            zdroje.append({slozka.filePath(s.soubor), s.offset, 0, s.stopa});
        }
    }
    QList<ZpVstupMixu> vstupy = zpVstupyMixu(zdroje, zpDelkaSouboru);
    for (const ZpCistyMic& c : ciste) {
        vstupy.append({c.cesta, c.offset, 0, Stopa::mic});
    }
    hlasitost = zpZiskyMixu(vstupy, urovenJa);
    if (hlasitost && !ciste.isEmpty()) {
        *hlasitost += QStringLiteral(", Já po potlačení ozvěny");
    }
    return vstupy;
}

// Puts a mix written into "mix-docasny.m4a" in place of "mix.m4a".
void nahradMix(const Seance& seance, const ZpVystup& v, bool cele) {
    const QDir slozka(seance.slozka());
    const QString docasny = slozka.filePath(mixDocasny);
    const QString mix = slozka.filePath(mixSoubor);
    if (v.kod != 0 || !neprazdny(docasny)) {
        logMix(seance.id,
               QStringLiteral("mix selhal (kód %1): ").arg(v.kod) + zpPosledniRadek(v.chyba));
        QFile::remove(docasny);
        return;
    }
    const QString puvodni = slozka.filePath(mixPuvodni);
    if (cele && QFileInfo::exists(mix) && !QFileInfo::exists(puvodni)) {
        if (const auto chyba = uschovejPuvodni(mix, puvodni)) {
            logMix(seance.id, QStringLiteral("původní mix nejde uschovat: ") + *chyba);
        }
    }
    // One rename: until it succeeds the previous mix stays whole in place.
    if (const int chyba = nahradSouborem(docasny, mix)) {
        logMix(seance.id, QStringLiteral("přesun selhal: ") + popisChyby(chyba));
        QFile::remove(docasny);
    }
}

// Puts an encoded segment in place of the uncompressed one; true when it
// did. The record names the new file before the old one goes, so that
// whatever moment the process ends at, meta.json names a file that is there.
bool nahradSegment(Seance& seance, const QString& soubor, const QString& docasny,
                   const ZpVystup& v) {
    const QDir slozka(seance.slozka());
    const QString popis = QStringLiteral("Převod ") + seance.id + QLatin1Char('/') + soubor;
    if (v.kod != 0 || !neprazdny(docasny)) {
        log(popis + QStringLiteral(" na m4a selhal (kód %1): ").arg(v.kod) +
            zpPosledniRadek(v.chyba));
        QFile::remove(docasny);
        return false;
    }
    const QString novy = QFileInfo(soubor).completeBaseName() + QStringLiteral(".m4a");
    if (const int chyba = nahradSouborem(docasny, slozka.filePath(novy))) {
        log(popis + QStringLiteral(": přesun selhal: ") + popisChyby(chyba));
        QFile::remove(docasny);
        return false;
    }
    for (Segment& s : seance.segmenty) {
        if (s.soubor == soubor) {
            s.soubor = novy;
        }
    }
    seance.uloz();
    QFile::remove(slozka.filePath(soubor));
    return true;
}

}  // namespace

ZpDokonceniAudia::ZpDokonceniAudia(const Seance& seance) : slozka_(seance.slozka()) {
    const QDir slozka(slozka_);
    for (const Segment& s : seance.segmenty) {
        if (zpSouborSegmentu(slozka.path(), s.soubor) &&
            zpNekomprimovane().contains(QFileInfo(s.soubor).suffix().toLower())) {
            komprese_.push_back(
                {s.soubor, slozka.filePath(prevodDocasny + QString::number(komprese_.size()) +
                                           QStringLiteral(".m4a"))});
        }
    }
    if (komprese_.empty()) {
        return;
    }
    // Each compression is one single-threaded encoder, the longest work of a
    // run beside the mix; they read only the segments and write their own
    // temporary files, so they run side by side.
    std::vector<std::pair<QString, QString>> prace;
    for (const Komprese& k : komprese_) {
        prace.emplace_back(slozka.filePath(k.soubor), k.docasny);
    }
    vystupyKomprese_ = std::async(std::launch::async, [prace = std::move(prace)] {
        std::vector<ZpVystup> vystupy(prace.size());
        Paralelne::pro(
            prace.size(),
            [&](std::size_t i) { vystupy[i] = zpPrevedNaM4a(prace[i].first, prace[i].second); }, 1);
        return vystupy;
    });
}

ZpDokonceniAudia::~ZpDokonceniAudia() {
    if (vystupyKomprese_.valid()) {
        vystupyKomprese_.wait();
    }
    if (mix_.valid()) {
        mix_.wait();
    }
    if (dokonceno_) {
        return;
    }
    for (const Komprese& k : komprese_) {
        QFile::remove(k.docasny);
    }
    if (mix_.valid()) {
        QFile::remove(QDir(slozka_).filePath(mixDocasny));
    }
}

void ZpDokonceniAudia::zacniMix(const Seance& seance, const QList<ZpCistyMic>& cisteMic,
                                const ZpUrovenJa& urovenJa, bool prebudovatMix) {
    const QList<Segment> segmenty = existujici(seance);
    if (segmenty.isEmpty()) {
        return;
    }
    const bool cele = prebudovatMix && segmenty.size() == seance.segmenty.size();
    if (!cele && QFileInfo::exists(QDir(slozka_).filePath(mixSoubor))) {
        return;
    }
    mix_ = std::async(std::launch::async, [slozka = slozka_, segmenty, cisteMic, urovenJa, cele] {
        Mix mix;
        mix.cele = cele;
        mix.vystup = zpMixuj(vstupyMixu(slozka, segmenty, cisteMic, urovenJa, mix.hlasitost),
                             QDir(slozka).filePath(mixDocasny));
        return mix;
    });
}

void ZpDokonceniAudia::dokonci(Seance& seance) {
    // Nothing is renamed or removed until every encode has ended, because
    // the mix still reads the uncompressed segments.
    std::vector<ZpVystup> vystupy;
    if (vystupyKomprese_.valid()) {
        vystupy = vystupyKomprese_.get();
    }
    std::optional<Mix> mix;
    if (mix_.valid()) {
        mix = mix_.get();
    }
    dokonceno_ = true;
    if (mix) {
        if (mix->hlasitost) {
            logMix(seance.id, *mix->hlasitost);
        }
        nahradMix(seance, mix->vystup, mix->cele);
    }
    bool zmena = false;
    for (std::size_t i = 0; i < komprese_.size(); ++i) {
        zmena =
            nahradSegment(seance, komprese_[i].soubor, komprese_[i].docasny, vystupy[i]) || zmena;
    }
    const QDir slozka(seance.slozka());
    for (const QString& nazev : slozka.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nazev.startsWith(QLatin1String("prevod-")) || nazev == mixDocasny) {
            QFile::remove(slozka.filePath(nazev));
        }
    }
    if (zmena) {
        seance.uloz();
    }
}

void zpDokonciAudio(Seance& seance, const QList<ZpCistyMic>& cisteMic, const ZpUrovenJa& urovenJa,
                    bool prebudovatMix) {
    ZpDokonceniAudia dokonceni(seance);
    dokonceni.zacniMix(seance, cisteMic, urovenJa, prebudovatMix);
    dokonceni.dokonci(seance);
}

}  // namespace kvelo
