/*
 * Opens FFmpeg's shared libraries at run time and defines functions with FFmpeg's own names that
 * forward to them, so the rest of the program calls FFmpeg as usual and still starts where it is
 * not installed. The first forwarded call, or load(), opens the five libraries together and keeps
 * the outcome for the life of the process. Each forwarding function then looks up its target by
 * name and keeps the pointer. If a library or function is missing, the call returns a failure
 * value instead of reaching FFmpeg.
 */
#include "background/ffmpeglibraries.h"

// The declarations seen here are the stand-ins' own, kept out of the core's exported symbols:
// whatever else loads FFmpeg into the process (the multimedia backend) binds to the real ones.
#pragma GCC visibility push(hidden)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#pragma GCC visibility pop

#include <QDebug>

#include <cerrno>
#include <type_traits>

#include <dlfcn.h>

namespace {

// The values index both libraryFiles and Libraries::handles, and their order is the order of
// opening, so a new library needs its place here and in the table alike. LibraryCount has to stay
// last, as it is the size of both arrays.
enum Library { AvUtil, AvCodec, AvFormat, AvFilter, SwScale, LibraryCount };

// The library files whose interfaces match the headers the program is built against (the
// headers' major versions), in the order they depend on one another.
#define KX_FF_FILE(name, major) "lib" name ".so." AV_STRINGIFY(major)
// The version macro is expanded before it is turned into text, so a major version of 60 for
// avcodec gives "libavcodec.so.60". Asking for the exact major version matters because FFmpeg may
// change structure layouts between major versions, and code built with these headers reads such
// structures directly.
const char *const libraryFiles[LibraryCount] = {
    KX_FF_FILE("avutil", LIBAVUTIL_VERSION_MAJOR),     KX_FF_FILE("avcodec", LIBAVCODEC_VERSION_MAJOR),
    KX_FF_FILE("avformat", LIBAVFORMAT_VERSION_MAJOR), KX_FF_FILE("avfilter", LIBAVFILTER_VERSION_MAJOR),
    KX_FF_FILE("swscale", LIBSWSCALE_VERSION_MAJOR),
};
#undef KX_FF_FILE

// The outcome of opening. An empty error means that all handles are set; otherwise some may be
// null and none should be used. There is no destructor that closes them, so function pointers
// taken from these libraries stay valid while the process runs.
struct Libraries
{
    void *handles[LibraryCount] = {};
    QString error;
};

const Libraries &libraries()
{
    // A local static is initialised once even when several threads make their first call together;
    // the others wait for it. A failure is kept as well, so libraries installed while the program
    // runs are found only after a restart.
    static const Libraries opened = [] {
        Libraries result;
        // Stops at the first failure. If avformat is missing, the handles of avutil and avcodec
        // are set, those after them stay null, and the error names avformat.
        for (int i = 0; i < LibraryCount && result.error.isEmpty(); ++i) {
            // RTLD_NOW binds a library's functions while opening it, so an incompatible one fails
            // here and not in the middle of a later call. RTLD_LOCAL keeps its symbols from being
            // used to resolve those of libraries loaded later, which leaves other users of FFmpeg
            // in the process undisturbed.
            result.handles[i] = ::dlopen(libraryFiles[i], RTLD_NOW | RTLD_LOCAL);
            // dlerror() describes the latest failure of the dl functions and clears it when read,
            // so it is fetched here, before another dlopen() can replace it.
            if (!result.handles[i])
                result.error = QStringLiteral("FFmpeg's library %1 could not be opened (%2); videos and sounds "
                                              "cannot be read or written until it is installed.")
                                   .arg(QString::fromLatin1(libraryFiles[i]), QString::fromLocal8Bit(::dlerror()));
        }
        // Inside the initialiser, so the log gets this message once per process and not for each
        // failed call.
        if (!result.error.isEmpty())
            qWarning().noquote() << result.error;
        return result;
    }();
    return opened;
}

// Finds one function by its exported name, opening the libraries first if nothing has done so yet.
// Forwarded calls therefore work without an earlier load(). Null means that the caller has to
// answer by itself.
void *resolve(Library library, const char *name)
{
    const Libraries &opened = libraries();
    // One library that cannot be opened disables the functions of all five, those already opened
    // included, so callers do not meet a half-working FFmpeg.
    if (!opened.error.isEmpty())
        return nullptr;
    // The check above guarantees a real handle. It matters because a null handle means
    // RTLD_DEFAULT on Linux, which searches the whole process instead of the chosen library.
    void *function = ::dlsym(opened.handles[library], name);
    // Affects this function alone: the others keep working, and load() still reports success, as
    // it checks the libraries and not their functions.
    if (!function)
        qWarning("FFmpeg's %s has no %s.", libraryFiles[library], name);
    return function;
}

// What a stand-in answers when its library is missing: FFmpeg's own error for numbers, null
// for pointers.
template <typename Result>
Result unavailable()
{
    // The branch is chosen at compile time by the return type. On Linux ENOSYS is 38, so an int
    // function answers -38, which callers see as an ordinary negative FFmpeg error. The last
    // branch also serves structures: an AVRational comes back as 0/0, so a caller that divides by
    // it has to check first.
    if constexpr (std::is_void_v<Result>)
        return;
    else if constexpr (std::is_integral_v<Result>)
        return Result(AVERROR(ENOSYS));
    else
        return Result{};
}

} // namespace

// Lets a caller find out beforehand whether FFmpeg can be used and get a text to show. It may be
// called repeatedly: after the first time it only reads the kept result.
bool FFmpegLibraries::load(QString *error)
{
    const Libraries &opened = libraries();
    // Written on success too, where it clears any older text; pass null when the message is not
    // wanted.
    if (error)
        *error = opened.error;
    return opened.error.isEmpty();
}

// One stand-in per FFmpeg function the program calls; the compiler checks each against the
// header's declaration. Each resolves its function once, on its first call.
#define KX_FF(library, result, name, parameters, arguments) \
    extern "C" result name parameters \
    { \
        static const auto function = reinterpret_cast<decltype(&::name)>(resolve(library, #name)); \
        if (!function) \
            return unavailable<result>(); \
        return function arguments; \
    }

// On its first call, av_packet_alloc() runs resolve(AvCodec, "av_packet_alloc") and keeps the
// pointer; later calls go straight through it. A null result is kept as well, so a missing
// function is neither searched for nor logged again. The pointer's type comes from the header's
// declaration. Each entry repeats its parameters as a bare argument list, in the same order. A
// function with variable arguments cannot be forwarded this way. FFmpeg's av_opt_set_int_list is a
// macro over av_int_list_length_for_size and av_opt_set_bin, so using it takes both entries.
KX_FF(AvCodec, AVPacket *, av_packet_alloc, (void), ())
KX_FF(AvCodec, void, av_packet_free, (AVPacket * *pkt), (pkt))
KX_FF(AvCodec, void, av_packet_rescale_ts, (AVPacket * pkt, AVRational tb_src, AVRational tb_dst),
      (pkt, tb_src, tb_dst))
KX_FF(AvCodec, void, av_packet_unref, (AVPacket * pkt), (pkt))
KX_FF(AvCodec, AVCodecContext *, avcodec_alloc_context3, (const AVCodec *codec), (codec))
KX_FF(AvCodec, const AVCodec *, avcodec_find_decoder, (enum AVCodecID id), (id))
KX_FF(AvCodec, const AVCodec *, avcodec_find_encoder, (enum AVCodecID id), (id))
KX_FF(AvCodec, void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
KX_FF(AvCodec, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
KX_FF(AvCodec, int, avcodec_open2, (AVCodecContext * avctx, const AVCodec *codec, AVDictionary **options),
      (avctx, codec, options))
KX_FF(AvCodec, int, avcodec_parameters_from_context, (AVCodecParameters * par, const AVCodecContext *codec),
      (par, codec))
KX_FF(AvCodec, int, avcodec_parameters_to_context, (AVCodecContext * codec, const AVCodecParameters *par), (codec, par))
KX_FF(AvCodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame *frame), (avctx, frame))
KX_FF(AvCodec, int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket *avpkt), (avctx, avpkt))
KX_FF(AvCodec, int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame *frame), (avctx, frame))
KX_FF(AvCodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket *avpkt), (avctx, avpkt))
KX_FF(AvFilter, int, av_buffersink_get_frame, (AVFilterContext * ctx, AVFrame *frame), (ctx, frame))
KX_FF(AvFilter, AVRational, av_buffersink_get_time_base, (const AVFilterContext *ctx), (ctx))
KX_FF(AvFilter, int, av_buffersrc_add_frame_flags, (AVFilterContext * buffer_src, AVFrame *frame, int flags),
      (buffer_src, frame, flags))
KX_FF(AvFilter, int, av_buffersrc_close, (AVFilterContext * ctx, int64_t pts, unsigned flags), (ctx, pts, flags))
KX_FF(AvFilter, const AVFilter *, avfilter_get_by_name, (const char *name), (name))
KX_FF(AvFilter, AVFilterGraph *, avfilter_graph_alloc, (void), ())
KX_FF(AvFilter, int, avfilter_graph_config, (AVFilterGraph * graphctx, void *log_ctx), (graphctx, log_ctx))
KX_FF(AvFilter, int, avfilter_graph_create_filter,
      (AVFilterContext * *filt_ctx, const AVFilter *filt, const char *name, const char *args, void *opaque,
       AVFilterGraph *graph_ctx),
      (filt_ctx, filt, name, args, opaque, graph_ctx))
KX_FF(AvFilter, void, avfilter_graph_free, (AVFilterGraph * *graph), (graph))
KX_FF(AvFilter, int, avfilter_link, (AVFilterContext * src, unsigned srcpad, AVFilterContext *dst, unsigned dstpad),
      (src, srcpad, dst, dstpad))
KX_FF(AvFormat, AVRational, av_guess_frame_rate, (AVFormatContext * ctx, AVStream *stream, AVFrame *frame),
      (ctx, stream, frame))
KX_FF(AvFormat, int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket *pkt), (s, pkt))
KX_FF(AvFormat, int, av_read_frame, (AVFormatContext * s, AVPacket *pkt), (s, pkt))
KX_FF(AvFormat, int, av_write_trailer, (AVFormatContext * s), (s))
KX_FF(AvFormat, int, avformat_alloc_output_context2,
      (AVFormatContext * *ctx, const AVOutputFormat *oformat, const char *format_name, const char *filename),
      (ctx, oformat, format_name, filename))
KX_FF(AvFormat, void, avformat_close_input, (AVFormatContext * *s), (s))
KX_FF(AvFormat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary **options), (ic, options))
KX_FF(AvFormat, int, avformat_flush, (AVFormatContext * s), (s))
KX_FF(AvFormat, void, avformat_free_context, (AVFormatContext * s), (s))
KX_FF(AvFormat, int, avformat_network_init, (void), ())
KX_FF(AvFormat, AVStream *, avformat_new_stream, (AVFormatContext * s, const AVCodec *c), (s, c))
KX_FF(AvFormat, int, avformat_open_input,
      (AVFormatContext * *ps, const char *url, const AVInputFormat *fmt, AVDictionary **options),
      (ps, url, fmt, options))
KX_FF(AvFormat, int, avformat_seek_file,
      (AVFormatContext * s, int stream_index, int64_t min_ts, int64_t ts, int64_t max_ts, int flags),
      (s, stream_index, min_ts, ts, max_ts, flags))
KX_FF(AvFormat, int, avformat_write_header, (AVFormatContext * s, AVDictionary **options), (s, options))
KX_FF(AvFormat, int, avio_close_dyn_buf, (AVIOContext * s, uint8_t **pbuffer), (s, pbuffer))
KX_FF(AvFormat, int, avio_closep, (AVIOContext * *s), (s))
KX_FF(AvFormat, int, avio_feof, (AVIOContext * s), (s))
KX_FF(AvFormat, int, avio_open, (AVIOContext * *s, const char *url, int flags), (s, url, flags))
KX_FF(AvFormat, int, avio_open_dyn_buf, (AVIOContext * *s), (s))
KX_FF(AvFormat, int64_t, avio_seek, (AVIOContext * s, int64_t offset, int whence), (s, offset, whence))
KX_FF(AvUtil, int, av_dict_copy, (AVDictionary * *dst, const AVDictionary *src, int flags), (dst, src, flags))
KX_FF(AvUtil, void, av_dict_free, (AVDictionary * *m), (m))
KX_FF(AvUtil, int, av_dict_set, (AVDictionary * *pm, const char *key, const char *value, int flags),
      (pm, key, value, flags))
KX_FF(AvUtil, AVFrame *, av_frame_alloc, (void), ())
KX_FF(AvUtil, void, av_frame_free, (AVFrame * *frame), (frame))
KX_FF(AvUtil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
KX_FF(AvUtil, int, av_frame_make_writable, (AVFrame * frame), (frame))
KX_FF(AvUtil, void, av_frame_unref, (AVFrame * frame), (frame))
KX_FF(AvUtil, void, av_free, (void *ptr), (ptr))
KX_FF(AvUtil, void, av_freep, (void *ptr), (ptr))
KX_FF(AvUtil, int, av_image_alloc,
      (uint8_t * pointers[4], int linesizes[4], int w, int h, enum AVPixelFormat pix_fmt, int align),
      (pointers, linesizes, w, h, pix_fmt, align))
KX_FF(AvUtil, int, av_image_fill_arrays,
      (uint8_t * dst_data[4], int dst_linesize[4], const uint8_t *src, enum AVPixelFormat pix_fmt, int width,
       int height, int align),
      (dst_data, dst_linesize, src, pix_fmt, width, height, align))
KX_FF(AvUtil, int, av_image_get_buffer_size, (enum AVPixelFormat pix_fmt, int width, int height, int align),
      (pix_fmt, width, height, align))
KX_FF(AvUtil, void *, av_malloc, (size_t size), (size))
KX_FF(AvUtil, unsigned, av_int_list_length_for_size, (unsigned elsize, const void *list, uint64_t term),
      (elsize, list, term))
KX_FF(AvUtil, int, av_opt_set_bin, (void *obj, const char *name, const uint8_t *val, int size, int search_flags),
      (obj, name, val, size, search_flags))
KX_FF(AvUtil, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
KX_FF(AvUtil, int64_t, av_rescale_q_rnd, (int64_t a, AVRational bq, AVRational cq, enum AVRounding rnd),
      (a, bq, cq, rnd))
KX_FF(AvUtil, int, av_strerror, (int errnum, char *errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))
KX_FF(SwScale, void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
KX_FF(SwScale, struct SwsContext *, sws_getCachedContext,
      (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
       enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter, SwsFilter *dstFilter, const double *param),
      (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
KX_FF(SwScale, struct SwsContext *, sws_getContext,
      (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
       SwsFilter *srcFilter, SwsFilter *dstFilter, const double *param),
      (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
KX_FF(SwScale, int, sws_scale,
      (struct SwsContext * c, const uint8_t *const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH,
       uint8_t *const dst[], const int dstStride[]),
      (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

#undef KX_FF
