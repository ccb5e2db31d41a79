/*
 * Builds the printed values that self-test failure texts embed, and writes the fake programs that
 * suites run. Lists and optionals are composed from the same quoting and number helpers, so a
 * value looks alike alone or nested.
 */
#include "core/Samotest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <charconv>

namespace kvelo::SamotestHodnota {

namespace {

QString vUvozovkach(const QString& text) {
    return u'"' + text + u'"';
}

// A whole number printed as one with a decimal point ("6.0"), as the
// suites' texts show every real number; exponents and infinities stay.
QString sDesetinnou(QString text) {
    // "6" becomes "6.0", while "0.42", "1e+20", "inf" and "nan" come back unchanged.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf") &&
        !text.contains(u"nan")) {
        text += QStringLiteral(".0");
    }
    return text;
}

}  // namespace

QString seznam(const QStringList& texty) {
    QStringList casti;
    casti.reserve(texty.size());
    for (const QString& text : texty) {
        casti.append(vUvozovkach(text));
    }
    // An empty list gives "[]", because joining no parts adds nothing between the brackets.
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

QString cislo(double hodnota) {
    return sDesetinnou(QString::number(hodnota, 'g', QLocale::FloatingPointShortest));
}

QString cisloFloat(float hodnota) {
    std::array<char, 32> text{};
    // Without a precision, to_chars gives the shortest text that reads back as the same float. It
    // writes no terminating zero, so the length below comes from `konec`.
    const auto [konec, chyba] = std::to_chars(text.data(), text.data() + text.size(), hodnota);
    if (chyba != std::errc()) {
        return cislo(hodnota);
    }
    return sDesetinnou(QString::fromLatin1(text.data(), konec - text.data()));
}

QString seznamCisel(const QList<double>& cisla) {
    QStringList casti;
    casti.reserve(cisla.size());
    for (double c : cisla) {
        casti.append(cislo(c));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

QString volitelny(const std::optional<QString>& text) {
    return text ? QStringLiteral("Optional(") + vUvozovkach(*text) + u')' : QStringLiteral("nil");
}

QString volitelnySeznam(const std::optional<QStringList>& texty) {
    return texty ? QStringLiteral("Optional(") + seznam(*texty) + u')' : QStringLiteral("nil");
}

}  // namespace kvelo::SamotestHodnota

namespace kvelo {

void samotestSkript(const QString& cesta, const QString& telo) {
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    // Removing first means that a symbolic link at the path is itself replaced, instead of its
    // target being overwritten.
    QFile::remove(cesta);
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::WriteOnly)) {
        return;
    }
    soubor.write(QStringLiteral("#!/bin/sh\n").toUtf8() + telo.toUtf8() + "\n");
    soubor.close();
    // A file created by open() has no execute permission, so the script can be run directly only
    // after this.
    soubor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

}  // namespace kvelo
