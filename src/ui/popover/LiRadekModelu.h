#pragma once

#include "app/modely/StahovaniModeluModel.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kvelo {

class LiPruh;
class LiText;
class LiTlacitko;

// The speech models' row of the popover: what the model manager does now
// (the title with a percentage, or "Pokračovat" when it needs the user), a
// thin bar, and that recording works meanwhile.
class LiRadekModelu : public QWidget {
    Q_OBJECT

public:
    inline static const QString prepisyPotom =
        QStringLiteral("Přepisy se udělají, až bude model stažený.");
    inline static const QString nahravatHned =
        QStringLiteral("Nahrávat můžeš hned. ") + prepisyPotom;
    inline static const QString pokracovatText = QStringLiteral("Pokračovat");

    LiRadekModelu(const SouhrnModelu& souhrn, std::function<void()> pokracovat,
                  QWidget* rodic = nullptr);

    // Shows another summary in place.
    void nastav(const SouhrnModelu& souhrn);
    // Without a sound server nothing can be recorded meanwhile: the note
    // says only when the transcripts come.
    void nastavBezServeru(bool bezServeru);

    // Missing, paused and failed models wait for the user; the others are
    // on their way.
    static bool pozornost(SouhrnModelu::Faze::Druh druh);
    // The whole per cent of a running download; none while the size is not
    // known or the models wait for the user.
    static std::optional<QString> procenta(const SouhrnModelu& souhrn);

    LiText& titulek() { return *titulek_; }
    LiText& procenta() { return *procenta_; }
    LiTlacitko& pokracovat() { return *pokracovat_; }
    LiPruh& pruh() { return *pruh_; }
    LiText& poznamka() { return *poznamka_; }

private:
    // One element for a screen reader: the title, the percentage and what
    // recording can do meanwhile.
    void pojmenuj();

    QWidget* varovani_;
    LiText* titulek_;
    LiText* procenta_;
    LiTlacitko* pokracovat_;
    LiPruh* pruh_;
    LiText* poznamka_;
};

}  // namespace kvelo
