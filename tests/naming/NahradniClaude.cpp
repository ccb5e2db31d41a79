/*
 * Puts a shell script where claude is expected and exchanges everything with it through files in
 * one folder. nainstaluj writes the script and its scenario, the tested code starts it, and the
 * reading functions turn the records it leaves into Qt values. Since nainstaluj empties the
 * folder, pridejBehem has to come after it and before the run.
 */
#include "NahradniClaude.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo::test::NahradniClaude {

namespace {

// Each argument is ended by a zero byte, so empty arguments and line breaks survive. Standard
// input is read to its end before anything is answered, and the extra command deletes itself after
// one use.
const char* const skript = R"sh(#!/bin/sh
d=$(dirname "$0")
pwd > "$d/zaznam-slozka"
for a in "$@"; do printf '%s\0' "$a"; done > "$d/zaznam-argumenty"
cat > "$d/zaznam-vstup"
if [ -f "$d/behem" ]; then sh "$d/behem"; rm -f "$d/behem"; fi
# A run that never answers: nothing is printed after the sleep.
[ -f "$d/spanek" ] && exec sleep "$(cat "$d/spanek")"
cat "$d/vystup"
cat "$d/chyby" >&2
exit "$(cat "$d/status")"
)sh";

void zapis(const QString& nazev, const QByteArray& obsah) {
    zapisSoubor(slozka() + QLatin1Char('/') + nazev, obsah);
}

QByteArray precti(const QString& nazev) {
    return prectiSoubor(slozka() + QLatin1Char('/') + nazev);
}

// Names the substitute's path before any test reads it.
class Prostredi : public ::testing::Environment {
public:
    void SetUp() override {
        QDir().mkpath(slozka());
        ::setenv("KVELO_CLAUDE", QFile::encodeName(slozka() + "/claude").constData(), 1);
    }
};

// Registration happens during static initialisation, ahead of the tests. The framework takes
// ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const prostredi =
    ::testing::AddGlobalTestEnvironment(new Prostredi);

}  // namespace

QString slozka() {
    return TestovaciDomov::aktualni().koren() + QStringLiteral("/nahradni-claude");
}

void nainstaluj(const QString& vystup, const QString& chyby, int status,
                std::optional<double> spanek) {
    // Old records go as well, so argumenty() returns nothing until the script has run again.
    QDir(slozka()).removeRecursively();
    QDir().mkpath(slozka());
    zapis("claude", skript);
    // A newly written file is not executable, and the script could not be started without this.
    QFile::setPermissions(slozka() + "/claude",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    zapis("vystup", vystup.toUtf8());
    zapis("chyby", chyby.toUtf8());
    zapis("status", QByteArray::number(status));
    // The script tests whether this file exists, so without a value it must not be written at all.
    if (spanek) {
        zapis("spanek", QByteArray::number(*spanek));
    }
}

void pridejBehem(const QString& prikaz) {
    zapis("behem", prikaz.toUtf8());
}

void odinstaluj() {
    QDir(slozka()).removeRecursively();
}

std::optional<QStringList> argumenty() {
    if (!QFile::exists(slozka() + "/zaznam-argumenty")) {
        return std::nullopt;
    }
    QStringList vysledek = QString::fromUtf8(precti("zaznam-argumenty")).split(QChar(0));
    // The last zero byte leaves an empty piece behind it: "-p", zero, "json", zero splits into
    // "-p", "json" and "". Removing exactly one piece keeps a real empty argument at the end.
    vysledek.removeLast();
    return vysledek;
}

QString pracovniSlozka() {
    return QString::fromUtf8(precti("zaznam-slozka")).trimmed();
}

QString vstup() {
    return QString::fromUtf8(precti("zaznam-vstup"));
}

}  // namespace kvelo::test::NahradniClaude
