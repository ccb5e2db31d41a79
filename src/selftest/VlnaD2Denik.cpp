/*
 * Builds records with DenikAI::zaznam, writes them to journals in the given folder and checks what
 * comes back from the file and what the user reads about it. The record a and the list read back
 * from the first journal are used again for the sentences and the panel rows, so the writing has
 * to come first. The second journal gets a small size limit to force rotation, and the third path
 * is not written here.
 */
#include "app/ai/PAKontrola.h"
#include "mcp/DenikAI.h"
#include "selftest/SamotestVlnyD2.h"
#include "selftest/VlnySoubory.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include <sys/stat.h>

// The journal of AI accesses: what a record keeps, its line, the file's
// mode, rotation, reading newest first, and the sentences and rows the user
// sees. Every journal file lies in the wave's folder.
namespace kvelo::VlnaD2 {

namespace {

// Title lookup that knows a single id. Any other id gives nullopt, which is how the sentence about
// a transcript no longer in the library is reached.
std::optional<QString> nazev(const QString& id) {
    if (id == QStringLiteral("20261118-143000")) {
        return QStringLiteral("Porada");
    }
    return std::nullopt;
}

QString vypis(const ZaznamPristupu& z) {
    return QString::fromUtf8(QJsonDocument(z.json()).toJson(QJsonDocument::Compact));
}

QString vypis(const QList<ZaznamPristupu>& zaznamy) {
    QStringList radky;
    for (const ZaznamPristupu& z : zaznamy) {
        radky.append(vypis(z));
    }
    return QLatin1Char('[') + radky.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A file that does not exist counts as 0 bytes, so a size above zero also proves that the file is
// there.
qint64 velikost(const QString& cesta) {
    return QFileInfo(cesta).exists() ? QFileInfo(cesta).size() : 0;
}

// Appends raw bytes past DenikAI, the way to get a line into the journal that zapis would not
// write.
void pripis(const QString& cesta, const QByteArray& bajty) {
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        f.write(bajty);
    }
}

}  // namespace

void denik(Kontroly& k, const QString& slozka) {
    const QString j = slozka + QStringLiteral("/ai-pristupy.jsonl");
    const QString r = slozka + QStringLiteral("/rotace.jsonl");
    const QString n = slozka + QStringLiteral("/neni.jsonl");
    const QDateTime ted = QDateTime::currentDateTimeUtc();

    // The client name carries a direction override character and a newline, and the ids hold a
    // duplicate, a path and a title. One id may remain, and pocet counts it once.
    const ZaznamPristupu a =
        DenikAI::zaznam(QStringLiteral("claude-ai") + QChar(0x202E) + QLatin1Char('\n'),
                        QStringLiteral("get_transcript"),
                        {QStringLiteral("20261118-143000"), QStringLiteral("20261118-143000"),
                         QStringLiteral("../../etc"), QStringLiteral("Tajný název")},
                        QStringLiteral("ok"), datum());
    k.over(a.ids == QStringList{QStringLiteral("20261118-143000")} && a.pocet == 1 &&
               a.klient == QStringLiteral("claude-ai"),
           [&] {
               return QStringLiteral("záznam nese jen platná id a čisté jméno klienta: ") +
                      vypis(a);
           });

    QStringList dlouhy;
    for (int i = 0; i < 45; ++i) {
        dlouhy.append(QStringLiteral("20261101-1000%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    const ZaznamPristupu b = DenikAI::zaznam(std::nullopt, QStringLiteral("list_transcripts"),
                                             dlouhy, QStringLiteral("ok"), datum());
    // The ids run from 20261101-100000 to 20261101-100044. The list is cut to maxIds, but pocet
    // keeps the full 45, which the sentence about the list needs below.
    k.over(b.ids.size() == DenikAI::maxIds && b.pocet == 45,
           "dlouhý seznam id se krátí, počet zůstává");

    DenikAI::zapis(a, j);
    DenikAI::zapis(
        DenikAI::zaznam(QStringLiteral("claude-code"), QStringLiteral("search_transcripts"), {},
                        QStringLiteral("duverny"), datum().addSecs(60)),
        j);
    // The line ends with a newline, so it damages only itself. Reading ten records must give the
    // two whole ones around it.
    pripis(j, QByteArrayLiteral("{nedopsany radek\n"));
    const QList<ZaznamPristupu> nejnovejsi = DenikAI::posledni(10, j);
    // The record written last comes first. Comparing the last one with a also proves that a record
    // survives the way to the file and back unchanged.
    k.over(nejnovejsi.size() == 2 && nejnovejsi.first().vysledek == QStringLiteral("duverny") &&
               nejnovejsi.last() == a,
           [&] {
               return QStringLiteral("deník: nejnovější první, vadný řádek přeskočen: ") +
                      vypis(nejnovejsi);
           });

    const QString radky = VlnySoubory::precti(j).value_or(QString());
    k.over(radky.contains(QStringLiteral(R"("nastroj":"get_transcript")")) &&
               radky.contains(QStringLiteral(R"("klient":"claude-ai")")) &&
               radky.contains(QStringLiteral(R"("ids":["20261118-143000"])")) &&
               !radky.contains(QStringLiteral("Tajný")) && !radky.contains(QStringLiteral("etc")),
           [&] {
               return QStringLiteral("řádek deníku: klient, nástroj, id, čas a nic dalšího: ") +
                      radky;
           });

    struct stat info {};
    // The mask 07777 covers the set-user, set-group and sticky bits too, so the mode must be
    // exactly 0600. encodeName turns the path into the bytes the system call expects.
    k.over(::stat(QFile::encodeName(j).constData(), &info) == 0 && (info.st_mode & 07777) == 0600,
           "deník je čitelný jen pro uživatele");

    // Sixty records do not fit into 2000 bytes, so the journal has to rotate on the way. The ids
    // end in 00 to 59 and show the order of writing.
    for (int i = 0; i < 60; ++i) {
        DenikAI::zapis(
            DenikAI::zaznam(QStringLiteral("k"), QStringLiteral("get_transcript"),
                            {QStringLiteral("20261101-1000%1").arg(i, 2, 10, QLatin1Char('0'))},
                            QStringLiteral("ok"), datum()),
            r, 2000);
    }
    const qint64 velikostR = velikost(r);
    const qint64 velikostStarsiho = velikost(DenikAI::starsi(r));
    // Both files must keep to the limit, and the older one must not be empty, which shows that a
    // rotation took place.
    k.over(velikostR <= 2000 && velikostStarsiho <= 2000 && velikostStarsiho > 0, [&] {
        return QStringLiteral("rotace deníku drží limit (%1 a %2 B)")
            .arg(velikostR)
            .arg(velikostStarsiho);
    });
    QList<QStringList> posledniIds;
    for (const ZaznamPristupu& z : DenikAI::posledni(3, r)) {
        posledniIds.append(z.ids);
    }
    k.over(posledniIds == QList<QStringList>{{QStringLiteral("20261101-100059")},
                                             {QStringLiteral("20261101-100058")},
                                             {QStringLiteral("20261101-100057")}},
           "po rotaci jsou poslední záznamy pořád poslední");
    k.over(DenikAI::posledni(40, r).size() > DenikAI::posledni(40, n).size(),
           "čtení pokračuje do staršího souboru");

    const QString cteni = DenikAI::veta(a, nazev);
    k.over(cteni == QStringLiteral("Claude četl přepis „Porada“."),
           [&] { return QStringLiteral("věta o čtení: ") + cteni; });
    // first() needs a list that is not empty, so a failed reading above costs only this check and
    // not the whole run.
    if (!nejnovejsi.isEmpty()) {
        const QString odmitnuti = DenikAI::veta(nejnovejsi.first(), nazev);
        k.over(odmitnuti == QStringLiteral(
                                "Claude Code chtěl přepis z důvěrného projektu. Kvelo ho nevydalo."),
               [&] { return QStringLiteral("věta o odmítnutí: ") + odmitnuti; });
    }
    // The number comes from pocet, not from the shortened ids, and a record without a client is
    // told as a general AI application.
    const QString seznam = DenikAI::veta(b, nazev);
    k.over(seznam == QStringLiteral("AI aplikace si vypsala seznam, 45 přepisů."),
           [&] { return QStringLiteral("věta o seznamu: ") + seznam; });
    k.over(DenikAI::veta(
               DenikAI::zaznam(QStringLiteral("Cursor"), QStringLiteral("prompt:kvelo-ukoly"), {},
                               QStringLiteral("ok"), ted),
               nazev) == QStringLiteral("Cursor použil předlohu „Úkoly ze schůzky“."),
           "věta o předloze");
    k.over(DenikAI::veta(
               DenikAI::zaznam(QStringLiteral("x"), QStringLiteral("get_transcript"),
                               {QStringLiteral("20200101-000000")}, QStringLiteral("ok"), ted),
               nazev)
               .contains(QStringLiteral("už v knihovně není")),
           "věta o přepisu, který není");
    const QString kdy = DenikAI::kdy(a);
    // Only the shape is compared, such as 18. 11. 14:30, so the check does not depend on the hour
    // itself.
    static const QRegularExpression tvarCasu(
        QStringLiteral(R"(^\d{1,2}\. \d{1,2}\. \d{1,2}:\d{2}$)"));
    k.over(tvarCasu.match(kdy).hasMatch(), [&] { return QStringLiteral("čas v deníku: ") + kdy; });

    if (!nejnovejsi.isEmpty()) {
        // The refused record goes in first and the allowed one second, and the rows must keep that
        // order.
        const QList<PAKontrola::Radek> radkyPanelu =
            PAKontrola::zZaznamu({nejnovejsi.first(), a}, nazev);
        k.over(radkyPanelu.size() == 2 && radkyPanelu.first().odmitnuto &&
                   !radkyPanelu.last().odmitnuto,
               "řádky deníku pro Nastavení");
    }
    const PAKontrola ukazka =
        PAKontrola::ukazka([](const QString&) { return std::optional<QString>(); });
    k.over(ukazka.radky.size() == 4 && ukazka.nahled, "ukázka deníku pro snímky");
}

}  // namespace kvelo::VlnaD2
