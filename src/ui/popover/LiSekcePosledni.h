#pragma once

#include "core/Zkratky.h"
#include "ui/popover/LiRadekPrepisu.h"

namespace kvelo {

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
