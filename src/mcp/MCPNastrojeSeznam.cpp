#include "mcp/MCPNastroje.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Paralelne.h"
#include "core/Unicode.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"
#include "mcp/MCPIndex.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The tools that browse the library: list_transcripts, search_transcripts
// and list_projects. Every call sees the library as it is on disk at that
// moment; the words are looked for in the index's folded texts (MCPIndex),
// on all cores, and only the transcripts an answer shows are read whole.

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

MCPPrepisy vProjektu(const MCPPrepisy& prepisy, const MCPData::FiltrProjektu& filtr) {
    if (!filtr.projekt) {
        return prepisy;
    }
    MCPPrepisy vysledek;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        if (MCPData::patri(prepisy[i], *filtr.projekt)) {
            vysledek.append(prepisy.ukazatel(i));
        }
    }
    return vysledek;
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

// The first `nejvys` places of one transcript that have hits, in order, with
// their labels and snippets.
QList<Misto> mistaPrepisu(const Prepis& p, const Hledani& hledani, qsizetype nejvys) {
    QList<Misto> mista;
    const auto misto = [&](const QString& text, const auto& stitek) {
        if (mista.size() >= nejvys) {
            return;
        }
        const QList<Rozsah> hity = hledani(SlozenyText(text));
        if (!hity.isEmpty()) {
            mista.append({stitek(), MCPData::uryvek(text, hity), hity.size()});
        }
    };
    misto(p.nazev, [] { return QStringLiteral("title"); });
    if (p.popis) {
        misto(*p.popis, [] { return QStringLiteral("summary"); });
    }
    Prepis::proOdstavce(p.telo, [&](Odstavec&& o) {
        misto(o.text, [&] { return stitekOdstavce(o); });
        return mista.size() < nejvys;
    });
    return mista;
}

// The hits of a folded text in a folded place, in order and without
// overlaps: as many as MCPData::vyskyty finds in the place's own text, since
// a piece of a text folds to a piece of the folded text.
qsizetype pocet(QByteArrayView misto, QByteArrayView co) {
    if (co.isEmpty()) {
        return 0;
    }
    qsizetype n = 0;
    for (qsizetype od = misto.indexOf(co); od >= 0; od = misto.indexOf(co, od + co.size())) {
        ++n;
    }
    return n;
}

QList<QByteArray> utf8(const QStringList& texty) {
    QList<QByteArray> vysledek;
    for (const QString& text : texty) {
        vysledek.append(text.toUtf8());
    }
    return vysledek;
}

bool obsahujeVse(QByteArrayView text, const QList<QByteArray>& slozenaSlova) {
    return std::all_of(slozenaSlova.cbegin(), slozenaSlova.cend(), [&](const QByteArray& slovo) {
        return !slovo.isEmpty() && text.contains(slovo);
    });
}

// The hits of the phrase `co` in each place of a transcript that has some.
QList<qsizetype> poctyFraze(const MCPIndex::Texty& texty, QByteArrayView co) {
    QList<qsizetype> vysledek;
    if (co.isEmpty() || !texty.vse().contains(co)) {
        return vysledek;
    }
    for (qsizetype i = 0; i < texty.pocetMist(); ++i) {
        if (const qsizetype n = pocet(texty.misto(i), co); n > 0) {
            vysledek.append(n);
        }
    }
    return vysledek;
}

// The hits of all the words in each place that holds every one of them.
QList<qsizetype> poctySlov(const MCPIndex::Texty& texty, const QList<QByteArray>& slova) {
    QList<qsizetype> vysledek;
    if (!obsahujeVse(texty.vse(), slova)) {
        return vysledek;
    }
    for (qsizetype i = 0; i < texty.pocetMist(); ++i) {
        qsizetype soucet = 0;
        for (const QByteArray& slovo : slova) {
            const qsizetype n = pocet(texty.misto(i), slovo);
            if (n == 0) {
                soucet = 0;
                break;
            }
            soucet += n;
        }
        if (soucet > 0) {
            vysledek.append(soucet);
        }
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
        dotaz = a.dotaz();
    } catch (...) {
        chybaDotazu = std::current_exception();
    }
    const QStringList slova = slozena(dotaz ? MCPData::slova(*dotaz) : QStringList());
    const QList<QByteArray> slovaUtf8 = utf8(slova);
    const MCPKnihovna knihovna = MCPData::knihovna();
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

    // The transcripts stay in the library; a large one is not copied for
    // every line that is never shown.
    QList<const Prepis*> vybrane;
    for (const Prepis& p : knihovna.viditelne) {
        if ((filtr.projekt && !MCPData::patri(p, *filtr.projekt)) || (od && p.datum < *od) ||
            (konec && p.datum >= *konec)) {
            continue;
        }
        vybrane.append(&p);
    }
    if (!slova.isEmpty()) {
        // Every word somewhere in the header's fields or in the body. A word
        // holds no white space, so it cannot reach from one field into the
        // next.
        std::vector<char> sSlovy(static_cast<size_t>(vybrane.size()));
        Paralelne::pro(sSlovy.size(), [&](size_t i) {
            const Prepis& p = *vybrane[static_cast<qsizetype>(i)];
            const QString hlavicka = sloz(QStringList{p.nazev, p.popis.value_or(QString()),
                                                      p.projekt, p.aplikace.value_or(QString()),
                                                      p.mluvci.join(QLatin1Char(' '))}
                                              .join(QLatin1Char('\n')));
            std::optional<MCPIndex::Texty> texty;
            bool vse = true;
            for (qsizetype j = 0; vse && j < slova.size(); ++j) {
                if (slova[j].isEmpty()) {
                    vse = false;
                } else if (!hlavicka.contains(slova[j])) {
                    if (!texty) {
                        texty = MCPIndex::texty(p);
                    }
                    vse = texty->telo().contains(slovaUtf8[j]);
                }
            }
            sSlovy[i] = vse;
        });
        QList<const Prepis*> sSlovyVybrane;
        for (size_t i = 0; i < sSlovy.size(); ++i) {
            if (sSlovy[i]) {
                sSlovyVybrane.append(vybrane[static_cast<qsizetype>(i)]);
            }
        }
        vybrane = std::move(sSlovyVybrane);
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
    QList<Prepis> ukazane;
    for (const Prepis* p : vybrane.mid(0, limit)) {
        ukazane.append(*p);
    }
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
    const QString dotaz = a.povinnyDotaz();
    if (Unicode::pocetZnaku(dotaz) < 2) {
        throw MCPChybaNastroje(QStringLiteral("The query must have at least 2 characters."));
    }
    const int limit = a.cislo(QStringLiteral("limit"), 20, 200);

    // The places are counted in the index's folded texts; only the places
    // shown are read from the files, for their snippets. When no transcript
    // has the phrase, the places that hold all its words are shown instead.
    const QStringList slova = MCPData::slova(dotaz);
    const QByteArray co = sloz(dotaz).toUtf8();
    const QList<QByteArray> slozenaSlova = utf8(slozena(slova));
    const Hledani fraze = [&](const SlozenyText& text) { return MCPData::vyskyty(dotaz, text); };
    const Hledani vsechna = [&](const SlozenyText& text) { return vsechnaSlova(slova, text); };

    const MCPKnihovna knihovna = MCPData::knihovna();
    const MCPData::FiltrProjektu filtr =
        MCPData::filtrProjektu(a.text(QStringLiteral("project")), knihovna, sber);
    const MCPPrepisy kandidati = vProjektu(knihovna.viditelne, filtr);
    std::vector<Souhrn> souhrny(static_cast<size_t>(kandidati.size()));
    Paralelne::pro(souhrny.size(), [&](size_t i) {
        const MCPIndex::Texty texty = MCPIndex::texty(kandidati[static_cast<qsizetype>(i)]);
        Souhrn& s = souhrny[i];
        s.fraze = poctyFraze(texty, co);
        if (s.fraze.isEmpty() && slova.size() >= 2) {
            s.slova = poctySlov(texty, slozenaSlova);
        }
    });

    const bool podleSlov =
        slova.size() >= 2 && std::none_of(souhrny.cbegin(), souhrny.cend(),
                                          [](const Souhrn& s) { return !s.fraze.isEmpty(); });
    struct Nalez {
        const Prepis* prepis;
        QList<qsizetype> pocty;
    };
    QList<Nalez> nalezy;
    for (size_t i = 0; i < souhrny.size(); ++i) {
        if (const QList<qsizetype>& n = podleSlov ? souhrny[i].slova : souhrny[i].fraze;
            !n.isEmpty()) {
            nalezy.append({&kandidati[static_cast<qsizetype>(i)], n});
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
            cely ? mistaPrepisu(*cely, podleSlov ? vsechna : fraze, zbyva) : QList<Misto>();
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
    const MCPKnihovna knihovna = MCPData::knihovna();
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
