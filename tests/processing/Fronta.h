#pragma once

#include "Pomoc.h"
#include "core/Cesty.h"
#include "processing/ZpChyba.h"
#include "processing/Zpracovani.h"
#include "store/Projekt.h"
#include "store/Sklad.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kvelo::test {

// Lets the main thread's event loop deliver the queue's callbacks until
// `podminka` holds.
inline bool naHlavnim(const std::function<bool()>& podminka) {
    return dockej([&] {
        QCoreApplication::processEvents();
        return podminka();
    });
}

// Sets a file's modification time with the system's touch.
inline void dotkni(const QString& soubor, const QDateTime& kdy) {
    const QString datum = QLatin1Char('@') + QString::number(kdy.toSecsSinceEpoch());
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {"-m", "-d", datum, soubor}), 0)
        << soubor.toStdString();
}

// A queue of its own, with a substitute pipeline run installed through its
// seam: the run saves a transcript through the real store and marks the
// recording done, or throws the error a test gives it. Every test starts
// with an empty recordings folder.
class Fronta : public ::testing::Test {
protected:
    struct Beh {
        QString id;
        size_t rezim;  // index of Zpracovani::Rezim
    };

    void SetUp() override {
        QDir(Cesty::nahravky()).removeRecursively();
        QDir().mkpath(Cesty::nahravky());
        QDir(Cesty::prepisy()).removeRecursively();
        q_->beh = [this](Zpracovani&, Seance& s, const Zpracovani::Rezim& rezim) {
            {
                const std::lock_guard z(zamekBehu_);
                behy_.push_back({s.id, rezim.index()});
            }
            ++behu_;
            if (naBehu_) {
                naBehu_(s);
            }
            if (chyba_) {
                throw *chyba_;
            }
            Prepis p;
            p.id = s.id;
            p.nazev = "Porada";
            p.projekt = Projekt::nezarazeno;
            p.datum = s.zacatek;
            p.zdroj = s.zdroj;
            p.telo = "**[00:00:00] Já:** Dobrý den.";
            if (ulozitPrepis_) {
                p = Sklad::uloz(p);
                s.prepisCesta = p.url;
            }
            s.stav = StavSeance::hotovo;
            s.uloz();
            return p;
        };
        q_->dokonciAudio = [this](Zpracovani&, Seance& s) {
            const std::lock_guard z(zamekBehu_);
            behy_.push_back({s.id, 2});
        };
        q_->onSelhalo = [this](const Seance& s) { selhalo_.push_back(s); };
        q_->onCekaNaModel = [this] { ++cekaNaModel_; };
        q_->onZmena = [this] { ++zmen_; };
    }

    // The start-up recovery, off the main thread as the application runs it.
    void obnov(const std::optional<QString>& krome = std::nullopt) {
        mimoHlavniVlakno([&] { q_->obnovNedokoncene(krome); });
    }

    // Waits until every task queued so far has run.
    void dobehni() {
        q_->fronta().sync([] {});
    }

    std::vector<Beh> behy() {
        const std::lock_guard z(zamekBehu_);
        return behy_;
    }

    // A stored recording in `stav`, started `sekunda` seconds into its own
    // minute on 1 April 2026 (each call a minute later than the one before),
    // with small files of the given names.
    Seance seance(StavSeance stav, int sekunda, const QStringList& soubory = {}) {
        const QDateTime zacatek =
            QDateTime(QDate(2026, 4, 1), QTime(8, 0)).addSecs(60 * ++minuta_ + sekunda % 60);
        Seance s = Seance::nova("mac", std::nullopt, std::nullopt, zacatek);
        s.stav = stav;
        for (const QString& soubor : soubory) {
            test::zapisSoubor(s.slozka() + QLatin1Char('/') + soubor, "audio");
        }
        s.uloz();
        return s;
    }

    std::shared_ptr<Zpracovani> q_ = Zpracovani::nova();
    std::atomic<int> behu_ = 0;
    std::mutex zamekBehu_;
    std::vector<Beh> behy_;
    std::function<void(Seance&)> naBehu_;
    std::optional<ZpChyba> chyba_;
    bool ulozitPrepis_ = false;
    std::vector<Seance> selhalo_;
    std::atomic<int> cekaNaModel_ = 0;
    int zmen_ = 0;
    static inline int minuta_ = 0;
};

}  // namespace kvelo::test
