/*
 * Defines the FFmpeg functions listed here under their own C names, so callers use the usual
 * headers and link against these definitions. Each one looks up the real function by name through
 * one shared library object, keeps the pointer and passes arguments and result through unchanged.
 * No argument or error code is examined on the way, so FFmpeg's rules on ownership and return
 * values apply to callers as they stand.
 */
#include "core/KnihovnaNaZadost.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

// FFmpeg's libraries are opened when the audio toolkit first calls one of
// their functions, not when the program starts: through libavcodec they pull
// in about a hundred codec libraries, which every mode would otherwise load
// at start while only audio conversion uses them. The program links none of
// the four libraries.

namespace {

// AV_STRINGIFY turns the macro's value, not its name, into text: a major of 7 for avutil would
// give libavutil.so.7.
#define KVELO_SONAME(jmeno, verze) "lib" jmeno ".so." AV_STRINGIFY(verze)

// The major version the headers were built with is the one the library's
// file name carries.
const kvelo::KnihovnaNaZadost& ffmpeg() {
    // Built on the first call and never deleted, so calls made while the process destroys its
    // static objects still find it.
    static const auto* k = new kvelo::KnihovnaNaZadost(
        "FFmpeg", {
                      KVELO_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                      KVELO_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                      KVELO_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                      KVELO_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                  });
    return *k;
}

#undef KVELO_SONAME

// The caller must name the pointer type, as it cannot be deduced from the text. The compiler does
// not compare the two either: a name that differs from the function in decltype would be called
// through the wrong signature.
template <typename Funkce>
Funkce funkce(const char* jmeno) {
    return ffmpeg().funkce<Funkce>(jmeno);
}

}  // namespace

extern "C" {

// The functions below share this shape. The static is set at the first call, once even when
// threads race for it, and later calls go through the stored pointer. The decltype operand is not
// evaluated, so it borrows the type from the header without calling this definition. A signature
// that disagrees with the header's declaration does not compile.
AVAudioFifo* av_audio_fifo_alloc(AVSampleFormat a0, int a1, int a2) {
    static const auto f = funkce<decltype(&::av_audio_fifo_alloc)>("av_audio_fifo_alloc");
    return f(a0, a1, a2);
}

void av_audio_fifo_free(AVAudioFifo* a0) {
    static const auto f = funkce<decltype(&::av_audio_fifo_free)>("av_audio_fifo_free");
    f(a0);
}

// The result can be smaller than the a2 samples asked for, or negative on an error, so callers
// must use the result as the count.
int av_audio_fifo_read(AVAudioFifo* a0, void** a1, int a2) {
    static const auto f = funkce<decltype(&::av_audio_fifo_read)>("av_audio_fifo_read");
    return f(a0, a1, a2);
}

int av_audio_fifo_size(AVAudioFifo* a0) {
    static const auto f = funkce<decltype(&::av_audio_fifo_size)>("av_audio_fifo_size");
    return f(a0);
}

int av_audio_fifo_write(AVAudioFifo* a0, void** a1, int a2) {
    static const auto f = funkce<decltype(&::av_audio_fifo_write)>("av_audio_fifo_write");
    return f(a0, a1, a2);
}

int av_channel_layout_check(const AVChannelLayout* a0) {
    static const auto f = funkce<decltype(&::av_channel_layout_check)>("av_channel_layout_check");
    return f(a0);
}

// The old contents of a0 are released before the copy, so a0 must be zeroed or hold a valid
// layout, not uninitialised memory.
int av_channel_layout_copy(AVChannelLayout* a0, const AVChannelLayout* a1) {
    static const auto f = funkce<decltype(&::av_channel_layout_copy)>("av_channel_layout_copy");
    return f(a0, a1);
}

void av_channel_layout_default(AVChannelLayout* a0, int a1) {
    static const auto f =
        funkce<decltype(&::av_channel_layout_default)>("av_channel_layout_default");
    f(a0, a1);
}

void av_channel_layout_uninit(AVChannelLayout* a0) {
    static const auto f = funkce<decltype(&::av_channel_layout_uninit)>("av_channel_layout_uninit");
    f(a0);
}

// Takes the address of the caller's pointer in order to null it, as the other free and close
// functions with a double pointer do. Passing the address of a copy would leave the original
// dangling.
void av_dict_free(AVDictionary** a0) {
    static const auto f = funkce<decltype(&::av_dict_free)>("av_dict_free");
    f(a0);
}

// The first entry allocates the dictionary, so *a0 must start as null and may change with the
// call.
int av_dict_set(AVDictionary** a0, const char* a1, const char* a2, int a3) {
    static const auto f = funkce<decltype(&::av_dict_set)>("av_dict_set");
    return f(a0, a1, a2, a3);
}

// The result is a stream index, where 0 is a valid stream; only a negative value means failure.
int av_find_best_stream(AVFormatContext* a0, AVMediaType a1, int a2, int a3, const AVCodec** a4,
                        int a5) {
    static const auto f = funkce<decltype(&::av_find_best_stream)>("av_find_best_stream");
    return f(a0, a1, a2, a3, a4, a5);
}

AVFrame* av_frame_alloc() {
    static const auto f = funkce<decltype(&::av_frame_alloc)>("av_frame_alloc");
    return f();
}

void av_frame_free(AVFrame** a0) {
    static const auto f = funkce<decltype(&::av_frame_free)>("av_frame_free");
    f(a0);
}

// The frame's format, sample count and channel layout must be set first, since the buffer sizes
// are computed from them.
int av_frame_get_buffer(AVFrame* a0, int a1) {
    static const auto f = funkce<decltype(&::av_frame_get_buffer)>("av_frame_get_buffer");
    return f(a0, a1);
}

// Releases the data but keeps the frame itself for reuse; av_frame_free is still needed at the
// end.
void av_frame_unref(AVFrame* a0) {
    static const auto f = funkce<decltype(&::av_frame_unref)>("av_frame_unref");
    f(a0);
}

// Takes over the reference of a reference-counted packet, leaving a1 blank, so the caller must not
// rely on its data afterwards.
int av_interleaved_write_frame(AVFormatContext* a0, AVPacket* a1) {
    static const auto f =
        funkce<decltype(&::av_interleaved_write_frame)>("av_interleaved_write_frame");
    return f(a0, a1);
}

// Even this setter goes through the lookup, so calling it at program start would undo the delayed
// loading.
void av_log_set_level(int a0) {
    static const auto f = funkce<decltype(&::av_log_set_level)>("av_log_set_level");
    f(a0);
}

AVPacket* av_packet_alloc() {
    static const auto f = funkce<decltype(&::av_packet_alloc)>("av_packet_alloc");
    return f();
}

void av_packet_free(AVPacket** a0) {
    static const auto f = funkce<decltype(&::av_packet_free)>("av_packet_free");
    f(a0);
}

// Converts the packet's timestamps and duration between time bases, with rounding: 1024 ticks of
// 1/48000 become 21 ticks of 1/1000.
void av_packet_rescale_ts(AVPacket* a0, AVRational a1, AVRational a2) {
    static const auto f = funkce<decltype(&::av_packet_rescale_ts)>("av_packet_rescale_ts");
    f(a0, a1, a2);
}

void av_packet_unref(AVPacket* a0) {
    static const auto f = funkce<decltype(&::av_packet_unref)>("av_packet_unref");
    f(a0);
}

// A negative result covers the end of the file as well as errors. After a success the caller owns
// the packet's reference and must release it before reusing the packet.
int av_read_frame(AVFormatContext* a0, AVPacket* a1) {
    static const auto f = funkce<decltype(&::av_read_frame)>("av_read_frame");
    return f(a0, a1);
}

// Valid only after avformat_write_header has succeeded on the same context.
int av_write_trailer(AVFormatContext* a0) {
    static const auto f = funkce<decltype(&::av_write_trailer)>("av_write_trailer");
    return f(a0);
}

AVCodecContext* avcodec_alloc_context3(const AVCodec* a0) {
    static const auto f = funkce<decltype(&::avcodec_alloc_context3)>("avcodec_alloc_context3");
    return f(a0);
}

// Null when the loaded libavcodec was built without that encoder, which can differ from one system
// to another.
const AVCodec* avcodec_find_encoder(AVCodecID a0) {
    static const auto f = funkce<decltype(&::avcodec_find_encoder)>("avcodec_find_encoder");
    return f(a0);
}

void avcodec_free_context(AVCodecContext** a0) {
    static const auto f = funkce<decltype(&::avcodec_free_context)>("avcodec_free_context");
    f(a0);
}

// Options that were recognised are taken out of *a2; those left over were not used, and the caller
// still has to free them.
int avcodec_open2(AVCodecContext* a0, const AVCodec* a1, AVDictionary** a2) {
    static const auto f = funkce<decltype(&::avcodec_open2)>("avcodec_open2");
    return f(a0, a1, a2);
}

int avcodec_parameters_from_context(AVCodecParameters* a0, const AVCodecContext* a1) {
    static const auto f =
        funkce<decltype(&::avcodec_parameters_from_context)>("avcodec_parameters_from_context");
    return f(a0, a1);
}

int avcodec_parameters_to_context(AVCodecContext* a0, const AVCodecParameters* a1) {
    static const auto f =
        funkce<decltype(&::avcodec_parameters_to_context)>("avcodec_parameters_to_context");
    return f(a0, a1);
}

// AVERROR(EAGAIN) asks for more input and AVERROR_EOF marks the end of draining; neither is a
// decoding failure.
int avcodec_receive_frame(AVCodecContext* a0, AVFrame* a1) {
    static const auto f = funkce<decltype(&::avcodec_receive_frame)>("avcodec_receive_frame");
    return f(a0, a1);
}

int avcodec_receive_packet(AVCodecContext* a0, AVPacket* a1) {
    static const auto f = funkce<decltype(&::avcodec_receive_packet)>("avcodec_receive_packet");
    return f(a0, a1);
}

// A null frame starts draining the encoder, after which avcodec_receive_packet yields the packets
// still held back.
int avcodec_send_frame(AVCodecContext* a0, const AVFrame* a1) {
    static const auto f = funkce<decltype(&::avcodec_send_frame)>("avcodec_send_frame");
    return f(a0, a1);
}

int avcodec_send_packet(AVCodecContext* a0, const AVPacket* a1) {
    static const auto f = funkce<decltype(&::avcodec_send_packet)>("avcodec_send_packet");
    return f(a0, a1);
}

AVFormatContext* avformat_alloc_context() {
    static const auto f = funkce<decltype(&::avformat_alloc_context)>("avformat_alloc_context");
    return f();
}

int avformat_alloc_output_context2(AVFormatContext** a0, const AVOutputFormat* a1, const char* a2,
                                   const char* a3) {
    static const auto f =
        funkce<decltype(&::avformat_alloc_output_context2)>("avformat_alloc_output_context2");
    return f(a0, a1, a2, a3);
}

void avformat_close_input(AVFormatContext** a0) {
    static const auto f = funkce<decltype(&::avformat_close_input)>("avformat_close_input");
    f(a0);
}

int avformat_find_stream_info(AVFormatContext* a0, AVDictionary** a1) {
    static const auto f =
        funkce<decltype(&::avformat_find_stream_info)>("avformat_find_stream_info");
    return f(a0, a1);
}

// Takes the pointer itself, so unlike avformat_close_input it cannot null the caller's variable.
void avformat_free_context(AVFormatContext* a0) {
    static const auto f = funkce<decltype(&::avformat_free_context)>("avformat_free_context");
    f(a0);
}

AVStream* avformat_new_stream(AVFormatContext* a0, const AVCodec* a1) {
    static const auto f = funkce<decltype(&::avformat_new_stream)>("avformat_new_stream");
    return f(a0, a1);
}

// On failure a context the caller allocated beforehand is freed and *a0 is nulled, so it must not
// be freed again.
int avformat_open_input(AVFormatContext** a0, const char* a1, const AVInputFormat* a2,
                        AVDictionary** a3) {
    static const auto f = funkce<decltype(&::avformat_open_input)>("avformat_open_input");
    return f(a0, a1, a2, a3);
}

// Success can be a positive value as well as 0, so callers must test for a negative result.
int avformat_write_header(AVFormatContext* a0, AVDictionary** a1) {
    static const auto f = funkce<decltype(&::avformat_write_header)>("avformat_write_header");
    return f(a0, a1);
}

int avio_closep(AVIOContext** a0) {
    static const auto f = funkce<decltype(&::avio_closep)>("avio_closep");
    return f(a0);
}

int avio_open2(AVIOContext** a0, const char* a1, int a2, const AVIOInterruptCB* a3,
               AVDictionary** a4) {
    static const auto f = funkce<decltype(&::avio_open2)>("avio_open2");
    return f(a0, a1, a2, a3, a4);
}

// The output's layout, format and rate come before the input's. The context still needs swr_init
// before it can convert.
int swr_alloc_set_opts2(SwrContext** a0, AVChannelLayout* a1, AVSampleFormat a2, int a3,
                        AVChannelLayout* a4, AVSampleFormat a5, int a6, int a7, void* a8) {
    static const auto f = funkce<decltype(&::swr_alloc_set_opts2)>("swr_alloc_set_opts2");
    return f(a0, a1, a2, a3, a4, a5, a6, a7, a8);
}

// Both counts are samples per channel, not totals. Null input flushes what the resampler still
// holds.
int swr_convert(SwrContext* a0, uint8_t** a1, int a2, const uint8_t** a3, int a4) {
    static const auto f = funkce<decltype(&::swr_convert)>("swr_convert");
    return f(a0, a1, a2, a3, a4);
}

void swr_free(SwrContext** a0) {
    static const auto f = funkce<decltype(&::swr_free)>("swr_free");
    f(a0);
}

// Gives an upper bound for sizing the output buffer; the count that swr_convert returns is the one
// to use.
int swr_get_out_samples(SwrContext* a0, int a1) {
    static const auto f = funkce<decltype(&::swr_get_out_samples)>("swr_get_out_samples");
    return f(a0, a1);
}

int swr_init(SwrContext* a0) {
    static const auto f = funkce<decltype(&::swr_init)>("swr_init");
    return f(a0);
}
}  // extern "C"
