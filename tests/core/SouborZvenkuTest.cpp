/*
 * Checks the reading of files that come from outside, with a size limit and a choice to follow or
 * refuse symbolic links. The first test builds one folder of good and bad entries and runs a table
 * of cases over it, comparing the data, the reason for a refusal and the log. The second reads one
 * bad file repeatedly and counts its log lines.
 */
#include "core/SouborZvenku.h"

#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvelo {
namespace {

using SouborZvenku::Odkaz;
using SouborZvenku::Selhani;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Whatever stands at a path: a regular file is read whole; anything else,
// a device, a pipe, a folder or a file past the limit, is refused at once
// (a pipe without a writer never blocks the read) and logged.
TEST(SouborZvenku, CteJenObycejneSouboryDoLimitu) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(u("zvenku"));
    const auto v = [&](const char* jmeno) { return slozka + u("/") + u(jmeno); };
    ASSERT_TRUE(test::zapisSoubor(v("soubor.md"), "obsah"));
    ASSERT_TRUE(test::zapisSoubor(v("prazdny.md"), ""));
    // One past the limit of 100 that the loop passes to cti.
    ASSERT_TRUE(test::zapisSouborVelikosti(v("velky.md"), 101));
    ASSERT_EQ(::mkfifo(QFile::encodeName(v("roura")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(v("soubor.md"), v("odkaz.md")));
    // The device never reaches an end, so a read that waited for one would not return.
    ASSERT_TRUE(QFile::link(u("/dev/zero"), v("nula.md")));
    ASSERT_TRUE(QFile::link(v("roura"), v("roura.md")));
    // The target is never created, so the link exists but following it counts as a missing file.
    ASSERT_TRUE(QFile::link(v("nikde"), v("mrtvy.md")));
    ASSERT_TRUE(QFile::link(slozka, v("slozka.md")));

    const struct {
        const char* jmeno;
        Odkaz odkaz;
        // An empty file gives an empty array, a refused one nullopt; the two must not be confused.
        std::optional<QByteArray> data;
        // Compared only when no data is expected; in the rows that read a file, the value is just
        // a filler.
        Selhani selhani;
        const char* popis;
    } pripady[] = {
        {"soubor.md", Odkaz::nasledovat, "obsah", Selhani::chybi, ""},
        {"prazdny.md", Odkaz::nasledovat, "", Selhani::chybi, ""},
        {"odkaz.md", Odkaz::nasledovat, "obsah", Selhani::chybi, ""},
        {"odkaz.md", Odkaz::odmitnout, std::nullopt, Selhani::neniSoubor, "je to symbolický odkaz"},
        {"chybi.md", Odkaz::nasledovat, std::nullopt, Selhani::chybi, "neexistuje"},
        {"mrtvy.md", Odkaz::nasledovat, std::nullopt, Selhani::chybi, "neexistuje"},
        {"velky.md", Odkaz::nasledovat, std::nullopt, Selhani::prilisVelky, "je příliš velký"},
        {"nula.md", Odkaz::nasledovat, std::nullopt, Selhani::neniSoubor,
         "není to obyčejný soubor"},
        {"roura", Odkaz::nasledovat, std::nullopt, Selhani::neniSoubor, "není to obyčejný soubor"},
        {"roura.md", Odkaz::nasledovat, std::nullopt, Selhani::neniSoubor,
         "není to obyčejný soubor"},
        {"roura.md", Odkaz::odmitnout, std::nullopt, Selhani::neniSoubor, "je to symbolický odkaz"},
        {"slozka.md", Odkaz::nasledovat, std::nullopt, Selhani::neniSoubor, "je to složka"},
    };
    for (const auto& p : pripady) {
        // Some names appear twice and differ only in how links are treated, so the trace names
        // that too.
        SCOPED_TRACE(p.jmeno + std::string(p.odkaz == Odkaz::odmitnout ? " (bez odkazu)" : ""));
        const test::TestovaciLog log;
        const SouborZvenku::Vysledek r = SouborZvenku::cti(v(p.jmeno), 100, u("Zkouška"), p.odkaz);
        EXPECT_EQ(r.data, p.data);
        if (!p.data) {
            EXPECT_EQ(r.selhani, p.selhani);
            EXPECT_EQ(r.popis, u(p.popis));
        }
        // The text after the path keeps the line for "roura" from matching one for "roura.md".
        const QString radek = u("Zkouška: soubor ") + v(p.jmeno) + u(" přeskočen: ");
        // Missing files are no news; the others are logged.
        EXPECT_EQ(log.nove().contains(radek), !p.data && p.selhani != Selhani::chybi)
            << log.nove().toStdString();
    }
}

// A library reread at every change logs a bad file once, not at every read.
TEST(SouborZvenku, PreskocenySouborZalogujeJednou) {
    // A path of its own, since a file already logged by the test above might not be logged again.
    const QString nula = test::TestovaciDomov::aktualni().novaSlozka(u("jednou")) + u("/nula.md");
    ASSERT_TRUE(QFile::link(u("/dev/zero"), nula));
    const test::TestovaciLog log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(SouborZvenku::cti(nula, 100, u("Zkouška")).data);
    }
    // The reason is that of the device, not of the link: without the last argument cti follows
    // links.
    EXPECT_EQ(
        log.nove().count(u("Zkouška: soubor ") + nula + u(" přeskočen: není to obyčejný soubor")),
        1)
        << log.nove().toStdString();
}

}  // namespace
}  // namespace kvelo
