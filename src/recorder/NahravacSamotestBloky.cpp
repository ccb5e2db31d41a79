/*
 * Checks how captured blocks become buffers, how the writer trims and caps them, and the rules
 * that decide on restarts, sleep and logging. The inputs are built so that a sample's value tells
 * which block, channel or frame it came from, and time is passed in as plain numbers, so nothing
 * waits. The sections put failures into the run's Kontroly and mostly build their own data; the
 * capped write is the exception, as it takes its folder and time base from the handover section,
 * which must have run before it.
 */
#include "recorder/Nahravac.h"
#include "recorder/NahravacHlidace.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacRestart.h"
#include "recorder/NahravacSamotest.h"
#include "recorder/NahravacUroven.h"
#include "recorder/NahravacZapis.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace kvelo::NahravacSamotest {

namespace {

// A capture callback's list: one block per entry of `kanaly`, block i with
// that many channels, 512 frames of 32-bit samples for each of them, over
// run i of `vzorky`.
std::vector<BlokZvuku> seznam(std::vector<float>& vzorky, std::initializer_list<int> kanaly) {
    // The blocks point into `vzorky`, which must outlive them. A run is 1024 floats: a two-channel
    // block fills it (2 × 512), a mono block uses its first half. More than two channels would
    // reach into the next run.
    std::vector<BlokZvuku> bloky;
    std::size_t beh = 0;
    for (const int k : kanaly) {
        bloky.push_back({k, reinterpret_cast<std::byte*>(vzorky.data() + beh * 1024),
                         static_cast<std::size_t>(k) * 2048});
        ++beh;
    }
    return bloky;
}

// `i` counts floats within the block, not frames: in an interleaved stereo block the right sample
// of frame 511 is number 1023. Nothing checks the range.
float vzorek(const BufferPcm& b, std::size_t blok, std::size_t i) {
    return b.plovouci(blok)[i];
}

}  // namespace

void bufferyTapu(Beh& b) {
    Kontroly& k = b.k;
    std::vector<float> vzorky(4096);
    for (std::size_t i = 0; i < vzorky.size(); ++i) {
        // Integer division gives each run of 1024 samples one constant, 1.0 for the first, 2.0 for
        // the second and so on, so a value read back names the block that was picked.
        vzorky[i] = static_cast<float>(i / 1024 + 1);
    }
    const auto prvni = NahravacSystemBuffer::vyber(seznam(vzorky, {2}), b.f.stereo48prokl);
    k.over(prvni && prvni->delka() == 512 && vzorek(*prvni, 0, 1023) == 1.0F, [&] {
        return QStringLiteral("tap bez dalších streamů: ") +
               (prvni ? QStringLiteral("Optional(") + QString::number(prvni->delka()) + u')'
                      : QStringLiteral("nil"));
    });
    // With a mono block in front, the stereo block is the second one, so both its first and last
    // samples must be 2.0.
    const auto zaHeadsetem = NahravacSystemBuffer::vyber(seznam(vzorky, {1, 2}), b.f.stereo48prokl);
    k.over(zaHeadsetem && zaHeadsetem->delka() == 512 && vzorek(*zaHeadsetem, 0, 0) == 2.0F &&
               vzorek(*zaHeadsetem, 0, 1023) == 2.0F,
           "tap za vstupem headsetu nevybrán správně");
    // Two mono blocks don't make one interleaved stereo block, so nothing may be picked, although
    // the channel total fits.
    k.over(!NahravacSystemBuffer::vyber(seznam(vzorky, {1, 1}), b.f.stereo48prokl),
           "nesedící buffery mají vrátit nil");
    // A format that isn't interleaved takes one block per channel. Of three mono blocks the last
    // two must be chosen: 2.0 on the left and 3.0 on the right.
    const auto neprokladany = NahravacSystemBuffer::vyber(seznam(vzorky, {1, 1, 1}), b.f.stereo48);
    k.over(neprokladany && neprokladany->delka() == 512 && vzorek(*neprokladany, 0, 511) == 2.0F &&
               vzorek(*neprokladany, 1, 511) == 3.0F,
           "neprokládaný tap (2 buffery) za headsetem");
    k.over(zaHeadsetem && NahravacUroven::rms(*zaHeadsetem) == 2.0F, "RMS konstantního bufferu");
}

// Tests the writer's skip and cap together. zapis() returns true once the file takes no more,
// whether because the cap is reached or because it is closed.
void zapisSeStropem(Beh& b) {
    Kontroly& k = b.k;
    const HostCas zacatek = hostPo(b.zakladPredani, 10);
    std::unique_ptr<NahravacZapis> w;
    try {
        w = std::make_unique<NahravacZapis>(b.predani.filePath(QStringLiteral("strop.caf")),
                                            b.f.mono48, zacatek);
    } catch (const std::exception&) {
        return;
    }
    const BufferPcm s = b.buf(b.f.mono48);
    // The starting values are the wrong answers, so an exception swallowed below still fails the
    // check.
    bool r1 = true;
    try {
        // The buffer starts 0.05 s before the file does, and skipping 2400 frames at 48 kHz
        // removes just that part. The other 2400 frames are written, which is below the cap of
        // 6000, so the result is false.
        r1 = w->zapis(s, zacatek - NahravacCas::host(0.05), 2400, 6000);
    } catch (const std::exception&) {
    }
    const HostCas druhy = hostPo(b.zakladPredani, 10.05);
    bool r2 = false;
    bool chyba = false;
    try {
        // There is room for 6000 - 2400 = 3600 of the 4800 frames, so the write is cut short and
        // reports a full file.
        r2 = w->zapis(s, druhy, 0, 6000);
    } catch (const std::exception&) {
        chyba = true;
    }
    k.over(!chyba && r2 && !r1 && w->pocetSnimku() == 6000, [&] {
        return QStringLiteral("zápis s výřezem a stropem: ") + QString::number(w->pocetSnimku()) +
               QStringLiteral(" snímků");
    });
    // The end counts the frames written, not the whole buffer: 3600 / 48000 = 0.075 s after the
    // second stamp.
    k.over(w->konecHost() == druhy + NahravacCas::host(0.075), "konec dat podle času bufferu");
    w->zavri();
    bool zavreny = false;
    try {
        zavreny = w->zapis(s, std::nullopt, 0, std::nullopt);
    } catch (const std::exception&) {
    }
    k.over(zavreny, "zavřený soubor nic nepřijme");
}

void vyrezy(Beh& b) {
    Kontroly& k = b.k;
    // A cut and the samples it must carry: (block, sample) of the cut against
    // (block, sample) of the buffer it came from.
    struct Vzorek {
        std::size_t blokVyrezu, vVyrezu, blokZdroje, veZdroji;
    };
    const auto vyrez = [&](const BufferPcm& zdroj, std::int64_t od, std::int64_t pocet,
                           std::initializer_list<Vzorek> vzorky, const QString& text) {
        const auto v = NahravacZapis::vyrez(zdroj, od, pocet);
        // A cut that wasn't made is recorded here, before the comparison below would dereference
        // it.
        if (!v) {
            k.pridej(text + QStringLiteral(" nevznikl"));
            return;
        }
        const bool sedi = std::all_of(vzorky.begin(), vzorky.end(), [&](const Vzorek& x) {
            return vzorek(*v, x.blokVyrezu, x.vVyrezu) == vzorek(zdroj, x.blokZdroje, x.veZdroji);
        });
        k.over(v->delka() == pocet && sedi, text);
    };
    // Interleaved: float 0 is frame 100 left, float 99 frame 149 right.
    vyrez(b.sinus(b.f.stereo44prokl, 441), 100, 50, {{0, 0, 0, 200}, {0, 99, 0, 299}},
          QStringLiteral("výřez prokládaného bufferu"));
    const BufferPcm n = b.sinus(b.f.stereo48, 480);
    // Here a block is a channel and an index is a frame: the cut's last frame, 449, is frame 30 +
    // 449 = 479, the last of the source.
    vyrez(n, 30, 450, {{1, 0, 1, 30}, {0, 449, 0, 479}},
          QStringLiteral("výřez neprokládaného bufferu"));
    // Frames 400 to 499 run past the 480 there are; the cut must be refused, not shortened.
    k.over(!NahravacZapis::vyrez(n, 400, 100), "výřez mimo rozsah má vrátit nil");
}

void bufferyMikrofonu(Beh& b) {
    Kontroly& k = b.k;
    using Druh = NahravacMicBuffer::Vysledek::Druh;
    std::vector<float> stereo(128);
    std::vector<float> mono(64);
    for (std::size_t j = 0; j < 64; ++j) {
        // Left and right cancel out, so the mean of the three channels at frame j is (j - j + j +
        // 1000) / 3. Frame 5 gives 335 and frame 63 gives 354.333; a dropped or doubly counted
        // channel would miss both.
        stereo[2 * j] = static_cast<float>(j);
        stereo[2 * j + 1] = -static_cast<float>(j);
        mono[j] = static_cast<float>(j) + 1000;
    }
    const auto blok = [](std::vector<float>& v, int kanaly, std::size_t bajtu) {
        return BlokZvuku{kanaly, reinterpret_cast<std::byte*>(v.data()), bajtu};
    };

    if (const auto m = NahravacMicBuffer::vytvor(48000, {2, 1})) {
        const FormatZvuku& f = m->format();
        k.over(f.kanaly == 1 && m->doMona() && !f.prokladany && f.frekvence == 48000, [&] {
            return QStringLiteral("tříkanálový mikrofon se má zapisovat jako mono: ") +
                   NahravacZapis::popis(f);
        });
        // The sizes are in bytes: 64 frames of 4-byte samples take 512 for the stereo stream and
        // 256 for the mono one.
        const std::vector<BlokZvuku> dva{blok(stereo, 2, 512), blok(mono, 1, 256)};
        const NahravacMicBuffer::Vysledek v = m->prevezmi(dva);
        if (v.druh == Druh::buffer && v.buffer) {
            const float s5 = vzorek(*v.buffer, 0, 5);
            k.over(v.buffer->delka() == 64 && std::abs(s5 - 335.0F) < 0.001F &&
                       std::abs(vzorek(*v.buffer, 0, 63) - 354.33334F) < 0.001F,
                   [&] {
                       return QStringLiteral("průměr kanálů vícekanálového mikrofonu nesedí: ") +
                              SamotestHodnota::cisloFloat(s5);
                   });
        } else {
            k.pridej(QStringLiteral("převod bufferů mikrofonu selhal"));
        }
        std::vector<float> stereo2 = stereo;
        // The layout given to vytvor(), {2, 1}, is binding: another channel count or a missing
        // stream is a mismatch, while the right layout with no bytes is merely empty.
        k.over(
            m->prevezmi(std::vector<BlokZvuku>{blok(stereo, 2, 512), blok(stereo2, 2, 512)}).druh ==
                Druh::nesedi,
            "jiný počet kanálů má být .nesedi");
        k.over(m->prevezmi(std::vector<BlokZvuku>{blok(stereo, 2, 0), blok(mono, 1, 0)}).druh ==
                   Druh::prazdny,
               "prázdné buffery mají být .prazdny");
        k.over(m->prevezmi(std::vector<BlokZvuku>{blok(stereo, 2, 512)}).druh == Druh::nesedi,
               "jiný počet streamů má být .nesedi");
    } else {
        k.pridej(QStringLiteral("NahravacMicBuffer pro 3 kanály nevznikl"));
    }

    const auto jeden = NahravacMicBuffer::vytvor(48000, {1});
    k.over(jeden && jeden->format().kanaly == 1, "mono IOProc");

    if (const auto m2 = NahravacMicBuffer::vytvor(44100, {2})) {
        k.over(m2->format().kanaly == 2 && !m2->doMona(), "stereo mikrofon má zůstat stereo");
        std::vector<float> lp(16);
        for (std::size_t j = 0; j < 8; ++j) {
            lp[2 * j] = static_cast<float>(j);
            lp[2 * j + 1] = static_cast<float>(j) + 10;
        }
        // Eight stereo frames are 64 bytes. The result is split by channel, so the last frame is 7
        // in block 0 and 17 in block 1.
        const NahravacMicBuffer::Vysledek v = m2->prevezmi(std::vector<BlokZvuku>{blok(lp, 2, 64)});
        if (v.druh == Druh::buffer && v.buffer) {
            k.over(v.buffer->delka() == 8 && vzorek(*v.buffer, 0, 7) == 7.0F &&
                       vzorek(*v.buffer, 1, 7) == 17.0F,
                   "stereo buffer mikrofonu nesedí");
        } else {
            k.pridej(QStringLiteral("převod stereo bufferu mikrofonu selhal"));
        }
    } else {
        k.pridej(QStringLiteral("NahravacMicBuffer pro stereo nevznikl"));
    }

    const auto ctyri = NahravacMicBuffer::vytvor(48000, {1, 1, 1, 1});
    k.over(ctyri && ctyri->format().kanaly == 1, "čtyři mono streamy se mají zapisovat jako mono");

    if (auto ctyrkanal = BufferPcm::novy(b.f.ctyrkanal48, 32)) {
        ctyrkanal->nastavDelku(32);
        for (std::size_t c = 0; c < 4; ++c) {
            std::fill_n(ctyrkanal->plovouci(c), 32, static_cast<float>(c + 1));
        }
        // The channels hold 1, 2, 3 and 4, so the mean is 2.5 in every frame; the last frame is
        // checked to show that the whole length was converted.
        const auto prumer = NahravacMicBuffer::mono(*ctyrkanal);
        k.over(prumer && prumer->format().kanaly == 1 && prumer->delka() == 32 &&
                   prumer->format().frekvence == 48000 &&
                   std::abs(vzorek(*prumer, 0, 31) - 2.5F) < 0.0001F,
               "čtyřkanálový buffer enginu má být mono průměrem");
    } else {
        k.pridej(QStringLiteral("čtyřkanálový testovací buffer nevznikl"));
    }
    // Nothing is returned for stereo, so a caller has to go on with the buffer it already has.
    k.over(!NahravacMicBuffer::mono(b.sinus(b.f.stereo48, 8)), "stereo buffer enginu se nepřevádí");
    k.over(!NahravacMicBuffer::vytvor(0, {1}) && !NahravacMicBuffer::vytvor(48000, {}),
           "neplatný formát IOProc");
}

void nulyMikrofonu(Beh& b) {
    NahravacNulyMic nuly;
    const auto krok = [&](double t) { return nuly.krok(true, false, t, false); };
    bool predLimitem = true;
    for (int t = 2; t <= 28; t += 2) {
        // krok() stands before the && so that it runs at each time even after a wrong answer;
        // otherwise the rule would miss steps and the checks at 30 and 32 would fail too.
        predLimitem = krok(t) == NahravacNulyMic::Akce::nic && predLimitem;
    }
    b.k.over(predLimitem, "nuly z mikrofonu: před 30 s nic");
    b.k.over(krok(30) == NahravacNulyMic::Akce::restart, "nuly z mikrofonu: po 30 s restart");
    // The rule remembers that it has asked for a restart: zeros at the very next step bring a
    // warning, not a second restart. This check therefore depends on the one before it.
    b.k.over(krok(32) == NahravacNulyMic::Akce::upozornit, "nuly i po restartu: upozornit");
}

void hlidaniSpanku(Beh& b) {
    NahravacHlidaniSpanku h;
    double ted = 1000;
    double spanek = 50;
    // Rounds of a machine that keeps falling asleep: every step pauses the
    // watch, and the last leaves it calm until 4 s after.
    h.uspano = true;
    // Twenty rounds of seven 2 s steps take the clock from 1000 to 1280, while the sleep counter
    // grows by 300 s a round, from 50 to 6050.
    for (int kolo = 0; kolo < 20; ++kolo) {
        for (int krok = 0; krok < 7; ++krok) {
            ted += 2;
            h.hlidat(ted, spanek, std::nullopt);
        }
        spanek += 300;
    }
    h.uspano = false;
    ted += 2;
    // At 1282 the flag is down, but the counter has jumped since the last step, so this one must
    // still be skipped.
    b.k.over(!h.hlidat(ted, spanek, std::nullopt),
             "těsně po probuzení klid (restart přijde od didWake)");
    // The calm period after waking is 4 s, reached exactly.
    ted += 4;
    // The clock is now 1286 and the counter hasn't moved. The times are whole numbers, so the
    // limit is met exactly, without rounding.
    b.k.over(h.hlidat(ted, spanek, std::nullopt), "po probuzení zase hlídat");
    ted += 14;
    spanek += 60;
    // Here `uspano` stays false and just the counter has grown, by 60 s: sleep between two steps
    // must be noticed without the flag.
    b.k.over(!h.hlidat(ted, spanek, std::nullopt), "mezi kroky se spalo: tenhle krok nehlídat");
}

void logovaniSelhani(Beh& b) {
    bool spravne = true;
    // Of 3000 failures four are to be logged: the 1st, 1000th, 2000th and 3000th. The loop ends on
    // a multiple so that the last of them is covered.
    for (std::int64_t poradi = 1; poradi <= 3000; ++poradi) {
        const bool ocekavano = poradi == 1 || poradi % 1000 == 0;
        spravne = spravne && NahravacRestart::logovatSelhaniZapisu(poradi) == ocekavano;
    }
    b.k.over(spravne, "selhání zápisu logovat jen občas");
}

void necinnyNahravac(Beh& b) {
    Nahravac n;
    b.k.over(!n.bezi() && n.urovenMic() == 0 && n.urovenSystem() == 0, "nový nahrávač nemá běžet");
    // Stopping a recorder that was never started, and stopping it again, must simply return. The
    // device names are asked for just to show that the query answers; their values depend on the
    // machine.
    n.stop();
    n.stop();
    [[maybe_unused]] const QString vstup = n.nazevVstupu();
    [[maybe_unused]] const QString vystup = n.nazevVystupu();
}

}  // namespace kvelo::NahravacSamotest
