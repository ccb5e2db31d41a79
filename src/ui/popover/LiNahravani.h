#pragma once

#include "app/popover/AkcePopoveru.h"
#include "ui/LiLhuta.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kvelo {

class LiHistorie;
class LiPulzujiciTecka;
class LiText;
class LiTlacitko;
class LiUkazatele;
class LiUpozornitUcastniky;
class Nastaveni;
class PopisekIkony;
class ZverejnenyStav;

// The card that takes the record button's place while recording: the
// pulsing dot with the running time, the recorded application, the two
// meters, "Zastavit a přepsat" and "Zahodit" with its confirmation inside
// the card, and the participants' notice.
class LiNahravani : public QWidget {
    Q_OBJECT

public:
    // How long the discard question waits for an answer.
    static constexpr double naZahozeni = 6;

    LiNahravani(const ZverejnenyStav& stav, const Nastaveni& nastaveni, const LiHistorie& historie,
                const AkcePopoveru& akce, QWidget* rodic = nullptr);

    bool potvrditZahozeni() const { return potvrdit_; }
    void nastavPotvrditZahozeni(bool potvrdit);
    // The popover closed: the discard question ends.
    void priZavreni();
    void nastavOmezitPohyb(bool omezit);

    LiText& cas() { return *cas_; }
    LiText& aplikace() { return *aplikace_; }
    LiTlacitko& zastavit() { return *zastavit_; }
    LiTlacitko& zahodit() { return *zahodit_; }
    LiTlacitko& zrusit() { return *zrusit_; }
    LiTlacitko& zahoditPotvrzeni() { return *zahoditPotvrzeni_; }
    LiUkazatele& ukazatele() { return *ukazatele_; }
    // Absent while the discard question shows.
    LiUpozornitUcastniky* ucastnici() { return ucastnici_; }
    LiLhuta& lhuta() { return lhuta_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    void obnovCas();
    void obnovAplikaci();

    const ZverejnenyStav& stav_;
    const Nastaveni& nastaveni_;
    const AkcePopoveru& akce_;
    QVBoxLayout* sloupec_;
    LiPulzujiciTecka* tecka_;
    LiText* cas_;
    PopisekIkony* ikona_;
    LiText* aplikace_;
    LiUkazatele* ukazatele_;
    QWidget* normalni_;
    QWidget* otazka_;
    LiTlacitko* zastavit_;
    LiTlacitko* zahodit_;
    LiTlacitko* zrusit_;
    LiTlacitko* zahoditPotvrzeni_;
    LiUpozornitUcastniky* ucastnici_ = nullptr;
    LiLhuta lhuta_;
    bool potvrdit_ = false;
};

}  // namespace kvelo
