#include "core/Samotest.h"

#include <QLocale>

#include <array>
#include <charconv>

namespace kvelo::SamotestHodnota {

namespace {

QString vUvozovkach(const QString& text) {
    return u'"' + text + u'"';
}

}  // namespace

QString seznam(const QStringList& texty) {
    QStringList casti;
    casti.reserve(texty.size());
    for (const QString& text : texty) {
        casti.append(vUvozovkach(text));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

QString cislo(double hodnota) {
    QString text = QString::number(hodnota, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf") &&
        !text.contains(u"nan")) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString cisloFloat(float hodnota) {
    std::array<char, 32> text{};
    const auto [konec, chyba] = std::to_chars(text.data(), text.data() + text.size(), hodnota);
    QString vysledek = QString::fromLatin1(text.data(), konec - text.data());
    if (chyba == std::errc() && !vysledek.contains(u'.') && !vysledek.contains(u'e') &&
        !vysledek.contains(u"inf") && !vysledek.contains(u"nan")) {
        vysledek += QStringLiteral(".0");
    }
    return vysledek;
}

QString volitelny(const std::optional<QString>& text) {
    return text ? QStringLiteral("Optional(") + vUvozovkach(*text) + u')' : QStringLiteral("nil");
}

QString volitelnySeznam(const std::optional<QStringList>& texty) {
    return texty ? QStringLiteral("Optional(") + seznam(*texty) + u')' : QStringLiteral("nil");
}

}  // namespace kvelo::SamotestHodnota
