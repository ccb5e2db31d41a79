#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace kvelo {

// The list of recordings waiting for, in or out of processing.
class KNSeznamZpracovani final : public QWidget {
    Q_OBJECT

public:
    KNSeznamZpracovani(KnihovnaModel& knihovna, KNAplikace aplikace, QWidget* rodic = nullptr);

    void nastav(const QList<Seance>& seance, const std::optional<QString>& bezici);
    // Asks, then discards the failed recording.
    void zahoditSPotvrzenim(const Seance& seance);
    void zahodit(const Seance& seance);
    QStringList texty() const;

signals:
    // A recording was discarded or queued again: the list is out of date.
    void zmeneno();

private:
    QWidget* radek(const Seance& seance);

    KnihovnaModel& knihovna_;
    KNAplikace aplikace_;
    QList<Seance> seance_;
    std::optional<QString> bezici_;
    QStackedWidget* stranky_ = nullptr;
    QWidget* prazdny_ = nullptr;
    QVBoxLayout* radky_ = nullptr;
};

}  // namespace kvelo
