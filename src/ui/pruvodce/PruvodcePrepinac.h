#pragma once

#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceRadioVolba.h"
#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace kvelo {

// The guide's group of radio rows over options identified by position, each
// with a styled label (main text and a remark); `nastavVyber(i)` shows the
// choice, `vybrano(i)` reports a click. The title is not drawn; it names the
// group for screen readers.
class PruvodcePrepinac : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    static constexpr int mezera = PruvodceMiry::mezeraMoznosti;

    PruvodcePrepinac(const QString& titulek, const QList<QList<PruvodceBeh>>& moznosti,
                     QWidget* rodic = nullptr);

    // The option shown chosen; none, or one out of range: no mark is on.
    void nastavVyber(std::optional<int> vyber);
    std::optional<int> vyber() const { return vyber_; }
    const QList<PruvodceRadioVolba*>& volby() const { return volby_; }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::Grouping; }
    bool skrytDeti() const override { return false; }

signals:
    void vybrano(int moznost);

private:
    QList<PruvodceRadioVolba*> volby_;
    std::optional<int> vyber_;
};

}  // namespace kvelo
