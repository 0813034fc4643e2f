#include "background/mp4recorder.h"

#include "background/ffmpegutil.h"

#include <QDebug>

MP4Recorder::~MP4Recorder()
{
    finalize();
}

bool MP4Recorder::initialize(const QString &path, int w, int h, int frameRate)
{
    if (w <= 0 || h <= 0 || frameRate <= 0) {
        qWarning() << "Invalid parameters";
        return false;
    }
    finalize();
    avformat_network_init();
    const QByteArray file = path.toUtf8();
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, file.constData()) < 0 || !output) {
        qWarning() << "Failed to create output context";
        output = nullptr;
        return false;
    }
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        qWarning() << "AV_CODEC_ID_MJPEG encoder not found";
        release();
        return false;
    }
    stream = avformat_new_stream(output, codec);
    encoder = avcodec_alloc_context3(codec);
    if (!stream || !encoder) {
        qWarning() << "Failed to create stream";
        release();
        return false;
    }
    encoder->bit_rate = 20000000;
    encoder->width = w;
    encoder->height = h;
    encoder->time_base = AVRational{1, frameRate};
    encoder->framerate = AVRational{frameRate, 1};
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // A fixed, fine quantiser: every frame an independent picture of high quality.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * 1;
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(encoder, codec, nullptr);
    if (ret < 0) {
        qWarning() << "Failed to open codec:" << FFmpegUtil::errorText(ret);
        release();
        return false;
    }
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = encoder->time_base;
    if (!(output->oformat->flags & AVFMT_NOFILE) && avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE) < 0) {
        qWarning() << "Failed to open output file";
        release();
        return false;
    }
    if (avformat_write_header(output, nullptr) < 0) {
        qWarning() << "Failed to write header";
        release();
        return false;
    }
    headerWritten = true;
    scaler = sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) {
        qWarning() << "Failed to create scaler";
        finalize();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool MP4Recorder::addFrame(const QImage &image)
{
    if (!output || !encoder || !scaler) {
        qWarning() << "Recorder not initialized";
        return false;
    }
    if (image.isNull() || image.format() != QImage::Format_RGB32 || image.width() != width
        || image.height() != height) {
        qWarning() << "Invalid image format";
        return false;
    }
    uint8_t *source[4] = {nullptr};
    int strides[4] = {0};
    av_image_fill_arrays(source, strides, image.constBits(), AV_PIX_FMT_BGRA, width, height, 1);
    // QImage lines may be padded; its own line length is what counts.
    strides[0] = int(image.bytesPerLine());
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return false;
    frame->format = encoder->pix_fmt;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return false;
    }
    sws_scale(scaler, source, strides, 0, height, frame->data, frame->linesize);
    frame->pts = frameCounter++;
    frame->quality = encoder->global_quality;
    const int sent = avcodec_send_frame(encoder, frame);
    av_frame_free(&frame);
    if (sent < 0) {
        qWarning() << "Failed to send frame to encoder";
        return false;
    }
    AVPacket *packet = av_packet_alloc();
    while (packet && avcodec_receive_packet(encoder, packet) == 0)
        writePacket(packet);
    av_packet_free(&packet);
    return true;
}

void MP4Recorder::writePacket(AVPacket *packet)
{
    // Each picture lasts one frame; the container needs to know, or the last one has no length.
    if (packet->duration <= 0)
        packet->duration = 1;
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    av_interleaved_write_frame(output, packet);
}

void MP4Recorder::finalize()
{
    if (encoder && output && headerWritten) {
        avcodec_send_frame(encoder, nullptr);
        AVPacket *packet = av_packet_alloc();
        while (packet && avcodec_receive_packet(encoder, packet) == 0)
            writePacket(packet);
        av_packet_free(&packet);
    }
    if (output && headerWritten)
        av_write_trailer(output);
    release();
}

void MP4Recorder::release()
{
    if (scaler) {
        sws_freeContext(scaler);
        scaler = nullptr;
    }
    if (encoder)
        avcodec_free_context(&encoder);
    if (output) {
        if (!(output->oformat->flags & AVFMT_NOFILE) && output->pb)
            avio_closep(&output->pb);
        avformat_free_context(output);
        output = nullptr;
    }
    stream = nullptr;
    headerWritten = false;
    frameCounter = 0;
}
