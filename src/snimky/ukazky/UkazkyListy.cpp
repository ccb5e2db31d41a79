#include "snimky/ukazky/UkazkyListy.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "store/Index.h"
#include "store/Knihovna.h"
#include "store/Projekt.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo {

namespace {

struct Ukazka {
    const char* nazev;
    const char* projekt;  // empty: unassigned
    int dniZpet;
    QTime cas;
    double delka;
    const char* aplikace;
};

const Ukazka ukazky[] = {
    {"Konzultace: pronájem vozu", "AUTOKLUB", 0, QTime(14, 30), 2520, "Google Chrome"},
    {"Skript pro nové operátorky", "CALL CENTRUM", 0, QTime(10, 5), 1080, "Zoom"},
    {"Rezervace lekcí", "STUDIO CVIČENÍ", 1, QTime(16, 40), 1620, "Signal"},
    {"Výběr fotek do knihy", "FOTOKNIHA", 2, QTime(9, 15), 3060, "Google Chrome"},
    {"Hovor (Signal)", "", 4, QTime(11, 20), 360, "Signal"},
    {"Faktura za říjen a roční limit", "FAKTURACE", 9, QTime(8, 50), 720, "Google Chrome"},
    {"Starší hovor, který se už nevejde", "AUTOKLUB", 30, QTime(13, 0), 1980, "Google Chrome"},
};

Prepis prepis(const Ukazka& u, int cislo) {
    Prepis p;
    p.datum = QDateTime(Hodiny::ted().date().addDays(-u.dniZpet), u.cas);
    p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("-nahled") +
           QString::number(cislo);
    p.nazev = QString::fromUtf8(u.nazev);
    p.projekt = *u.projekt == '\0' ? Projekt::nezarazeno : QString::fromUtf8(u.projekt);
    p.delka = u.delka;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QString::fromUtf8(u.aplikace);
    p.popis = QStringLiteral("Ukázkový přepis pro náhled rozhraní.");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.telo = telo({
        {0, 4, QStringLiteral("Já"), QStringLiteral("Dobrý den, děkuji, že jste si našel čas.")},
        {1, 9, QStringLiteral("Ostatní"),
         QStringLiteral("Dobrý den, tak jak jsme se bavili minule, projdeme to bod po bodu.")},
        {2, 31, QStringLiteral("Já"), QStringLiteral("Výborně. Začněme termíny a cenou.")},
    });
    return p;
}

QString indexKnihovny() {
    return Cesty::prepisy() + QStringLiteral("/INDEX.md");
}

QString standardni(const QString& cesta) {
    return QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
}

}  // namespace

std::optional<QString> UkazkyListy::procNezakladat() {
    const QString knihovna = qEnvironmentVariable("KVELO_KNIHOVNA");
    if (knihovna.isEmpty()) {
        return QStringLiteral("KVELO_KNIHOVNA není nastavená");
    }
    const QString cesta = standardni(knihovna);
    if (cesta == standardni(Cesty::vychoziPrepisy()) ||
        cesta == standardni(Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu))) {
        return QStringLiteral("KVELO_KNIHOVNA ukazuje na skutečnou knihovnu");
    }
    return std::nullopt;
}

bool UkazkyListy::smimeZakladat(const QString& kdo) {
    if (const std::optional<QString> proc = procNezakladat()) {
        log(kdo + QStringLiteral(": ") + *proc + QStringLiteral(" — ukázková data nezakládám"));
        return false;
    }
    return true;
}

UkazkyListy::UkazkyListy() {
    if (!smimeZakladat()) {
        return;
    }
    projektyPred_.emplace(Cesty::projektyJSON());
    indexPred_ = QFileInfo::exists(indexKnihovny());
    const QDir koren(Cesty::prepisy());
    slozkyPred_ = koren.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    int cislo = 1;
    for (const Ukazka& u : ukazky) {
        try {
            soubory_.append(Sklad::uloz(prepis(u, cislo++)).url);
        } catch (const std::exception& e) {
            log(QStringLiteral("NahledyLista: ukázku nejde uložit: ") +
                QString::fromUtf8(e.what()));
        }
    }
    if (!soubory_.isEmpty()) {
        Knihovna::shared().obnov();
    }
}

UkazkyListy::~UkazkyListy() {
    if (soubory_.isEmpty()) {
        return;
    }
    for (const QString& soubor : soubory_) {
        QFile::remove(soubor);
    }
    // Only folders the samples made, and only when nothing else went in.
    const QDir koren(Cesty::prepisy());
    for (const QString& slozka :
         koren.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!slozkyPred_.contains(slozka)) {
            koren.rmdir(slozka);
        }
    }
    projektyPred_->vrat();
    if (indexPred_) {
        Sklad::generujIndex();
    } else {
        QFile::remove(indexKnihovny());
    }
    Knihovna::shared().obnov();
}

}  // namespace kvelo
