#pragma once

#include "core/ChyboveHlasky.h"
#include "detection/ZjistenyHovor.h"
#include "store/Seance.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// The recorder's types in the signals below are complete in the generated
// meta-object code only; this header leaves them declared.
Q_MOC_INCLUDE("recorder/DotazNahravani.h")
Q_MOC_INCLUDE("recorder/Pripravenost.h")

namespace kvelo {

struct DotazNahravani;
namespace Pripravenost {
struct Problem;
}

// What the status icon, the popover, the panels and the library window show
// of the application: the offer, the running recording, the recordings in
// processing and the notices. The controllers write it, the views read it
// and follow its signals.
//
// Each field has a getter, a setter and one changed signal carrying the new
// value, emitted only when the value really changes. Every field is read and
// written on the main thread only.
class ZverejnenyStav : public QObject {
    Q_OBJECT

public:
    ZverejnenyStav();
    ~ZverejnenyStav() override;

    std::optional<ZjistenyHovor> nabidka() const { return nabidka_; }
    std::optional<int> zbyvaOdpocet() const { return zbyvaOdpocet_; }
    const std::optional<Seance>& seance() const { return seance_; }
    const QDateTime& ted() const { return ted_; }
    float urovenMic() const { return urovenMic_; }
    float urovenSystem() const { return urovenSystem_; }
    const QList<Seance>& zpracovavane() const { return zpracovavane_; }
    const std::optional<QString>& upozorneni() const { return upozorneni_; }
    const std::optional<QString>& problemModelu() const { return problemModelu_; }
    const std::optional<QString>& chybiPovoleni() const { return chybiPovoleni_; }
    // No sound server answers: nothing can be recorded until one runs.
    bool serverZvukuNebezi() const { return serverZvukuNebezi_; }
    // The desktop shows no tray item: Kvelo's menu is a window, which
    // starting Kvelo from the application menu opens again.
    bool bezListy() const { return bezListy_; }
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
    void setServerZvukuNebezi(bool hodnota);
    void setBezListy(bool hodnota);
    void setChybaStartu(const std::optional<LidskaChyba>& hodnota);
    void setDostupnaAktualizace(const std::optional<QString>& hodnota);
    void setNepripraveno(const std::optional<Pripravenost::Problem>& hodnota);
    void setDotaz(const std::optional<DotazNahravani>& hodnota);

    // Derived, read-only.
    // A recording is in progress: `seance` is set.
    bool nahrava() const { return seance_.has_value(); }
    // Seconds from the start of `seance` to `ted`; 0 when not recording.
    // Grows only when `ted` is refreshed.
    double delkaNahravani() const;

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
    void serverZvukuNebeziChanged(bool hodnota);
    void bezListyChanged(bool hodnota);
    void chybaStartuChanged(const std::optional<kvelo::LidskaChyba>& hodnota);
    void dostupnaAktualizaceChanged(const std::optional<QString>& hodnota);
    void nepripravenoChanged(const std::optional<kvelo::Pripravenost::Problem>& hodnota);
    void dotazChanged(const std::optional<kvelo::DotazNahravani>& hodnota);
    // The derived `nahrava` changed with `seance`.
    void nahravaChanged(bool hodnota);

private:
    // The fields whose types the recorder defines, kept out of this header.
    struct PoleNahravace;

    // Stores a field and emits its signal when the value changed.
    template <class T, class Signal>
    bool nastav(T& pole, const T& hodnota, Signal zmena);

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
    bool serverZvukuNebezi_ = false;
    bool bezListy_ = false;
    std::optional<LidskaChyba> chybaStartu_;
    std::optional<QString> dostupnaAktualizace_;
    std::unique_ptr<PoleNahravace> poleNahravace_;
};

}  // namespace kvelo
