#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's settings that a message can send the user to. Each place
// keeps the address the messages and their tests name it by; a fixed table
// turns it into a program with its argument list, started detached and never
// through a shell, so no text of a message ever reaches a command.
namespace kvelo::NastaveniSystemu {

inline const QString oznameni = QStringLiteral("nastaveni:oznameni");
inline const QString zvuk = QStringLiteral("nastaveni:zvuk");
inline const QString souboryASlozky = QStringLiteral("nastaveni:soubory-a-slozky");
inline const QString zvukPocitace = QStringLiteral("nastaveni:zvuk-pocitace");
inline const QString mikrofon = QStringLiteral("nastaveni:mikrofon");
inline const QString uloziste = QStringLiteral("nastaveni:uloziste");

struct Prikaz {
    QString program;  // full path
    QStringList argumenty;

    bool operator==(const Prikaz&) const = default;
};

// The first program of the address's row that is installed (found on PATH),
// with its arguments; none for an unknown address or when none is installed.
// `slozka` is the folder that the file manager and the disk-usage tool open:
// by default the transcripts folder for files and folders, the support
// folder for storage.
std::optional<Prikaz> prikaz(const QString& adresa, const QString& slozka = {});

// What to tell the user when no program of the address's row is installed:
// the programs looked for, and that the place must be opened by hand.
QString vetaBezProgramu(const QString& adresa);

// Starts the program of the address detached; false when there is none or it
// did not start.
bool otevri(const QString& adresa, const QString& slozka = {});

}  // namespace kvelo::NastaveniSystemu
