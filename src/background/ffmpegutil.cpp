#include "background/ffmpegutil.h"
#include "background/ffmpeglibraries.h"

#include <QDebug>

namespace FFmpegUtil {

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

int64_t frameCount(AVFormatContext *format, int streamIndex)
{
    if (!format || streamIndex < 0 || streamIndex >= int(format->nb_streams))
        return -1;
    AVStream *stream = format->streams[streamIndex];
    if (stream->nb_frames >= 1)
        return stream->nb_frames;
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    const double fps = rate.den ? av_q2d(rate) : 0.0;
    double seconds = 0.0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        seconds = double(stream->duration) * av_q2d(stream->time_base);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        seconds = double(format->duration) / AV_TIME_BASE;
    return int64_t(seconds * fps);
}

void seekToFrame(AVFormatContext *format, AVCodecContext *decoder, int streamIndex, int64_t frameIndex)
{
    if (!format || streamIndex < 0)
        return;
    AVStream *stream = format->streams[streamIndex];
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    int64_t target = 0;
    if (rate.num > 0 && rate.den > 0)
        target = av_rescale_q(frameIndex, av_inv_q(rate), stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
        target += stream->start_time;
    const int result = avformat_seek_file(format, streamIndex, INT64_MIN, target, INT64_MAX, AVSEEK_FLAG_BACKWARD);
    if (result < 0 && format->pb) {
        // Demuxers that cannot seek start over from the first byte (counting finds the frame).
        avio_seek(format->pb, 0, SEEK_SET);
        avformat_flush(format);
    }
    if (decoder)
        avcodec_flush_buffers(decoder);
}

QImage toRgbImage(const AVFrame *frame, SwsContext **scaler, int flags)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return QImage();
    *scaler = sws_getCachedContext(*scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_RGB24, flags, nullptr, nullptr, nullptr);
    if (!*scaler)
        return QImage();
    // The scaler may write a little past a line's end; it gets a padded buffer of its own.
    uint8_t *planes[4] = {nullptr};
    int strides[4] = {0};
    if (av_image_alloc(planes, strides, frame->width, frame->height, AV_PIX_FMT_RGB24, 32) < 0)
        return QImage();
    sws_scale(*scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    QImage image(frame->width, frame->height, QImage::Format_RGB888);
    if (!image.isNull()) {
        for (int y = 0; y < frame->height; ++y)
            memcpy(image.scanLine(y), planes[0] + y * strides[0], size_t(frame->width) * 3);
    }
    av_freep(&planes[0]);
    return image;
}

bool VideoInput::open(const QString &path, int threads)
{
    close();
    if (!FFmpegLibraries::load(&error))
        return false;
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0) {
        format = nullptr;
        error = QStringLiteral("Could not open input");
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        close();
        error = QStringLiteral("Could not find stream information");
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex = int(i);
            break;
        }
    }
    if (streamIndex < 0) {
        close();
        error = QStringLiteral("No video stream found");
        return false;
    }
    const AVCodec *codec = avcodec_find_decoder(format->streams[streamIndex]->codecpar->codec_id);
    if (!codec || !(decoder = avcodec_alloc_context3(codec))
        || avcodec_parameters_to_context(decoder, format->streams[streamIndex]->codecpar) < 0) {
        close();
        error = QStringLiteral("Codec not found");
        return false;
    }
    decoder->thread_count = threads;
    if (avcodec_open2(decoder, codec, nullptr) < 0) {
        close();
        error = QStringLiteral("Could not open codec");
        return false;
    }
    return true;
}

void release(SwsContext *&scaler, AVCodecContext *&decoder, AVFormatContext *&input, AVDictionary *&options)
{
    if (scaler) {
        sws_freeContext(scaler);
        scaler = nullptr;
    }
    if (decoder)
        avcodec_free_context(&decoder);
    if (input)
        avformat_close_input(&input);
    if (options)
        av_dict_free(&options);
}

void VideoInput::close()
{
    if (decoder)
        avcodec_free_context(&decoder);
    if (format)
        avformat_close_input(&format);
    streamIndex = -1;
}

} // namespace FFmpegUtil
