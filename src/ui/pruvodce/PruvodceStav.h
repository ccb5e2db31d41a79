#pragma once

#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceSazba.h"

#include <QFont>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a status
// row: a tick in a colour, a warning triangle or no mark before the text.
class PruvodceStav : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    struct Druh {
        enum class Typ { ok, neutralni, problem };
        Typ typ = Typ::neutralni;
        // The tick's circle, for ok.
        PruvodceBarva barva = nullptr;

        static Druh ok(PruvodceBarva barva) { return {Typ::ok, barva}; }
        static Druh neutralni() { return {}; }
        static Druh problem() { return {Typ::problem, nullptr}; }
        bool operator==(const Druh&) const = default;
    };

    PruvodceStav(const QString& text, Druh druh, QWidget* rodic = nullptr);

    // A new text fades in over 0.25 s; a new kind alone changes at once.
    void nastav(const QString& text, Druh druh);
    const QString& text() const { return text_; }
    const Druh& druh() const { return druh_; }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::StaticText; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QFont pismo() const;

    QString text_;
    Druh druh_;
    QVariantAnimation prechod_;
};

}  // namespace kvelo
