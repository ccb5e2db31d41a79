#pragma once

#include "library/KNHledaniVPrepisu.h"
#include "store/Prepis.h"

#include <QScrollArea>

#include <functional>
#include <optional>

class QLabel;
class QPropertyAnimation;
class QVBoxLayout;

namespace kvelo {

class Knihovna;
class KNHlavicka;
class KNSledovani;
class KNTextPrepisu;

// The reading view of the detail: a scrolling page with the header, a
// hairline and the timed paragraphs (or the notice of a transcript without
// speech) in a centred column. It scrolls to a paragraph by its id, animated
// unless motion is reduced.
class KNCteni final : public QScrollArea {
    Q_OBJECT

public:
    KNCteni(Knihovna& knihovna, KNSledovani& sledovani, QWidget* rodic = nullptr);

    // Builds the page for the transcript; `lzePrehrat` makes the time stamps
    // buttons.
    void nastav(const Prepis& prepis, bool lzePrehrat);
    // The words to highlight and the current match.
    void nastavZvyrazneni(const QStringList& hledane, const std::optional<KNShoda>& shoda);
    void nastavOmezitPohyb(bool omezit);

    // Scrolls so that the paragraph's top sits at `kotva` of the visible
    // height (0.5 centres it), animated over `ms` unless motion is reduced
    // or `ms` is 0.
    void posunNa(int odstavec, double kotva, int ms);

    KNHlavicka* hlavicka() const { return hlavicka_; }
    KNTextPrepisu* text() const { return text_; }
    QWidget* prazdny() const { return prazdny_; }
    bool animuje() const;

signals:
    // The visible width changed.
    void sirkaZmenena(int sirka);
    // A paragraph's time stamp was clicked: play from its start.
    void prehrat(double cas);
    // The empty-transcript notice asks to transcribe again.
    void prepsatZnovu();

protected:
    void resizeEvent(QResizeEvent* udalost) override;

private:
    void rozvrhni();

    Knihovna& knihovna_;
    KNSledovani& sledovani_;
    bool omezitPohyb_ = false;
    bool uzky_ = false;
    QWidget* stranka_ = nullptr;
    QWidget* sloupec_ = nullptr;
    QVBoxLayout* obsah_ = nullptr;
    KNHlavicka* hlavicka_ = nullptr;
    QWidget* cara_ = nullptr;
    QWidget* prazdny_ = nullptr;
    KNTextPrepisu* text_ = nullptr;
    QPropertyAnimation* posun_ = nullptr;
    QLabel* nazev_ = nullptr;
};

}  // namespace kvelo
