/*
 * Builds the simulated phone folder on disk and connects the test hooks of the store and of the
 * copying code to one Telefon. iphone() creates that state, installs the hooks for its own
 * duration and hands the same object to prevzeti() and then zrcadlo(). A check steers the hooks by
 * filling the sets in Telefon and reads back the list of requested downloads.
 */
#include "selftest/VlnaD2Telefon.h"

#include "selftest/SamotestVlnyD2.h"
#include "selftest/VlnySoubory.h"
#include "store/OdlozeneSoubory.h"

#include <QFile>
#include <QFileInfo>

namespace kvelo::VlnaD2 {

namespace {

QString nazevSouboru(const QString& url) {
    return QFileInfo(url).fileName();
}

// Removes the seams however the phone checks end: their answers refer to a
// world that ends with them.
struct Haky {
    // The hooks keep a reference to `t`, so the Telefon has to outlive this object. They match by
    // bare file name: two paths in different folders with the same name get the same answer.
    explicit Haky(Telefon& t) {
        Sklad::nastavTestStazeni(
            [&t](const QString& url) { t.vyzadane.append(nazevSouboru(url)); });
        Sklad::nastavTestOdlozeny(
            [&t](const QString& url) { return t.odlozene.contains(nazevSouboru(url)); });
        PrevzetiIPhone::testKonflikt = [&t](const QString& url) {
            return t.konflikty.contains(nazevSouboru(url));
        };
    }
    ~Haky() {
        Sklad::nastavTestStazeni(nullptr);
        Sklad::nastavTestOdlozeny(nullptr);
        PrevzetiIPhone::testKonflikt = nullptr;
    }
    // A copy would clear the hooks in its own destructor while the first object still counts on
    // them.
    Haky(const Haky&) = delete;
    Haky& operator=(const Haky&) = delete;
};

}  // namespace

Telefon::Telefon(const QString& slozka_)
    : slozka(slozka_),
      kontejner(slozka_ + QStringLiteral("/kontejner/Documents")),
      zdroj(kontejner + QStringLiteral("/iPhone")),
      knihovna(slozka_ + QStringLiteral("/knihovna")),
      zaznamy(slozka_ + QStringLiteral("/iphone-prevzate.json")) {}

QString Telefon::iphone(const QString& id, const QString& nazev, const QString& text,
                        const QString& soubor, qint64 zmena) const {
    const QString cesta =
        zdroj + QLatin1Char('/') +
        (soubor.isEmpty() ? QStringLiteral("2026-11-18 1430 ") + nazev + QStringLiteral(".md")
                          : soubor);
    VlnySoubory::zapis(cesta, VlnySoubory::zTelefonu(id, nazev, QStringLiteral("iphone"), text));
    if (zmena > 0) {
        // The time is set after the content is written, since writing would replace it.
        // setFileTime() needs an open file, and ReadWrite opens it without truncating.
        QFile f(cesta);
        if (f.open(QIODevice::ReadWrite)) {
            f.setFileTime(QDateTime::fromSecsSinceEpoch(zmena, Qt::UTC),
                          QFileDevice::FileModificationTime);
        }
    }
    return cesta;
}

QList<Prepis> Telefon::vKnihovne() const {
    return VlnySoubory::prepisy(knihovna);
}

// The library is read again for each pass, so copies made by the previous pass count as existing
// ones.
PrevzetiIPhone::Vysledek Telefon::projdi() const {
    return PrevzetiIPhone::zkopiruj(zdroj, knihovna, zaznamy, vKnihovne());
}

void iphone(Kontroly& k, const QString& slozka) {
    Telefon t(slozka);
    const Haky haky(t);
    prevzeti(k, t);
    zrcadlo(k, t);
}

}  // namespace kvelo::VlnaD2
