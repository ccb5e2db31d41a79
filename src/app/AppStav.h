#pragma once

#include "core/CasovacHodin.h"
#include "core/ChyboveHlasky.h"
#include "core/RezimDetekce.h"
#include "detection/DetektorHovoru.h"
#include "permissions/KontrolaPovoleni.h"
#include "platform/energie/DrzeniSpanku.h"
#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacStopa.h"
#include "recorder/OknoZvuku.h"
#include "recorder/PojistkaZapomenute.h"
#include "recorder/Pripravenost.h"
#include "store/Prepis.h"
#include "store/Seance.h"
#include "wizard/ZkusebniPokus.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

class SpravceModelu;

// The application's central state object: it owns the recorder and the call
// detector, holds the recording in progress and the call being offered, and
// publishes what the status icon, the popover, the panels, the library
// window and the wizard show. Each published field has a getter, a setter
// and one changed signal carrying the new value, emitted only when the value
// really changes. Every field is read and written on the main thread only;
// work on other threads hands its result to the main thread first (see
// zapojOvladac() in app/ZapojOvladac.h, which installs those hand-overs).
class AppStav final : public QObject, public NabidkaHovoru {
    Q_OBJECT

public:
    // How a message reaches the user.
    enum class ZpusobOznameni {
        oznameni,  // a desktop notification
        panel,     // the own floating notice panel
    };

    // The own notice panel, a view: the interface installs it at start.
    struct PanelHlasek {
        std::function<void(const QString& titulek, const QString& text)> ukaz;
        std::function<void()> zavri;
    };

    // The warning the recording tick shows when the computer's sound stays
    // silent.
    static const QString zpravaTicho;
    // Why a recording stopped before 3 s leaves nothing behind.
    static const QString zpravaKratka;

    // The one state object, made on first use and kept to the end of the
    // process; throws std::logic_error when zapojOvladac() has not run yet.
    static AppStav& shared();

    Nahravac& nahravac() { return *nahravac_; }
    DetektorHovoru& detektor() { return *detektor_; }

    // The published fields.
    std::optional<ZjistenyHovor> nabidka() const override { return nabidka_; }
    std::optional<int> zbyvaOdpocet() const override { return zbyvaOdpocet_; }
    const std::optional<Seance>& seance() const { return seance_; }
    const QDateTime& ted() const { return ted_; }
    float urovenMic() const { return urovenMic_; }
    float urovenSystem() const { return urovenSystem_; }
    const QList<Seance>& zpracovavane() const { return zpracovavane_; }
    // A recording that was stopped or is in the queue still waits for its
    // transcript.
    bool cekaNaPrepis() const { return dobiha_.has_value() || !zpracovavane_.isEmpty(); }
    const std::optional<QString>& upozorneni() const { return upozorneni_; }
    const std::optional<QString>& problemModelu() const { return problemModelu_; }
    const std::optional<QString>& chybiPovoleni() const { return chybiPovoleni_; }
    const std::optional<LidskaChyba>& chybaStartu() const { return chybaStartu_; }
    const std::optional<QString>& dostupnaAktualizace() const { return dostupnaAktualizace_; }
    const std::optional<Pripravenost::Problem>& nepripraveno() const { return nepripraveno_; }
    const std::optional<DotazNahravani>& dotaz() const { return dotaz_; }

    void setNabidka(const std::optional<ZjistenyHovor>& hodnota);
    void setZbyvaOdpocet(std::optional<int> hodnota);
    // Setting or clearing it also starts or ends `nahrava`.
    void setSeance(const std::optional<Seance>& hodnota);
    void setTed(const QDateTime& hodnota);
    void setUrovenMic(float hodnota);
    void setUrovenSystem(float hodnota);
    void setZpracovavane(const QList<Seance>& hodnota);
    void setUpozorneni(const std::optional<QString>& hodnota);
    void setProblemModelu(const std::optional<QString>& hodnota);
    void setChybiPovoleni(const std::optional<QString>& hodnota);
    void setChybaStartu(const std::optional<LidskaChyba>& hodnota);
    void setDostupnaAktualizace(const std::optional<QString>& hodnota);
    void setNepripraveno(const std::optional<Pripravenost::Problem>& hodnota);
    void setDotaz(const std::optional<DotazNahravani>& hodnota);

    // Readable fields that only the object's own operations change.
    bool varovanoOznameni() const { return varovanoOznameni_; }
    void setVarovanoOznameni(bool hodnota);
    const std::optional<QString>& zkusebniSeance() const { return zkusebniSeance_; }

    // Derived, read-only.
    // A recording is in progress: `seance` is set.
    bool nahrava() const { return seance_.has_value(); }
    // Seconds from the start of `seance` to `ted`; 0 when not recording.
    // Grows only when `ted` is refreshed.
    double delkaNahravani() const;
    // The wizard's test-recording attempt waits for its start.
    bool zkusebniStartCeka() const { return zkusebniPokus_.ceka(); }

    // Cancels a waiting test-recording attempt and logs so; nothing
    // otherwise. The wizard calls it when its test recording is abandoned.
    void zrusZkusebniPokus();

    // Connects the object to the recorder, the detector, the processing
    // queue and the detection-mode setting, puts unfinished recordings back
    // into processing and schedules the clean-up of old audio. The
    // application calls it once while launching, after zapojOvladac().
    void spust();

    // A detected call started or ended (the detector's reports).
    void hovorZacal(const ZjistenyHovor& hovor);
    void hovorSkoncil(const ZjistenyHovor& hovor);

    // The offer: its countdown and the answers of the offer panel.
    void spustOdpocet();
    void prijmoutNabidku();
    void odmitnoutNabidku();
    void vzdyNahravatTutoAplikaci();
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet() override;
    void zavriNabidku();

    // Starts a recording: of a detected call or by hand (`hovor` none), into
    // a forced project, with a notification titled `oznamit` once it runs,
    // or as the wizard's test recording. The outcome shows in `seance`,
    // `upozorneni` and `chybaStartu`.
    void zacniNahravat(const std::optional<ZjistenyHovor>& hovor = std::nullopt,
                       const std::optional<QString>& projekt = std::nullopt,
                       const std::optional<QString>& oznamit = std::nullopt, bool zkusebni = false);
    // Stops a running recording, else records the offered call (or by hand).
    void prepniNahravani();

    // Finishes the recording and hands it to processing; `zpracovatDo`
    // limits processing to that many seconds of recording time. Nothing
    // when not recording.
    void zastavit(std::optional<double> zpracovatDo = std::nullopt);
    // Ends the recording and moves its folder to the Trash, unprocessed.
    void zahodit();

    // The answers to the question while recording.
    void odpovedNahravatDal();
    void odpovedZastavit();

    // The notice card's close action.
    void skrytUpozorneni();

    // For tests: the recorder on `zvuk` (without the system's sleep
    // notices) and the given detector in place of the real ones. Call
    // zapojOvladac() afterwards to hook them up.
    void nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                        std::unique_ptr<DetektorHovoru> detektor);
    // For tests: undoes spust(), so that the object again only publishes
    // what the hooks report, and stops the detector.
    void odpojProTesty();
    // For tests: whether the object opens the permission window and the
    // question panel of its own accord, which it otherwise does in the
    // production build on real data only (Identita::ostryProvoz()); none
    // goes back to that rule.
    void nastavOknaProTesty(std::optional<bool> otevira) { oknaProTesty_ = otevira; }

    // The one way to tell the user something outside the windows. Main
    // thread. Posts a desktop notification (a click opens the transcript
    // `id`); a loud message whose notification would not arrive is also
    // logged and, in the production build on real data, shown in the own
    // notice panel.
    static void oznam(const QString& titulek, const QString& text,
                      const std::optional<QString>& id = std::nullopt, bool hlasite = false);
    // The same with the kind of run given: oznam() passes
    // Identita::ostryProvoz().
    static void oznamVBehu(const QString& titulek, const QString& text,
                           const std::optional<QString>& id, bool hlasite, bool ostryProvoz);
    // `panel` when the message is loud and notifications would not arrive.
    static ZpusobOznameni zpusobOznameni(bool hlasite, bool oznameniNedorazi);
    // Opens the desktop's settings at `adresa` (a NastaveniSystemu place);
    // when no program for it is installed or it does not start, logs it and
    // tells the user instead of doing nothing. Main thread.
    static void otevriNastaveni(const QString& adresa);
    // The sentence while a recording waits for the microphone or the
    // computer-sound permission; none otherwise.
    static std::optional<QString> vetaCekaNaPovoleni(const KontrolaPovoleni::Stav& stav);

    // Installs the own notice panel (the interface does, at start); without
    // it a message meant for the panel is only logged and notified.
    static void nastavPanelHlasek(PanelHlasek panel);
    // Closes the notice panel when one is on screen.
    static void zavriPanelHlasek();

    // Gives the readiness check what it reads of the application (this
    // state, the model manager, the wizard's window, the sound server) and,
    // in the production build on real data, starts it.
    void spustPripravenost(SpravceModelu* modely);

signals:
    void nabidkaChanged(const std::optional<kvelo::ZjistenyHovor>& hodnota);
    void zbyvaOdpocetChanged(std::optional<int> hodnota);
    void seanceChanged(const std::optional<kvelo::Seance>& hodnota);
    void tedChanged(const QDateTime& hodnota);
    void urovenMicChanged(float hodnota);
    void urovenSystemChanged(float hodnota);
    void zpracovavaneChanged(const QList<kvelo::Seance>& hodnota);
    void upozorneniChanged(const std::optional<QString>& hodnota);
    void problemModeluChanged(const std::optional<QString>& hodnota);
    void chybiPovoleniChanged(const std::optional<QString>& hodnota);
    void chybaStartuChanged(const std::optional<kvelo::LidskaChyba>& hodnota);
    void dostupnaAktualizaceChanged(const std::optional<QString>& hodnota);
    void nepripravenoChanged(const std::optional<kvelo::Pripravenost::Problem>& hodnota);
    void dotazChanged(const std::optional<kvelo::DotazNahravani>& hodnota);
    // The derived `nahrava` changed with `seance`.
    void nahravaChanged(bool hodnota);

    // A message was posted through oznam().
    void oznameni(const QString& titulek, const QString& text);

    // What the layers below report, each on the main thread, named after the
    // hook it comes from.
    void zpracovaniZmena();                                       // Zpracovani::onZmena
    void zpracovaniHotovo(const kvelo::Prepis& prepis);           // Zpracovani::onHotovo
    void zpracovaniSelhalo(const kvelo::Seance& seance);          // Zpracovani::onSelhalo
    void zpracovaniCekaNaModel();                                 // Zpracovani::onCekaNaModel
    void skladOdeprenPristup(const QString& popisSlozky);         // Sklad::priOdepreniPristupu
    void nahravacSegment(const kvelo::Segment& segment);          // Nahravac::onSegment
    void nahravacChyba(const QString& text);                      // Nahravac::onChyba
    void nahravacPredani(const kvelo::NahravacPredani& predani);  // Nahravac::onPredani
    void detektorZacatek(const kvelo::ZjistenyHovor& hovor);      // DetektorHovoru::onZacatek
    void detektorKonec(const kvelo::ZjistenyHovor& hovor);        // DetektorHovoru::onKonec

private:
    friend void zapojOvladac();

    AppStav();
    // The object itself, for zapojOvladac() before it has marked its run.
    static AppStav& jedina();

    // Ends what spust() connected and scheduled.
    void zrusSledovani();
    // The handlers of what the layers below report (spust()).
    void priSegmentu(const Segment& segment);
    void priProblemu(const QString& text);
    void priZmeneFronty();
    void priHotovemPrepisu(const Prepis& prepis);
    void priSelhani(const Seance& seance);
    void priRezimu(RezimDetekce rezim);

    void nespustilo(const QString& veta, const std::optional<ZjistenyHovor>& hovor);
    // The start once the microphone answered.
    void zacniSPovolenim(bool povoleno, const std::optional<ZjistenyHovor>& hovor,
                         const std::optional<QString>& projekt,
                         const std::optional<QString>& oznamit, bool zkusebni,
                         std::optional<int> pokus);
    void varujPredStartem(const QString& varovani);

    // The recording tick and its safeguards.
    void tik();
    void hlidejSpolehlivost();
    void krokPojistky(double cas);
    void vyhodnotMisto(std::optional<std::int64_t> volno, const QString& id);
    // Seconds from the start of the recording to `ted`.
    double casNahravky() const;

    // The questions and the meeting's afterrun.
    void zacniDoznivani(const ZjistenyHovor& hovor);
    void krokDoznivani(double cas);
    void ukazDotaz(const DotazNahravani& dotaz);
    void zavriDotaz();

    std::optional<Seance> ukonciNahravani();

    // Whether the object opens windows of its own accord now.
    bool oteviraOkna() const;

    // Stores a published field and emits its signal when the value changed.
    template <class T, class Signal>
    bool nastav(T& pole, const T& hodnota, Signal zmena);

    std::shared_ptr<ZvukovySystem> zvuk_;
    std::unique_ptr<Nahravac> nahravac_;
    std::unique_ptr<DetektorHovoru> detektor_;
    std::optional<ZjistenyHovor> nabidka_;
    std::optional<int> zbyvaOdpocet_;
    std::optional<Seance> seance_;
    QDateTime ted_;
    float urovenMic_ = 0;
    float urovenSystem_ = 0;
    QList<Seance> zpracovavane_;
    std::optional<QString> upozorneni_;
    std::optional<QString> problemModelu_;
    std::optional<QString> chybiPovoleni_;
    std::optional<LidskaChyba> chybaStartu_;
    bool varovanoOznameni_ = false;
    std::optional<QString> dostupnaAktualizace_;
    std::optional<Pripravenost::Problem> nepripraveno_;
    std::optional<DotazNahravani> dotaz_;
    std::optional<QString> zkusebniSeance_;
    ZkusebniPokus zkusebniPokus_;
    // Applications whose offer the user declined, until their call ends.
    QSet<QString> odmitnuto_;
    // The offer's 1 s countdown, and the recording's 0.1 s tick.
    std::unique_ptr<CasovacHodin> odpocetTimer_;
    std::unique_ptr<CasovacHodin> tikTimer_;
    // Keeps the computer awake while recording; releasing it ends that.
    std::unique_ptr<DrzeniSpanku> aktivitaSpanku_;
    std::optional<QDateTime> tichoSystemuOd_;
    bool tichoZobrazeno_ = false;
    bool tichoSkryto_ = false;
    QSet<QString> ohlaseneProblemy_;
    // Subscriptions made at start-up, kept for the whole run.
    std::vector<QMetaObject::Connection> sledovani_;
    // The recording that belongs to a detected call and ends with it.
    std::optional<QString> seanceZDetekce_;
    // A just-stopped recording whose last segments may still be reported.
    std::optional<Seance> dobiha_;
    HlidacMista hlidacMista_{false};
    PojistkaZapomenute pojistka_{0};
    DoznivaniSchuzky doznivani_;
    // A recording the user continues after its meeting ended.
    std::optional<QString> odpojenaOdDetekce_;
    OknoZvuku oknoOstatni_;
    // The start of `seance` in milliseconds since the epoch, for the tick.
    qint64 zacatekMs_ = 0;
    QDateTime varovaniMistaPoslano_;
    // The clean-up of old audio: 60 s after the start, then every 6 hours.
    std::unique_ptr<CasovacHodin> uklidPoStartu_;
    std::unique_ptr<CasovacHodin> uklidTimer_;
    std::optional<bool> oknaProTesty_;
};

}  // namespace kvelo
