/*
 * Turns a failure kind and its detail into the Czech text shown to the user. The constructor
 * builds the full text once for what(), and popis() builds it again from the stored kind and
 * detail, while bezNazvu() swaps in wording without the detail for three of the kinds. The advice
 * to choose another folder is one shared constant, which radiNastaveni() looks for in a finished
 * text.
 */
#include "store/SkladChyba.h"

namespace kvelo {

namespace {

// Both the pristup text and radiNastaveni() use this phrase, so they stay matched when it is
// reworded here; a copy written out in either place would break the match.
const QString jinaSlozka = QStringLiteral("zvol jinou složku v\u00A0Nastavení Kvela › Úložiště");

QString text(SkladChyba::Druh druh, const QString& detail) {
    switch (druh) {
        case SkladChyba::Druh::nenalezeno:
            return QStringLiteral("Přepis nenalezen: ") + detail;
        case SkladChyba::Druh::zapis:
            return QStringLiteral("Zápis selhal: ") + detail;
        case SkladChyba::Druh::konflikt:
            return QStringLiteral("Přepis ") + detail +
                   QStringLiteral(
                       " se mezitím změnil jinde. Otevři ho znovu a\u00A0úpravu zopakuj.");
        case SkladChyba::Druh::odlozeny:
            return QStringLiteral("Přepis „") + detail +
                   QStringLiteral(
                       "“ synchronizační služba do tohohle počítače ještě nestáhla. Stahuje se, "
                       "zkus to za chvíli znovu.");
        case SkladChyba::Druh::pristup:
            return QStringLiteral("Kvelo nemá přístup do složky ") + detail +
                   QStringLiteral(". Zkontroluj práva ke složce ve správci souborů, nebo ") +
                   jinaSlozka +
                   QStringLiteral(". Nahrávka zůstává uložená a\u00A0přepis pak spustíš znovu.");
    }
    return detail;
}

}  // namespace

// The base class is initialised before the members, so text() reads `detail` before std::move
// hands it to detail_.
SkladChyba::SkladChyba(Druh druh, QString detail)
    : std::runtime_error(text(druh, detail).toStdString()),
      druh_(druh),
      detail_(std::move(detail)) {}

QString SkladChyba::popis() const {
    return text(druh_, detail_);
}

QString SkladChyba::bezNazvu() const {
    switch (druh_) {
        case Druh::nenalezeno:
            return QStringLiteral("Přepis už v\u00A0knihovně není nebo změnil umístění.");
        case Druh::konflikt:
            return QStringLiteral(
                "Přepis se mezitím změnil jinde. Otevři ho znovu a\u00A0úpravu zopakuj.");
        case Druh::odlozeny:
            return QStringLiteral(
                "Přepis synchronizační služba do tohohle počítače ještě nestáhla. Stahuje se, "
                "zkus to za chvíli znovu.");
        // These two keep the full text, so a pristup failure still carries the folder advice and
        // radiNastaveni() recognises it.
        case Druh::zapis:
        case Druh::pristup:
            break;
    }
    return popis();
}

QString SkladChyba::nazevDruhu(Druh druh) {
    switch (druh) {
        case Druh::nenalezeno:
            return QStringLiteral("nenalezeno");
        case Druh::zapis:
            return QStringLiteral("zapis");
        case Druh::konflikt:
            return QStringLiteral("konflikt");
        case Druh::odlozeny:
            return QStringLiteral("odlozeny");
        case Druh::pristup:
            return QStringLiteral("pristup");
    }
    return QString();
}

bool SkladChyba::radiNastaveni(const QString& text) {
    return text.contains(jinaSlozka);
}

}  // namespace kvelo
