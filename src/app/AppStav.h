#pragma once

#include "app/OvladaceOken.h"
#include "app/ZverejnenyStav.h"
#include "detection/DetektorHovoru.h"
#include "store/Prepis.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

// The recorder's types in the signals below are complete in the generated
// meta-object code only; this header leaves them declared.
Q_MOC_INCLUDE("recorder/NahravacStopa.h")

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
struct NahravacPredani;

// The application's root: it makes the published state (ZverejnenyStav, which
// it is) and the controllers that write it, each with one topic: the
// recording's lifecycle (OvladacNahravani), its safeguards and questions
// (HlidaniNahravky), the offer of a detected call (OvladacNabidky), what the
// user is told (OvladacUpozorneni) and the wizard's test recording
// (ZkusebniNahravka). The views get the published state and the controllers
// whose actions they offer (ovladaceOken()), never this object.
//
// Every field is read and written on the main thread only; work on other
// threads hands its result to the main thread first (see zapojOvladac() in
// app/ZapojOvladac.h, which installs those hand-overs).
class AppStav final : public ZverejnenyStav, public NabidkaHovoru {
    Q_OBJECT

public:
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
    // What the windows are built from.
    OvladaceOken ovladaceOken() { return {*this, *nahravani_, *nabidky_, *hlidani_}; }

    // The offer, as the detector reads and pauses it.
    std::optional<ZjistenyHovor> nabidka() const override { return ZverejnenyStav::nabidka(); }
    std::optional<int> zbyvaOdpocet() const override { return ZverejnenyStav::zbyvaOdpocet(); }
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet() override;

    // A recording that was stopped or is in the queue still waits for its
    // transcript.
    bool cekaNaPrepis() const;

    // Readable fields that only the controllers change.
    bool varovanoOznameni() const { return varovanoOznameni_; }
    void setVarovanoOznameni(bool hodnota);
    const std::optional<QString>& zkusebniSeance() const;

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

    void zavriNabidku();

    // Starts a recording: of a detected call or by hand (`hovor` none), into
    // a forced project, with a notification titled `oznamit` once it runs,
    // or as the wizard's test recording. The outcome shows in `seance`,
    // `upozorneni` and `chybaStartu`.
    void zacniNahravat(const std::optional<ZjistenyHovor>& hovor = std::nullopt,
                       const std::optional<QString>& projekt = std::nullopt,
                       const std::optional<QString>& oznamit = std::nullopt, bool zkusebni = false);

    // Finishes the recording and hands it to processing; `zpracovatDo`
    // limits processing to that many seconds of recording time. Nothing
    // when not recording.
    void zastavit(std::optional<double> zpracovatDo = std::nullopt);
    // Ends the recording and moves its folder to the Trash, unprocessed.
    void zahodit();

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
    // Whether Kvelo started again while it runs opens the library window:
    // not over an open wizard, which stays in front.
    static bool otevritKnihovnuZnovu(bool pruvodceOtevreny);

    // Gives the readiness check what it reads of the application (this
    // state, the model manager, the wizard's window, the sound server) and,
    // in the production build on real data, starts it.
    void spustPripravenost(SpravceModelu* modely);

signals:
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

    AppStav();
    // The object itself, for zapojOvladac() and the notices before it has
    // marked its run.
    static AppStav& jedina();

    // Ends what spust() connected and scheduled.
    void zrusSledovani();
    void priZmeneFronty();

    std::unique_ptr<DetektorHovoru> detektor_;
    bool varovanoOznameni_ = false;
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
