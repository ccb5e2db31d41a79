/*
 * Checks the file and process layer beneath the client edits. zalohyARotace goes the whole way
 * through svet.spravce and then inspects the backup folder, while zmenaMezitim calls PASoubory
 * directly on files in the substitute home. rychlyProces uses PASystemoveProstredi instead of the
 * substitute and starts a real program, so it needs /usr/bin/true on the machine.
 */
#include "aiconnect/PASoubory.h"
#include "aiconnect/PASystemoveProstredi.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

// What every edit rests on: ten backups a client, private to the user; a
// write that refuses a file changed since it was read; a bounded read; a
// process runner that returns as soon as the program ends.
namespace kvelo::PASamotest {

void zalohyARotace(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::cursor);
    p.zapis(QStringLiteral("{}"), QStringLiteral(".cursor/mcp.json"));
    // Connecting and disconnecting alternate so that each pass changes the file: twelve changes
    // against ten backups kept. The clock moves on a second first, so no two passes share a time.
    for (int pruchod = 0; pruchod < 12; ++pruchod) {
        p.hodiny = p.hodiny.addSecs(1);
        if (pruchod % 2 == 0) {
            svet.spravce.pripoj(klient);
        } else {
            svet.spravce.odpoj(klient);
        }
    }
    const qsizetype pocet = zalohy(p, PAKlientID::cursor).size();
    k.over(pocet == 10,
           [&] { return s("zálohy: drží se posledních 10 (") + QString::number(pocet) + u')'; });
    const QString slozka = p.slozkaZaloh() + QStringLiteral("/cursor");
    // The comparison is exact, so any group or other bit fails it. Qt reports the owner's bits and
    // the running user's bits separately, hence both sets.
    k.over(
        QFileInfo(slozka).isDir() &&
            QFile::permissions(slozka) == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
        "zálohy: složka jen pro uživatele");
}

void zmenaMezitim(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const QByteArray nove("nove");
    p.zapis(QStringLiteral("puvodni"), QStringLiteral("a.json"));
    try {
        // The file holds "puvodni" while the last argument claims "jine" was read, so the write
        // has to throw; reaching the next line is itself a failure.
        PASoubory::zapisAtomicky(nove, p.cesta(QStringLiteral("a.json")), QByteArray("jine"));
        k.pridej(s("změna mezitím: zápis měl selhat"));
    } catch (const PASouborChyba& chyba) {
        k.over(chyba.druh == PASouborChyba::Druh::zmenenoMezitim, "změna mezitím: správná chyba");
    }
    k.over(p.cti(QStringLiteral("a.json")) == QStringLiteral("puvodni"),
           "změna mezitím: soubor beze změny");

    try {
        // std::nullopt stands for a file that was not there before. The folder b does not exist
        // yet either, so the write has to create it.
        PASoubory::zapisAtomicky(nove, p.cesta(QStringLiteral("b/c.json")), std::nullopt);
    } catch (const PASouborChyba& chyba) {
        k.pridej(s("nový soubor: ") + QString::fromUtf8(chyba.what()));
    }
    k.over(p.cti(QStringLiteral("b/c.json")) == QStringLiteral("nove"),
           "nový soubor: vytvořen i se složkou");

    // Ten bytes against a limit of 5. An empty result and a PASouborChyba both count as a refusal,
    // which is why the catch is empty.
    p.zapis(QString(10, u'x'), QStringLiteral("velky.json"));
    try {
        k.over(!PASoubory::cti(p.cesta(QStringLiteral("velky.json")), 5).has_value(),
               "velký soubor: odmítnut");
    } catch (const PASouborChyba&) {
    }
}

void rychlyProces(Kontroly& k) {
    const QString docasna = QDir::tempPath();
    PASystemoveProstredi prostredi(docasna, QStringLiteral("/usr/bin/true"), docasna);
    QElapsedTimer celkem;
    celkem.start();
    qint64 nejdele = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer beh;
        beh.start();
        const PAVystupProcesu vystup = prostredi.spust(QStringLiteral("/usr/bin/true"), {}, 10);
        // The slowest run is kept rather than an average, so one run out of twenty that waits for
        // the limit is enough to fail the check.
        nejdele = std::max(nejdele, beh.elapsed());
        if (vystup.kod != 0) {
            k.pridej(s("proces: /usr/bin/true vrátil ") + QString::number(vystup.kod));
            break;
        }
    }
    k.over(nejdele < 3000, [&] {
        return s("proces: rychlý proces nečeká na limit (nejdéle ") +
               SamotestHodnota::cislo(nejdele / 1000.0) + s(" s, celkem ") +
               SamotestHodnota::cislo(celkem.elapsed() / 1000.0) + s(" s)");
    });
}

}  // namespace kvelo::PASamotest
