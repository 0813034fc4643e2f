/*
 * Draws numbered test frames, encodes them to a file and decodes files back into pictures and
 * stream facts. writeVideo feeds each framePicture through a pixel conversion into the encoder,
 * and drain moves finished packets on to the muxer; probe runs the opposite way, from demuxer
 * through decoder to RGB32 images. readIndex and quarterColour sample such images at points that
 * match the geometry of framePicture, so the three must change together. FFmpeg objects are
 * created and freed within a single call.
 */
#include "mediakit.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPainter>

namespace MediaKit {

QImage framePicture(int index, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, w / 2, h / 2), Qt::red);
    // The right and lower quarters take the remainder, so an odd width or height leaves no
    // unpainted line.
    painter.fillRect(QRect(w / 2, 0, w - w / 2, h / 2), Qt::green);
    painter.fillRect(QRect(0, h / 2, w / 2, h - h / 2), Qt::blue);
    painter.fillRect(QRect(w / 2, h / 2, w - w / 2, h - h / 2), Qt::white);
    const int strip = std::max(2, h / 8);
    for (int bit = 0; bit < 8; ++bit) {
        // Both edges come from multiples of w / 8, so blocks meet without gaps at any width: 100
        // pixels give edges 0, 12, 25, 37 and so on.
        const QRect block(bit * w / 8, 0, (bit + 1) * w / 8 - bit * w / 8, strip);
        // The lowest bit is leftmost: index 5 paints blocks 0 and 2 white. Only eight bits fit, so
        // frame 256 looks like frame 0.
        painter.fillRect(block, ((index >> bit) & 1) ? Qt::white : Qt::black);
    }
    return picture;
}

int readIndex(const QImage &picture)
{
    if (picture.isNull())
        return -1;
    const int w = picture.width();
    const int h = picture.height();
    const int strip = std::max(2, h / 8);
    int index = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Samples the middle of each block, away from blurred edges: at 64 x 48 that is x = 4, 12,
        // 20 and so on, at y = 3.
        const QColor c = picture.pixelColor(bit * w / 8 + w / 16, strip / 2);
        const int level = (c.red() + c.green() + c.blue()) / 3;
        // Above 160 counts as white and up to 90 as black; a grey between them makes the whole
        // index unreadable rather than wrong.
        if (level > 160)
            index |= 1 << bit;
        else if (level > 90)
            return -1;
    }
    return index;
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor quarterColour(const QImage &picture, int quarter)
{
    const int w = picture.width();
    const int h = picture.height();
    const int x = (quarter % 2 == 0) ? w / 4 : 3 * w / 4;
    // The upper sample sits at 3/8 of the height to stay below the strip: at height 48 it is row
    // 18, while the strip ends at row 5.
    const int y = (quarter < 2) ? 3 * h / 8 : 3 * h / 4;
    return picture.pixelColor(x, y);
}

namespace {

// Each encoder takes only certain pixel formats; a name not listed here, mpeg4 included, gets
// YUV420P.
AVPixelFormat formatFor(const QString &codec)
{
    if (codec == QLatin1String("mjpeg"))
        return AV_PIX_FMT_YUVJ420P;
    if (codec == QLatin1String("ffv1"))
        return AV_PIX_FMT_YUV444P;
    if (codec == QLatin1String("rawvideo"))
        return AV_PIX_FMT_BGR24;
    if (codec == QLatin1String("gif"))
        return AV_PIX_FMT_RGB8;
    return AV_PIX_FMT_YUV420P;
}

// Writes out every packet the encoder has ready. Returns 0 when it wants more input or is fully
// flushed, otherwise the negative FFmpeg error.
int drain(AVCodecContext *encoder, AVFormatContext *output, AVStream *stream, AVPacket *packet)
{
    while (true) {
        const int r = avcodec_receive_packet(encoder, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return 0;
        if (r < 0)
            return r;
        // The encoder counts in frames, the muxer in its own unit: pts 1 at 1/24 becomes 512 in a
        // stream with time base 1/12288.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the loop can
        // reuse it without an unref.
        const int written = av_interleaved_write_frame(output, packet);
        if (written < 0)
            return written;
    }
}

} // namespace

bool writeVideo(const QString &path, const Recipe &recipe)
{
    const QByteArray file = path.toUtf8();
    AVFormatContext *output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, file.constData()) < 0 || !output) {
        qWarning() << "no muxer for" << path;
        return false;
    }
    const AVCodec *codec = avcodec_find_encoder_by_name(recipe.codec.toUtf8().constData());
    AVStream *stream = avformat_new_stream(output, nullptr);
    AVCodecContext *encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = codec && stream && encoder;
    if (ok) {
        encoder->width = recipe.width;
        encoder->height = recipe.height;
        encoder->pix_fmt = formatFor(recipe.codec);
        encoder->time_base = AVRational{1, recipe.fps};
        encoder->framerate = AVRational{recipe.fps, 1};
        encoder->gop_size = recipe.gop;
        encoder->max_b_frames = recipe.bFrames;
        // A fine quantiser, so that the index blocks survive lossy coding.
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * 2;
        // Containers such as MP4 want the codec headers once in the file header; the flag has to
        // be set before the encoder is opened.
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0
             && avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
        // Only a wish: avformat_write_header may pick another time base, which is why drain reads
        // it from the stream.
        stream->time_base = encoder->time_base;
    }
    if (ok && !(output->oformat->flags & AVFMT_NOFILE))
        ok = avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(output, nullptr) >= 0;

    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *scaler = nullptr;
    if (ok) {
        frame->format = encoder->pix_fmt;
        frame->width = recipe.width;
        frame->height = recipe.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        // Sizes are equal, so only the pixel format changes. BGRA is how RGB32 lies in memory on
        // little-endian machines.
        scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_BGRA, recipe.width, recipe.height,
                                encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
        ok = ok && scaler;
    }
    for (int i = 0; ok && i < recipe.frames; ++i) {
        const QImage picture = framePicture(i, QSize(recipe.width, recipe.height));
        // The encoder may still hold the previous frame's buffer; this gives the frame a fresh one
        // in that case, so earlier pictures are not overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        const uint8_t *planes[4] = {picture.constBits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, planes, strides, 0, recipe.height, frame->data, frame->linesize);
        frame->pts = i;
        ok = ok && avcodec_send_frame(encoder, frame) >= 0 && drain(encoder, output, stream, packet) >= 0;
    }
    if (ok) {
        // A null frame ends the input and releases delayed packets, such as those held back for
        // B-frames. They must be written before the trailer.
        avcodec_send_frame(encoder, nullptr);
        ok = drain(encoder, output, stream, packet) >= 0 && av_write_trailer(output) >= 0;
    }
    // Reached on failure too: the free functions accept null, and the file is closed before its
    // context goes.
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    if (output->pb && !(output->oformat->flags & AVFMT_NOFILE))
        avio_closep(&output->pb);
    avformat_free_context(output);
    if (!ok)
        qWarning() << "could not write" << path;
    return ok;
}

QString gifFile(const QString &folder, QSize size, int frames)
{
    const QString path = QDir(folder).filePath(
        QStringLiteral("logo_%1x%2_%3.gif").arg(size.width()).arg(size.height()).arg(frames));
    // Size and frame count are part of the name, so an existing file is taken as the wanted one
    // and not encoded again.
    if (QFile::exists(path))
        return path;
    Recipe recipe;
    recipe.codec = QStringLiteral("gif");
    recipe.width = size.width();
    recipe.height = size.height();
    recipe.fps = 10;
    recipe.frames = frames;
    return writeVideo(path, recipe) ? path : QString();
}

Probe probe(const QString &path, bool keepPictures)
{
    Probe result;
    const QByteArray file = path.toUtf8();
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, file.constData(), nullptr, nullptr) < 0)
        return result;
    AVCodecContext *decoder = nullptr;
    int index = -1;
    if (avformat_find_stream_info(input, nullptr) >= 0)
        index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        AVStream *stream = input->streams[index];
        const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
        result.codec = QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id));
        result.size = QSize(stream->codecpar->width, stream->codecpar->height);
        // The container's own claim, 0 when it gives none; framesDecoded is counted separately
        // below.
        result.nbFrames = stream->nb_frames;
        result.averageFps = stream->avg_frame_rate.den ? av_q2d(stream->avg_frame_rate) : 0;
        result.timeBaseNum = stream->time_base.num;
        result.timeBaseDen = stream->time_base.den;
        decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (decoder && avcodec_parameters_to_context(decoder, stream->codecpar) >= 0
            && avcodec_open2(decoder, codec, nullptr) >= 0) {
            // Means that a decoder could be opened, not that any frame was decoded.
            result.ok = true;
        }
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *scaler = nullptr;
    auto receive = [&] {
        // One packet may yield no frame or several, so this reads until the decoder has nothing
        // more.
        while (avcodec_receive_frame(decoder, frame) == 0) {
            ++result.framesDecoded;
            if (keepPictures) {
                QImage picture(frame->width, frame->height, QImage::Format_RGB32);
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                              frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr,
                                              nullptr);
                // A padded buffer: the scaler may write past a line's end.
                uint8_t *planes[4] = {nullptr};
                int strides[4] = {0};
                av_image_alloc(planes, strides, frame->width, frame->height, AV_PIX_FMT_BGRA, 32);
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                // Copied line by line because the strides differ: 50 pixels take 200 bytes in the
                // image but 224 in the padded buffer.
                for (int y = 0; y < frame->height; ++y)
                    memcpy(picture.scanLine(y), planes[0] + y * strides[0], size_t(frame->width) * 4);
                av_freep(&planes[0]);
                result.pictures << picture;
            }
            av_frame_unref(frame);
        }
    };
    while (result.ok && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0)
            receive();
        av_packet_unref(packet);
    }
    if (result.ok) {
        // A null packet makes the decoder give up the frames it still holds; without it the last
        // ones could be missing from the count.
        avcodec_send_packet(decoder, nullptr);
        receive();
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return result;
}

} // namespace MediaKit
