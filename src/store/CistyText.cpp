/*
 * Builds plain text from a transcript in layers: each Markdown line is cleaned on its own, the
 * lines are joined into a body, and a header is put before it. The overload for a record feeds its
 * fields into that path, and the one for a list joins the finished texts.
 */
#include "store/CistyText.h"

#include "core/Format.h"
#include "core/Unicode.h"

#include <QRegularExpression>
#include <QStringList>

namespace kvelo::CistyText {

namespace {

// A paragraph line "**[0:01:05] Jana:** Ahoj" becomes "[0:01:05] Jana: Ahoj". Heading marks are
// removed only from other lines, so speech that begins with "# " keeps it.
QString cistyRadek(const QString& radek) {
    static const QRegularExpression reOdstavec(
        QStringLiteral("^\\*\\*\\[(\\d+:\\d\\d:\\d\\d)\\] (.+?):\\*\\*\\s?"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression reNadpis(QStringLiteral("^#{1,6}\\s+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    QString vysledek;
    const QRegularExpressionMatch odstavec = reOdstavec.match(radek);
    if (odstavec.hasMatch()) {
        vysledek = QLatin1Char('[') + odstavec.captured(1) + QStringLiteral("] ") +
                   odstavec.captured(2) + QStringLiteral(": ") + radek.mid(odstavec.capturedEnd(0));
    } else {
        vysledek = radek;
        vysledek.remove(reNadpis);
    }
    vysledek.remove(QStringLiteral("**"));
    vysledek.remove(QStringLiteral("__"));
    return Unicode::orizniMezery(vysledek);
}

}  // namespace

QString telo(const QString& markdown) {
    QString text = markdown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList radky;
    for (const QString& radek : text.split(QLatin1Char('\n'))) {
        const QString cisty = cistyRadek(radek);
        // One blank line between blocks at most, and none at the start.
        if (cisty.isEmpty() && (radky.isEmpty() || radky.last().isEmpty())) {
            continue;
        }
        radky.append(cisty);
    }
    // An empty body gives an empty string; "A\n\n\nB\n" gives "A\n\nB".
    while (!radky.isEmpty() && radky.last().isEmpty()) {
        radky.removeLast();
    }
    return radky.join(QLatin1Char('\n'));
}

QString hlavicka(const QString& nazev, const QDateTime& datum, double delka) {
    return nazev.trimmed() + QLatin1Char('\n') + Format::datumCesky(datum) + QStringLiteral(", ") +
           Format::delka(delka);
}

QString text(const QString& nazev, const QDateTime& datum, double delka, const QString& telo) {
    // The parameter hides the function of the same name, hence the qualified call.
    return hlavicka(nazev, datum, delka) + QStringLiteral("\n\n") + CistyText::telo(telo) +
           QLatin1Char('\n');
}

QString text(const Prepis& prepis) {
    // A record whose body stayed in its file copies the file's body; a file
    // gone since gives the heading alone.
    return text(prepis.nazev, prepis.datum, prepis.delka, prepis.sTelem().value_or(prepis).telo);
}

QString text(const QList<Prepis>& prepisy) {
    QStringList texty;
    texty.reserve(prepisy.size());
    for (const Prepis& prepis : prepisy) {
        texty.append(text(prepis));
    }
    // Each text already ends with a line feed, so the first one here leaves an empty line above
    // the hyphens. An empty list gives an empty string.
    return texty.join(QStringLiteral("\n----------\n\n"));
}

QString nazevSouboru(const Prepis& prepis) {
    QString kmen = Prepis::nazevSouboru(prepis.datum, prepis.nazev);
    // This cuts three characters without looking at them, so it relies on the name ending in
    // ".md". A name that is nothing else falls back to a fixed stem.
    kmen.chop(QStringLiteral(".md").size());
    if (kmen.isEmpty()) {
        kmen = QStringLiteral("Přepis");
    }
    return kmen + QStringLiteral(".txt");
}

}  // namespace kvelo::CistyText
