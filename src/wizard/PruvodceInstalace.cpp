#include "wizard/PruvodceInstalace.h"

#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/VychoziSlozka.h"

#include <QDirIterator>
#include <QFileInfo>

namespace kvelo::PruvodceInstalace {

QString klic() {
    return QStringLiteral("pruvodceStavajiciInstalace");
}

const QStringList& driveZapisovaneKlice() {
    static const QStringList klice{"rezim",
                                   "odpocetSekund",
                                   "slozkaPrepisu",
                                   "slovnik",
                                   "uchovatAudioDni",
                                   "pojmenovatPresClaude",
                                   "modelClaude",
                                   "vzdyNahravat",
                                   "nikdyNenabizet",
                                   "vzhled",
                                   "NSWindow Frame KveloKnihovna",
                                   "NSWindow Frame KveloNastaveni"};
    return klice;
}

QString znacka() {
    return Cesty::podpora() + QStringLiteral("/instalace.json");
}

bool znackaExistuje() {
    return QFileInfo::exists(znacka());
}

Stopy stopy() {
    Stopy s;
    const DomenaNastaveni& d = Nastaveni::domena();
    for (const QString& k : driveZapisovaneKlice()) {
        if (d.ma(k)) {
            s.nastaveni = true;
            break;
        }
    }
    for (QDirIterator i(Cesty::nahravky(), QDir::Dirs | QDir::NoDotAndDotDot); i.hasNext();) {
        if (QFileInfo::exists(i.next() + QStringLiteral("/meta.json"))) {
            s.seance = true;
            break;
        }
    }
    if (!VychoziSlozka::knihovnaSeNecte()) {
        for (QDirIterator i(Cesty::prepisy(), QDir::Dirs | QDir::NoDotAndDotDot);
             i.hasNext() && !s.prepisy;) {
            QDirIterator soubory(i.next(), {QStringLiteral("*.md")}, QDir::Files);
            s.prepisy = soubory.hasNext();
        }
    }
    return s;
}

bool jeStavajici(bool maUlozeneNastaveni, bool maSeance, bool maPrepisy) {
    return maUlozeneNastaveni || maSeance || maPrepisy;
}

Rozhodnuti rozhodni(std::optional<bool> ulozeno, bool pruvodceUzBezel, bool maUlozeneNastaveni,
                    bool maSeance, bool maPrepisy) {
    if (ulozeno) {
        return {true, *ulozeno};
    }
    if (pruvodceUzBezel) {
        return {false, false};
    }
    return {false, jeStavajici(maUlozeneNastaveni, maSeance, maPrepisy)};
}

Rozhodnuti rozhodnuti() {
    const Stopy s = stopy();
    const DomenaNastaveni& d = Nastaveni::domena();
    const bool bezel = d.ma(PruvodceKlice::automatickyOtevren) || d.ma(PruvodceKlice::dokoncen) ||
                       d.ma(PruvodceKlice::posledniKrok);
    return rozhodni(d.logicka(klic()), bezel, s.nastaveni, s.seance, s.prepisy);
}

}  // namespace kvelo::PruvodceInstalace
