#pragma once

#include "aiconnect/PAKlientID.h"

#include <QString>
#include <QStringList>

// Every text of the AI connection: the panel, its rows and steps, the
// results of connecting and disconnecting and the settings tab's title. Each
// is looked up by its key ("pripojitAI.…") in the translation context
// "PripojitAI" and falls back to its Czech text. Any thread.
namespace kvelo::PATexty {

QString nazevZalozky();
QString uvodTitulek();
QString uvodText();
QString uvodTextJenCist();
QString sekceAplikace();
QString sekceUkazky();
QString sekceJina();
QString soukromi();
QString zadnaAplikace();
QStringList ukazky();
QString ukazkyPaticka();
QString prikazServeru();
QString jinaPaticka();
QString stavZjistuji();
QString stavPripojeno();
QString stavRozsireni();
QString stavNepripojeno();
QString stavNenainstalovano();
QString stavObsazeno();
QString stavNezname();
QString pripojit();
QString odpojit();
QString pripojitZnovu();
QString postup();
QString dalsiVolby();
QString rucniPostup();
QString skrytPostup();
QString zobrazitVeFinderu();
QString kopirovat();
QString kopirovatDotaz();
QString kopirovatPrikaz();
QString kopirovatJson();
QString zkopirovano();
QString odpojeno();
QString uzPripojeno();
QString uzOdpojeno();
QString chybaObsazeno();
QString chybaZmenenoMezitim();
QString chybaOvereni();
QString chybaPresun();
QString chybaCLI();
QString chybaRozsireni();
QString postupNadpis();

// Product names, never translated.
QString nazev(PAKlientID klient);
QString kratkyNazev(PAKlientID klient);

QString poznamka(PAKlientID klient);
// `bezi`: the client ran when its configuration was written; only Claude and
// ChatGPT say something else then.
QString hotovo(PAKlientID klient, bool bezi);
// Always three steps.
QStringList kroky(PAKlientID klient);
QString odpojeniRucne(PAKlientID klient);

// `nazvy` are the clients that are not installed; `zadnaNainstalovana` says
// that none is.
QString nenainstalovane(const QStringList& nazvy, bool zadnaNainstalovana);
QString stavJinaKopie(const QString& cesta);
QString stavRestart(PAKlientID klient, bool pripojeno);
// `soubor`: the configuration file's name, without its folder.
QString chybaSoubor(const QString& soubor);
QString chybaZapis(const QString& popis);
QString chybaCLIVystup(const QString& vystup);
QString a11yStav(const QString& nazev, const QString& stav);
// A row's action queued behind another client's that still runs (a
// `claude` that takes its time): "Čeká, až doběhne Claude Code…".
QString stavCeka(PAKlientID na);

}  // namespace kvelo::PATexty
