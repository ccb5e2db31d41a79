#include "detection/DetekceSamotest.h"
#include "detection/DetektorHovoru.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace kvelo {
namespace {

TEST(Samotesty, Detekce) {
    const QStringList selhani = DetektorHovoru::samotest();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
}

// A state machine that keeps a call's microphone for ten seconds after it
// went quiet: as if the end grace were 30 s instead of 20 s.
class DelsiDobeh : public DetekceSamotestAutomat {
public:
    std::vector<DetekceUdalost> zpracuj(const DetekceVzorek& vzorek) override {
        DetekceVzorek upraveny = vzorek;
        if (!vzorek.procesy.empty()) {
            naposledy_ = vzorek;
        } else if (naposledy_ && vzorek.cas - naposledy_->cas < 10) {
            upraveny.procesy = naposledy_->procesy;
        }
        return DetekceSamotestAutomat::zpracuj(upraveny);
    }

private:
    std::optional<DetekceVzorek> naposledy_;
};

// A reset that forgets the system services it already reported.
class ZapomnetlivyReset : public DetekceSamotestAutomat {
public:
    void reset() override { automat_ = DetekceAutomat(999); }
};

bool obsahujeZacatek(const QStringList& selhani, const QString& zacatek) {
    for (const QString& text : selhani) {
        if (text.startsWith(zacatek)) {
            return true;
        }
    }
    return false;
}

// Each fault that the suite exists to catch, put into what the suite checks:
// the suite names it in the line meant for it.
TEST(SamotestDetekce, PoznaRozbiteCasti) {
    static constexpr std::array<DetekceKatalog::Alias, 1> spatnyAlias = {
        {{"com.microsoft.teams", "com.microsoft.teams3"}}};
    struct Pripad {
        const char* nazev;
        std::function<void(DetekceSamotestZdroje&)> rozbij;
        QStringList radky;
    };
    const Pripad pripady[] = {
        {"doběh konce 30 s",
         [](DetekceSamotestZdroje& z) {
             z.automat = [] { return std::make_unique<DelsiDobeh>(); };
         },
         {QStringLiteral("hovor 60 s: konec v "),
          QStringLiteral("Zoom bez mikrofonu i přehrávání: konec "),
          QStringLiteral("cizí PeerConnection bez přehrávání: konec ")}},
        {"reset zapomíná systémové služby",
         [](DetekceSamotestZdroje& z) {
             z.automat = [] { return std::make_unique<ZapomnetlivyReset>(); };
         },
         {QStringLiteral(
             "systémová služba: hlášena 2× za hodinu (čekal jsem 1×), hovorových událostí 0")}},
        {"alias na neznámou aplikaci",
         [](DetekceSamotestZdroje& z) { z.aliasy = spatnyAlias; },
         {QStringLiteral(
             "katalog: alias com.microsoft.teams míří na neznámé com.microsoft.teams3")}},
        {"titulek s řídicími znaky",
         [](DetekceSamotestZdroje& z) {
             // Hides the control characters from the cleaning and puts them
             // back into the name it gives.
             z.nazevSchuzky = [](const QString& titulek) {
                 QString maska = titulek;
                 maska.replace(u'\u202E', u'¤').replace(u'\t', u'§');
                 std::optional<QString> nazev = DetekceKarty::nazevSchuzky(maska);
                 if (nazev) {
                     nazev->replace(u'¤', u'\u202E').replace(u'§', u'\t');
                 }
                 return nazev;
             };
         },
         {QStringLiteral("karty: titulek „Meet – Porada\u202Egnp.exe\tvelká“ → ")}},
    };
    for (const Pripad& p : pripady) {
        DetekceSamotestZdroje zdroje;
        p.rozbij(zdroje);
        const QStringList selhani = samotestDetekce(zdroje);
        for (const QString& radek : p.radky) {
            EXPECT_TRUE(obsahujeZacatek(selhani, radek))
                << p.nazev << ": chybí " << radek.toStdString() << "\n"
                << selhani.join(u'\n').toStdString();
        }
    }
}

}  // namespace
}  // namespace kvelo
