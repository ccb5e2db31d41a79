/*
 * Turns transcript records into the strings an MCP answer is made of: list lines, headers, whole
 * transcripts and search excerpts. The functions keep no state; the larger texts are put together
 * from the small ones that clean a single field. Searching compares folded text on both sides,
 * while the ranges it gives refer to the original text. An excerpt is cut from that same original,
 * so it must be given the text its ranges were found in.
 */
#include "mcp/MCPData.h"

#include "core/Format.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"

#include <QLocale>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

// The texts that the MCP server builds of transcripts for AI clients.

namespace kvelo::MCPData {

namespace {

// Counted in user-perceived characters on either side of the first hit, not in UTF-16 units.
constexpr int okoliUryvku = 200;
const QString pomlcka = QStringLiteral("–");
const QString tritecka = QStringLiteral("…");

// All of them lie in the basic plane, so one UTF-16 unit is one character.
bool jeZlom(QChar z) {
    // Wider than line breaks: the control category also holds tab and NUL.
    const QChar::Category druh = z.category();
    return druh == QChar::Other_Control || druh == QChar::Separator_Line ||
           druh == QChar::Separator_Paragraph;
}

bool bezData(const QDateTime& datum) {
    // Midnight UTC on the first day of year 1, or anything earlier, counts as no date, just like
    // an invalid one.
    return !datum.isValid() || datum <= QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// The positions between user-perceived characters, both ends included.
std::vector<qsizetype> hraniceZnaku(const QString& text) {
    std::vector<qsizetype> hranice{0};
    QTextBoundaryFinder hledani(QTextBoundaryFinder::Grapheme, text);
    while (true) {
        const qsizetype dalsi = hledani.toNextBoundary();
        // The finder returns -1 once it is past the end, which ends the loop. For "ab" the list
        // grows 0, 1, 2 and then stops; an empty text leaves just 0.
        if (dalsi <= hranice.back()) {
            break;
        }
        hranice.push_back(dalsi);
    }
    if (hranice.back() != text.size()) {
        hranice.push_back(text.size());
    }
    return hranice;
}

}  // namespace

QStringList slova(const QString& text) {
    QStringList vysledek;
    qsizetype zacatek = -1;
    // Runs one step past the last character, so that a word reaching the end of the text is closed
    // too. The size test comes first and keeps text[i] within bounds.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool mezera = i == text.size() || text[i].isSpace();
        if (mezera && zacatek >= 0) {
            vysledek.append(text.mid(zacatek, i - zacatek));
            zacatek = -1;
        } else if (!mezera && zacatek < 0) {
            zacatek = i;
        }
    }
    return vysledek;
}

QString slozeny(const QString& text) {
    return sloz(text).trimmed();
}

bool obsahuje(const QString& text, const QString& hledany) {
    const QString slozenyHledany = sloz(hledany);
    // QString::contains finds an empty string in every text, so a query that folds to nothing has
    // to be refused first.
    return !slozenyHledany.isEmpty() && sloz(text).contains(slozenyHledany);
}

QString naRadek(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), jeZlom)) {
        return text;
    }
    QString radek = text;
    // One replacement character per break, so the length stays the same and the reader still sees
    // that something stood there.
    std::replace_if(radek.begin(), radek.end(), jeZlom, QChar(QChar::ReplacementCharacter));
    return radek;
}

QString bunka(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return pomlcka;
    }
    QString bunka = *text;
    // Breaks that are also white space become plain spaces before naRadek runs, which would
    // otherwise turn them into replacement characters. The bar is the column separator in radek,
    // so "a\tb|c" comes out as "a b/c".
    std::replace_if(
        bunka.begin(), bunka.end(), [](QChar z) { return jeZlom(z) && z.isSpace(); }, QChar(u' '));
    bunka = naRadek(bunka).replace(QLatin1Char('|'), QLatin1Char('/'));
    return Unicode::orizniMezery(bunka);
}

QString datum(const QDateTime& datum) {
    if (bezData(datum)) {
        return QStringLiteral("unknown date");
    }
    // The C locale keeps the weekday in English whatever the system language; the time is that of
    // the computer's own zone.
    return QLocale::c().toString(datum.toLocalTime(), QStringLiteral("yyyy-MM-dd ddd HH:mm"));
}

QString radek(const Prepis& p) {
    // The id and the path skip bunka, which would trim them and turn a bar into a slash, giving a
    // different id or path.
    return QStringLiteral("- ") +
           QStringList{naRadek(p.id),          datum(p.datum), bunka(p.projekt), bunka(p.nazev),
                       Format::delka(p.delka), bunka(p.popis), naRadek(p.url)}
               .join(QStringLiteral(" | "));
}

QString hlavicka(const Prepis& p) {
    QString zdroj = p.zdroj;
    if (p.aplikace && !p.aplikace->isEmpty()) {
        zdroj += QStringLiteral(" (") + *p.aplikace + QLatin1Char(')');
    }
    QString text = QStringLiteral("id: ") + naRadek(p.id) + QStringLiteral(" | date: ") +
                   datum(p.datum) + QStringLiteral(" | project: ") + naRadek(p.projekt) +
                   QStringLiteral(" | length: ") + Format::delka(p.delka) +
                   QStringLiteral(" | speakers: ") +
                   (p.mluvci.isEmpty() ? pomlcka : naRadek(p.mluvci.join(QStringLiteral(", ")))) +
                   QStringLiteral(" | source: ") + naRadek(zdroj) + QLatin1Char('\n');
    if (p.popis && !p.popis->isEmpty()) {
        text += QStringLiteral("summary: ") + naRadek(*p.popis) + QLatin1Char('\n');
    }
    return text + QStringLiteral("file: ") + naRadek(p.url) + QLatin1Char('\n');
}

QString zahlavi(const Prepis& p) {
    return QStringLiteral("# ") + naRadek(p.nazev) + QLatin1Char('\n') + hlavicka(p);
}

QString markdown(const Prepis& p) {
    QString obsah = p.markdown();
    if (const std::optional<QByteArray> bajty =
            SouborZvenku::cti(p.url, Prepis::nejvetsiSoubor, QStringLiteral("MCP")).data) {
        QStringDecoder dekoder(QStringDecoder::Utf8);
        // decode() is lazy: the conversion to QString does the work, so it has to happen before
        // hasError() is asked.
        const QString text = dekoder.decode(*bajty);
        // Bytes that are not valid UTF-8 leave the text rendered from the record in place.
        if (!dekoder.hasError()) {
            obsah = text;
        }
    }
    return QStringLiteral("File: ") + naRadek(p.url) + QStringLiteral("\n\n") + obsah;
}

QString prosty(const Prepis& p) {
    QStringList radky;
    QString mluvci;
    for (const Odstavec& o : p.odstavce()) {
        const QString text = o.text.trimmed();
        if (text.isEmpty()) {
            continue;
        }
        // Consecutive paragraphs of one speaker share a line: "A: hello", "A: there", "B: yes"
        // give "A: hello there" and "B: yes". Empty paragraphs in between do not split it.
        if (!o.mluvci.isEmpty() && o.mluvci == mluvci && !radky.isEmpty()) {
            radky.last() += QLatin1Char(' ') + text;
        } else if (!o.mluvci.isEmpty()) {
            radky.append(o.mluvci + QStringLiteral(": ") + text);
            mluvci = o.mluvci;
        } else {
            radky.append(text);
            // After a paragraph without a speaker, the previous speaker is named again on a new
            // line.
            mluvci.clear();
        }
    }
    return zahlavi(p) + QLatin1Char('\n') + radky.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QList<Rozsah> vyskyty(const QString& hledany, const SlozenyText& text) {
    const QString co = sloz(hledany);
    QList<Rozsah> vysledek;
    // An empty needle would match at every position without moving `od` on, and the loop below
    // would not end.
    if (co.isEmpty()) {
        return vysledek;
    }
    const QString& v = text.text();
    qsizetype od = 0;
    while (od < v.size()) {
        const qsizetype nalez = v.indexOf(co, od);
        if (nalez < 0) {
            break;
        }
        vysledek.append(text.puvodni(nalez, nalez + co.size()));
        // Hits do not overlap: "aa" in "aaaa" is found at 0 and 2, not at 1.
        od = nalez + co.size();
    }
    return vysledek;
}

QList<Rozsah> vyskyty(const QString& hledany, const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    return vyskyty(hledany, SlozenyText(text));
}

QString uryvek(const QString& text, const QList<Rozsah>& hity) {
    if (hity.isEmpty()) {
        return {};
    }
    const std::vector<qsizetype> hranice = hraniceZnaku(text);
    const Rozsah& prvni = hity.first();
    // The character that holds the hit's start, and the first boundary at or
    // after its end.
    const auto zacatekZnaku =
        std::upper_bound(hranice.begin(), hranice.end(), prvni.od) - hranice.begin() - 1;
    const auto konecZnaku =
        std::lower_bound(hranice.begin(), hranice.end(), prvni.konec()) - hranice.begin();
    const qsizetype poslednaHranice = static_cast<qsizetype>(hranice.size()) - 1;
    // With 1000 plain letters and a first hit at 500 to 505, the excerpt runs from 300 to 705;
    // near either end of the text it stops there.
    const qsizetype od =
        hranice[static_cast<size_t>(std::max<qsizetype>(zacatekZnaku - okoliUryvku, 0))];
    const qsizetype doPozice = hranice[static_cast<size_t>(
        std::min<qsizetype>(konecZnaku + okoliUryvku, poslednaHranice))];

    QString vysledek = od > 0 ? tritecka : QString();
    qsizetype p = od;
    for (const Rozsah& hit : hity) {
        // Expects hits in ascending order, as vyskyty gives them. One that overlaps the hit marked
        // before it or ends outside the excerpt gets no asterisks; whatever part of it lies inside
        // is still copied as plain text.
        if (hit.od >= p && hit.konec() <= doPozice) {
            vysledek += QStringView(text).mid(p, hit.od - p);
            vysledek += QStringLiteral("**");
            vysledek += QStringView(text).mid(hit.od, hit.delka);
            vysledek += QStringLiteral("**");
            p = hit.konec();
        }
    }
    vysledek += QStringView(text).mid(p, doPozice - p);
    if (doPozice < text.size()) {
        vysledek += tritecka;
    }
    // Done last, because the hits' positions count in the unchanged text.
    vysledek.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return vysledek;
}

}  // namespace kvelo::MCPData
