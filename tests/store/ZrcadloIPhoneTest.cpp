/*
 * Checks that a transcript mirrored from the phone is listed once, and that a library lying in the
 * app's iCloud container is recognised. The first test builds transcripts with chosen ids, paths
 * and file times; the second compares paths alone, then redirects the container through an
 * environment variable.
 */
#include "store/ZrcadloIPhone.h"

#include "SkladNaDisku.h"

#include <sys/stat.h>
#include <utime.h>

namespace kvelo {
namespace {

using test::u;

class ZrcadloIPhoneTest : public test::SkladNaDisku {
protected:
    // A transcript at a path of the library, its file modified at `cas`.
    Prepis vKnihovne(const char* cesta, const char* id, time_t cas = 1000) {
        // The path doubles as the title, so nazvy shows which file was kept.
        Prepis p = novy(u(cesta), QString(), u(id));
        // This method hides the base's method of the same name, so the base class has to be named.
        p.url = SkladNaDisku::vKnihovne(u(cesta));
        test::zapisSoubor(p.url, p.markdown().toUtf8());
        const utimbuf casy{cas, cas};
        ::utime(QFile::encodeName(p.url).constData(), &casy);
        return p;
    }

    static QStringList nazvy(const QList<Prepis>& prepisy) {
        QStringList n;
        for (const Prepis& p : prepisy) {
            n.append(p.nazev);
        }
        return n;
    }
};

TEST_F(ZrcadloIPhoneTest, EachMirroredTranscriptIsListedOnce) {
    const QString zrcadlo = SkladNaDisku::vKnihovne(u("iPhone"));
    // The mirrored "a" gives way to the one in Práce. Both copies of "b" are in the mirror, so the
    // later file time, 2000 against 1000, wins. Both copies of "c" lie outside the mirror and stay
    // despite their shared id. The input order is kept.
    const QList<Prepis> prepisy = {
        vKnihovne("iPhone/a.md", "20260101-100000"),
        vKnihovne("Práce/a.md", "20260101-100000"),
        vKnihovne("iPhone/b-stary.md", "20260101-110000", 1000),
        vKnihovne("iPhone/b-novy.md", "20260101-110000", 2000),
        vKnihovne("X/c.md", "20260101-120000"),
        vKnihovne("Y/c.md", "20260101-120000"),
        vKnihovne("iPhone/d.md", "20260101-130000"),
    };

    EXPECT_EQ(nazvy(PrevzetiIPhone::bezDuplicit(prepisy, zrcadlo)),
              (QStringList{u("Práce/a.md"), u("iPhone/b-novy.md"), u("X/c.md"), u("Y/c.md"),
                           u("iPhone/d.md")}));
    // These are the two "c" entries.
    const QList<Prepis> bezZrcadla = prepisy.mid(4, 2);
    EXPECT_EQ(PrevzetiIPhone::bezDuplicit(bezZrcadla, zrcadlo), bezZrcadla);
}

TEST_F(ZrcadloIPhoneTest, RecognisesTheContainersDocumentsFolderByItsPath) {
    // A closing slash makes no difference, and a Documents folder in another container does not
    // count.
    const std::vector<std::pair<const char*, bool>> pripady = {
        {"/Users/a/Library/Mobile Documents/iCloud~com~kvelo/Documents", true},
        {"/Users/a/Library/Mobile Documents/iCloud~com~kvelo/Documents/", true},
        {"/Users/a/Documents", false},
        {"/Users/a/Documents/Kvelo", false},
        {"/Users/a/Library/Mobile Documents/com~apple~CloudDocs/Documents", false},
    };
    for (const auto& [cesta, kontejner] : pripady) {
        SCOPED_TRACE(cesta);
        EXPECT_EQ(PrevzetiIPhone::knihovnaJeKontejner(u(cesta)), kontejner);
    }

    const QString testovaci = test::TestovaciDomov::aktualni().novaSlozka(u("icloud"));
    ::setenv("KVELO_TEST_ICLOUD", QFile::encodeName(testovaci).constData(), 1);
    EXPECT_TRUE(PrevzetiIPhone::knihovnaJeKontejner(testovaci + u("/Documents")));
    EXPECT_FALSE(PrevzetiIPhone::knihovnaJeKontejner(testovaci + u("/Jinde")));
    ::setenv("KVELO_TEST_ICLOUD", "neni", 1);
    // The same path was accepted before the variable changed, so its value is read anew on each
    // call.
    EXPECT_FALSE(PrevzetiIPhone::knihovnaJeKontejner(testovaci + u("/Documents")));
    ::unsetenv("KVELO_TEST_ICLOUD");
}

}  // namespace
}  // namespace kvelo
