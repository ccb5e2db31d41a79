#pragma once

#include "app/knihovna/KNHledaniVPrepisu.h"
#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNVzhled.h"

#include <QHash>
#include <QTextBrowser>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPropertyAnimation;
class QVariantAnimation;
class QVBoxLayout;

namespace kvelo {

class Knihovna;
class KNHlavicka;
class KNSledovani;

// The reading view of the detail: a page of one transcript in a centred
// column, the header with a hairline under it on top, then one block per
// timed paragraph. A paragraph's block carries its id; its time stamp is a
// link that plays the recording from there (a hover shows ▶), the speaker's
// name stands where the speaker changes, found words are highlighted and the
// paragraph being heard is marked by a tinted background and a bar on its
// left. Below 640 px the time stamp moves beside the name and the margin
// goes. Main thread only.
class KNCteni final : public QTextBrowser {
    Q_OBJECT

public:
    // Width of the column and of the margin that holds the time stamps.
    static constexpr int sirkaSloupce = KNMiry::sloupec;
    static constexpr int sirkaOkraje = KNMiry::okrajSloupce;
    static constexpr int uzkaSirka = KNMiry::uzkaSirka;

    KNCteni(KnihovnaModel& knihovna, KNSledovani& sledovani, QWidget* rodic = nullptr);
    ~KNCteni() override;

    // Builds the page; nothing happens when neither changed. The paragraphs
    // come with their folded texts, shared with the detail's find.
    void nastav(const Prepis& prepis, std::shared_ptr<const KNOdstavceHledani> odstavce,
                bool lzePrehrat);
    // The words to highlight and the current match (one word's occurrence,
    // counted per paragraph as the find counts them).
    void nastavZvyrazneni(const QStringList& hledane, const std::optional<KNShoda>& shoda);
    void nastavOmezitPohyb(bool omezit);

    // Scrolls so that the point at `kotva` of the paragraph's height meets
    // the point at `kotva` of the visible height, animated over `ms` unless
    // motion is reduced or `ms` is 0.
    void posunNa(int odstavec, double kotva, int ms);
    bool animuje() const;

    bool uzky() const { return uzky_; }
    KNHlavicka* hlavicka() const { return hlavicka_; }
    // The notice of a transcript without speech, when it shows.
    QWidget* prazdny() const { return prazdny_; }
    bool lzePrehrat() const { return lzePrehrat_; }

    // --- What the page shows, for tests and renders
    int pocetOdstavcu() const { return static_cast<int>(bloky_.size()); }
    // The paragraph's rectangle on the page (document coordinates).
    QRectF obdelnikOdstavce(int odstavec) const;
    // The time stamp's rectangle in the viewport.
    QRect obdelnikZnacky(int odstavec) const;
    // The text of the paragraph's block: stamp, name and text.
    QString textOdstavce(int odstavec) const;
    // What the time stamps' tooltip says.
    QString napovedaZnacky() const;
    // The highlighted stretches: paragraph id, start in its text, length,
    // and whether it is the current match.
    struct Zvyrazneni {
        int odstavec = 0;
        qsizetype od = 0;
        qsizetype delka = 0;
        bool aktualni = false;

        friend bool operator==(const Zvyrazneni&, const Zvyrazneni&) = default;
    };
    const QList<Zvyrazneni>& zvyrazneni() const { return zvyrazneni_; }

signals:
    void sirkaZmenena(int sirka);
    // A time stamp was clicked: play from that many seconds.
    void prehrat(double cas);
    // The notice of a transcript without speech asks to transcribe again.
    void prepsatZnovu();
    void nahlasitProblem(const QString& popis);

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void leaveEvent(QEvent* udalost) override;
    bool viewportEvent(QEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    // One paragraph's block: where its stamp and its text start.
    struct Blok {
        int id = 0;
        double cas = 0;
        KNHlas hlas;
        int znackaOd = 0;
        int znackaDelka = 0;
        int textOd = 0;
    };

    void postav();
    void postavHorni();
    void rozvrhni();
    // Finds the highlighted words again, then shows them.
    void obnovVyber();
    // Turns the highlights near the visible part, and the hovered time
    // stamp, into the view's selections.
    void ukazVyber();
    std::pair<qsizetype, qsizetype> viditelneBloky() const;
    std::optional<qsizetype> blokPodle(int odstavec) const;
    // The paragraph whose time stamp is under the point of the viewport.
    std::optional<qsizetype> znackaNa(const QPoint& bod) const;
    void kresliZnacku(QPainter& malir, qsizetype blok, double pruhlednost);
    QRectF obdelnikBloku(qsizetype blok) const;

    KnihovnaModel& knihovna_;
    KNSledovani& sledovani_;
    Prepis prepis_;
    std::shared_ptr<const KNOdstavceHledani> odstavce_;
    QHash<QString, KNHlas> hlasy_;
    bool lzePrehrat_ = false;
    bool omezitPohyb_ = false;
    bool uzky_ = false;
    bool postaveno_ = false;
    bool ukazano_ = false;
    std::vector<Blok> bloky_;
    QHash<int, qsizetype> poradiBloku_;

    QStringList hledane_;
    std::optional<KNShoda> shoda_;
    QList<Zvyrazneni> zvyrazneni_;
    std::pair<qsizetype, qsizetype> pokryto_{0, -1};
    std::optional<qsizetype> nadZnackou_;

    // The mark of the paragraph heard fades from the last one to the next.
    std::optional<int> aktivni_;
    std::optional<int> predchozi_;
    double prechod_ = 1;
    QVariantAnimation* prolinani_ = nullptr;

    QWidget* horni_ = nullptr;
    QVBoxLayout* horniSloupec_ = nullptr;
    KNHlavicka* hlavicka_ = nullptr;
    QWidget* cara_ = nullptr;
    QWidget* prazdny_ = nullptr;
    QPropertyAnimation* posun_ = nullptr;
    int sloupecX_ = 0;
    int sloupecSirka_ = sirkaSloupce;
};

}  // namespace kvelo
