#pragma once

#include "ui/spolecne/LiTlacitko.h"

namespace kvelo {

class LiText;

// The large record button shown while nothing records: the application's
// icon, "Nahrát" over what happens on a detected call, and the shortcut.
class LiTlacitkoNahrat : public LiTlacitko {
    Q_OBJECT

public:
    explicit LiTlacitkoNahrat(const QString& podtitul, QWidget* rodic = nullptr);

    void nastavPodtitul(const QString& podtitul);
    QString podtitul() const;

private:
    LiText* podtitul_;
};

}  // namespace kvelo
