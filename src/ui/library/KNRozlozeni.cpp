/*
 * Turns the library window's frame, column widths and section into stored settings and back. The
 * two text functions for the section mirror each other, so a new kind of section worth keeping
 * needs a branch in both. In obnov the three parts are read independently, and one that is missing
 * does not stop the others.
 */
#include "ui/library/KNRozlozeni.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KnihovnaOkno.h"
#include "ui/spolecne/UmisteniOkna.h"

#include <QSplitter>

namespace kvelo::KNRozlozeni {

namespace {

namespace p = PolozkyNastaveni;

// The prefix marks a project's name, so a project called "tyden" is stored as "projekt:tyden" and
// is not mistaken for the week's section.
const QString projektSekce = QStringLiteral("projekt:");

// The sections worth opening on again; processing is a passing state.
QString textSekce(const std::optional<KNSekce>& sekce) {
    if (!sekce) {
        return QString();
    }
    switch (sekce->druh) {
        case KNSekce::Druh::nezarazene:
            return QStringLiteral("nezarazene");
        case KNSekce::Druh::tyden:
            return QStringLiteral("tyden");
        case KNSekce::Druh::projekt:
            return projektSekce + sekce->projekt;
        // Both are written as the section of all, so a window closed while showing the processing
        // list does not open on it.
        case KNSekce::Druh::vsechny:
        case KNSekce::Druh::zpracovava:
            break;
    }
    return QStringLiteral("vsechny");
}

KNSekce sekceZTextu(const QString& text) {
    if (text == QStringLiteral("nezarazene")) {
        return KNSekce::nezarazene();
    }
    if (text == QStringLiteral("tyden")) {
        return KNSekce::tyden();
    }
    // A prefix with no name after it falls through to the section of all, as does text that is not
    // recognised.
    if (text.startsWith(projektSekce) && text.size() > projektSekce.size()) {
        return KNSekce::proProjekt(text.mid(projektSekce.size()));
    }
    return KNSekce::vsechny();
}

}  // namespace

void uloz(UlozeneNastaveni ulozene, const KnihovnaOkno& okno) {
    QStringList sirky;
    for (const int sirka : okno.obsah()->sloupce()->sizes()) {
        sirky.append(QString::number(sirka));
    }
    ulozene.zapis(p::oknoKnihovny, QString::fromLatin1(okno.saveGeometry().toBase64()));
    ulozene.zapis(p::knihovnaSloupce, sirky);
    ulozene.zapis(p::knihovnaSekce, textSekce(okno.obsah()->knihovna().sekce()));
    // The older entry goes only after the new frame has been written.
    if (ulozene.ma(p::knihovnaGeometrie)) {
        ulozene.odeber(p::knihovnaGeometrie);
    }
}

void obnov(const UlozeneNastaveni& ulozene, KnihovnaOkno& okno) {
    auto geometrie = ulozene.cti(p::oknoKnihovny);
    if (!geometrie) {
        geometrie = ulozene.cti(p::knihovnaGeometrie);
    }
    // The remembered frame where it still fits the screens, else the window
    // in the middle of the screen and no larger than it.
    std::optional<QPoint> poloha;
    // A position is taken only from a frame that Qt could restore; text that does not decode to
    // one leaves poloha empty.
    if (geometrie && okno.restoreGeometry(QByteArray::fromBase64(geometrie->toLatin1()))) {
        poloha = UmisteniOkna::zTextu(*geometrie);
    }
    UmisteniOkna::hlidej(okno, poloha);
    if (const auto sirky = ulozene.cti(p::knihovnaSloupce)) {
        QList<int> cisla;
        for (const QString& s : *sirky) {
            bool ok = false;
            const int n = s.toInt(&ok);
            // One unusable width discards them all: "220", "x", "640" leaves an empty list, which
            // cannot match the three columns below, and the splitter keeps its own widths.
            if (!ok || n <= 0) {
                cisla.clear();
                break;
            }
            cisla.append(n);
        }
        if (cisla.size() == okno.obsah()->sloupce()->count()) {
            okno.obsah()->sloupce()->setSizes(cisla);
        }
    }
    if (const auto sekce = ulozene.cti(p::knihovnaSekce)) {
        okno.obsah()->knihovna().nastavSekci(sekceZTextu(*sekce));
    }
}

}  // namespace kvelo::KNRozlozeni
