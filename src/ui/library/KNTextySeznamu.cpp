/*
 * Words the length and the tooltips of transcript rows, working only from the arguments.
 */
#include "ui/library/KNTextySeznamu.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNBezZlomu.h"

#include <QFileInfo>

namespace kvelo::TextySeznamu {

QString delkaRadku(const Prepis& p) {
    return p.odlozeny ? QString() : knDelkaBezZlomu(p.delka);
}

QString necitelnyNapoveda(const QString& cesta) {
    return QStringLiteral("„") + cesta +
           QStringLiteral(
               "“ nejde přečíst jako přepis: není v\u00A0UTF-8, nemá hlavičku mezi "
               "dvěma řádky „---“ nebo v\u00A0ní chybí platné id.");
}

QString duplicitaNapoveda(const QString& cesta) {
    // Names the file without its folders, so "/a/b/x.md" gives "x.md"; necitelnyNapoveda puts in
    // the path as it gets it.
    return QStringLiteral("Stejné id má víc souborů. Tenhle je „") + QFileInfo(cesta).fileName() +
           QStringLiteral("“; smazání a\u00A0přesun se týkají jen jeho.");
}

}  // namespace kvelo::TextySeznamu
