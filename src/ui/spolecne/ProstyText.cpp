/*
 * Keeps Qt from reading outside text as markup or mnemonics: labels get a plain format, tooltips
 * are escaped, and control texts have their ampersands doubled.
 */
#include "ui/spolecne/ProstyText.h"

#include "ui/spolecne/LiVzhled.h"

#include <QLabel>
#include <QTextDocument>

namespace kvelo {

QLabel* popisekTextu(const QString& text, QWidget* rodic) {
    auto* popisek = new QLabel(rodic);
    popisek->setTextFormat(Qt::PlainText);
    popisek->setText(text);
    return popisek;
}

QLabel* popisekTextu(const QString& text, int velikost, QFont::Weight vaha, bool vedlejsi,
                     QWidget* rodic) {
    QLabel* popisek = popisekTextu(text, rodic);
    popisek->setFont(LiPismo::pismo(velikost, vaha));
    popisek->setWordWrap(true);
    if (vedlejsi) {
        popisek->setForegroundRole(QPalette::PlaceholderText);
    }
    return popisek;
}

QString napovedaTextu(const QString& text) {
    // WhiteSpaceNormal lets the escaped text wrap at its spaces.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// Apply it once per text: "A & B" gives "A && B", and a second pass would double those again.
QString textOvladace(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace kvelo
