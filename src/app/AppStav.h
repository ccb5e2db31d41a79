#pragma once

#include "detection/DetektorHovoru.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacStopa.h"
#include "recorder/Pripravenost.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QObject>

#include <optional>

namespace kvelo {

class SpravceModelu;

// The application's central state object: it owns the recorder and the call
// detector, publishes the call offered to the user with its countdown, and
// hands on as signals what the layers below report through the hooks that
// zapojOvladac() (app/ZapojOvladac.h) installs. Main thread only.
class AppStav final : public QObject, public NabidkaHovoru {
    Q_OBJECT

public:
    // The one state object; throws std::logic_error when zapojOvladac() has
    // not run yet.
    static AppStav& shared();

    Nahravac& nahravac() { return *nahravac_; }
    DetektorHovoru& detektor() { return *detektor_; }

    std::optional<ZjistenyHovor> nabidka() const override { return nabidka_; }
    std::optional<int> zbyvaOdpocet() const override { return zbyvaOdpocet_; }
    void setNabidka(const std::optional<ZjistenyHovor>& nabidka);
    void setZbyvaOdpocet(std::optional<int> sekund);
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet() override;

    // A recording runs. Nothing records yet, so it stays false until the
    // recorder is started from here.
    bool nahrava() const { return nahrava_; }
    void setNahrava(bool nahrava);

    // The id of the recording this program captures now, which the
    // processing queue leaves alone; nothing while none runs.
    const std::optional<QString>& nahravanaSeance() const { return nahravanaSeance_; }
    void setNahravanaSeance(const std::optional<QString>& id);

    // Why recording would fail now, for the menu bar; absent when ready.
    const std::optional<Pripravenost::Problem>& nepripraveno() const { return nepripraveno_; }
    void setNepripraveno(const std::optional<Pripravenost::Problem>& problem);

    // Posts an insistent notice; whoever shows notices listens to oznameni.
    void oznam(const QString& titulek, const QString& text);

    // Gives the readiness check what it reads of the application (this
    // state, the model manager, the wizard's window, the sound server) and,
    // in the production build on real data, starts it.
    void spustPripravenost(SpravceModelu* modely);

signals:
    void nabidkaChanged();
    void zbyvaOdpocetChanged();
    void nahravaChanged();
    void nepripravenoChanged();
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

    std::unique_ptr<Nahravac> nahravac_;
    std::unique_ptr<DetektorHovoru> detektor_;
    std::optional<ZjistenyHovor> nabidka_;
    std::optional<int> zbyvaOdpocet_;
    bool nahrava_ = false;
    std::optional<QString> nahravanaSeance_;
    std::optional<Pripravenost::Problem> nepripraveno_;
};

}  // namespace kvelo
