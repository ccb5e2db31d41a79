/*
 * Cuts verbatim pieces out of one transcript and words the reply around them. Client text goes
 * through cas, or through rozsah, which splits a range and gives each side to cas; bad input
 * leaves both as MCPChybaNastroje. The resulting seconds select paragraphs by their start in cast
 * and kolemCasu, while kolemVyrazu selects them by content. The last two work on paragraph indexes
 * and widen them by okoli. Selecting by time presumes that p.odstavce() comes in ascending time
 * order. The replies share the MCPData::zahlavi header and the line format made by radky and
 * radek.
 */
#include "mcp/MCPUryvek.h"

#include "core/Format.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"

#include <QRegularExpression>

#include <algorithm>

namespace kvelo::MCPUryvek {

namespace {

// Limits how many hits kolemVyrazu prints with their surroundings; further hits are still counted
// in its reply.
constexpr int nejvysOken = 5;

// Brackets count as edges so that a stamp printed by radek, such as [00:12:30], can be passed back
// to cas unchanged.
bool jeOkraj(QChar c) {
    return c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']');
}

// A paragraph without a speaker is returned as bare text, without a time stamp, whatever `plain`
// says.
QString radek(const Odstavec& o, bool plain) {
    if (o.mluvci.isEmpty()) {
        return o.text;
    }
    const QString znacka = QLatin1Char('[') + Format::casovaZnacka(o.cas) + QLatin1Char(']');
    if (plain) {
        return znacka + QLatin1Char(' ') + o.mluvci + QStringLiteral(": ") + o.text;
    }
    return QStringLiteral("**") + znacka + QLatin1Char(' ') + o.mluvci + QStringLiteral(":** ") +
           o.text;
}

// Both ends are inclusive indexes, and the caller keeps them within the list; `po` below `od`
// gives an empty string.
QString radky(const QList<Odstavec>& odstavce, qsizetype od, qsizetype po, bool plain) {
    QStringList vysledek;
    for (qsizetype i = od; i <= po; ++i) {
        vysledek.append(radek(odstavce[i], plain));
    }
    return vysledek.join(QStringLiteral("\n\n"));
}

[[noreturn]] void spatnyRozsah(const QString& text) {
    throw MCPChybaNastroje(QStringLiteral("Argument 'range' must look like \"00:10:00-00:20:00\" "
                                          "(got \"") +
                           text + QStringLiteral("\"). Use \"00:45:00-\" for \"to the end\"."));
}

}  // namespace

// Each further part multiplies the sum so far by 60, so "01:02:03" goes 1, 62, 3723 and a lone
// "90" stays 90 seconds. Parts have no upper limit: "90:00" is 5400. Empty text splits into one
// empty part, which fails the pattern and throws.
double cas(const QString& text, const QString& argument) {
    qsizetype od = 0;
    qsizetype konec = text.size();
    while (od < konec && jeOkraj(text[od])) {
        ++od;
    }
    while (konec > od && jeOkraj(text[konec - 1])) {
        --konec;
    }
    // Anchored at the very end: "$" would also match before a final line feed.
    static const QRegularExpression cislo(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QStringList kusy = text.mid(od, konec - od).split(QLatin1Char(':'));
    double sekundy = 0;
    bool platny = kusy.size() <= 3;
    for (const QString& kus : kusy) {
        bool ok = false;
        const qlonglong hodnota = kus.toLongLong(&ok);
        // The pattern is needed besides toLongLong, which ignores surrounding whitespace and would
        // let "12: 30" through. `ok` catches numbers too large for 64 bits.
        if (!platny || !cislo.match(kus).hasMatch() || !ok || hodnota < 0) {
            platny = false;
            break;
        }
        sekundy = sekundy * 60 + static_cast<double>(hodnota);
    }
    if (!platny) {
        throw MCPChybaNastroje(QStringLiteral("Argument '") + argument +
                               QStringLiteral("' must be a time such as \"00:12:30\", \"12:30\" "
                                              "or seconds (got \"") +
                               text + QStringLiteral("\")."));
    }
    return sekundy;
}

// Separators are first unified to a hyphen, so "10:00 to 20:00" becomes "10:00-20:00" and yields
// 600 and 1200. An empty side means an open end: "-90" gives 0 to 90, and "12:00-" gives 720 with
// no doCasu. Errors quote the text as the client sent it, not the unified form.
CasovyRozsah rozsah(const QString& text) {
    QString t = text.trimmed();
    for (const QString& pomlcka :
         {QStringLiteral("–"), QStringLiteral("—"), QStringLiteral(".."), QStringLiteral(" to ")}) {
        t.replace(pomlcka, QStringLiteral("-"));
    }
    QStringList kusy = t.split(QLatin1Char('-'));
    // Exactly one hyphen must remain, so a single time without a separator is refused, as is a
    // range with a minus sign in front of a time.
    if (kusy.size() != 2) {
        spatnyRozsah(text);
    }
    const QString zacatek = kusy[0].trimmed();
    const QString konec = kusy[1].trimmed();
    if (zacatek.isEmpty() && konec.isEmpty()) {
        spatnyRozsah(text);
    }
    CasovyRozsah r;
    r.od = zacatek.isEmpty() ? 0 : cas(zacatek, QStringLiteral("range"));
    if (!konec.isEmpty()) {
        r.doCasu = cas(konec, QStringLiteral("range"));
        // Equal ends pass; the range then covers a single moment.
        if (r.od > *r.doCasu) {
            throw MCPChybaNastroje(
                QStringLiteral("Argument 'range': the start is after the end (\"") + text +
                QStringLiteral("\")."));
        }
    }
    return r;
}

QString cast(const Prepis& p, double od, std::optional<double> doCasu, bool plain) {
    const QList<Odstavec> odstavce = p.odstavce();
    QList<Odstavec> vybrane;
    for (const Odstavec& o : odstavce) {
        if (o.cas >= od && (!doCasu || o.cas <= *doCasu)) {
            vybrane.append(o);
        }
    }
    // Paragraphs are chosen by where they start, so one that began earlier and is still being
    // spoken at `od` has to be added separately. With starts 0, 40 and 95, the range 60 to 100
    // selects 95 and then gets 40 put in front. The search runs from the end to find the latest
    // start not after `od`.
    if (od > 0) {
        // The paragraph already running at the start of the range.
        const auto bezici = std::find_if(odstavce.crbegin(), odstavce.crend(),
                                         [&](const Odstavec& o) { return o.cas <= od; });
        // A paragraph starting exactly at `od` is already selected, and the strict comparison
        // keeps it from appearing twice. The last paragraph has no successor to end it, so it
        // counts as running only up to p.delka; a range beyond that gets the "no paragraphs"
        // reply.
        if (bezici != odstavce.crend() && bezici->cas < od &&
            (bezici != odstavce.crbegin() || od <= p.delka)) {
            vybrane.prepend(*bezici);
        }
    }
    const QString stitek = Format::casovaZnacka(od) + QStringLiteral("–") +
                           (doCasu ? Format::casovaZnacka(*doCasu) : QStringLiteral("end"));
    if (vybrane.isEmpty()) {
        return MCPData::zahlavi(p) + QStringLiteral("range: ") + stitek +
               QStringLiteral(" | no paragraphs in this range (the call is ") +
               Format::delka(p.delka) + QStringLiteral(" long, ") +
               QString::number(odstavce.size()) + QStringLiteral(" paragraphs)\n");
    }
    return MCPData::zahlavi(p) + QStringLiteral("range: ") + stitek +
           QStringLiteral(" | showing ") + QString::number(vybrane.size()) +
           QStringLiteral(" of ") + QString::number(odstavce.size()) +
           QStringLiteral(" paragraphs, verbatim\n\n") +
           radky(vybrane, 0, vybrane.size() - 1, plain) + QLatin1Char('\n');
}

QString kolemCasu(const Prepis& p, double cas, int okoli) {
    const QList<Odstavec> odstavce = p.odstavce();
    if (odstavce.isEmpty()) {
        return MCPData::zahlavi(p) + QStringLiteral("The transcript has no text.\n");
    }
    // Ends as the last paragraph starting at or before the moment, and stays at the first one when
    // the moment precedes them all.
    qsizetype stred = 0;
    for (qsizetype i = 0; i < odstavce.size(); ++i) {
        if (odstavce[i].cas <= cas) {
            stred = i;
        }
    }
    // The window is cut at both ends of the transcript: with 10 paragraphs, stred 1 and okoli 2,
    // it runs from index 0 to 3, which the reply labels 1–4.
    const qsizetype od = std::max<qsizetype>(stred - okoli, 0);
    const qsizetype po = std::min<qsizetype>(stred + okoli, odstavce.size() - 1);
    QString text = MCPData::zahlavi(p) + QStringLiteral("excerpt around ") +
                   Format::casovaZnacka(cas) + QStringLiteral(" | paragraphs ") +
                   QString::number(od + 1) + QStringLiteral("–") + QString::number(po + 1) +
                   QStringLiteral(" of ") + QString::number(odstavce.size()) +
                   QStringLiteral(", verbatim\n");
    // The later of the last paragraph's start and the call length counts as the end, plus a minute
    // of tolerance. With a length of 600 and a last start of 590, the note appears only above 660.
    if (cas > std::max(odstavce.last().cas, p.delka) + 60) {
        text += QStringLiteral("note: ") + Format::casovaZnacka(cas) +
                QStringLiteral(" is after the end of the call (") + Format::delka(p.delka) +
                QStringLiteral("); showing the last paragraphs.\n");
    }
    return text + QLatin1Char('\n') + radky(odstavce, od, po, true) + QLatin1Char('\n');
}

QString kolemVyrazu(const Prepis& p, const QString& dotaz, int okoli) {
    const QList<Odstavec> odstavce = p.odstavce();
    // Collects paragraph indexes in ascending order, one per paragraph however often it matches;
    // the merging of windows below needs that order.
    const auto hledej = [&](const auto& obsahuje) {
        QList<qsizetype> hity;
        for (qsizetype i = 0; i < odstavce.size(); ++i) {
            if (obsahuje(odstavce[i].text)) {
                hity.append(i);
            }
        }
        return hity;
    };
    QList<qsizetype> hity =
        hledej([&](const QString& text) { return MCPData::obsahuje(text, dotaz); });
    QString poznamka;
    const QStringList slova = MCPData::slova(dotaz);
    // The looser search runs only when the phrase itself gave nothing. The size check also matters
    // for an empty word list, for which all_of is true and every paragraph would match.
    if (hity.isEmpty() && slova.size() >= 2) {
        hity = hledej([&](const QString& text) {
            return std::all_of(slova.cbegin(), slova.cend(), [&](const QString& slovo) {
                return MCPData::obsahuje(text, slovo);
            });
        });
        if (!hity.isEmpty()) {
            poznamka = QStringLiteral(
                "The exact phrase was not found; showing paragraphs that contain all the "
                "words.\n");
        }
    }
    if (hity.isEmpty()) {
        return MCPData::zahlavi(p) + QStringLiteral("No paragraph in this transcript contains \"") +
               dotaz + QStringLiteral("\" (case- and diacritics-insensitive, ") +
               QString::number(odstavce.size()) + QStringLiteral(" paragraphs searched).\n");
    }

    struct Okno {
        qsizetype od;
        qsizetype po;
    };
    QList<Okno> okna;
    QStringList znacky;
    for (const qsizetype hit : hity.mid(0, nejvysOken)) {
        znacky.append(QLatin1Char('[') + Format::casovaZnacka(odstavce[hit].cas) +
                      QLatin1Char(']'));
        const Okno okno{std::max<qsizetype>(hit - okoli, 0),
                        std::min<qsizetype>(hit + okoli, odstavce.size() - 1)};
        // Hits ascend, so comparing with the last window is enough. The + 1 also joins windows
        // that are merely adjacent: with okoli 1, hits 3 and 6 give 2–4 and 5–7, merged to 2–7,
        // while hits 3 and 7 stay apart.
        if (!okna.isEmpty() && okno.od <= okna.last().po + 1) {
            okna.last().po = std::max(okna.last().po, okno.po);
        } else {
            okna.append(okno);
        }
    }
    // The count covers all hits, the stamps only those given a window; 8 hits list five stamps
    // "and 3 more".
    QString text = MCPData::zahlavi(p) + poznamka + QLatin1Char('"') + dotaz +
                   QStringLiteral("\": ") + QString::number(hity.size()) +
                   QStringLiteral(" matching paragraphs at ") + znacky.join(QStringLiteral(", "));
    if (hity.size() > nejvysOken) {
        text += QStringLiteral(" and ") + QString::number(hity.size() - nejvysOken) +
                QStringLiteral(" more (narrow the query or use 'at')");
    }
    QStringList bloky;
    for (const Okno& okno : okna) {
        bloky.append(radky(odstavce, okno.od, okno.po, true));
    }
    // The ellipsis marks a real gap, since unmerged windows have at least one paragraph between
    // them.
    return text + QStringLiteral(" | verbatim\n\n") + bloky.join(QStringLiteral("\n\n…\n\n")) +
           QLatin1Char('\n');
}

}  // namespace kvelo::MCPUryvek
