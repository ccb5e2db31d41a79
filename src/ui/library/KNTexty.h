#pragma once

#include "core/Zkratky.h"

#include <QString>

// The library window's texts that several of its views share, and those
// that name keys.
namespace kvelo::KNTexty {

inline const QString projektyPrazdne = QStringLiteral(
    "Projekty jsou složky pro přepisy. Kvelo do nich nové přepisy zařadí podle popisu a\u00A0"
    "klíčových slov.");
// The empty library.
inline const QString prazdnaNadpis = QStringLiteral("Zatím tu nejsou žádné přepisy");
inline const QString prazdnaPopis =
    QStringLiteral("Nahraj hovor tlačítkem „Nahrát“ nebo zkratkou\u00A0") +
    Zkratky::text(Zkratky::nahravani) +
    QStringLiteral(
        ". Když začne hovor v\u00A0Meetu, Zoomu nebo Teams, Kvelo samo nabídne "
        "nahrávání. Zvukový soubor stačí přetáhnout do okna.");
// Every menu and button that shows a transcript, project or recording in
// the desktop's file manager.
inline const QString zobrazitVeSpravci = QStringLiteral("Zobrazit ve správci souborů");
// The source of a recording made on this computer (stored as "mac").
inline const QString zdrojPocitac = QStringLiteral("Počítač");
// Tooltips that name their keys.
inline const QString napovedaNahrat =
    Zkratky::sKlavesami(QStringLiteral("Nahrát"), Zkratky::nahravani);
inline const QString napovedaZastavit =
    Zkratky::sKlavesami(QStringLiteral("Zastavit a\u00A0přepsat"), Zkratky::nahravani);
inline const QString napovedaVratit =
    Zkratky::sKlavesami(QStringLiteral("Vrátit smazání"), Zkratky::vratit);
inline const QString napovedaKopirovat =
    Zkratky::sKlavesami(QStringLiteral("Kopírovat text"), Zkratky::kopirovatText);
inline const QString napovedaUlozit =
    Zkratky::sKlavesami(QStringLiteral("Uložit"), Zkratky::ulozit);
inline const QString napovedaPredchozi =
    Zkratky::sKlavesami(QStringLiteral("Předchozí výskyt"), Zkratky::predchoziVyskyt);
inline const QString napovedaDalsi =
    Zkratky::sKlavesami(QStringLiteral("Další výskyt"), Zkratky::dalsiVyskyt);
inline const QString napovedaSdilet =
    QStringLiteral("Sdílet text přepisu (e-mail, schránka, textový soubor)");

}  // namespace kvelo::KNTexty
