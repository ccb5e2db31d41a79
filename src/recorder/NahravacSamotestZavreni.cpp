#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Samotest.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacSamotest.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvelo::NahravacSamotest {

namespace {

using namespace std::chrono_literals;

// Holds a track's write queue: the track tells of a source's change on that
// queue outside its lock, and the suite's callback waits there until the
// gate opens.
class Zavora {
public:
    void otevri() {
        {
            const std::lock_guard zamek(zamek_);
            otevrena_ = true;
        }
        podminka_.notify_all();
    }
    bool otevrena() const {
        const std::lock_guard zamek(zamek_);
        return otevrena_;
    }
    // Until the gate opens, at most `limit`.
    void cekej(std::chrono::duration<double> limit) const {
        std::unique_lock zamek(zamek_);
        podminka_.wait_for(zamek, limit, [this] { return otevrena_; });
    }

private:
    mutable std::mutex zamek_;
    mutable std::condition_variable podminka_;
    bool otevrena_ = false;
};

struct Zadrzena {
    std::shared_ptr<NahravacStopa> stopa;
    std::shared_ptr<Zavora> zavora = std::make_shared<Zavora>();
    std::shared_ptr<QStringList> chyby = std::make_shared<QStringList>();
};

// A system track in `slozka` whose first source takes over with the first of
// `bufferu` queued tenths of a second and then holds the write queue until
// the gate opens: the rest waits queued behind it.
Zadrzena zadrzenaStopa(Beh& b, const QDir& slozka, int bufferu) {
    slozka.mkpath(QStringLiteral("."));
    Zadrzena z;
    NahravacStopa::Zpetna zpetna;
    zpetna.chyba = [chyby = z.chyby](const QString& text) { chyby->append(text); };
    // The suite's own thread is never held; a gate that never opens lets
    // the queue go on after a while, so nothing hangs.
    zpetna.zmena = [zavora = z.zavora, suite = std::this_thread::get_id()] {
        if (std::this_thread::get_id() != suite) {
            zavora->cekej(60s);
        }
    };
    z.stopa = NahravacStopa::create(Stopa::system, slozka.path(), Hodiny::ted(), zpetna);
    const int zdroj = z.stopa->novyZdroj(true);
    for (int i = 0; i < bufferu; ++i) {
        z.stopa->zarad(b.buf(b.f.mono48), std::nullopt, zdroj);
    }
    return z;
}

// What the log gained since `od` bytes.
QString logOd(qint64 od) {
    logVyprazdni();
    QFile f(Cesty::logSoubor());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(od)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

}  // namespace

void zavreniSPlnouFrontou(Beh& b) {
    Kontroly& k = b.k;

    // A queue that empties well within the limit is written whole.
    {
        Zadrzena z = zadrzenaStopa(b, QDir(b.slozka.filePath(QStringLiteral("zavreni-dopsat"))), 3);
        std::thread otevreni([zavora = z.zavora] {
            std::this_thread::sleep_for(100ms);
            zavora->otevri();
        });
        z.stopa->zavri();
        otevreni.join();
        const std::int64_t snimku =
            snimkuSouboru(b.slozka.filePath(QStringLiteral("zavreni-dopsat/system-001.caf")));
        k.over(z.chyby->isEmpty() && snimku == 14400, [&] {
            return QStringLiteral("zavření má počkat, až se fronta zápisu dopíše: ") +
                   QString::number(snimku) + QStringLiteral(" snímků, čekáno 14400, ") +
                   SamotestHodnota::seznam(*z.chyby);
        });
    }

    // A queue held past the limit: closing returns at the limit, logs that
    // the rest is dropped and tells the user how much the recording lacks.
    logVyprazdni();
    const qint64 delkaLogu = QFileInfo(Cesty::logSoubor()).size();
    Zadrzena z = zadrzenaStopa(b, QDir(b.slozka.filePath(QStringLiteral("zavreni-limit"))), 5);
    std::thread pojistka([zavora = z.zavora] {
        zavora->cekej(10s);
        zavora->otevri();
    });
    z.stopa->zavri(0.3);
    const bool poLimitu = !z.zavora->otevrena();
    z.zavora->otevri();
    pojistka.join();
    k.over(poLimitu,
           "zavření s frontou zápisu plnou déle než limit má skončit po limitu 0,3\u00A0s");
    const QString radek = QStringLiteral(
        "Nahrávač: system frontu zápisu se nepodařilo dopsat do 0.3 s, zbytek se zahodí");
    k.over(logOd(delkaLogu).contains(radek),
           [&] { return QStringLiteral("po limitu zavření chybí v logu řádek „") + radek + u'“'; });
    const QString ztrata = zpravaNezapsanoPriStopu(false, 0.5);
    k.over(*z.chyby == QStringList{ztrata}, [&] {
        return QStringLiteral("zahozený zbytek fronty má nahrávka ohlásit jako problém: ") +
               SamotestHodnota::seznam(*z.chyby);
    });
}

}  // namespace kvelo::NahravacSamotest
