#include "background/kxriqualvideoframenumber.h"

#include "background/ffmpegutil.h"

#include <QDebug>

VideoDecoder::~VideoDecoder()
{
    closeVideo();
}

bool VideoDecoder::openVideo(const QString &filePath)
{
    closeVideo();
    const QByteArray path = filePath.toUtf8();
    if (avformat_open_input(&input, path.constData(), nullptr, &options) < 0) {
        input = nullptr;
        qWarning() << "Failed to open video file";
        return false;
    }
    if (avformat_find_stream_info(input, nullptr) < 0) {
        qWarning() << "Failed to find stream information";
        closeVideo();
        return false;
    }
    streamIndex = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex = int(i);
            break;
        }
    }
    if (streamIndex < 0) {
        qWarning() << "No video stream found";
        closeVideo();
        return false;
    }
    const AVCodec *codec = avcodec_find_decoder(input->streams[streamIndex]->codecpar->codec_id);
    if (!codec) {
        qWarning() << "Unsupported codec";
        closeVideo();
        return false;
    }
    decoder = avcodec_alloc_context3(codec);
    if (!decoder || avcodec_parameters_to_context(decoder, input->streams[streamIndex]->codecpar) < 0
        || avcodec_open2(decoder, codec, &options) < 0) {
        qWarning() << "Failed to open codec";
        closeVideo();
        return false;
    }
    scaler = sws_getContext(decoder->width, decoder->height, decoder->pix_fmt, decoder->width, decoder->height,
                            AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return true;
}

int64_t VideoDecoder::frameCount() const
{
    return hasInput() ? FFmpegUtil::frameCount(input, streamIndex) : -1;
}

QImage VideoDecoder::frameAt(int64_t index, bool countMode)
{
    if (!hasInput() || !decoder)
        return QImage();
    FFmpegUtil::seekToFrame(input, decoder, streamIndex, index);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    QImage result;
    int64_t counter = -1;
    bool found = false;
    bool atEnd = !packet || !frame;
    while (!found && !atEnd) {
        atEnd = av_read_frame(input, packet) < 0;
        if (!atEnd && packet->stream_index != streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(decoder, atEnd ? nullptr : packet);
        av_packet_unref(packet);
        if (sent < 0)
            continue;
        while (!found && avcodec_receive_frame(decoder, frame) == 0) {
            ++counter;
            if (!countMode || counter == index) {
                result = FFmpegUtil::toRgbImage(frame, &scaler, SWS_BILINEAR);
                found = true;
            }
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return result;
}

void VideoDecoder::closeVideo()
{
    FFmpegUtil::release(scaler, decoder, input, options);
    streamIndex = -1;
}
