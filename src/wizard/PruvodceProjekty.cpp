#include "wizard/PruvodceProjekty.h"

#include "core/Unicode.h"
#include "store/KontrolaAI.h"
#include "store/Projekt.h"

#include <QRegularExpression>
#include <QSet>

namespace kvelo::PruvodceProjekty {

const QStringList& vychoziVyhrazene() {
    static const QStringList v{Projekt::nezarazeno};
    return v;
}

namespace {

// One field's text as it would be created: no "/", ":" or control
// characters, one space between words, no leading dots, cut to maxDelka.
QString vycisti(const QString& pole) {
    static const QRegularExpression mezery(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString t = pole;
    t.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char(' '));
    t = Unicode::bezRidicichZnaku(t);
    t.replace(mezery, QStringLiteral(" "));
    t = t.trimmed();
    // A leading dot would make the project's folder hidden; blanks between
    // leading dots go with them, so a field of dots and spaces is empty.
    while (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char(' '))) {
        t.remove(0, 1);
    }
    return Unicode::orizniMezery(Unicode::prvniZnaky(t, maxDelka));
}

}  // namespace

QStringList kZalozeni(const QStringList& pole, const QStringList& existujici,
                      const QStringList& vyhrazene) {
    QSet<QString> obsazene;
    for (const QString& n : existujici + vyhrazene) {
        obsazene.insert(KontrolaAI::klic(n));
    }
    QStringList nazvy;
    for (const QString& p : pole) {
        const QString nazev = vycisti(p);
        if (nazev.isEmpty()) {
            continue;
        }
        const QString klic = KontrolaAI::klic(nazev);
        if (obsazene.contains(klic)) {
            continue;
        }
        obsazene.insert(klic);
        nazvy.append(nazev);
    }
    return nazvy.mid(0, pocetPoli);
}

}  // namespace kvelo::PruvodceProjekty
