/*
 * Decodes media files with the FFmpeg libraries and turns them into 16 kHz WAV files, a mixed M4A
 * file or a measured speech level. Whatever needs samples pulls mono blocks from Ctecka::dalsi()
 * until it returns nothing. The reader throws a numbered ZvukChyba; the two converters catch it,
 * return the reason as text and remove a half-written target. Each opened input or output carries
 * a Termin, so a blocking call or a long loop ends at the deadline or when the application quits.
 * The gain from ziskMixu, based on a measured level, suits the decibel gain of a mixer input.
 */
#include "processing/Zvuk.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PodrizeneProcesy.h"
#include "core/PromennaKvelo.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kvelo::Zvuk {

namespace {

// The texts of the reader's errors, by number.
QString textChyby(int kod) {
    // Number 1 is used by the mix when no samples came out, 2 to 4 follow the stages of opening
    // and reading a file, and the reader raises 5 when the resampler or its buffers cannot be set
    // up.
    switch (kod) {
        case 1:
            return QStringLiteral("vstupy neobsahují žádný zvuk");
        case 2:
            return QStringLiteral("soubor nejde otevřít jako zvuk");
        case 3:
            return QStringLiteral("soubor nemá zvukovou stopu");
        case 4:
            return QStringLiteral("zvukovou stopu nejde číst");
        default:
            return QStringLiteral("čtení zvuku se nespustilo");
    }
}

[[noreturn]] void chyba(int kod) {
    throw ZvukChyba(kod, textChyby(kod));
}

// Both limits are in seconds. Probing gives up after a minute; the inputs and the output of a mix
// get an hour each, counted from their own opening.
constexpr double limitSondy = 60;
constexpr double limitMixu = 3600;
constexpr int frekvenceMixu = 48000;

// The libraries report through their own log on standard error; the
// pipeline reports failures itself, as texts.
void tichaKnihovna() {
    // A function-local static runs its initialiser once, even when several threads open files at
    // the same time.
    static const bool jednou = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)jednou;
}

// An absolute path with the file protocol, so that no name is ever taken
// as another protocol or an option.
QByteArray adresa(const QString& cesta) {
    return "file:" + QFile::encodeName(QFileInfo(cesta).absoluteFilePath());
}

}  // namespace

// Stops a blocking library call once its deadline passes or the
// application quits.
struct Termin {
    // A moment on the monotonic clock, not a length of time, so a change of the system time does
    // not move it.
    double konec;
    bool vyprsel() const { return Hodiny::monotonni() > konec || PodrizeneProcesy::ukoncuje(); }
    // The form the libraries call back with: the opaque pointer is the Termin itself, and any
    // result but zero makes them abandon the blocking call.
    static int preruseni(void* termin) { return static_cast<Termin*>(termin)->vyprsel() ? 1 : 0; }
};

// An opened media file. It and its deadline are not file-local because the
// reader's state, a member of the public Ctecka, holds one.
struct Vstup {
    // The context keeps a pointer to termin beside it, so a Vstup must stay at one address once it
    // is opened. The destructor also works after a failed opening, when f is null.
    AVFormatContext* f = nullptr;
    Termin termin{};
    ~Vstup() { avformat_close_input(&f); }

    // Opens and probes; false when the file is no media file we can read.
    bool otevri(const QString& cesta, double limit) {
        tichaKnihovna();
        termin.konec = Hodiny::monotonni() + limit;
        f = avformat_alloc_context();
        if (!f) {
            return false;
        }
        // Set before the file is opened, so that the opening and the probing can already be
        // interrupted.
        f->interrupt_callback = AVIOInterruptCB{&Termin::preruseni, &termin};
        if (avformat_open_input(&f, adresa(cesta).constData(), nullptr, nullptr) < 0) {
            return false;  // the context is freed on failure
        }
        return avformat_find_stream_info(f, nullptr) >= 0;
    }
};

namespace {

// Gives the path of a tool only when it can be run. A value for KVELO_BEZ_FFMPEG makes both tools
// count as absent even where they are installed.
std::optional<QString> nastroj(const QString& cesta) {
    if (promennaKvelo("KVELO_BEZ_FFMPEG")) {
        return std::nullopt;
    }
    return Cesty::jeSpustitelny(cesta) ? std::optional<QString>(cesta) : std::nullopt;
}

// Appends one sample as 16-bit little-endian. 0.5 becomes 16384 and 1.2 is held at 32767 instead
// of wrapping round to a negative value. A sample that is not finite becomes silence, because
// converting it to an integer has no defined result.
void zapisI16(QByteArray& cil, float x) {
    qint16 v = 0;
    if (std::isfinite(x)) {
        const double z = std::round(static_cast<double>(x) * 32767.0);
        v = static_cast<qint16>(std::clamp(z, -32768.0, 32767.0));
    }
    char b[2];
    qToLittleEndian(v, b);
    cil.append(b, 2);
}

}  // namespace

ZvukChyba::ZvukChyba(int kod, const QString& text)
    : std::runtime_error(text.toStdString()), kod_(kod) {}

std::optional<QString> ffmpeg() {
    return nastroj(Cesty::ffmpeg());
}

std::optional<QString> ffprobe() {
    return nastroj(Cesty::ffprobe());
}

// Builds the 44-byte header of a 16 kHz mono 16-bit PCM file for the given number of data bytes.
QByteArray hlavickaWav(quint32 bajtu) {
    QByteArray h;
    h.reserve(44);
    const auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        h.append(b, 4);
    };
    const auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        h.append(b, 2);
    };
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 bytes of header plus the data.
    // One second of audio, 32000 bytes, gives 32036.
    u32(bajtu + 36);
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    // Bytes per second: 16000 samples of 2 bytes in one channel. The next field is the 2 bytes of
    // one sample frame.
    u32(32000);
    u16(2);
    u16(16);
    h.append("data");
    u32(bajtu);
    return h;
}

// Holds everything the libraries allocate for one reader. It lives behind a pointer, so the
// address of the deadline inside vstup stays valid when the Ctecka is moved. The destructor
// accepts a half-built state, which is what a throwing constructor leaves.
struct Ctecka::Stav {
    Vstup vstup;
    AVCodecContext* kodek = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* paket = nullptr;
    AVFrame* snimek = nullptr;
    int proud = -1;
    int kanalu = 1;
    int frekvence = 16000;
    bool konecSouboru = false;
    bool konecDekoderu = false;
    bool hotovo = false;

    ~Stav() {
        av_frame_free(&snimek);
        av_packet_free(&paket);
        swr_free(&swr);
        avcodec_free_context(&kodek);
    }

    // Converts what the resampler gives for `vstup` (nothing: its rest) to
    // mono samples.
    std::vector<float> preved(const AVFrame* vstup) {
        const int vstupu = vstup ? vstup->nb_samples : 0;
        // An upper bound that includes samples the resampler still holds from earlier frames, so
        // the buffer is large enough; the real count comes from swr_convert.
        const int mozno = swr_get_out_samples(swr, vstupu);
        if (mozno <= 0) {
            return {};
        }
        std::vector<float> prokladane(static_cast<size_t>(mozno) * static_cast<size_t>(kanalu));
        // The output format is interleaved, so one plane holds all the channels.
        auto* cil = reinterpret_cast<uint8_t*>(prokladane.data());
        const int n = swr_convert(
            swr, &cil, mozno, vstup ? const_cast<const uint8_t**>(vstup->extended_data) : nullptr,
            vstupu);
        if (n < 0) {
            chyba(4);
        }
        if (kanalu == 1) {
            prokladane.resize(static_cast<size_t>(n));
            return prokladane;
        }
        std::vector<float> mono(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            float soucet = 0;
            for (int k = 0; k < kanalu; ++k) {
                // Sample i of channel k lies at i * kanalu + k. A stereo pair of 0.8 and 0.2
                // becomes 0.5, so the mean cannot be louder than the loudest channel.
                soucet += prokladane[static_cast<size_t>(i * kanalu + k)];
            }
            mono[static_cast<size_t>(i)] = soucet / static_cast<float>(kanalu);
        }
        return mono;
    }
};

// Opens the file, picks its audio track, opens the decoder and prepares the resampler, in this
// order because each step needs the one before. A failure at any step throws, and s_ then frees
// what was already made.
Ctecka::Ctecka(const QString& cesta, int frekvence, double limit) : s_(std::make_unique<Stav>()) {
    if (!s_->vstup.otevri(cesta, limit)) {
        chyba(2);
    }
    AVFormatContext* f = s_->vstup.f;
    const AVCodec* dekoder = nullptr;
    s_->proud = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, &dekoder, 0);
    // A missing track is told apart from a track that exists but has no usable decoder; the second
    // ends as error 4.
    if (s_->proud == AVERROR_STREAM_NOT_FOUND) {
        chyba(3);
    }
    if (s_->proud < 0 || !dekoder) {
        chyba(4);
    }
    s_->kodek = avcodec_alloc_context3(dekoder);
    if (!s_->kodek ||
        avcodec_parameters_to_context(s_->kodek, f->streams[s_->proud]->codecpar) < 0 ||
        avcodec_open2(s_->kodek, dekoder, nullptr) < 0) {
        chyba(4);
    }
    AVChannelLayout rozlozeni{};
    if (av_channel_layout_check(&s_->kodek->ch_layout) &&
        s_->kodek->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_copy(&rozlozeni, &s_->kodek->ch_layout);
    } else {
        // Some files state only the number of channels. The resampler needs a real layout, so the
        // usual one for that number is taken, with at least one channel.
        av_channel_layout_default(&rozlozeni, std::max(1, s_->kodek->ch_layout.nb_channels));
    }
    s_->kanalu = rozlozeni.nb_channels;
    // A rate of zero or less keeps the rate of the source; frekvence() tells the caller which one
    // was used.
    s_->frekvence = frekvence > 0 ? frekvence : s_->kodek->sample_rate;
    // The channels stay as they are: their mean is taken here, with equal
    // weights, not by the resampler's downmix.
    const int vysledek =
        swr_alloc_set_opts2(&s_->swr, &rozlozeni, AV_SAMPLE_FMT_FLT, s_->frekvence, &rozlozeni,
                            s_->kodek->sample_fmt, s_->kodek->sample_rate, 0, nullptr);
    // Released before the result is tested, so the failing path does not leak it.
    av_channel_layout_uninit(&rozlozeni);
    if (vysledek < 0 || swr_init(s_->swr) < 0) {
        chyba(5);
    }
    s_->paket = av_packet_alloc();
    s_->snimek = av_frame_alloc();
    if (!s_->paket || !s_->snimek) {
        chyba(5);
    }
}

Ctecka::~Ctecka() = default;

int Ctecka::frekvence() const {
    return s_->frekvence;
}

// Gives the next block, never an empty one. It asks the decoder first and reads the file only when
// the decoder wants more, since one packet can yield several frames. After the end every further
// call returns nothing.
std::optional<std::vector<float>> Ctecka::dalsi() {
    Stav& s = *s_;
    while (!s.hotovo) {
        // Decoding itself does not go through the interrupt callback, so the deadline is tested
        // here on each round.
        if (s.vstup.termin.vyprsel()) {
            chyba(4);
        }
        const int prijato = avcodec_receive_frame(s.kodek, s.snimek);
        if (prijato == 0) {
            std::vector<float> blok = s.preved(s.snimek);
            av_frame_unref(s.snimek);
            if (!blok.empty()) {
                return blok;
            }
            continue;
        }
        if (prijato == AVERROR_EOF) {
            s.hotovo = true;
            // The resampler holds back some samples for its filter. Without this last call the end
            // of the recording would be cut off.
            std::vector<float> zbytek = s.preved(nullptr);
            if (!zbytek.empty()) {
                return zbytek;
            }
            break;
        }
        if (prijato != AVERROR(EAGAIN)) {
            chyba(4);
        }
        if (s.konecSouboru) {
            continue;
        }
        const int precteno = av_read_frame(s.vstup.f, s.paket);
        if (precteno == AVERROR_EOF) {
            s.konecSouboru = true;
            // An empty packet tells the decoder that no more will come. It then gives up the
            // frames it still holds and finally reports its end.
            avcodec_send_packet(s.kodek, nullptr);
            continue;
        }
        if (precteno < 0) {
            chyba(4);
        }
        if (s.paket->stream_index == s.proud) {
            // A damaged packet is skipped, as the ffmpeg program does; the
            // rest of the track still counts.
            avcodec_send_packet(s.kodek, s.paket);
        }
        // Packets of other tracks, such as video, are released here without being decoded.
        av_packet_unref(s.paket);
    }
    return std::nullopt;
}

// Reads the length from the container without decoding. The libraries count in microseconds, so
// 90500000 becomes 90.5 s. An unreadable file, an unknown length and a length of zero all give
// nothing.
std::optional<double> delka(const QString& cesta) {
    Vstup vstup;
    if (!vstup.otevri(cesta, limitSondy)) {
        return std::nullopt;
    }
    double sekundy = 0;
    if (vstup.f->duration != AV_NOPTS_VALUE) {
        sekundy = static_cast<double>(vstup.f->duration) / AV_TIME_BASE;
    }
    if (std::isfinite(sekundy) && sekundy > 0) {
        return sekundy;
    }
    return std::nullopt;
}

// Three answers: nothing when the file cannot be opened, otherwise whether it has an audio track.
// Having one does not mean that a decoder for it exists.
std::optional<bool> maZvukovouStopu(const QString& cesta) {
    Vstup vstup;
    if (!vstup.otevri(cesta, limitSondy)) {
        return std::nullopt;
    }
    for (unsigned i = 0; i < vstup.f->nb_streams; ++i) {
        if (vstup.f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            return true;
        }
    }
    return false;
}

// Converts any readable source to a 16 kHz mono WAV. Returns nothing on success, else the reason.
// The old target is removed first, so a failure cannot leave an earlier result that passes for the
// new one.
std::optional<QString> naWav16k(const QString& zdroj, const QString& cil) {
    QFile::remove(cil);
    std::unique_ptr<Ctecka> ctecka;
    try {
        // The source is opened before the target is created, so an unreadable source leaves no
        // empty file.
        ctecka = std::make_unique<Ctecka>(zdroj, 16000);
    } catch (const ZvukChyba& e) {
        return e.text();
    }
    QFile soubor(cil);
    if (!soubor.open(QIODevice::WriteOnly)) {
        return QStringLiteral("soubor ") + QFileInfo(cil).fileName() +
               QStringLiteral(" nejde vytvořit");
    }
    // The file is closed before it is removed, because some systems refuse to delete an open file.
    const auto selhani = [&](const QString& text) {
        soubor.close();
        QFile::remove(cil);
        return std::optional<QString>(text);
    };
    // The length is not known yet, so a header with zero holds its place and is overwritten once
    // all the samples are written.
    if (soubor.write(hlavickaWav(0)) != 44) {
        return selhani(soubor.errorString());
    }
    quint64 bajtu = 0;
    try {
        QByteArray data;
        while (auto blok = ctecka->dalsi()) {
            data.clear();
            data.reserve(static_cast<qsizetype>(blok->size() * 2));
            for (const float x : *blok) {
                zapisI16(data, x);
            }
            if (soubor.write(data) != data.size()) {
                return selhani(soubor.errorString());
            }
            bajtu += static_cast<quint64>(data.size());
        }
    } catch (const ZvukChyba& e) {
        return selhani(e.text());
    }
    if (bajtu == 0) {
        return selhani(QStringLiteral("soubor neobsahuje žádný zvuk"));
    }
    // The new header has the same 44 bytes and so fits exactly over the first one. The flush is
    // part of the test, as a full disk may show only then.
    if (!soubor.seek(0) || soubor.write(hlavickaWav(static_cast<quint32>(bajtu))) != 44 ||
        !soubor.flush()) {
        return selhani(soubor.errorString());
    }
    soubor.close();
    return std::nullopt;
}

namespace {

// The AAC writer of the mix: 48 kHz mono at 48 kbit/s in an MPEG-4 file
// whose index comes first, so a player can start before it has it all.
class ZapisM4a {
public:
    // Works at every stage of opening. After a successful zavri() the output is already closed and
    // pb is null, so it is not closed twice.
    ~ZapisM4a() {
        av_audio_fifo_free(fifo_);
        av_frame_free(&snimek_);
        av_packet_free(&paket_);
        avcodec_free_context(&kodek_);
        if (f_) {
            if (f_->pb) {
                avio_closep(&f_->pb);
            }
            avformat_free_context(f_);
        }
    }

    // Nothing on success, else the reason.
    std::optional<QString> otevri(const QString& cil) {
        tichaKnihovna();
        termin_.konec = Hodiny::monotonni() + limitMixu;
        const QByteArray adresaCile = adresa(cil);
        if (avformat_alloc_output_context2(&f_, nullptr, "ipod", adresaCile.constData()) < 0) {
            return QStringLiteral("formát zvuku nejde vytvořit");
        }
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        AVStream* proud = avformat_new_stream(f_, nullptr);
        kodek_ = aac ? avcodec_alloc_context3(aac) : nullptr;
        if (!proud || !kodek_) {
            return QStringLiteral("formát zvuku nejde vytvořit");
        }
        kodek_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        kodek_->sample_rate = frekvenceMixu;
        kodek_->bit_rate = 48000;
        av_channel_layout_default(&kodek_->ch_layout, 1);
        kodek_->time_base = AVRational{1, frekvenceMixu};
        if (f_->oformat->flags & AVFMT_GLOBALHEADER) {
            // Has to be set before the encoder is opened: this container keeps the codec's setup
            // data in its header, not in the audio stream.
            kodek_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        // At 48 kbit/s the encoder's default search lets a limited loud mix
        // overshoot full scale by half (the decoded file clips); the
        // constant-quantiser coder keeps the limiter's peaks and follows the
        // waveform of speech more closely as well.
        AVDictionary* volbyKodeku = nullptr;
        av_dict_set(&volbyKodeku, "aac_coder", "fast", 0);
        const int otevren = avcodec_open2(kodek_, aac, &volbyKodeku);
        av_dict_free(&volbyKodeku);
        if (otevren < 0 || avcodec_parameters_from_context(proud->codecpar, kodek_) < 0) {
            return QStringLiteral("formát zvuku nejde vytvořit");
        }
        proud->time_base = kodek_->time_base;
        proud_ = proud;
        AVIOInterruptCB preruseni{&Termin::preruseni, &termin_};
        if (avio_open2(&f_->pb, adresaCile.constData(), AVIO_FLAG_WRITE, &preruseni, nullptr) < 0) {
            return QStringLiteral("soubor ") + QFileInfo(cil).fileName() +
                   QStringLiteral(" nejde vytvořit");
        }
        AVDictionary* volby = nullptr;
        av_dict_set(&volby, "movflags", "+faststart", 0);
        const int hlavicka = avformat_write_header(f_, &volby);
        av_dict_free(&volby);
        if (hlavicka < 0) {
            return QStringLiteral("soubor ") + QFileInfo(cil).fileName() +
                   QStringLiteral(" nejde vytvořit");
        }
        fifo_ = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, frekvenceMixu);
        snimek_ = av_frame_alloc();
        paket_ = av_packet_alloc();
        if (!fifo_ || !snimek_ || !paket_) {
            return QStringLiteral("buffer zvuku nejde vytvořit");
        }
        return std::nullopt;
    }

    // Accepts any number of samples, while the encoder takes frames of a fixed size; the rest
    // waits in the buffer. A block of 48000 with frames of 1024 gives 46 frames and leaves 896
    // samples for the next call.
    bool zapis(const float* vzorky, int pocet) {
        void* data[1] = {const_cast<float*>(vzorky)};
        if (av_audio_fifo_write(fifo_, data, pocet) < pocet) {
            return false;
        }
        while (av_audio_fifo_size(fifo_) >= kodek_->frame_size) {
            if (!zakoduj(kodek_->frame_size)) {
                return false;
            }
        }
        return true;
    }

    // Ends the file: the buffered rest as a shorter last frame, then the encoder's own remainder,
    // then the trailer. Only a true result means a complete file. To be called once, after the
    // last zapis().
    bool zavri() {
        if (const int zbyva = av_audio_fifo_size(fifo_); zbyva > 0 && !zakoduj(zbyva)) {
            return false;
        }
        if (!posli(nullptr)) {
            return false;
        }
        return av_write_trailer(f_) == 0 && avio_closep(&f_->pb) == 0;
    }

private:
    bool zakoduj(int pocet) {
        av_frame_unref(snimek_);
        snimek_->nb_samples = pocet;
        snimek_->format = AV_SAMPLE_FMT_FLTP;
        snimek_->sample_rate = frekvenceMixu;
        av_channel_layout_default(&snimek_->ch_layout, 1);
        if (av_frame_get_buffer(snimek_, 0) < 0 ||
            av_audio_fifo_read(fifo_, reinterpret_cast<void**>(snimek_->data), pocet) < pocet) {
            return false;
        }
        // Time is counted in samples, as the time base is one sample: with frames of 1024 the
        // second starts at 1024.
        snimek_->pts = pts_;
        pts_ += pocet;
        return posli(snimek_);
    }

    // Sends one frame, or null to drain the encoder, and writes every packet that is ready. EAGAIN
    // means that it wants more input and EOF that it is drained; both are success.
    bool posli(AVFrame* snimek) {
        if (avcodec_send_frame(kodek_, snimek) < 0) {
            return false;
        }
        for (;;) {
            const int r = avcodec_receive_packet(kodek_, paket_);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
                return true;
            }
            if (r < 0 || termin_.vyprsel()) {
                return false;
            }
            // Writing the header may have changed the stream's time base, so the times are
            // converted from the encoder's units to those the file really uses.
            av_packet_rescale_ts(paket_, kodek_->time_base, proud_->time_base);
            paket_->stream_index = proud_->index;
            if (av_interleaved_write_frame(f_, paket_) < 0) {
                return false;
            }
        }
    }

    AVFormatContext* f_ = nullptr;
    AVCodecContext* kodek_ = nullptr;
    AVStream* proud_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    AVFrame* snimek_ = nullptr;
    AVPacket* paket_ = nullptr;
    int64_t pts_ = 0;
    Termin termin_{};
};

// One input of the mix: zacatek is its first sample on the common time line, zisk a linear factor,
// and fronta the samples decoded but not yet mixed. konec means only that the reader is done;
// fronta may still hold samples.
struct VstupMixeru {
    std::unique_ptr<Ctecka> ctecka;
    qint64 zacatek = 0;
    float zisk = 1;
    std::deque<float> fronta;
    bool konec = false;
};

}  // namespace

// Mixes the inputs second by second, so only about a second of each is held in memory. An input
// that cannot be opened is logged and left out, but an error in the middle of reading ends the
// whole mix and removes the target.
std::optional<QString> mixDoM4a(const QList<VstupMixu>& vstupy, const QString& cil) {
    if (vstupy.isEmpty()) {
        return QStringLiteral("žádný vstup");
    }
    QFile::remove(cil);
    std::vector<VstupMixeru> citelne;
    for (const VstupMixu& v : vstupy) {
        try {
            VstupMixeru vstup;
            vstup.ctecka = std::make_unique<Ctecka>(v.cesta, frekvenceMixu, limitMixu);
            // An offset of 1.5 s becomes sample 72000; a negative one is moved to the beginning.
            vstup.zacatek = std::max<qint64>(0, std::llround(v.offset * frekvenceMixu));
            // Decibels to an amplitude factor: -20 dB gives 0.1, 0 dB gives 1.
            vstup.zisk = static_cast<float>(std::pow(10.0, v.ziskDb / 20));
            citelne.push_back(std::move(vstup));
        } catch (const ZvukChyba& e) {
            log(QStringLiteral("Zvuk: ") + QFileInfo(v.cesta).fileName() +
                QStringLiteral(" nejde přečíst pro mix: ") + e.text());
        }
    }
    if (citelne.empty()) {
        return QStringLiteral("žádný vstup nejde přečíst");
    }
    auto zapis = std::make_unique<ZapisM4a>();
    if (auto chybaOtevreni = zapis->otevri(cil)) {
        zapis.reset();
        QFile::remove(cil);
        return chybaOtevreni;
    }
    const auto selhani = [&](const QString& text) {
        zapis.reset();
        QFile::remove(cil);
        return std::optional<QString>(text);
    };
    // A single input at unchanged gain passes through untouched. Inputs that add up, or one with a
    // changed gain, could go over full scale. Only the inputs that opened are counted.
    const bool omezovac = citelne.size() >= 2 || citelne.front().zisk != 1.0f;
    std::vector<float> blok(frekvenceMixu);
    qint64 celkem = 0;
    const auto zbyva = [&] {
        return std::any_of(citelne.begin(), citelne.end(),
                           [](const VstupMixeru& v) { return !v.konec || !v.fronta.empty(); });
    };
    for (qint64 k = 0; zbyva(); ++k) {
        const qint64 zacatekBloku = k * frekvenceMixu;
        std::fill(blok.begin(), blok.end(), 0.0f);
        qint64 delkaBloku = 0;
        for (VstupMixeru& v : citelne) {
            // This input starts in a later second. The block still counts in full, as silence if
            // nothing else sounds, or everything after it would move forward in time.
            if (v.zacatek >= zacatekBloku + frekvenceMixu) {
                delkaBloku = frekvenceMixu;
                continue;
            }
            // Where the input begins inside this block. With a start at 72000, block 1 begins at
            // 48000, so x is 24000 and 24000 samples are needed; in later blocks x is 0.
            const qint64 x = std::max<qint64>(0, v.zacatek - zacatekBloku);
            const auto potreba = static_cast<size_t>(frekvenceMixu - x);
            try {
                while (v.fronta.size() < potreba && !v.konec) {
                    if (auto dalsi = v.ctecka->dalsi()) {
                        v.fronta.insert(v.fronta.end(), dalsi->begin(), dalsi->end());
                    } else {
                        v.konec = true;
                    }
                }
            } catch (const ZvukChyba& e) {
                return selhani(e.text());
            }
            const size_t mixovano = std::min(v.fronta.size(), potreba);
            for (size_t i = 0; i < mixovano; ++i) {
                blok[static_cast<size_t>(x) + i] += v.zisk * v.fronta[i];
            }
            v.fronta.erase(v.fronta.begin(), v.fronta.begin() + static_cast<long>(mixovano));
            // More may follow from this input, so the block must be whole. Only the final block
            // can be shorter, ending with the last sample of the input that reaches furthest.
            if (!v.fronta.empty() || !v.konec) {
                delkaBloku = frekvenceMixu;
            } else {
                delkaBloku = std::max(delkaBloku, x + static_cast<qint64>(mixovano));
            }
        }
        if (delkaBloku == 0) {
            continue;
        }
        if (omezovac) {
            for (qint64 i = 0; i < delkaBloku; ++i) {
                blok[static_cast<size_t>(i)] = omez(blok[static_cast<size_t>(i)]);
            }
        }
        if (!zapis->zapis(blok.data(), static_cast<int>(delkaBloku))) {
            return selhani(QStringLiteral("zvuk nejde zapsat"));
        }
        celkem += delkaBloku;
    }
    if (!zapis->zavri()) {
        return selhani(QStringLiteral("zvuk nejde zapsat"));
    }
    // Frees the writer before the file may be removed.
    zapis.reset();
    if (celkem == 0) {
        QFile::remove(cil);
        return textChyby(1);
    }
    return std::nullopt;
}

// Soft limiter. Up to 0.45 a sample is unchanged; above that it bends towards 0.70 and never
// passes it, so 1.0 becomes about 0.694. At 0.45 both the value and the slope (0.25 * 4 = 1) meet,
// which avoids an audible edge. The sign is kept.
float omez(float x) {
    const float velikost = std::fabs(x);
    if (velikost <= 0.45f) {
        return x;
    }
    const float vystup = 0.45f + 0.25f * std::tanh(4.0f * (velikost - 0.45f));
    return std::copysign(vystup, x);
}

// Measures how loud the speech is, over all files together, in decibels below full scale. Frames
// of 20 ms are sorted into 1 dB bins, pauses are left out by a threshold taken from the loudest
// frames, and the power of the rest is averaged.
std::optional<double> urovenReci(const QStringList& cesty) {
    constexpr int ramec = 320;
    std::array<qint64, 101> histogram{};
    for (const QString& cesta : cesty) {
        try {
            Ctecka ctecka(cesta, 16000);
            double soucet = 0;
            int vRamci = 0;
            while (auto blok = ctecka.dalsi()) {
                for (const float x : *blok) {
                    const double v = std::isfinite(x) ? x : 0.0;
                    soucet += v * v;
                    if (++vRamci == ramec) {
                        // Bin 0 stands for -100 dB and below, bin 100 for full scale. The tiny
                        // addend keeps the logarithm defined for pure silence. A frame at -19.3 dB
                        // gives 80.7 and falls into bin 80.
                        const double db = 10 * std::log10(soucet / ramec + 1e-12) + 100;
                        const int kos = static_cast<int>(std::clamp(std::floor(db), 0.0, 100.0));
                        ++histogram[static_cast<size_t>(kos)];
                        soucet = 0;
                        vRamci = 0;
                    }
                }
            }
        } catch (const ZvukChyba&) {
            // What the file gave before its error counts; the rest does not.
        }
    }
    qint64 hlasitych = 0;
    // Frames below -70 dB are taken as silence, so long pauses do not shift the share computed
    // next.
    for (int kos = 30; kos <= 100; ++kos) {
        hlasitych += histogram[static_cast<size_t>(kos)];
    }
    if (hlasitych == 0) {
        return std::nullopt;
    }
    // The loudest twentieth of these frames, rounded up, sets the reference: 50 of 1000. Using a
    // share instead of the single loudest frame keeps one click from deciding it.
    const auto m = static_cast<qint64>(std::ceil(0.05 * static_cast<double>(hlasitych)));
    int prah = 40;
    qint64 prubezne = 0;
    for (int kos = 100; kos >= 0; --kos) {
        prubezne += histogram[static_cast<size_t>(kos)];
        if (prubezne >= m) {
            // Speech is what lies within 25 dB of the reference, but not below -60 dB. A reference
            // in bin 80 gives the threshold 55, that is -45 dB.
            prah = std::max(40, kos - 25);
            break;
        }
    }
    qint64 ramcu = 0;
    double energie = 0;
    for (int kos = prah; kos <= 100; ++kos) {
        const qint64 n = histogram[static_cast<size_t>(kos)];
        ramcu += n;
        // Averages power, not decibels, taking each bin at its middle: bin 80 counts as -19.5 dB.
        energie += static_cast<double>(n) * std::pow(10.0, (kos - 99.5) / 10);
    }
    // At least 50 frames, one second in all, are needed; less gives no level.
    if (ramcu > 49) {
        return 10 * std::log10(energie / static_cast<double>(ramcu));
    }
    return std::nullopt;
}

// Gain in decibels that brings a measured level to cilovaUrovenReci, at most nejvys and at least
// -12, rounded to tenths. A difference of 7.46 gives 7.5, or 6 when nejvys is 6. An unknown level
// gives 0, which leaves the input as it is.
double ziskMixu(std::optional<double> uroven, double nejvys) {
    if (!uroven || !std::isfinite(*uroven)) {
        return 0;
    }
    const double zisk = std::max(-12.0, std::min(cilovaUrovenReci - *uroven, nejvys));
    return std::round(zisk * 10) / 10;
}

}  // namespace kvelo::Zvuk
