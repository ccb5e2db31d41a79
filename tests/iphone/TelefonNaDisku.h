#pragma once

#include "iphone/PrevzetiIPhone.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"

#include <QDir>

#include <sys/stat.h>
#include <utime.h>

namespace kvelo::test {

// Every test gets a library of its own, a sync container of its own (through
// KVELO_TEST_ICLOUD) with the phone's folder in it, and a record file of its
// own.
class TelefonNaDisku : public SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        kontejner_ = TestovaciDomov::aktualni().novaSlozka(QStringLiteral("kontejner"));
        ::setenv("KVELO_TEST_ICLOUD", QFile::encodeName(kontejner_).constData(), 1);
        telefon_ = PrevzetiIPhone::zdroj(kontejner_);
        QDir().mkpath(telefon_);
        zaznamy_ = TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zaznamy")) +
                   QStringLiteral("/iphone-prevzate.json");
    }

    void TearDown() override {
        ::unsetenv("KVELO_TEST_ICLOUD");
        PrevzetiIPhone::testKonflikt = nullptr;
        PrevzetiIPhone::testPredZapisem = nullptr;
        SkladNaDisku::TearDown();
    }

    // A transcript as the phone app writes it, under `jmeno` in the phone's
    // folder; returns its bytes.
    QByteArray naTelefonu(const QString& jmeno, const QString& id, const QString& nazev,
                          const QString& text = QStringLiteral("Dobrý den."),
                          const QString& zdroj = QStringLiteral("iphone")) {
        Prepis p = novy(nazev, QString(), id);
        p.zdroj = zdroj;
        p.telo = QStringLiteral("**[00:00:01] Já:** ") + text;
        const QByteArray bajty = p.markdown().toUtf8();
        zapisSoubor(naTelefonu(jmeno), bajty);
        return bajty;
    }

    QString naTelefonu(const QString& jmeno) const { return telefon_ + QLatin1Char('/') + jmeno; }

    QString vIPhone(const QString& jmeno) const {
        return vKnihovne(PrevzetiIPhone::projekt + QLatin1Char('/') + jmeno);
    }

    // A transcript "Porada" on the phone, taken over by a pass; its file
    // there is porada(id).
    QString prevzaty() {
        const QString id = jedinecneId();
        naTelefonu(porada(id), id, QStringLiteral("Porada"));
        EXPECT_EQ(projdi().nove, QStringList{id});
        return id;
    }

    static QString porada(const QString& id) { return id + QStringLiteral(" Porada.md"); }

    PrevzetiIPhone::Vysledek projdi() {
        return PrevzetiIPhone::projdi(telefon_, knihovna(), zaznamy_);
    }

    // The files of the library with this id.
    static QStringList soubory(const QString& id) {
        QStringList cesty;
        for (const Prepis& p : Sklad::nactiVse()) {
            if (p.id == id) {
                cesty.append(p.url);
            }
        }
        return cesty;
    }

    // Sets a file's modification time, so that a rewrite within the same
    // clock tick still counts as a change.
    static void nastavCas(const QString& cesta, time_t cas) {
        const utimbuf casy{cas, cas};
        ::utime(QFile::encodeName(cesta).constData(), &casy);
    }

    QString kontejner_;
    QString telefon_;
    QString zaznamy_;
};

}  // namespace kvelo::test
