#pragma once

#include "core/Cesty.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPNastroje.h"
#include "store/Prepis.h"

#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace kvelo::test {

// What a tool answered: its text, or the failure's text and kind, and what
// the call recorded for the journal.
struct Odpoved {
    QString text;
    bool chyba = false;
    std::optional<QString> druh;
    MCPSber sber;
};

// Every test gets its own empty transcripts folder and no project list, and
// writes its transcripts as files, the way the application or a person
// leaves them.
class KnihovnaProAI : public ::testing::Test {
protected:
    void SetUp() override {
        koren_ = TestovaciDomov::aktualni().novaSlozka(QStringLiteral("knihovna"));
        ::setenv("KVELO_KNIHOVNA", QFile::encodeName(koren_).constData(), 1);
        QFile::remove(Cesty::projektyJSON());
        log_ = TestovaciLog();
    }

    void TearDown() override {
        QFile::remove(Cesty::projektyJSON());
        ::setenv("KVELO_KNIHOVNA",
                 QFile::encodeName(TestovaciDomov::aktualni().knihovna()).constData(), 1);
    }

    const QString& koren() const { return koren_; }

    // A transcript record with the date its id gives, two speakers and no file.
    static Prepis prepis(const QString& id, const QString& nazev, const QString& projekt,
                         const QString& telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.")) {
        Prepis p;
        p.id = id;
        p.nazev = nazev;
        p.projekt = projekt;
        p.datum = QDateTime::fromString(id.left(15), QStringLiteral("yyyyMMdd-HHmmss"));
        p.delka = 1800;
        p.zdroj = QStringLiteral("mac");
        p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
        p.telo = telo;
        return p;
    }

    // Writes the record's file into its project folder; returns the path.
    QString uloz(const Prepis& p) const {
        return zapis(p.projekt + QLatin1Char('/') + Prepis::nazevSouboru(p.datum, p.nazev),
                     p.markdown().toUtf8());
    }

    QString zapis(const QString& cesta, const QByteArray& obsah) const {
        const QString plna = koren_ + QLatin1Char('/') + cesta;
        if (!zapisSoubor(plna, obsah)) {
            throw std::runtime_error("fixture file cannot be written");
        }
        return plna;
    }

    static void projekty(const QByteArray& json) {
        if (!zapisSoubor(Cesty::projektyJSON(), json)) {
            throw std::runtime_error("projekty.json cannot be written");
        }
    }

    // Runs one tool of the catalogue as "tools/call" would, without the
    // journal.
    static Odpoved volej(const QString& nastroj, const QJsonObject& argumenty = {}) {
        for (const MCPNastroj& n : MCPNastroje::vsechny()) {
            if (n.jmeno != nastroj) {
                continue;
            }
            Odpoved o;
            try {
                o.text = n.akce(MCPArgumenty(argumenty), o.sber);
            } catch (const MCPChybaNastroje& e) {
                o.text = e.text;
                o.chyba = true;
                o.druh = e.druh;
            }
            return o;
        }
        throw std::logic_error("no such tool");
    }

    struct ChybaNastroje {
        QJsonObject argumenty;
        QString chyba;
    };

    // Each call must fail as a tool error with exactly its text.
    static void ocekavejChyby(const QString& nastroj,
                              std::initializer_list<ChybaNastroje> pripady) {
        for (const ChybaNastroje& c : pripady) {
            SCOPED_TRACE(c.chyba.toStdString());
            const Odpoved o = volej(nastroj, c.argumenty);
            EXPECT_TRUE(o.chyba);
            EXPECT_EQ(o.text, c.chyba);
        }
    }

    // What this test logged; other tests may have logged the same texts.
    QString logAplikace() const { return log_.nove(); }

private:
    QString koren_;
    TestovaciLog log_;
};

}  // namespace kvelo::test
