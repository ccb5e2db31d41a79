#pragma once

#include "app/popover/PopoverModel.h"
#include "ui/spolecne/LiText.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace kvelo {

class LiIkonoveTlacitko;
class LiLhuta;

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

}  // namespace kvelo
