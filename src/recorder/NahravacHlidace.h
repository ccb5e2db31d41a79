#pragma once

#include <cstdint>
#include <optional>

namespace kvelo {

// The counters that the capture watchdogs keep between their ticks. Plain
// values, owned by the recorder and used on the track's control queue.

// Consecutive restarts of a microphone that delivered nothing.
struct NahravacMrtvyMic {
    struct Vysledek {
        bool vestavet = false;  // switch to the built-in microphone
        bool nahlasit = false;  // tell the user
        bool operator==(const Vysledek&) const = default;
    };

    Vysledek restart(bool mrtvy);
    void dodava() { poSobe = 0; }

    int poSobe = 0;
};

// Consecutive failures of device-callback microphone capture.
struct NahravacSelhaniIOProc {
    void selhalo() { ++poSobe; }
    // A source seen active: true when it is another one than last time.
    bool aktivni(int id, bool ioProc);

    int poSobe = 0;
    std::optional<int> posledniAktivni;
};

// The sleep gate: keeps a watchdog quiet from the first sign of sleep until
// 4 s after the last one.
struct NahravacHlidaniSpanku {
    // Power capability bits.
    static constexpr std::uint32_t cpu = 1;
    static constexpr std::uint32_t grafika = 2;
    static constexpr std::uint32_t zvuk = 4;
    static constexpr double klidPoProbuzeni = 4.0;

    // Whether the tick may act. `ted` is the uptime, `spanek` the seconds
    // slept since boot, `schopnosti` the system's power capabilities when
    // known.
    bool hlidat(double ted, double spanek, std::optional<std::uint32_t> schopnosti);
    void probuzeno() {
        uspano = false;
        bylPozastaven = false;
    }
    // The same decision without the sleep counter.
    static bool pozastavit(bool uspano, std::optional<std::uint32_t> schopnosti);

    bool uspano = false;
    std::optional<double> posledniSpanek;
    double klidDo = 0;
    bool bylPozastaven = false;
};

// Escalation of the microphone's zero-signal rule: restart first, then warn.
struct NahravacNulyMic {
    static constexpr double limit = 30;
    enum class Akce { nic, restart, upozornit };

    Akce krok(bool dodava, bool zvuk, double bezZvuku, bool ztlumeno);
    void vynuluj() { stupen = 0; }

    int stupen = 0;
};

// Zero signal from the computer's sound while another process plays.
struct NahravacHlidaniNul {
    static constexpr double limit = 30;

    // True once, when the zeros have lasted `limit` seconds.
    bool krok(double dt, bool dodava, bool ticho, bool prehrava);
    void vynuluj() {
        nuly = 0;
        ohlaseno = false;
    }

    double nuly = 0;
    bool ohlaseno = false;
};

}  // namespace kvelo
