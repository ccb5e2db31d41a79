#pragma once

#include "ui/LiLhuta.h"

#include <QWidget>

namespace kvelo {

class LiText;
class LiTlacitko;
class Nastaveni;

// The row at the bottom of the recording card that copies the sentence for
// the other participants, then shows the confirmation for 6 s.
class LiUpozornitUcastniky : public QWidget {
    Q_OBJECT

public:
    // How long the confirmation stays.
    static constexpr double naPotvrzeni = 6;

    // `nastaveni` chooses the sentence's language.
    explicit LiUpozornitUcastniky(const Nastaveni& nastaveni, bool zkopirovano = false,
                                  QWidget* rodic = nullptr);

    bool zkopirovano() const { return zkopirovano_; }
    LiTlacitko& tlacitko() { return *tlacitko_; }
    LiText& potvrzeni() { return *text_; }
    LiLhuta& lhuta() { return lhuta_; }
    // The context menu: one entry per language.
    void ukazNabidku(const QPoint& kde);

private:
    void nastavZkopirovano(bool zkopirovano);

    const Nastaveni& nastaveni_;
    LiTlacitko* tlacitko_;
    QWidget* potvrzeni_;
    LiText* text_;
    LiLhuta lhuta_;
    bool zkopirovano_ = false;
};

}  // namespace kvelo
