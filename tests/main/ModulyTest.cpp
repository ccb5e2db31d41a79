#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The symbols defined in the file by `nm`, demangled; with `jenSilne` only
// the strong global ones (of code, data or read-only data), each of which
// lies in exactly one object of an archive.
QSet<QString> symboly(const QString& soubor, bool jenSilne) {
    QProcess nm;
    nm.start(QStringLiteral(KVELO_NM),
             {QStringLiteral("--defined-only"), QStringLiteral("-C"), soubor});
    EXPECT_TRUE(nm.waitForFinished(120'000)) << soubor.toStdString();
    EXPECT_EQ(nm.exitCode(), 0) << soubor.toStdString() << ' '
                                << nm.readAllStandardError().toStdString();
    QSet<QString> vysledek;
    for (const QByteArray& radek : nm.readAllStandardOutput().split('\n')) {
        // "<address> <kind> <name>"; the archive's member headers have none.
        const QString text = QString::fromUtf8(radek);
        const qsizetype prvni = text.indexOf(u' ');
        const qsizetype druha = prvni < 0 ? -1 : text.indexOf(u' ', prvni + 1);
        if (druha < 0 || druha != prvni + 2) {
            continue;
        }
        const QChar druh = text.at(prvni + 1);
        if (jenSilne && !QStringLiteral("TDBR").contains(druh)) {
            continue;
        }
        vysledek.insert(text.mid(druha + 1));
    }
    return vysledek;
}

QString vPomocnych(const char* jmeno) {
    return QFileInfo(QStringLiteral(KVELO_PROGRAM)).absolutePath() +
           QStringLiteral("/../libexec/kvelo/") + QLatin1String(jmeno);
}

const QString generator = QStringLiteral("kvelo::vyrobSnimky(QString const&, kvelo::AppStav&)");

// The renders, their sample data and the guide's scenes over the substitutes
// lie in the snapshot mode's library alone: the library the tray application
// and the other modes run from, and the MCP server's, hold nothing of them.
TEST(Moduly, OnlyTheSnapshotLibraryCarriesTheRenders) {
    QSet<QString> rendery;
    for (const char* archiv : {KVELO_ARCHIV_SNIMKY, KVELO_ARCHIV_NAHLEDY, KVELO_ARCHIV_UKAZKY}) {
        rendery.unite(symboly(QString::fromUtf8(archiv), true));
    }
    ASSERT_TRUE(rendery.contains(generator)) << "the renders' archives name no generator";

    for (const char* modul : {"kvelo-rezimy.so", "kvelo-mcp.so"}) {
        SCOPED_TRACE(modul);
        const QSet<QString> vModulu = symboly(vPomocnych(modul), false);
        // A library without its symbol table would pass unseen.
        ASSERT_FALSE(vModulu.isEmpty());
        QStringList navic;
        for (const QString& s : vModulu) {
            if (rendery.contains(s)) {
                navic.append(s);
            }
        }
        navic.sort();
        EXPECT_TRUE(navic.isEmpty()) << navic.size() << " symbols of the renders, e.g. "
                                     << navic.mid(0, 5).join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_TRUE(symboly(vPomocnych("kvelo-snimky.so"), false).contains(generator));
}

}  // namespace
}  // namespace kvelo
