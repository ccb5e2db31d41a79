#include "core/Samotest.h"

#include <QLocale>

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
