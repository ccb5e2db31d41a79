#include "library/KNHledaniVPrepisu.h"

#include "core/Unicode.h"
#include "mcp/MCPData.h"

#include <QRegularExpression>

namespace kvelo {

QList<KNShoda> knSeznamShod(const QList<Odstavec>& odstavce, const QString& text) {
    QList<KNShoda> shody;
    if (text.isEmpty()) {
        return shody;
    }
    for (const Odstavec& o : odstavce) {
        const auto pocet = MCPData::vyskyty(text, o.text).size();
        for (int i = 0; i < pocet; ++i) {
            shody.append({o.id, i});
        }
    }
    return shody;
}

std::optional<KNShoda> knSoucasnaShoda(const QList<KNShoda>& shody, int aktualni) {
    if (shody.isEmpty()) {
        return std::nullopt;
    }
    return shody.at(std::clamp<qsizetype>(aktualni, 0, shody.size() - 1));
}

int knPosunShodu(int aktualni, int krok, int pocet) {
    if (pocet <= 0) {
        return aktualni;
    }
    return ((aktualni + krok) % pocet + pocet) % pocet;
}

QStringList knHledaneVPrepisu(bool hledaniOtevreno, const QString& hledanyText,
                              const QString& hledaniSeznamu) {
    if (hledaniOtevreno) {
        return hledanyText.isEmpty() ? QStringList() : QStringList{hledanyText};
    }
    static const QRegularExpression mezery(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList slova;
    for (const QString& slovo : hledaniSeznamu.split(mezery, Qt::SkipEmptyParts)) {
        if (Unicode::pocetZnaku(slovo) > 1) {
            slova.append(slovo);
        }
    }
    return slova;
}

}  // namespace kvelo
