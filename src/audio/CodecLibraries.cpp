/*
 * Stands in for FFmpeg's libraries so that they are opened only when first used. Each extern "C"
 * function below has the name and signature of the FFmpeg function it replaces, so the rest of the
 * program links against it. On its first call it looks up the real function in the opened library
 * and keeps the pointer; every call after that goes straight through it. Util, Codec, Format and
 * Resample each open one library a single time, always after the libraries it is loaded after. A
 * library or symbol that cannot be found ends the process.
 */
#include "audio/CodecLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/tx.h>
#include <libswresample/swresample.h>
}

namespace orve::audio {
namespace {

// Without them nothing can be played: the same end as a library missing at start.
[[noreturn]] void Fail(const char* what) {
  // dlerror can return null, so a fixed message stands in for it.
  std::fprintf(stderr, "orve: %s\n", what != nullptr ? what : "cannot load FFmpeg");
  // _Exit ends the process without running atexit handlers or static destructors; nothing the
  // program had started gets torn down halfway. Status 127 is the same one given when a library is
  // missing at start.
  std::_Exit(127);
}

// Builds "lib" + name + ".so." + major, so Open("swresample", 4) asks for libswresample.so.4. The
// major comes from the headers this file is compiled against, so the opened library matches the
// declarations used here.
void* Open(const char* name, int major) {
  const std::string file = std::string("lib") + name + ".so." + std::to_string(major);
  // RTLD_NOW resolves all of the library's symbols now, so a broken install fails here rather than
  // partway through playback. RTLD_LOCAL keeps its symbols out of the global lookup scope.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) Fail(dlerror());
  return handle;
}

// Function is always decltype(&name) of the FFmpeg declaration, so the cast gives the real
// function its declared signature.
template <typename Function>
Function Symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  if (address == nullptr) Fail(dlerror());
  return reinterpret_cast<Function>(address);
}

// Each library is opened once, by the first thread that asks; the others
// wait for it. Only what a call needs is opened: the spectrum needs the
// utility library alone.
void* Util() {
  static void* const handle = [] {
    void* library = Open("avutil", LIBAVUTIL_VERSION_MAJOR);
    // FFmpeg's warnings about what it skips or retries are not the user's
    // business; errors still reach stderr, and failures reach LastError.
    Symbol<decltype(&av_log_set_level)>(library, "av_log_set_level")(AV_LOG_ERROR);
    return library;
  }();
  return handle;
}

void* Resample() {
  // The comma operator runs Util() first, so avutil is loaded and its log level is set before
  // swresample is opened.
  static void* const handle = (Util(), Open("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
  return handle;
}

void* Codec() {
  static void* const handle = (Util(), Open("avcodec", LIBAVCODEC_VERSION_MAJOR));
  return handle;
}

void* Format() {
  // Codec() runs first, which runs Util(), so the order is avutil, then avcodec, then avformat.
  static void* const handle = (Codec(), Open("avformat", LIBAVFORMAT_VERSION_MAJOR));
  return handle;
}

}  // namespace

// call_once starts at most one thread, however many times this is called. The thread is detached
// because it only fills the function-local statics, and those live until the process exits.
void PreloadCodecLibraries() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      // Format() covers avutil, avcodec and avformat, and Resample() adds swresample. A caller
      // that needs one of them meanwhile blocks on that static's initialisation.
      Format();
      Resample();
    }).detach();
  });
}

}  // namespace orve::audio

// Each function looks its library's definition up once.
#define ORVE_REAL(library, name) \
  static const auto real = ::orve::audio::Symbol<decltype(&name)>(::orve::audio::library(), #name)

extern "C" {

// libavformat
AVFormatContext* avformat_alloc_context() {
  // The static `real` from ORVE_REAL is initialised on the first call, once and thread-safely. Its
  // lookup also opens the library if no one has done so yet.
  ORVE_REAL(Format, avformat_alloc_context);
  return real();
}
const AVInputFormat* av_find_input_format(const char* shortName) {
  ORVE_REAL(Format, av_find_input_format);
  return real(shortName);
}
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options) {
  ORVE_REAL(Format, avformat_open_input);
  return real(ps, url, fmt, options);
}
int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options) {
  ORVE_REAL(Format, avformat_find_stream_info);
  return real(ic, options);
}
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted, int related,
                        const AVCodec** decoder, int flags) {
  ORVE_REAL(Format, av_find_best_stream);
  return real(ic, type, wanted, related, decoder, flags);
}
int av_read_frame(AVFormatContext* s, AVPacket* pkt) {
  ORVE_REAL(Format, av_read_frame);
  return real(s, pkt);
}
int av_seek_frame(AVFormatContext* s, int streamIndex, int64_t timestamp, int flags) {
  ORVE_REAL(Format, av_seek_frame);
  return real(s, streamIndex, timestamp, flags);
}
void avformat_close_input(AVFormatContext** s) {
  ORVE_REAL(Format, avformat_close_input);
  real(s);
}
int avio_open2(AVIOContext** s, const char* url, int flags, const AVIOInterruptCB* interrupt, AVDictionary** options) {
  ORVE_REAL(Format, avio_open2);
  return real(s, url, flags, interrupt, options);
}
int avio_read(AVIOContext* s, unsigned char* buf, int size) {
  ORVE_REAL(Format, avio_read);
  return real(s, buf, size);
}
int64_t avio_seek(AVIOContext* s, int64_t offset, int whence) {
  ORVE_REAL(Format, avio_seek);
  return real(s, offset, whence);
}
int64_t avio_size(AVIOContext* s) {
  ORVE_REAL(Format, avio_size);
  return real(s);
}
int avio_feof(AVIOContext* s) {
  ORVE_REAL(Format, avio_feof);
  return real(s);
}
int avio_closep(AVIOContext** s) {
  ORVE_REAL(Format, avio_closep);
  return real(s);
}

// libavcodec
AVPacket* av_packet_alloc() {
  // Every libavcodec forwarder goes through Codec(), which loads avutil before avcodec.
  ORVE_REAL(Codec, av_packet_alloc);
  return real();
}
void av_packet_free(AVPacket** pkt) {
  ORVE_REAL(Codec, av_packet_free);
  real(pkt);
}
void av_packet_unref(AVPacket* pkt) {
  ORVE_REAL(Codec, av_packet_unref);
  real(pkt);
}
uint8_t* av_packet_get_side_data(const AVPacket* pkt, enum AVPacketSideDataType type, size_t* size) {
  ORVE_REAL(Codec, av_packet_get_side_data);
  return real(pkt, type, size);
}
const AVCodec* avcodec_find_decoder(enum AVCodecID id) {
  ORVE_REAL(Codec, avcodec_find_decoder);
  return real(id);
}
const char* avcodec_get_name(enum AVCodecID id) {
  ORVE_REAL(Codec, avcodec_get_name);
  return real(id);
}
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) {
  ORVE_REAL(Codec, avcodec_alloc_context3);
  return real(codec);
}
int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
  ORVE_REAL(Codec, avcodec_parameters_to_context);
  return real(codec, par);
}
int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
  ORVE_REAL(Codec, avcodec_open2);
  return real(avctx, codec, options);
}
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt) {
  ORVE_REAL(Codec, avcodec_send_packet);
  return real(avctx, avpkt);
}
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame) {
  ORVE_REAL(Codec, avcodec_receive_frame);
  return real(avctx, frame);
}
void avcodec_flush_buffers(AVCodecContext* avctx) {
  ORVE_REAL(Codec, avcodec_flush_buffers);
  real(avctx);
}
void avcodec_free_context(AVCodecContext** avctx) {
  ORVE_REAL(Codec, avcodec_free_context);
  real(avctx);
}

// libavutil
void av_log_set_level(int level) {
  // Util is already open at this point, because opening it ran the direct lookup used there.
  ORVE_REAL(Util, av_log_set_level);
  real(level);
}
int av_strerror(int errnum, char* errbuf, size_t size) {
  ORVE_REAL(Util, av_strerror);
  return real(errnum, errbuf, size);
}
void* av_mallocz(size_t size) {
  ORVE_REAL(Util, av_mallocz);
  return real(size);
}
void av_free(void* ptr) {
  ORVE_REAL(Util, av_free);
  real(ptr);
}
int64_t av_rescale_q(int64_t a, AVRational bq, AVRational cq) {
  ORVE_REAL(Util, av_rescale_q);
  return real(a, bq, cq);
}
AVFrame* av_frame_alloc() {
  ORVE_REAL(Util, av_frame_alloc);
  return real();
}
void av_frame_free(AVFrame** frame) {
  ORVE_REAL(Util, av_frame_free);
  real(frame);
}
int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags) {
  ORVE_REAL(Util, av_dict_set);
  return real(pm, key, value, flags);
}
void av_dict_free(AVDictionary** m) {
  ORVE_REAL(Util, av_dict_free);
  real(m);
}
int av_opt_get(void* obj, const char* name, int searchFlags, uint8_t** outVal) {
  ORVE_REAL(Util, av_opt_get);
  return real(obj, name, searchFlags, outVal);
}
void av_channel_layout_default(AVChannelLayout* layout, int channels) {
  ORVE_REAL(Util, av_channel_layout_default);
  real(layout, channels);
}
int av_channel_layout_from_mask(AVChannelLayout* layout, uint64_t mask) {
  ORVE_REAL(Util, av_channel_layout_from_mask);
  return real(layout, mask);
}
void av_channel_layout_uninit(AVChannelLayout* layout) {
  ORVE_REAL(Util, av_channel_layout_uninit);
  real(layout);
}
int av_tx_init(AVTXContext** ctx, av_tx_fn* tx, enum AVTXType type, int inv, int len, const void* scale, uint64_t flags) {
  // The spectrum's transforms come from avutil alone, so they never load avcodec or avformat.
  ORVE_REAL(Util, av_tx_init);
  return real(ctx, tx, type, inv, len, scale, flags);
}
void av_tx_uninit(AVTXContext** ctx) {
  ORVE_REAL(Util, av_tx_uninit);
  real(ctx);
}

// libswresample
int swr_alloc_set_opts2(SwrContext** ps, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
                        AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset,
                        void* logContext) {
  // Resample() opens avutil and swresample only, without avcodec or avformat.
  ORVE_REAL(Resample, swr_alloc_set_opts2);
  return real(ps, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext);
}
int swr_init(SwrContext* s) {
  ORVE_REAL(Resample, swr_init);
  return real(s);
}
void swr_free(SwrContext** s) {
  ORVE_REAL(Resample, swr_free);
  real(s);
}
int swr_convert(SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount) {
  ORVE_REAL(Resample, swr_convert);
  return real(s, out, outCount, in, inCount);
}
int64_t swr_get_delay(SwrContext* s, int64_t base) {
  ORVE_REAL(Resample, swr_get_delay);
  return real(s, base);
}
int swr_get_out_samples(SwrContext* s, int inSamples) {
  ORVE_REAL(Resample, swr_get_out_samples);
  return real(s, inSamples);
}

}  // extern "C"
