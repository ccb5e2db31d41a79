#pragma once

#include "wizard/PruvodceSluzby.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kvelo {

class Nastaveni;
class OvladacNahravani;
class ZkusebniNahravka;
class ZverejnenyStav;
struct Prepis;

// The wizard's test recording on the application's own road: the
// recording's controller starts a recording flagged as a test, stops it and
// queues it for processing; this service follows it on a 0.05 s tick while it runs
// and reads its stored record every 0.5 s until the transcript is saved.
// Everything it reports goes to the one callback of the attempt. Main
// thread.
class SluzbaZkusebniNahravkyKvelo final : public QObject, public SluzbaZkusebniNahravky {
public:
    // Seconds into the recording at which the sample meeting starts.
    static constexpr double zacatekUkazky = 1.5;
    // Seconds a pending transcript may take once the model is ready.
    static constexpr double limitZpracovani = 900;

    // Plays the sample meeting's clip (the file) without waiting; destroying
    // the result cuts it off. Null, with `chyba` filled in, when it could not
    // start.
    using PrehravacUkazky =
        std::function<std::shared_ptr<void>(const QString& soubor, QString& chyba)>;

    SluzbaZkusebniNahravkyKvelo(ZverejnenyStav& stav, OvladacNahravani& nahravani,
                                ZkusebniNahravka& zkusebni, const Nastaveni& nastaveni,
                                std::shared_ptr<SluzbaModeluPrepisu> model,
                                PrehravacUkazky prehravac = {});
    ~SluzbaZkusebniNahravkyKvelo() override;

    void zacni(std::function<void(const UdalostZkusebniNahravky&)> udalost) override;
    void zastavAPrepis() override;
    void zrus() override;
    std::optional<PruvodceUkazkaSchuzky> ukazka() override;
    bool vystupZtlumeny() override;
    // From the sound server's news of its outputs; a burst of news is told
    // once.
    std::unique_ptr<OdberPruvodce> sledujVystup(std::function<void()> zmena) override;

    static VysledekZkusebniNahravky vysledek(const Prepis& prepis);

private:
    void tikNahravani();
    void sledujZpracovani();
    void tikZpracovani();
    void posli(const UdalostZkusebniNahravky& udalost);
    void posliKonec(const UdalostZkusebniNahravky& udalost);
    void posliChybu(const QString& veta);
    // The call took the recording over: where it is stopped now.
    QString chybaZacalHovor() const;
    void zastavCasovacAUkazku();
    void spustCasovac(int ms, void (SluzbaZkusebniNahravkyKvelo::*tik)());
    void spustUkazku();

    ZverejnenyStav& stav_;
    OvladacNahravani& nahravani_;
    ZkusebniNahravka& zkusebni_;
    // Whose transcription language chooses the sample meeting's clip.
    const Nastaveni& nastaveni_;
    std::shared_ptr<SluzbaModeluPrepisu> model_;
    PrehravacUkazky prehravac_;
    std::function<void(const UdalostZkusebniNahravky&)> udalost_;
    std::optional<QString> idSeance_;
    QTimer* casovac_ = nullptr;
    // Since the attempt started, set back when a permission answer arrives.
    QElapsedTimer startPokusu_;
    qint64 posunStartuMs_ = 0;
    std::shared_ptr<void> ukazka_;
    bool ukazkaSpustena_ = false;
    bool cekaloNaPovoleni_ = false;
    // The following of processing.
    QElapsedTimer limit_;
    bool cekaloNaModel_ = false;
    bool znovuZarazeno_ = false;
};

}  // namespace kvelo
