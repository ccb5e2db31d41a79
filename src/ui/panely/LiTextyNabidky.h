#pragma once

#include <QString>

// What the call-offer panel says.
namespace kvelo::LiTextyNabidky {

inline const QString otazka = QStringLiteral("Nahrát a\u00A0přepsat?");
inline const QString zacalHovor = QStringLiteral("Začal hovor");
inline const QString nahrat = QStringLiteral("Nahrát");
inline const QString tedNe = QStringLiteral("Teď ne");
inline const QString dalsiMoznosti = QStringLiteral("Další možnosti");
inline const QString jinyJazyk = QStringLiteral("Upozornit v\u00A0jiném jazyce");
// This phrase and the next two end in a space, so text can be appended directly.
inline const QString vzdyNahravat = QStringLiteral("Vždy nahrávat ");
inline const QString hodinuNenabizet = QStringLiteral("Hodinu nenabízet ");
inline const QString nikdyNenabizet = QStringLiteral("Nikdy nenabízet ");
inline const QString proProhlizec = QStringLiteral("Platí pro všechny hovory v\u00A0prohlížeči");
inline const QString zastavitOdpocet = QStringLiteral("Zastavit odpočet");

// "Nahrávání za 12 s".
QString odpocet(int zbyva);
// "Nahrávání začne za 12 sekund".
QString odpocetNahlas(int zbyva);

}  // namespace kvelo::LiTextyNabidky
