#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QLabel>

namespace kvelo {

// A text of the tray views in one of their fonts and colour pairs; the
// colour follows the palette's scheme whenever it changes.
class LiText : public QLabel {
    Q_OBJECT

public:
    LiText(const QString& text, const QFont& pismo, LiBarva barva, QWidget* rodic = nullptr);

    void nastavBarvu(LiBarva barva);

protected:
    void changeEvent(QEvent* udalost) override;

private:
    void obarvi();

    LiBarva barva_;
};

}  // namespace kvelo
