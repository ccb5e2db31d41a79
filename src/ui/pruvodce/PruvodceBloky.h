#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

// The building blocks every step of the guide is assembled from; each paints
// in the guide's palette and holds only the values it is given.
//
// - PruvodceNadpis(titulek, popis): the step's title (22 bold, a heading for
//   screen readers) over its description; `zamer()` moves the keyboard and
//   screen-reader focus to the title, as the step container asks.
// - PruvodceKarta: a card; put the content in `obsah()` (a column without
//   margins: the content brings its own).
// - PruvodceCara: a hair-line divider as wide as it is given.
// - PruvodcePoznamka(ikona, text, varovani): a symbol and a wrapping text;
//   the warning variant is orange and `t1`.
// - PruvodcePrikaz(prikaz): a command on a line of its own, in the
//   monospaced font on a tint: never wrapped, selectable with the mouse and
//   copied as it is typed.
// - PruvodceStav(text, druh): a status row: a tick in a colour, a warning
//   triangle or no mark before the text.
// - PruvodceUkazatel(hodnoty, barva, vyska, aktivni): a row of bars over a
//   level history, newest at the right; `sloupce` gives the geometry.
// - PruvodceStopaUkazatel(urovne, mluvci, aktivni, vyska): the meter over a
//   live track, with its accessible name and value ("Ticho", …).
class QLabel;
class QVBoxLayout;

namespace kvelo {

class PruvodceUrovne;

class PruvodceNadpis : public QWidget {
    Q_OBJECT

public:
    PruvodceNadpis(const QString& titulek, const QString& popis, QWidget* rodic = nullptr);

    PruvodceSazba& titulek() const { return *titulek_; }
    PruvodceSazba& popis() const { return *popis_; }
    // Keyboard focus on the title, which a screen reader then reads.
    void zamer();

private:
    PruvodceSazba* titulek_;
    PruvodceSazba* popis_;
};

class PruvodceKarta : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal polomer = PruvodceMiry::polomerKarty;

    explicit PruvodceKarta(QWidget* rodic = nullptr);
    QVBoxLayout& obsah() const { return *obsah_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QVBoxLayout* obsah_;
};

class PruvodceCara : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceCara(QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

class PruvodcePrikaz : public QWidget {
    Q_OBJECT

public:
    explicit PruvodcePrikaz(const QString& prikaz, QWidget* rodic = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QLabel* text_;
};

class PruvodcePoznamka : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    PruvodcePoznamka(const QString& ikona, const QString& text, bool varovani = false,
                     QWidget* rodic = nullptr);

    const QString& ikona() const { return ikona_; }
    bool varovani() const { return varovani_; }
    PruvodceSazba& text() const { return *text_; }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString ikona_;
    bool varovani_;
    PruvodceSazba* text_;
};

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

class PruvodceUkazatel : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal rozestup = PruvodceMiry::rozestupMeridla;
    static constexpr qreal sirkaSloupce = PruvodceMiry::sloupecMeridla;

    PruvodceUkazatel(const QList<double>& hodnoty, PruvodceBarva barva, int vyska, bool aktivni,
                     QWidget* rodic = nullptr);

    void nastavHodnoty(const QList<double>& hodnoty);
    void nastavAktivni(bool aktivni);
    void nastavBarvu(PruvodceBarva barva);
    const QList<double>& hodnoty() const { return hodnoty_; }
    bool aktivni() const { return aktivni_; }
    PruvodceBarva barva() const { return barva_; }

    struct Sloupec {
        QRectF obdelnik;
        qreal pruhlednost;
        // Whether the bar stands for a value of the history.
        bool maHodnotu;
    };
    // The bars of a meter of this size, left to right.
    static std::vector<Sloupec> sloupce(const QList<double>& hodnoty, QSizeF velikost,
                                        bool aktivni);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QList<double> hodnoty_;
    PruvodceBarva barva_;
    bool aktivni_;
};

class PruvodceStopaUkazatel : public PruvodceUkazatel, public PruvodcePristupny {
    Q_OBJECT

public:
    static constexpr double prahZvuku = 0.08;

    PruvodceStopaUkazatel(const PruvodceUrovne& urovne, PruvodceMluvci mluvci, bool aktivni,
                          int vyska = PruvodceMiry::vyskaMeridla, QWidget* rodic = nullptr);

    // `proc`: why an inactive track hears nothing, where it is not a missing
    // permission (the sound server that does not run).
    void nastavAktivniStopu(bool aktivni, const QString& proc = {});
    PruvodceMluvci mluvci() const { return mluvci_; }
    // `proc` (or "Bez povolení" without one) when inactive, else "Zvuk
    // přichází" when the loudest of the last eight levels is above 0.08,
    // else "Ticho".
    static QString hodnota(const QList<double>& hodnoty, bool aktivni, const QString& proc = {});

    QAccessible::Role rolePristupnosti() const override { return QAccessible::Indicator; }
    QString hodnotaPristupnosti() const override;

private:
    void obnov();

    QPointer<const PruvodceUrovne> urovne_;
    PruvodceMluvci mluvci_;
    QString proc_;
};

}  // namespace kvelo
