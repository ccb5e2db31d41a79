#pragma once

#include "core/ChyboveHlasky.h"
#include "detection/DetektorHovoru.h"
#include "permissions/KontrolaPovoleni.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The recorder's types in the signals below are complete in the generated
// meta-object code only; this header leaves them declared.
Q_MOC_INCLUDE("recorder/DotazNahravani.h")
Q_MOC_INCLUDE("recorder/NahravacStopa.h")
Q_MOC_INCLUDE("recorder/Pripravenost.h")

namespace kvelo {

class CasovacHodin;
class OvladacUpozorneni;
class HlidaniNahravky;
class Nahravac;
class OvladacNabidky;
class OvladacNahravani;
class SpravceModelu;
class ZkusebniNahravka;
class ZvukovySystem;
struct DotazNahravani;
struct NahravacPredani;
namespace Pripravenost {
struct Problem;
}

// The application's central state object: it publishes what the status
// icon, the popover, the panels, the library window and the wizard show, and
// is the one place they send the user's actions to. The work behind it is
// done by its controllers, each with one topic: the recording's lifecycle
// (OvladacNahravani), its safeguards and questions (HlidaniNahravky), the
// offer of a detected call (OvladacNabidky), what the user is told
// (OvladacUpozorneni) and the wizard's test recording (ZkusebniNahravka). They change
// the published state only through the setters here.
//
// Each published field has a getter, a setter and one changed signal
// carrying the new value, emitted only when the value really changes. Every
// field is read and written on the main thread only; work on other threads
// hands its result to the main thread first (see zapojOvladac() in
// app/ZapojOvladac.h, which installs those hand-overs).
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

    ~AppStav() override;

    Nahravac& nahravac();
    DetektorHovoru& detektor() { return *detektor_; }

    // The controllers, for one another.
    OvladacNahravani& ovladacNahravani() { return *nahravani_; }
    HlidaniNahravky& hlidani() { return *hlidani_; }
    ZkusebniNahravka& zkusebniNahravka() { return *zkusebni_; }
    OvladacUpozorneni& ovladacUpozorneni() { return *ovladacUpozorneni_; }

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
    bool cekaNaPrepis() const;
    const std::optional<QString>& upozorneni() const { return upozorneni_; }
    const std::optional<QString>& problemModelu() const { return problemModelu_; }
    const std::optional<QString>& chybiPovoleni() const { return chybiPovoleni_; }
    const std::optional<LidskaChyba>& chybaStartu() const { return chybaStartu_; }
    const std::optional<QString>& dostupnaAktualizace() const { return dostupnaAktualizace_; }
    const std::optional<Pripravenost::Problem>& nepripraveno() const;
    const std::optional<DotazNahravani>& dotaz() const;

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

    // Readable fields that only the controllers change.
    bool varovanoOznameni() const { return varovanoOznameni_; }
    void setVarovanoOznameni(bool hodnota);
    const std::optional<QString>& zkusebniSeance() const;

    // Derived, read-only.
    // A recording is in progress: `seance` is set.
    bool nahrava() const { return seance_.has_value(); }
    // Seconds from the start of `seance` to `ted`; 0 when not recording.
    // Grows only when `ted` is refreshed.
    double delkaNahravani() const;
    // The wizard's test-recording attempt waits for its start.
    bool zkusebniStartCeka() const;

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
    // Whether the controllers open windows of their own accord now.
    bool oteviraOkna() const;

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
    // Whether Kvelo started again while it runs opens the library window:
    // not over an open wizard, which stays in front.
    static bool otevritKnihovnuZnovu(bool pruvodceOtevreny);
    // Opens the desktop's settings at `adresa` (a NastaveniSystemu place);
    // when no program for it is installed or it does not start, logs it and
    // tells the user instead of doing nothing, and returns false. Main
    // thread.
    static bool otevriNastaveni(const QString& adresa);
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
    friend class OvladacUpozorneni;

    // The published fields whose types the recorder defines, kept out of
    // this header.
    struct PoleNahravace;

    AppStav();
    // The object itself, for zapojOvladac() and the notices before it has
    // marked its run.
    static AppStav& jedina();

    // Ends what spust() connected and scheduled.
    void zrusSledovani();
    void priZmeneFronty();

    // Stores a published field and emits its signal when the value changed.
    template <class T, class Signal>
    bool nastav(T& pole, const T& hodnota, Signal zmena);

    std::unique_ptr<DetektorHovoru> detektor_;
    std::optional<ZjistenyHovor> nabidka_;
    std::optional<int> zbyvaOdpocet_;
    std::optional<Seance> seance_;
    // The recording's start in milliseconds since the epoch. The length is
    // read ten times a second while recording, by the tray's item and the
    // popover; the start is a local time, whose every conversion consults
    // the time-zone rules (a stat of the zone's file).
    qint64 zacatekSeanceMs_ = 0;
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
    std::unique_ptr<PoleNahravace> poleNahravace_;
    // Subscriptions made at start-up, kept for the whole run.
    std::vector<QMetaObject::Connection> sledovani_;
    // The clean-up of old audio: 60 s after the start, then every 6 hours.
    std::unique_ptr<CasovacHodin> uklidPoStartu_;
    std::unique_ptr<CasovacHodin> uklidTimer_;
    std::optional<bool> oknaProTesty_;

    std::unique_ptr<OvladacUpozorneni> ovladacUpozorneni_;
    std::unique_ptr<ZkusebniNahravka> zkusebni_;
    std::unique_ptr<HlidaniNahravky> hlidani_;
    std::unique_ptr<OvladacNahravani> nahravani_;
    std::unique_ptr<OvladacNabidky> nabidky_;
};

}  // namespace kvelo
