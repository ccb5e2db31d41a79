#pragma once

#include "app/ZverejnenyStav.h"
#include "ui/LiLhuta.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;

namespace kvelo {

class LiIkonoveTlacitko;
class LiOdpocet;
class LiText;
class LiTlacitko;
class NabidkaModel;
class ZverejnenyStav;

// The browsers whose calls happen in a tab, by lower-case identifier.
const QSet<QString>& liProhlizece();

// What the call-offer panel shows: the application's icon and the call,
// the question, the countdown while one runs, "Nahrát" and "Teď ne", the
// button that copies the sentence for the other participants, and the menu
// of further choices. It follows the state object's offer and countdown;
// while an offer is withdrawn it keeps showing the last one, so a panel
// that fades out does not go blank. Every answer is an operation of the
// state object or of the panel's model.
class LiNabidkaObsah : public QWidget {
    Q_OBJECT

public:
    explicit LiNabidkaObsah(NabidkaModel& model, QWidget* rodic = nullptr);
    ~LiNabidkaObsah() override;

    void nastavOmezitPohyb(bool omezit);

    // The call shown and its countdown.
    std::optional<ZjistenyHovor> zobrazeny() const;
    std::optional<int> zobrazenyOdpocet() const;
    // "v aplikaci <name>", or "v této aplikaci" without a name.
    QString vAplikaci() const;
    bool upozorneno() const { return upozorneno_; }

    // Offers of the call's application wait an hour, then declines it.
    void hodinuNenabizet();
    // Puts the further choices into `menu` as they stand now.
    void naplnMenu(QMenu& menu);

    QLabel& ikona() { return *ikona_; }
    QLabel& titulek();
    QLabel& podtitulek();
    LiOdpocet& odpocet() { return *odpocet_; }
    LiTlacitko& nahrat() { return *nahrat_; }
    LiTlacitko& tedNe() { return *tedNe_; }
    QWidget& upozornit();
    LiIkonoveTlacitko& dalsi() { return *dalsi_; }
    LiLhuta& konecUpozorneni() { return konecUpozorneni_; }

private:
    void priNabidce();
    void priOdpoctu();
    void obnov();
    void upozornitUcastniky(bool ohlasit);
    void zkopirovano();
    QString nazevAplikace() const;

    NabidkaModel& model_;
    const ZverejnenyStav& stav_;
    std::optional<ZjistenyHovor> posledni_;
    std::optional<int> posledniZbyva_;
    bool upozorneno_;
    bool omezitPohyb_ = false;
    LiLhuta konecUpozorneni_;

    QLabel* ikona_;
    LiText* titulek_;
    LiText* podtitulek_;
    LiOdpocet* odpocet_;
    LiTlacitko* nahrat_;
    LiTlacitko* tedNe_;
    LiIkonoveTlacitko* bublina_;
    LiIkonoveTlacitko* fajfka_;
    LiIkonoveTlacitko* dalsi_;
};

}  // namespace kvelo
