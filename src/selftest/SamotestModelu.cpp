/*
 * Checks that a transcript survives being written as Markdown and parsed back, and that names,
 * ids, time marks and log appends keep their rules. samotestModelu builds a sample, sends it
 * through markdown() and Prepis::parsuj and gives both versions to ctiZpet to compare. If nothing
 * comes back from the parser, it returns a single message and the remaining groups don't run.
 * Those groups use inputs of their own; the log check also works with a temporary file on disk.
 */
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Samotest.h"
#include "selftest/SamotestyJadra.h"
#include "store/Prepis.h"
#include "store/SkladNazvy.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

namespace kvelo {

namespace {

// The same id is written out in the header of plaudText, so the two have to be changed together.
const QString plaudId = QStringLiteral("plaud-of_b6774be9edaac5d8a42ffba6cde111d8");

// A transcript in the form an imported recorder device leaves it: an id with
// the device's prefix, a title that itself holds ": ", and a project folder
// named with capitals, a diacritic and a blank.
const QString plaudText = QStringLiteral(
    "---\n"
    "id: plaud-of_b6774be9edaac5d8a42ffba6cde111d8\n"
    "nazev: Konzultace s hostem: Osobní brand\n"
    "projekt: ŠKOLA WEB\n"
    "datum: 2026-08-14T19:02:41+02:00\n"
    "delka: 1134\n"
    "zdroj: plaud\n"
    "mluvci: Host, Já\n"
    "---\n"
    "\n"
    "# Konzultace s hostem: Osobní brand\n"
    "\n"
    "**[00:00:05] Host:** Ahoj.\n");

QString vypisOdstavce(const Odstavec& o) {
    return QStringLiteral("Odstavec(id: ") + QString::number(o.id) + QStringLiteral(", cas: ") +
           SamotestHodnota::cislo(o.cas) + QStringLiteral(", mluvci: \"") + o.mluvci +
           QStringLiteral("\", text: \"") + o.text + QStringLiteral("\")");
}

// vzor is the transcript that was written and p the one read back. Some fields are compared with
// vzor and others with literals repeated from samotestModelu, so a change to the sample there must
// be made here too.
void ctiZpet(Kontroly& k, const Prepis& vzor, const Prepis& p) {
    k.over(p.id == vzor.id, [&] { return QStringLiteral("id ") + p.id; });
    k.over(p.nazev == vzor.nazev, [&] { return QStringLiteral("nazev '") + p.nazev + u'\''; });
    k.over(p.projekt == QStringLiteral("TEST"),
           [&] { return QStringLiteral("projekt ") + p.projekt; });
    // Allows a second either way, so that a fraction lost in the written date is no failure.
    k.over(std::abs(p.datum.msecsTo(vzor.datum)) <= 1000, QStringLiteral("datum"));
    k.over(p.delka == 3800, QStringLiteral("delka"));
    k.over(p.popis == QStringLiteral("Řádek popisu"),
           [&] { return QStringLiteral("popis '") + p.popis.value_or(QString()) + u'\''; });
    k.over(p.mluvci == QStringList{QStringLiteral("Já"), QStringLiteral("Ostatní")},
           [&] { return QStringLiteral("mluvci ") + SamotestHodnota::seznam(p.mluvci); });

    const QList<Odstavec> odstavce = p.odstavce();
    // The checks below index the second paragraph, so any other count has to end the function
    // here.
    if (odstavce.size() != 2) {
        k.pridej(QStringLiteral("počet odstavců ") + QString::number(odstavce.size()));
        return;
    }
    const Odstavec& druhy = odstavce[1];
    k.over(druhy.cas == 3725 && druhy.mluvci == QStringLiteral("Ostatní"),
           [&] { return QStringLiteral("odstavec 2: ") + vypisOdstavce(druhy); });
    // The colon and the line break inside the text could be taken for the end of a speaker's name
    // or of a paragraph; both must come back unchanged.
    k.over(druhy.text == QStringLiteral("Dobrý den: všechno OK?\nDruhý řádek."),
           [&] { return QStringLiteral("text odstavce 2: '") + druhy.text + u'\''; });
}

void nazvyAId(Kontroly& k) {
    // A colon between digits becomes a dot, any other colon here " -", a slash a hyphen, and the
    // question mark is dropped. So "Hovor: 10:30 / plán" turns into "Hovor - 10.30 - plán", where
    // the blanks around the signs were already in the input.
    const struct {
        QString vstup;
        QString ocekavano;
        QString zprava;
    } nazvy[] = {
        {QStringLiteral("a/b:c?"), QStringLiteral("a-b -c"), QStringLiteral("bezpecnyNazev '")},
        {QStringLiteral("Nahrávka 13:47"), QStringLiteral("Nahrávka 13.47"),
         QStringLiteral("bezpecnyNazev čas '")},
        {QStringLiteral("Hovor: 10:30 / plán"), QStringLiteral("Hovor - 10.30 - plán"),
         QStringLiteral("bezpecnyNazev '")},
    };
    for (const auto& n : nazvy) {
        const QString vysledek = Sklad::bezpecnyNazev(n.vstup);
        k.over(vysledek == n.ocekavano, [&] { return n.zprava + vysledek + u'\''; });
    }

    // 3725 is 1 × 3600 + 2 × 60 + 5, so all three parts are non-zero and padded to two digits.
    k.over(Format::casovaZnacka(3725) == QStringLiteral("01:02:05"),
           QStringLiteral("casovaZnacka"));

    for (const QString& id : {plaudId, QStringLiteral("plaud-f_7373ab")}) {
        k.over(Prepis::platneId(id), [&] { return QStringLiteral("platneId odmítá ") + id; });
    }
    // Dots and slashes are refused even after a valid prefix, and so is an empty part between the
    // hyphen and the underscore. The rule therefore has to cover the whole id and not just its
    // beginning.
    for (const char* id :
         {"..", "plaud-of_../..", "plaud-of_a/b", "plaud-of_a.md", "plaud-_x", "../plaud-of_x"}) {
        k.over(!Prepis::platneId(QLatin1String(id)),
               [&] { return QStringLiteral("platneId přijalo ") + QLatin1String(id); });
    }
}

void prepisZPlaudu(Kontroly& k) {
    // The text is passed in directly; the path carries the same folder name as the project in the
    // header.
    const auto p = Prepis::parsuj(plaudText, Cesty::prepisy() + QStringLiteral("/ŠKOLA WEB/x.md"));
    if (!p) {
        k.pridej(QStringLiteral("přepis z Plaudu: parsuj vrátil nil"));
        return;
    }
    const QList<Odstavec> odstavce = p->odstavce();
    // The speakers' line "Host, Já" must split into two names. The list of paragraphs is tested
    // for being empty before first() is called, which needs an element.
    k.over(p->id == plaudId &&
               p->mluvci == QStringList{QStringLiteral("Host"), QStringLiteral("Já")} &&
               !odstavce.isEmpty() && odstavce.first().mluvci == QStringLiteral("Host"),
           [&] {
               return QStringLiteral("přepis z Plaudu: id ") + p->id + QStringLiteral(", mluvčí ") +
                      SamotestHodnota::seznam(p->mluvci);
           });
}

// The log appends to a file it holds open while other processes append to it
// too: a write must land at the current end, and a descriptor that cannot
// write must report it.
void pripisDoLogu(Kontroly& k) {
    // The random part of the name keeps two runs at the same time from sharing a file.
    const QString soubor = QDir::tempPath() + QStringLiteral("/kvelo-samotest-log-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                           QStringLiteral(".txt");
    {
        // The inner block closes the file, so "a\n" is written out before the descriptors below
        // open it.
        QFile f(soubor);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("a\n");
        }
    }
    // Kept in a variable because constData() points into it and both open calls use it.
    const QByteArray cesta = QFile::encodeName(soubor);
    if (const int fd = ::open(cesta.constData(), O_RDONLY | O_CLOEXEC); fd < 0) {
        k.pridej(QStringLiteral("logPripis: zkušební soubor nejde otevřít"));
    } else {
        // The system refuses a write to a read-only descriptor, and logPripis has to pass that on
        // as false. The missing "b" in the content compared below confirms that nothing got
        // through.
        k.over(!logPripis(fd, "b\n"),
               QStringLiteral("logPripis: zápis do souboru jen pro čtení má selhat"));
        ::close(fd);
    }
    // Opened without O_APPEND, so the position starts at 0 and a plain write would replace "a\n"
    // with "c\n". The expected "a\nc\n" therefore shows that logPripis itself goes to the end of
    // the file.
    if (const int fd = ::open(cesta.constData(), O_WRONLY | O_CLOEXEC); fd >= 0) {
        k.over(logPripis(fd, "c\n"), QStringLiteral("logPripis: běžný zápis selhal"));
        ::close(fd);
        QFile f(soubor);
        k.over(f.open(QIODevice::ReadOnly) && f.readAll() == "a\nc\n",
               QStringLiteral("logPripis: řádek se má připsat na konec"));
    }
    QFile::remove(soubor);
}

}  // namespace

QStringList samotestModelu() {
    const QList<Odstavec> odstavce{
        {0, 4.0, QStringLiteral("Já"), QStringLiteral("Dobrý den, děkuji.")},
        {1, 3725.0, QStringLiteral("Ostatní"),
         QStringLiteral("Dobrý den: všechno OK?\nDruhý řádek.")},
    };
    Prepis vzor;
    vzor.id = QStringLiteral("20261118-143012");
    // Holds ": " and a slash on purpose: the title must come back from the header exactly,
    // although bezpecnyNazev would change both signs in a file name.
    vzor.nazev = QStringLiteral("Test: název / lomítko");
    vzor.projekt = QStringLiteral("TEST");
    vzor.datum = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    vzor.delka = 3800;
    vzor.zdroj = QStringLiteral("mac");
    vzor.aplikace = QStringLiteral("Firefox");
    vzor.popis = QStringLiteral("Řádek popisu");
    vzor.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    // The body is made from the paragraphs here, and ctiZpet later has odstavce() split it up
    // again.
    vzor.telo = telo(odstavce);
    vzor.url = Cesty::prepisy() + QStringLiteral("/TEST/x.md");

    const auto precteny = Prepis::parsuj(vzor.markdown(), vzor.url);
    if (!precteny) {
        return {QStringLiteral("parsuj vrátil nil")};
    }
    Kontroly k;
    ctiZpet(k, vzor, *precteny);
    nazvyAId(k);
    prepisZPlaudu(k);
    pripisDoLogu(k);
    return k.selhani();
}

}  // namespace kvelo
