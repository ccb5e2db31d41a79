#pragma once

#include <QList>
#include <QObject>

namespace kvelo {

// The level histories every level meter of the wizard draws: the last 96
// levels of each track, and the seconds of the running test recording.
// Main thread; zmena() follows every change.
class PruvodceUrovne : public QObject {
    Q_OBJECT

public:
    static constexpr int delkaHistorie = 96;
    static const QList<double>& ticho();

    explicit PruvodceUrovne(QObject* rodic = nullptr);

    const QList<double>& ja() const { return ja_; }
    const QList<double>& ostatni() const { return ostatni_; }
    double cas() const { return cas_; }

    // A level outside 0 to 1 is limited to it; one that is no finite number
    // counts as silence.
    void pridejJa(double uroven);
    void pridejOstatni(double uroven);
    void nastavCas(double cas);
    void vynulujJa();
    void vynulujOstatni();
    // Both tracks silent and the time back at 0.
    void vynuluj();

    double posledniJa() const { return ja_.isEmpty() ? 0 : ja_.last(); }
    double posledniOstatni() const { return ostatni_.isEmpty() ? 0 : ostatni_.last(); }

signals:
    void zmena();

private:
    void pridej(QList<double>& historie, double uroven);

    QList<double> ja_;
    QList<double> ostatni_;
    double cas_ = 0;
};

}  // namespace kvelo
