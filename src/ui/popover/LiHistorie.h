#pragma once

#include <QDateTime>

#include <array>
#include <optional>

namespace kvelo {

// The recent smoothed levels of the two recording meters: 31 entries per
// track, oldest first, one new entry per recording tick. The popover owns
// the one it shows. Main thread only.
class LiHistorie {
public:
    static constexpr int delka = 31;
    using Urovne = std::array<float, delka>;

    // Empty: both tracks silent.
    LiHistorie();

    // One smoothing step towards `novy` (limited to 0…1, not finite as 0):
    // rising takes 0.75 of the way, falling 0.4.
    static float vyhlad(float novy, float predchozi);

    // Adds one sample pair for the tick `ted`; a second call for the same
    // tick adds nothing.
    void pridej(float mic, float system, const QDateTime& ted);
    // Both tracks back to silence.
    void vynuluj();
    // A fixed sample picture for the renders; locks the history, so adding
    // and clearing change nothing afterwards.
    void vyplnUkazkou();

    const Urovne& mic() const { return mic_; }
    const Urovne& system() const { return system_; }
    // When the last sample came, on the monotonic clock (Hodiny::monotonni);
    // minus infinity before the first.
    double posledni() const { return posledni_; }
    // How many samples were added in the history's life: a new one tells
    // the meters to move.
    quint64 vzorku() const { return vzorku_; }
    bool zamceno() const { return zamceno_; }

private:
    Urovne mic_{};
    Urovne system_{};
    double posledni_;
    std::optional<QDateTime> posledniTed_;
    bool zamceno_ = false;
    quint64 vzorku_ = 0;
};

}  // namespace kvelo
