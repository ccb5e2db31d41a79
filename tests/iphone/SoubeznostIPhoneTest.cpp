#include "iphone/PrevzetiIPhone.h"

#include "store/SkladChyba.h"
#include "store/VerzePrepisu.h"

#include "TelefonNaDisku.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <future>

namespace kvelo {
namespace {

using test::prectiSoubor;
using test::u;

class SoubeznostIPhoneTest : public test::TelefonNaDisku {};

// The user saves the transcript from the library window just as the takeover,
// having found the copy untouched, is about to overwrite it. The save waits
// for the takeover and then merges with what it wrote: a change of the text
// on both sides is refused as a conflict, a change of another field joins the
// phone's new text. Either way a save reported as done is on disk.
TEST_F(SoubeznostIPhoneTest, AUsersSaveDuringAnOverwriteIsNeverLost) {
    const struct {
        const char* co;
        std::function<void(Prepis&)> uprava;
        bool konflikt;
    } pripady[] = {
        {"text", [](Prepis& p) { p.telo += u("\n\n**[00:00:09] Já:** Doplněno ručně."); }, true},
        {"title", [](Prepis& p) { p.nazev = u("Porada s poznámkou"); }, false},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        const QString id = prevzaty();
        const QString jmeno = porada(id);
        const auto prevzata = Sklad::najdi(id);
        ASSERT_TRUE(prevzata);
        Prepis otevreny = *prevzata;
        pripad.uprava(otevreny);
        const QByteArray zTelefonu = naTelefonu(jmeno, id, u("Porada"), u("Z telefonu."));
        test::TelefonNaDisku::nastavCas(naTelefonu(jmeno), 3000);

        std::future<std::optional<SkladChyba::Druh>> ulozeni;
        PrevzetiIPhone::testPredZapisem = [&](const QString& kdo) {
            if (kdo != id) {
                return;
            }
            ulozeni =
                std::async(std::launch::async, [otevreny]() -> std::optional<SkladChyba::Druh> {
                    try {
                        Sklad::uloz(otevreny);
                        return std::nullopt;
                    } catch (const SkladChyba& e) {
                        return e.druh();
                    }
                });
            // Long enough for a save that nothing holds up to finish.
            ulozeni.wait_for(std::chrono::milliseconds(500));
        };
        const PrevzetiIPhone::Vysledek v = projdi();
        PrevzetiIPhone::testPredZapisem = nullptr;
        ASSERT_TRUE(ulozeni.valid());
        const std::optional<SkladChyba::Druh> chyba = ulozeni.get();

        EXPECT_EQ(v.aktualizovane, QStringList{id});
        const auto naDisku = Sklad::najdi(id);
        ASSERT_TRUE(naDisku);
        if (pripad.konflikt) {
            EXPECT_EQ(chyba, SkladChyba::Druh::konflikt);
            EXPECT_EQ(prectiSoubor(naDisku->url), zTelefonu);
        } else {
            EXPECT_EQ(chyba, std::nullopt);
            EXPECT_EQ(naDisku->nazev, otevreny.nazev);
            EXPECT_EQ(naDisku->telo, u("**[00:00:01] Já:** Z telefonu."));
        }
        EXPECT_EQ(soubory(id).size(), 1);
    }
}

// A record file damaged in any way reads as empty: the pass then copies only
// what the library does not have, so nothing is duplicated or lost, and it
// writes a sound file again.
TEST_F(SoubeznostIPhoneTest, ADamagedRecordFileNeitherDuplicatesNorLoses) {
    const QStringList ids = {jedinecneId(), jedinecneId(), jedinecneId()};
    for (const QString& id : ids) {
        naTelefonu(id + u(".md"), id, u("Přepis ") + id);
    }
    ASSERT_EQ(projdi().nove, ids);
    const QByteArray zdravy = prectiSoubor(zaznamy_);
    const QString klic = PrevzetiIPhone::klicKnihovny(knihovna());

    QList<QByteArray> poskozene = {
        "",
        "{",
        "null",
        "[]",
        "{\"x\":[]}",
        "\xff\xfe\x00{}",
        QJsonDocument(QJsonObject{{klic, QJsonObject{{ids[0], QJsonObject{{u("kopie"), u("x")}}}}}})
            .toJson(),
        QJsonDocument(QJsonObject{{klic, QJsonObject{{ids[0], QJsonObject{{u("zdroj"), 5}}}}}})
            .toJson(),
        QJsonDocument(QJsonObject{{klic, u("retezec")}}).toJson(),
    };
    // Every cut and a changed byte at many places of the sound file.
    for (qsizetype i = 0; i < zdravy.size(); i += 7) {
        poskozene.append(zdravy.left(i));
        QByteArray zmeneny = zdravy;
        zmeneny[i] = static_cast<char>(zmeneny[i] ^ (i % 2 ? 0x01 : 0x20));
        poskozene.append(zmeneny);
    }

    for (const QByteArray& obsah : poskozene) {
        SCOPED_TRACE(obsah.toStdString());
        // One of them deleted here: a damaged record may bring it back, but
        // never twice.
        QFile::remove(vIPhone(ids[2] + u(".md")));
        ASSERT_TRUE(test::zapisSoubor(zaznamy_, obsah));
        const PrevzetiIPhone::Vysledek v = projdi();
        EXPECT_EQ(v.chyby, 0);
        QHash<QString, int> podleId;
        for (const Prepis& p : Sklad::nactiVse()) {
            ++podleId[p.id];
        }
        EXPECT_EQ(podleId.value(ids[0]), 1);
        EXPECT_EQ(podleId.value(ids[1]), 1);
        EXPECT_LE(podleId.value(ids[2]), 1);
        EXPECT_EQ(podleId.size(), 2 + podleId.contains(ids[2]));
        const auto zaznamy = PrevzetiIPhone::nactiZaznamy(zaznamy_, knihovna());
        ASSERT_TRUE(zaznamy);
        for (const QString& id : ids) {
            EXPECT_TRUE(zaznamy->contains(id)) << id.toStdString();
        }
    }
}

}  // namespace
}  // namespace kvelo
