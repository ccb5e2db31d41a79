#pragma once

#include "app/popover/PopoverModel.h"
#include "core/Zkratky.h"
#include "ui/spolecne/LiText.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace kvelo {

class LiIkonoveTlacitko;
class LiLhuta;
class LiPruh;
class LiTlacitko;
class PodrobnostiChyby;

// A section's small heading; a screen reader reads it by its name.
LiText* liNadpisSekce(const QString& text, QWidget* rodic);

// One recording waiting for, in or failed in processing: where it comes
// from and when, then its step and progress, or the failure with retry and
// report.
class LiRadekZpracovani : public QWidget {
    Q_OBJECT

public:
    struct Akce {
        std::function<void(const QString& id)> zkusitZnovu;
        std::function<void(const QString& popis)> nahlasit;
    };

    // `pozastaveno`: a recording runs and transcription waits for its end.
    LiRadekZpracovani(const Seance& seance, bool pozastaveno, const QDateTime& ted,
                      const Akce& akce, QWidget* rodic = nullptr);

    const Seance& seance() const { return seance_; }
    LiText& titulek() { return *titulek_; }
    LiText& datum() { return *datum_; }
    // The step line, or the failure sentence.
    LiText& text() { return *text_; }
    LiPruh* pruh() { return pruh_; }
    LiText* procenta() { return procenta_; }
    QList<LiTlacitko*> tlacitka() const { return tlacitka_; }
    PodrobnostiChyby* podrobnosti() { return podrobnosti_; }

private:
    Seance seance_;
    LiText* titulek_;
    LiText* datum_;
    LiText* text_ = nullptr;
    LiPruh* pruh_ = nullptr;
    LiText* procenta_ = nullptr;
    QList<LiTlacitko*> tlacitka_;
    PodrobnostiChyby* podrobnosti_ = nullptr;
};

// The processing section: its heading and one row per recording.
class LiSekceZpracovani : public QWidget {
    Q_OBJECT

public:
    LiSekceZpracovani(const QList<Seance>& seance, bool pozastaveno, const QDateTime& ted,
                      const LiRadekZpracovani::Akce& akce, QWidget* rodic = nullptr);

    LiText& nadpis() { return *nadpis_; }
    QList<LiRadekZpracovani*> radky() const { return radky_; }

private:
    LiText* nadpis_;
    QList<LiRadekZpracovani*> radky_;
};

// The colour of a recent row: a faint primary for unassigned transcripts,
// the project's colour, grey for a project the library no longer knows.
QColor liBarvaRadku(const QString& projekt, const QList<Projekt>& projekty, bool tmavy);

// One recent transcript: the project's bar, the title and length over the
// project and date. A click opens it in the library; under the pointer the
// length and date give way to a copy button, which shows a check mark for
// a moment after it copied. Its context menu opens, copies and reveals the
// file.
class LiRadekPrepisu : public QWidget {
    Q_OBJECT

public:
    struct Akce {
        // Opens the library window on the transcript.
        std::function<void(const QString& id)> otevri;
        // Shows the transcript's file in the file manager.
        std::function<void(const QString& cesta)> zobrazit;
        // Puts the transcript's text on the clipboard.
        std::function<void(const Prepis& prepis)> kopiruj;
    };

    // How long the copy button shows its check mark, in seconds.
    static constexpr double naPotvrzeni = 1.4;

    inline static const QString popisKopirovani = QStringLiteral("Kopírovat text");
    inline static const QString napoveda = QStringLiteral("Otevře přepis v\u00A0knihovně");
    inline static const QString menuOtevrit = QStringLiteral("Otevřít v\u00A0knihovně");
    inline static const QString menuZobrazit = QStringLiteral("Zobrazit ve správci souborů");

    LiRadekPrepisu(const Prepis& prepis, const QList<Projekt>& projekty, const QDateTime& ted,
                   Akce akce = {}, QWidget* rodic = nullptr);

    const Prepis& prepis() const { return prepis_; }
    QColor barva() const;
    // Under the pointer, just copied, or forced so by the renders.
    bool rozsviceny() const;
    bool zkopirovano() const { return zkopirovano_; }
    LiIkonoveTlacitko& kopirovat() { return *kopirovat_; }
    LiText& delka() { return *delka_; }
    LiText& datum() { return *datum_; }

    // The transcript's plain text onto the clipboard; `potvrdit` shows the
    // check mark (the copy button does, the menu does not).
    void zkopiruj(bool potvrdit);
    // Opens the transcript in the library: a click, Return or the menu.
    void otevri();

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void enterEvent(QEnterEvent* udalost) override;
    void leaveEvent(QEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    void obnovRozsviceni();

    Prepis prepis_;
    QList<Projekt> projekty_;
    Akce akce_;
    LiText* delka_;
    LiText* datum_;
    LiIkonoveTlacitko* kopirovat_;
    LiLhuta* lhuta_;
    bool najeto_ = false;
    bool zkopirovano_ = false;
    bool stisknuto_ = false;
};

// "Poslední": the newest transcripts, or how to make the first one.
class LiSekcePosledni : public QWidget {
    Q_OBJECT

public:
    inline static const QString prazdna =
        QStringLiteral(
            "Zatím tu nejsou žádné přepisy. Nahraj hovor tlačítkem „Nahrát“ nebo "
            "zkratkou\u00A0") +
        Zkratky::text(Zkratky::nahravani) + QLatin1Char('.');
    // Without a sound server nothing can be recorded: the notice card above
    // says what to start, and the empty list points at no button.
    inline static const QString prazdnaBezServeru =
        QStringLiteral("Zatím tu nejsou žádné přepisy.");

    LiSekcePosledni(const QList<Prepis>& prepisy, const QList<Projekt>& projekty,
                    const QDateTime& ted, const LiRadekPrepisu::Akce& akce = {},
                    QWidget* rodic = nullptr);

    QList<LiRadekPrepisu*> radky() const { return radky_; }
    LiText* napoveda() { return napoveda_; }
    // Whether a sound server runs, for the empty list's sentence.
    void nastavBezServeru(bool bezServeru);

private:
    QList<LiRadekPrepisu*> radky_;
    LiText* napoveda_ = nullptr;
};

}  // namespace kvelo
