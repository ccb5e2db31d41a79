#pragma once

#include "app/popover/PopoverModel.h"
#include "app/popover/PopoverVyber.h"
#include "ui/popover/LiHistorie.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kvelo {

class LiHlavicka;
class LiNahravani;
class LiPaticka;
class LiSekcePosledni;
class LiSekceZpracovani;
class LiTlacitkoNahrat;
class LiUpozorneni;
class ZverejnenyStav;

// The tray's popover: the header, the record button or the recording card,
// the question of a running recording, one notice card, the speech-model
// row, the recordings in processing or failed, the newest transcripts and
// the footer. 360 px wide and as high as its content; it follows its
// model's changed signals and rebuilds only the section whose data changed.
// Made once by the tray, which shows it as a frameless popup under its icon;
// the model outlives it. Main thread only.
class PopoverView : public QWidget {
    Q_OBJECT

public:
    explicit PopoverView(PopoverModel& model, QWidget* rodic = nullptr);
    ~PopoverView() override;

    // The places other views fill: the question content of a running
    // recording and the speech-model row (shown while the models are not all
    // ready). Each takes the widget over; null empties the place.
    void nastavDotaz(QWidget* obsah);
    void nastavRadekModelu(QWidget* radek);
    QWidget* radekModelu() const { return radekModelu_; }
    // The state the popover shows, for the rows that others add to it.
    const ZverejnenyStav& stav() const { return stav_; }

    // The desktop's wish for less motion: the dot does not pulse and the
    // meters do not glide.
    void nastavOmezitPohyb(bool omezit);

    // The meters' history: the popover's own unless the renders give their
    // own sample picture.
    void pouzijHistorii(LiHistorie& historie);
    const LiHistorie& historie() const { return *historie_; }

    // Closes the popover, then runs `akce`.
    void zavriAPotom(const std::function<void()>& akce);

    // How many recent transcripts show now.
    int pocetPoslednich() const;
    // The processing section's list now.
    QList<Seance> zpracovani() const;
    // Reads the failed recordings of the last week in the background; the
    // result replaces the list when it arrives. Every opening does it.
    void nactiChybne();
    // After a retry: that recording leaves the failed list.
    void obnovZpracovani(const QString& id);

    LiHlavicka& hlavicka() { return *hlavicka_; }
    LiTlacitkoNahrat& nahrat() { return *nahrat_; }
    LiNahravani* karta() { return karta_; }
    LiUpozorneni* upozorneni() { return upozorneni_; }
    LiSekceZpracovani* sekceZpracovani() { return zpracovani_; }
    LiSekcePosledni& sekcePosledni() { return *posledni_; }
    LiPaticka& paticka() { return *paticka_; }
    // Raised when a load of failed recordings has been applied.
    const QList<Seance>& chybne() const { return chybne_; }

signals:
    void chybneNacteny();

protected:
    bool event(QEvent* udalost) override;
    void paintEvent(QPaintEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    PopoverVyber::VstupRozpoctu vstupRozpoctu() const;
    void obnovNahravani();
    void obnovUpozorneni();
    void obnovZpracovaniSekci();
    void obnovPosledni();
    void obnovVysku();
    // The footer's items for the state now; they follow the recording, an
    // offered update and the wizard's progress.
    void obnovPaticku();
    void polozkaPaticky(int druh);
    // Puts `novy` into its place in the body instead of `stary`.
    void vymen(QWidget* misto, QWidget*& stary, QWidget* novy);

    PopoverModel& model_;
    const ZverejnenyStav& stav_;
    const AkcePopoveru& akce_;
    // Fed while the popover lives, hidden or not, so that one opened
    // mid-recording shows the last three seconds at once.
    LiHistorie vlastniHistorie_;
    LiHistorie* historie_ = &vlastniHistorie_;
    // The body's places, in their order; an empty place is hidden and
    // takes no spacing.
    QWidget* mistoHorni_;
    QWidget* mistoDotaz_;
    QWidget* mistoUpozorneni_;
    QWidget* mistoModelu_;
    QWidget* mistoZpracovani_;
    QWidget* mistoPosledni_;
    QWidget* mistoPaticky_;
    LiHlavicka* hlavicka_;
    LiTlacitkoNahrat* nahrat_;
    LiNahravani* karta_ = nullptr;
    QWidget* dotaz_ = nullptr;
    QWidget* dotazObsah_ = nullptr;
    LiUpozorneni* upozorneni_ = nullptr;
    QWidget* radekModelu_ = nullptr;
    LiSekceZpracovani* zpracovani_ = nullptr;
    LiSekcePosledni* posledni_ = nullptr;
    LiPaticka* paticka_ = nullptr;
    bool omezitPohyb_ = false;
    QList<Seance> chybne_;
    // What the rebuilt sections show, so that an unchanged one stays.
    std::optional<PopoverVyber::Karta> ukazanaKarta_;
    QList<Seance> ukazaneZpracovani_;
    bool ukazanoPozastaveno_ = false;
    QList<Prepis> ukazanePosledni_;
    QList<Projekt> ukazaneProjekty_;
    QStringList idsZpracovavanych_;
};

}  // namespace kvelo
