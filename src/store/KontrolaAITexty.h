#pragma once

#include <QString>
#include <QStringList>

// The fixed Czech texts with which the application explains the rule that
// keeps confidential projects from AI, and its AI access journal.
namespace kvelo::KontrolaAITexty {

extern const QString prepinac;
extern const QString oznacit;
extern const QString zrusit;
extern const QString popis;
extern const QString pravda;
extern const QString sekce;
extern const QString zadnyDuverny;
extern const QString necitelne;
extern const QString sekceDenik;
extern const QString denikPrazdny;
extern const QString denikPaticka;
extern const QString denikVeSpravci;

// One sentence naming the confidential projects.
QString duverne(const QStringList& nazvy);

}  // namespace kvelo::KontrolaAITexty

namespace kvelo::Vycet {

// "A", "A a B", "A, B a C".
QString spoj(const QStringList& slova);

}  // namespace kvelo::Vycet
