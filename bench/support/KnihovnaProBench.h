#pragma once

#include "store/Odstavec.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

// A realistic library for the benchmarks of the library window: transcripts
// of about 1,000 words of work calls in 20 projects over three years, each
// read back from its own Markdown as the library holds it.
namespace kvelo::bench {

// Czech words of work calls, with diacritics, in a rough order of
// frequency: the generator takes the front ones far more often.
inline const QStringList slova =
    QStringLiteral(
        "a se to je na že v ale tak no jo já ty my vy oni do od po pro při za o s z k u "
        "jak co kdy kde proč který která které bude byl byla bylo budeme máme mají musíme "
        "můžeme chceme potřebujeme dobře jasně přesně určitě možná asi ještě už teď potom "
        "zítra dneska včera pondělí úterý středa čtvrtek pátek týden měsíc čtvrtletí rok "
        "projekt rozpočet faktura smlouva nabídka objednávka zakázka dodávka termín "
        "schůzka porada prezentace klient zákazník dodavatel účetní ředitel vedoucí tým "
        "výroba sklad zboží součástky zpoždění kvalita reklamace servis technik oprava "
        "marketing kampaň web aplikace server databáze testování nasazení verze chyba "
        "požadavek návrh zadání specifikace dokumentace školení podpora licence cena "
        "sleva marže zisk náklady příjmy výdaje daň účet platba splatnost záloha "
        "žluťoučký kůň úpěl ďábelské ódy příliš řeřicha ščuka čeština ňadro ťukat "
        "Praha Brno Ostrava Plzeň Olomouc Liberec Hradec Pardubice Zlín Jihlava "
        "Novák Svoboda Dvořák Černý Procházka Kučera Veselý Horák Němec Pokorný")
        .split(QLatin1Char(' '));

inline const QStringList projekty =
    QStringLiteral(
        "Výroba,Obchod,Marketing,Vývoj,Servis,Účetnictví,Personální,Klienti,Sklad,Nákup,"
        "Kvalita,Školení,Vedení,Podpora,Web,Aplikace,Ostrava,Brno,Praha,Nezařazeno")
        .split(QLatin1Char(','));

inline QString slovo(QRandomGenerator& nahoda) {
    // Zipf-like: a squared uniform number favours the front of the list.
    const double u = nahoda.generateDouble();
    return slova[static_cast<qsizetype>(u * u * static_cast<double>(slova.size()))];
}

// `pocet` transcripts, newest first, their files under `koren` (nothing is
// written).
inline QList<Prepis> knihovna(
    int pocet, const QString& koren = QStringLiteral("/home/uzivatel/Dokumenty/Kvelo")) {
    QRandomGenerator nahoda(2026);
    QList<Prepis> vysledek;
    const QDateTime zacatek(QDate(2023, 12, 1), QTime(8, 0));
    for (int i = 0; i < pocet; ++i) {
        Prepis p;
        p.datum = zacatek.addSecs(static_cast<qint64>(i) * 3 * 365 * 86400 / pocet +
                                  nahoda.bounded(3600));
        p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.nazev = slovo(nahoda) + QLatin1Char(' ') + slovo(nahoda) + QLatin1Char(' ') +
                  QString::number(nahoda.bounded(100));
        p.nazev[0] = p.nazev[0].toUpper();
        p.projekt = projekty[nahoda.bounded(projekty.size())];
        p.delka = nahoda.bounded(300, 7200);
        p.zdroj = QStringLiteral("mac");
        p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
        if (nahoda.bounded(3) == 0) {
            p.popis = slovo(nahoda) + QLatin1Char(' ') + slovo(nahoda);
        }
        QList<Odstavec> odstavce;
        for (int j = 0; j < 40; ++j) {
            QString text;
            for (int k = 0; k < 25; ++k) {
                text += slovo(nahoda) + QLatin1Char(' ');
            }
            odstavce.append({j, j * 45.0,
                             j % 2 == 0 ? QStringLiteral("Já") : QStringLiteral("Ostatní"),
                             text.trimmed() + QLatin1Char('.')});
        }
        p.telo = telo(odstavce);
        const QString url = koren + QLatin1Char('/') + p.projekt + QLatin1Char('/') +
                            Prepis::nazevSouboru(p.datum, p.nazev);
        // Read back from its Markdown, as the library holds what it read
        // from the files (the date with its offset, the speakers, the body).
        vysledek.append(Prepis::parsuj(p.markdown(), url).value_or(p));
    }
    std::reverse(vysledek.begin(), vysledek.end());  // newest first, as the library lists them
    return vysledek;
}

// Writes the transcripts of knihovna(pocet, koren) into their files under
// `koren`; false when one cannot be written.
inline bool zapisKnihovnu(int pocet, const QString& koren) {
    for (const Prepis& p : knihovna(pocet, koren)) {
        QDir().mkpath(QFileInfo(p.url).absolutePath());
        QFile soubor(p.url);
        if (!soubor.open(QIODevice::WriteOnly) || soubor.write(p.markdown().toUtf8()) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace kvelo::bench
