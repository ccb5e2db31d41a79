#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QWidget>

#include <functional>

namespace kvelo {

class PruvodceOdkaz;
class PruvodcePruhPostupu;
class PruvodceSazba;

// One row about the transcription model while it is not ready: downloading
// (its sizes and a bar), missing ("Stáhnout") or failed ("Zkusit znovu");
// the button calls `pokracovat`.
class PruvodceStavModeluView : public QWidget {
    Q_OBJECT

public:
    // `poNahrani`: the test is recorded and its transcript waits for the
    // model.
    PruvodceStavModeluView(const PruvodceStavModelu& stav, bool poNahrani,
                           std::function<void()> pokracovat, QWidget* rodic = nullptr);

    // Whether the row takes a line under its text (a bar, a retry), or
    // only offers the download beside it or nothing.
    static bool radekPodTextem(const PruvodceStavModelu& stav);
    // Whether it shows a bar: while a download runs, or once part of the
    // model is downloaded.
    static bool maPruh(const PruvodceStavModelu& stav);

    PruvodceSazba& text() const { return *text_; }
    PruvodcePruhPostupu* pruh() const { return pruh_; }
    PruvodceOdkaz* tlacitko() const { return tlacitko_; }

private:
    PruvodceSazba* text_;
    PruvodcePruhPostupu* pruh_ = nullptr;
    PruvodceOdkaz* tlacitko_ = nullptr;
};

}  // namespace kvelo
