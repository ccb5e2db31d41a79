#include "mcp/MCPNastroje.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Unicode.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The tools that browse the library: list_transcripts, search_transcripts
// and list_projects. There is no search index: every call walks the whole
// visible library as it is on disk at that moment, reading the files on all
// cores and holding no more of their bodies than the answer needs.

namespace kvelo::MCPNastroje {

namespace {

// One place of a transcript with hits: its label, the snippet and the count.
struct Misto {
    QString stitek;
    QString uryvek;
    qsizetype pocet = 0;
};

// The hits in one folded text; none when some part of the query is missing.
using Hledani = std::function<QList<Rozsah>(const SlozenyText&)>;

QString sPoznamkou(const MCPData::FiltrProjektu& filtr, const QString& text) {
    return filtr.poznamka ? *filtr.poznamka + QLatin1Char('\n') + text : text;
}

QList<Prepis> vProjektu(const QList<Prepis>& prepisy, const MCPData::FiltrProjektu& filtr) {
    if (!filtr.projekt) {
        return prepisy;
    }
    QList<Prepis> vysledek;
    for (const Prepis& p : prepisy) {
        if (MCPData::patri(p, *filtr.projekt)) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

bool obsahujeVse(const QString& slozenyText, const QStringList& slozenaSlova) {
    return std::all_of(slozenaSlova.cbegin(), slozenaSlova.cend(), [&](const QString& slovo) {
        return !slovo.isEmpty() && slozenyText.contains(slovo);
    });
}

QStringList slozena(const QStringList& slova) {
    QStringList vysledek;
    for (const QString& slovo : slova) {
        vysledek.append(sloz(slovo));
    }
    return vysledek;
}

QString stitekOdstavce(const Odstavec& o) {
    const QString znacka = QLatin1Char('[') + Format::casovaZnacka(o.cas) + QLatin1Char(']');
    if (!o.mluvci.isEmpty()) {
        return znacka + QLatin1Char(' ') + o.mluvci;
    }
    return o.cas > 0 ? znacka : QStringLiteral("text");
}

// The places of one transcript that have hits, in order, with their labels
// and snippets only when `sUryvky`.
QList<Misto> mistaPrepisu(const Prepis& p, const Hledani& hledani, bool sUryvky) {
    QList<Misto> mista;
    const auto misto = [&](const QString& text, const auto& stitek) {
        const QList<Rozsah> hity = hledani(SlozenyText(text));
        if (!hity.isEmpty()) {
            mista.append({sUryvky ? stitek() : QString(),
                          sUryvky ? MCPData::uryvek(text, hity) : QString(), hity.size()});
        }
    };
    misto(p.nazev, [] { return QStringLiteral("title"); });
    if (p.popis) {
        misto(*p.popis, [] { return QStringLiteral("summary"); });
    }
    for (const Odstavec& o : p.odstavce()) {
        misto(o.text, [&] { return stitekOdstavce(o); });
    }
    return mista;
}

QList<qsizetype> pocty(const QList<Misto>& mista) {
    QList<qsizetype> vysledek;
    for (const Misto& m : mista) {
        vysledek.append(m.pocet);
    }
    return vysledek;
}

// What a search found in one transcript: the number of hits of each place
// with hits of the phrase, and of all the words when the phrase has none.
struct Souhrn {
    QList<qsizetype> fraze;
    QList<qsizetype> slova;
};

// The hits of all words in one text, by position; none unless every word
// has one.
QList<Rozsah> vsechnaSlova(const QStringList& slova, const SlozenyText& text) {
    QList<Rozsah> hity;
    for (const QString& slovo : slova) {
        const QList<Rozsah> hitySlova = MCPData::vyskyty(slovo, text);
        if (hitySlova.isEmpty()) {
            return {};
        }
        hity.append(hitySlova);
    }
    std::stable_sort(hity.begin(), hity.end(),
                     [](const Rozsah& a, const Rozsah& b) { return a.od < b.od; });
    return hity;
}

}  // namespace

QString listTranscripts(const MCPArgumenty& a, MCPSber& sber) {
    // The words are needed while the library is read; a wrong query argument
    // is still reported where the other arguments' checks put it.
    std::optional<QString> dotaz;
    std::exception_ptr chybaDotazu;
    try {
        dotaz = a.text(QStringLiteral("query"));
    } catch (...) {
        chybaDotazu = std::current_exception();
    }
    const QStringList slova = slozena(dotaz ? MCPData::slova(*dotaz) : QStringList());
    // Each body is checked for the words as soon as it has been read, on the
    // thread that read it, and then let go.
    std::mutex zamek;
    QSet<QString> sSlovy;
    const MCPKnihovna knihovna = MCPData::knihovnaBezTel([&](const Prepis& p) {
        if (slova.isEmpty()) {
            return;
        }
        const QString text = QStringList{p.nazev,
                                         p.popis.value_or(QString()),
                                         p.projekt,
                                         p.aplikace.value_or(QString()),
                                         p.mluvci.join(QLatin1Char(' ')),
                                         p.telo}
                                 .join(QLatin1Char('\n'));
        if (obsahujeVse(sloz(text), slova)) {
            const std::lock_guard drzeni(zamek);
            sSlovy.insert(p.url);
        }
    });
    const MCPData::FiltrProjektu filtr =
        MCPData::filtrProjektu(a.text(QStringLiteral("project")), knihovna, sber);
    const std::optional<QDateTime> od = a.den(QStringLiteral("since"));
    const std::optional<QDateTime> po = a.den(QStringLiteral("until"));
    std::optional<QDateTime> konec;
    if (po) {
        konec = po->date().addDays(1).startOfDay();
        if (od && *od >= *konec) {
            throw MCPChybaNastroje(QStringLiteral("'since' is after 'until'."));
        }
    }
    if (chybaDotazu) {
        std::rethrow_exception(chybaDotazu);
    }
    const int limit = a.cislo(QStringLiteral("limit"), 20, 500);

    QList<Prepis> vybrane;
    for (const Prepis& p : knihovna.viditelne) {
        if ((filtr.projekt && !MCPData::patri(p, *filtr.projekt)) || (od && p.datum < *od) ||
            (konec && p.datum >= *konec) || (!slova.isEmpty() && !sSlovy.contains(p.url))) {
            continue;
        }
        vybrane.append(p);
    }

    QStringList casti;
    if (filtr.projekt) {
        casti.append(QStringLiteral("project ") + MCPData::naRadek(filtr.projekt->nazev));
    }
    if (od) {
        casti.append(QStringLiteral("since ") + *a.text(QStringLiteral("since")));
    }
    if (po) {
        casti.append(QStringLiteral("until ") + *a.text(QStringLiteral("until")));
    }
    if (dotaz) {
        casti.append(QStringLiteral("query \"") + *dotaz + QLatin1Char('"'));
    }
    const QString popisFiltru =
        casti.isEmpty()
            ? QString()
            : QStringLiteral(" (") + casti.join(QStringLiteral(", ")) + QLatin1Char(')');

    if (knihovna.viditelne.isEmpty()) {
        return sPoznamkou(filtr, QStringLiteral("The library is empty (") + Cesty::prepisy() +
                                     QStringLiteral(")."));
    }
    if (vybrane.isEmpty()) {
        return sPoznamkou(filtr,
                          QStringLiteral("No transcripts match") + popisFiltru + QLatin1Char('.'));
    }
    const QList<Prepis> ukazane = vybrane.mid(0, limit);
    QStringList radky{QString::number(vybrane.size()) + QStringLiteral(" transcripts") +
                      popisFiltru + QStringLiteral(", newest first; showing ") +
                      QString::number(ukazane.size()) +
                      QStringLiteral(". Columns: id | date | project | title | length | summary "
                                     "| file")};
    for (const Prepis& p : ukazane) {
        radky.append(MCPData::radek(p));
    }
    if (ukazane.size() < vybrane.size()) {
        radky.append(QStringLiteral("… ") + QString::number(vybrane.size() - ukazane.size()) +
                     QStringLiteral(" more not shown. Raise limit (max 500) or narrow the "
                                    "filters."));
    }
    sber.dotceno(ukazane);
    return sPoznamkou(filtr, radky.join(QLatin1Char('\n')));
}

QString searchTranscripts(const MCPArgumenty& a, MCPSber& sber) {
    const QString dotaz = a.povinnyText(QStringLiteral("query"));
    if (Unicode::pocetZnaku(dotaz) < 2) {
        throw MCPChybaNastroje(QStringLiteral("The query must have at least 2 characters."));
    }
    const int limit = a.cislo(QStringLiteral("limit"), 20, 200);

    // A hit of a phrase always lies within one line of the file, so a
    // transcript whose file does not hold the phrase has no place with it;
    // a phrase that spans lines is looked for everywhere. When no transcript
    // has the phrase, the places that hold all its words are shown instead.
    const bool jednaRadka =
        !dotaz.contains(QLatin1Char('\n')) && !dotaz.contains(QLatin1Char('\r'));
    const QStringList slova = MCPData::slova(dotaz);
    const QStringList nutnaFraze{sloz(dotaz)};
    const QStringList nutnaSlova = slozena(slova);
    const Hledani fraze = [&](const SlozenyText& text) { return MCPData::vyskyty(dotaz, text); };
    const Hledani vsechna = [&](const SlozenyText& text) { return vsechnaSlova(slova, text); };

    // Each body is searched as soon as it has been read, on the thread that
    // read it, and only the counts are kept: the snippets are made afterwards
    // for the places shown.
    std::mutex zamek;
    QHash<QString, Souhrn> souhrny;
    const MCPKnihovna knihovna = MCPData::knihovnaBezTel([&](const Prepis& p) {
        const QString slozeny = sloz(p.nazev + QLatin1Char('\n') + p.popis.value_or(QString()) +
                                     QLatin1Char('\n') + p.telo);
        Souhrn s;
        if (!jednaRadka || obsahujeVse(slozeny, nutnaFraze)) {
            s.fraze = pocty(mistaPrepisu(p, fraze, false));
        }
        if (s.fraze.isEmpty() && slova.size() >= 2 && obsahujeVse(slozeny, nutnaSlova)) {
            s.slova = pocty(mistaPrepisu(p, vsechna, false));
        }
        if (!s.fraze.isEmpty() || !s.slova.isEmpty()) {
            const std::lock_guard drzeni(zamek);
            souhrny.insert(p.url, std::move(s));
        }
    });
    const MCPData::FiltrProjektu filtr =
        MCPData::filtrProjektu(a.text(QStringLiteral("project")), knihovna, sber);
    const QList<Prepis> kandidati = vProjektu(knihovna.viditelne, filtr);

    const bool podleSlov = slova.size() >= 2 &&
                           std::none_of(kandidati.cbegin(), kandidati.cend(), [&](const Prepis& p) {
                               return !souhrny.value(p.url).fraze.isEmpty();
                           });
    struct Nalez {
        const Prepis* prepis;
        QList<qsizetype> pocty;
    };
    QList<Nalez> nalezy;
    for (const Prepis& p : kandidati) {
        const Souhrn s = souhrny.value(p.url);
        if (const QList<qsizetype>& n = podleSlov ? s.slova : s.fraze; !n.isEmpty()) {
            nalezy.append({&p, n});
        }
    }

    const QString vProjektuText =
        filtr.projekt ? QStringLiteral(" in project ") + MCPData::naRadek(filtr.projekt->nazev)
                      : QString();
    if (nalezy.isEmpty()) {
        return sPoznamkou(filtr, QStringLiteral("No matches for \"") + dotaz + QLatin1Char('"') +
                                     vProjektuText + QStringLiteral(" (searched ") +
                                     QString::number(kandidati.size()) +
                                     QStringLiteral(" transcripts, case- and "
                                                    "diacritics-insensitive)."));
    }

    qsizetype mist = 0;
    qsizetype hitu = 0;
    for (const Nalez& n : nalezy) {
        mist += n.pocty.size();
        for (const qsizetype pocet : n.pocty) {
            hitu += pocet;
        }
    }
    QString text;
    if (podleSlov) {
        text += QStringLiteral(
                    "The exact phrase was not found; showing places that contain all "
                    "the words: ") +
                slova.join(QStringLiteral(", ")) + QStringLiteral(".\n");
    }
    text += QLatin1Char('"') + dotaz + QLatin1Char('"') + vProjektuText + QStringLiteral(": ") +
            QString::number(hitu) + QStringLiteral(" matches in ") + QString::number(mist) +
            QStringLiteral(" places across ") + QString::number(nalezy.size()) +
            QStringLiteral(" transcripts (newest first). Showing ") +
            QString::number(std::min<qsizetype>(mist, limit)) + QStringLiteral(" places.\n");

    qsizetype zbyva = limit;
    for (const Nalez& n : nalezy) {
        if (zbyva <= 0) {
            break;
        }
        const Prepis& p = *n.prepis;
        // The shown places are read again for their snippets.
        const std::optional<Prepis> cely = Prepis::nacti(p.url);
        const QList<Misto> mista =
            cely ? mistaPrepisu(*cely, podleSlov ? vsechna : fraze, true) : QList<Misto>();
        text += QStringLiteral("\n### ") + MCPData::naRadek(p.id) + QStringLiteral(" | ") +
                MCPData::datum(p.datum) + QStringLiteral(" | ") + MCPData::bunka(p.projekt) +
                QStringLiteral(" | ") + MCPData::bunka(p.nazev) + QStringLiteral("\nfile: ") +
                MCPData::naRadek(p.url) + QLatin1Char('\n');
        for (const Misto& m : mista.mid(0, zbyva)) {
            text += QStringLiteral("- ") + m.stitek + QStringLiteral(": ") + m.uryvek;
            if (m.pocet >= 2) {
                text += QStringLiteral(" (") + QString::number(m.pocet) + QStringLiteral("×)");
            }
            text += QLatin1Char('\n');
        }
        zbyva -= std::min<qsizetype>(n.pocty.size(), zbyva);
        sber.ids.append(p.id);
    }
    if (mist > limit) {
        text += QStringLiteral("\n… ") + QString::number(mist - limit) +
                QStringLiteral(
                    " more places not shown. Raise limit (max 200) or filter by "
                    "project.");
    }
    return sPoznamkou(filtr, text);
}

QString listProjects(const MCPArgumenty&, MCPSber&) {
    const MCPKnihovna knihovna = MCPData::knihovnaBezTel([](const Prepis&) {});
    const QList<MCPProjekt> projekty = MCPData::projekty(knihovna);
    QStringList radky{QString::number(projekty.size()) + QStringLiteral(" projects in ") +
                      Cesty::prepisy() + QStringLiteral(", ") +
                      QString::number(knihovna.viditelne.size()) +
                      QStringLiteral(" transcripts in total. Columns: name | transcripts | "
                                     "folder | keywords | description")};
    for (const MCPProjekt& p : projekty) {
        QString slozka = MCPData::naRadek(p.slozka);
        if (!QFileInfo::exists(p.slozka)) {
            slozka += QStringLiteral(" (folder not created yet)");
        }
        const QString slova = p.klicovaSlova.isEmpty()
                                  ? MCPData::bunka(std::nullopt)
                                  : MCPData::bunka(p.klicovaSlova.join(QStringLiteral(", ")));
        radky.append(QStringLiteral("- ") + QStringList{MCPData::bunka(p.nazev),
                                                        QString::number(p.pocet), slozka, slova,
                                                        MCPData::bunka(p.popis)}
                                                .join(QStringLiteral(" | ")));
    }
    return radky.join(QLatin1Char('\n'));
}

}  // namespace kvelo::MCPNastroje
