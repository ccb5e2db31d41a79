#pragma once

#include <QString>

// Where a message sends the user to Kvelo's menu: the icon in the panel, or,
// where the panel shows no application icons, the window the menu opens as
// then, which starting Kvelo from the application menu brings back. One
// wording for each place, so that every message names it alike.
namespace kvelo::MistoNabidky {

// The window's title, as the menu's window carries it: "Kvelo – nabídka".
QString titulekOkna();
// The start of a sentence that goes on with what to choose there: "Otevři
// Kvelo v panelu", or without the icon "Spusť Kvelo z nabídky aplikací".
QString otevriKvelo(bool bezListy);
// Where the menu is: "v panelu", or without the icon "v okně „Kvelo –
// nabídka“".
QString vNabidce(bool bezListy);

}  // namespace kvelo::MistoNabidky
