#pragma once

#include "app/popover/PopoverModel.h"
#include "ui/spolecne/LiText.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace kvelo {

class LiPruh;
class LiTlacitko;
class PodrobnostiChyby;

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

}  // namespace kvelo
