#pragma once

#include "recorder/DotazNahravani.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace kvelo {

class DotazModel;
class LiText;
class LiTlacitko;

namespace LiTextyDotazu {

inline const QString nahravatDal = QStringLiteral("Nahrávat dál");
inline const QString zastavit = QStringLiteral("Zastavit a\u00A0přepsat");

// "Zbývá 1:31": the time to `vyprsi` rounded up to whole seconds, never
// below 0:00.
QString zbyva(const QDateTime& vyprsi, const QDateTime& ted);
// "Do zastavení zbývá 1 min": the unrounded time, for a screen reader.
QString zbyvaNahlas(const QDateTime& vyprsi, const QDateTime& ted);

}  // namespace LiTextyDotazu

// The question put to a running recording, with a countdown to its expiry
// and the two answers; the answer the question expects is the filled
// button. It shows the question its model publishes, answered through the
// model, and keeps the last one when the question is withdrawn, until its panel or card goes. The
// floating panel gives it a fixed width; in the popover it takes the width offered.
class LiDotazObsah : public QWidget {
    Q_OBJECT

public:
    LiDotazObsah(DotazModel& model, std::optional<int> sirka, QWidget* rodic = nullptr);

    const std::optional<DotazNahravani>& dotaz() const { return dotaz_; }
    // Reads the clock and refreshes the countdown (the timer does so once
    // a second).
    void obnovOdpocet();

    QLabel& titulek();
    QLabel& text();
    QLabel& odpocet();
    LiTlacitko& nahravatDal() { return *nahravatDal_; }
    LiTlacitko& zastavit() { return *zastavit_; }

private:
    void zobraz(const std::optional<DotazNahravani>& dotaz);
    void tlacitka(DotazNahravani::Druh druh);

    DotazModel& model_;
    std::optional<DotazNahravani> dotaz_;
    std::optional<DotazNahravani::Druh> druhTlacitek_;
    LiText* titulek_;
    LiText* text_;
    LiText* odpocet_;
    QHBoxLayout* radekTlacitek_;
    LiTlacitko* nahravatDal_ = nullptr;
    LiTlacitko* zastavit_ = nullptr;
    QTimer tik_;
};

}  // namespace kvelo
