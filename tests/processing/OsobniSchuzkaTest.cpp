/*
 * Checks when a recording counts as a personal meeting and what that does to its paragraphs. Each
 * case asks jeOsobni for the verdict, then runs uprav on the same input and compares the
 * paragraphs one by one.
 */
#include "processing/OsobniSchuzka.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

QList<Odstavec> odstavce(const QStringList& mluvci) {
    QList<Odstavec> o;
    for (const QString& m : mluvci) {
        // The size before the append supplies both number and time, so paragraphs start at 0, 10,
        // 20 s and a reordering would show.
        o.append({static_cast<int>(o.size()), 10.0 * o.size(), m, QStringLiteral("text")});
    }
    return o;
}

TEST(OsobniSchuzka, OnlyAManualRecordingInWhichOnlyTheMicrophoneSpoke) {
    const struct {
        const char* nazev;
        QString zdroj;
        bool navazana;
        QStringList mluvci;
        bool osobni;
    } pripady[] = {
        {"all by Já from a manual recording", "mac", false, {"Já", "Já"}, true},
        {"one paragraph by Ostatní", "mac", false, {"Já", "Ostatní"}, false},
        {"linked to a meeting", "mac", true, {"Já"}, false},
        {"an import", "import", false, {"Já"}, false},
        {"no paragraphs", "mac", false, {}, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto vstup = odstavce(p.mluvci);
        EXPECT_EQ(OsobniSchuzka::jeOsobni(p.zdroj, p.navazana, vstup), p.osobni);
        const auto vystup = OsobniSchuzka::uprav(vstup, p.zdroj, p.navazana);
        ASSERT_EQ(vystup.size(), vstup.size());
        for (qsizetype i = 0; i < vstup.size(); ++i) {
            // Relabelling is all or nothing: with one paragraph by Ostatní, those by Já keep their
            // label too.
            EXPECT_EQ(vystup[i].mluvci, p.osobni ? QStringLiteral("Mluvčí") : vstup[i].mluvci);
            EXPECT_EQ(vystup[i].text, vstup[i].text);
            EXPECT_EQ(vystup[i].cas, vstup[i].cas);
        }
    }
}

}  // namespace
}  // namespace kvelo
