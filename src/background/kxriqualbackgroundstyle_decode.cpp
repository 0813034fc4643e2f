// The video engine's decoding operations: set-up, frame count, seek, the streaming pass of the
// decoder thread, release, and the first frame of a file.
#include "background/kxriqualbackgroundstyle.h"

#include "background/ffmpegutil.h"
#include "background/videodecoderthread.h"
#include "common/languageutilities.h"
#include "device/kxdevicedisplaywidget.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cmath>

// Fills the caller's references step by step. On false, whatever was already allocated stays in
// them, and DestroyVideoDecode can release such a partial set. The pointers must come in null and
// streamIndex negative: the index is written only when a video stream is found, and the test for a
// missing one relies on that.
bool KXRiqualBackGroundStyle::InitVideoDecoder(const QString &filePath, AVFrame *&frame, AVFrame *&rgbFrame,
                                               unsigned char *&buffer, SwsContext *&scaler, AVCodecContext *&decoder,
                                               AVFormatContext *&input, int &streamIndex, AVDictionary *options)
{
    const QByteArray path = filePath.toUtf8();
    AVDictionary *openOptions = nullptr;
    // Opening removes the options it uses from the dictionary, so the file and the codec each get
    // a copy and the caller's stays complete.
    av_dict_copy(&openOptions, options, 0);
    if (avformat_open_input(&input, path.constData(), nullptr, &openOptions) < 0) {
        av_dict_free(&openOptions);
        input = nullptr;
        return false;
    }
    av_dict_free(&openOptions);
    if (avformat_find_stream_info(input, nullptr) < 0)
        return false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex = int(i);
            break;
        }
    }
    if (streamIndex < 0)
        return false;
    const AVCodecParameters *parameters = input->streams[streamIndex]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    decoder = avcodec_alloc_context3(codec);
    if (!decoder || avcodec_parameters_to_context(decoder, parameters) < 0)
        return false;
    // Half of the processor's threads go to decoding: 8 give 4, while 2 or 3, or an unknown count
    // of -1, give 1.
    const int half = QThread::idealThreadCount() / 2;
    decoder->thread_count = half >= 2 ? half : 1;
    AVDictionary *codecOptions = nullptr;
    av_dict_copy(&codecOptions, options, 0);
    const int opened = avcodec_open2(decoder, codec, &codecOptions);
    av_dict_free(&codecOptions);
    if (opened < 0 || decoder->width <= 0 || decoder->height <= 0)
        return false;
    // Some files reveal their pixel format only with the first decoded picture. The scaler then
    // stays null, which is no failure here, as ExtractFrames makes its own converter.
    if (decoder->pix_fmt != AV_PIX_FMT_NONE) {
        scaler = sws_getContext(decoder->width, decoder->height, decoder->pix_fmt, decoder->width, decoder->height,
                                AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    }
    frame = av_frame_alloc();
    rgbFrame = av_frame_alloc();
    // Alignment 1 means rows without padding: 1920x1080 takes 1920 * 1080 * 3 = 6220800 bytes.
    const int size = av_image_get_buffer_size(AV_PIX_FMT_RGB24, decoder->width, decoder->height, 1);
    if (!frame || !rgbFrame || size <= 0)
        return false;
    buffer = static_cast<unsigned char *>(av_malloc(size_t(size)));
    if (!buffer)
        return false;
    // The RGB frame gets pixel memory of its own, apart from the buffer. It is not reference
    // counted, so DestroyVideoDecode has to free it by hand before the frame.
    return av_image_alloc(rgbFrame->data, rgbFrame->linesize, decoder->width, decoder->height, AV_PIX_FMT_RGB24, 1)
           >= 0;
}

int64_t KXRiqualBackGroundStyle::getTotalFrames(AVFormatContext *input, AVCodecContext *decoder, SwsContext *scaler,
                                                int streamIndex)
{
    Q_UNUSED(decoder)
    Q_UNUSED(scaler)
    if (!input || streamIndex == -1)
        return -1;
    return FFmpegUtil::frameCount(input, streamIndex);
}

void KXRiqualBackGroundStyle::seekToFrame(AVFormatContext *input, AVCodecContext *decoder, SwsContext *scaler,
                                          int streamIndex, int64_t frameIndex)
{
    Q_UNUSED(scaler)
    FFmpegUtil::seekToFrame(input, decoder, streamIndex, frameIndex);
}

// Plays one pass of the video and returns how many pictures were handed to the device view. start
// and end are percentages of the file, and an empty or reversed range gives 0. The call blocks for
// the length of the pass, so it belongs on the decoder thread, whose interruption request it
// watches beside the stop flag.
int KXRiqualBackGroundStyle::ExtractFrames(KXDeviceDisplayWidget *view, KXDevice *device, std::atomic<bool> *stop,
                                           AVFormatContext *input, int streamIndex, AVCodecContext *decoder,
                                           SwsContext *scaler, AVFrame *frame, AVFrame *rgbFrame, int64_t start,
                                           int64_t end, int streamIndex2, int area)
{
    Q_UNUSED(scaler)
    Q_UNUSED(rgbFrame)
    Q_UNUSED(area)
    if (end < 1 || start < 0 || start >= end || !input || !decoder || !frame || !view)
        return 0;
    // Null when called from another kind of thread; the cut then uses a default VedioFloatPair and
    // no message is shown.
    auto *thread = qobject_cast<VideoDecoderThread *>(QThread::currentThread());
    auto stopped = [&] { return (stop && *stop) || QThread::currentThread()->isInterruptionRequested(); };

    const int64_t total = getTotalFrames(input, decoder, nullptr, streamIndex2);
    // Without a count the whole file plays, up to its end.
    const int64_t startFrame = total > 0 ? int64_t(start / 100.0 * double(total)) : 0;
    // For 400 frames, 25 to 75 becomes 100 to 300. The end is tested after a picture is handed
    // over, so frame 300 is still shown.
    const int64_t endFrame = total > 0 ? int64_t(end / 100.0 * double(total)) : INT64_MAX;
    seekToFrame(input, decoder, nullptr, streamIndex2, startFrame);
    QElapsedTimer timer;
    timer.start();
    int64_t counter = startFrame;
    int handed = 0;
    SwsContext *converter = nullptr;
    AVPacket *packet = av_packet_alloc();

    // One decoded frame: cut, scale, hand over, pace. False ends the pass.
    auto handleFrame = [&]() -> bool {
        if (frame->width > 1920 || frame->height > 1080) {
            // Setting the stop flag and the interruption ends playback as a whole and not just
            // this pass, since the next pass would meet the same size again.
            if (stop)
                *stop = true;
            if (thread) {
                thread->requestInterruption();
                thread->showMessage(
                    LanguageUtilities::instance()->getTranslation(QStringLiteral("BackgroundVideoOver1080p"),
                                                                  QStringLiteral("背景视频分辨率大于1080p")),
                    3000);
            }
            return false;
        }
        const QImage picture = FFmpegUtil::toRgbImage(frame, &converter, SWS_BICUBIC);
        // A picture that cannot be converted is left out without being counted, and the pass goes
        // on.
        if (picture.isNull())
            return true;
        // Read afresh for each picture, so a changed cut or position takes effect while the video
        // plays.
        const VedioFloatPair pair = thread ? thread->GetVedioFloatPairData() : VedioFloatPair();
        // Where the rectangle leaves the picture, copy() fills the rest with zero, which is black
        // in RGB.
        const QImage cut = picture.copy(QRect(pair.clipping_x, pair.clipping_y, pair.clipping_w, pair.clipping_h));
        const QImage scaled = cut.scaled(pair.scale_w, pair.scale_h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.isNull()) {
            emit view->sigSendData2Dev_Vedio(scaled.copy(), float(pair.devpos_x), float(pair.devpos_y), device);
            ++handed;
        }
        if (counter >= endFrame)
            return false;
        // The time already spent counts towards the period: with a period of 40 ms and 15 ms of
        // work the pause is 25 ms. The timer restarts after the pause, so each measurement covers
        // one picture.
        const qint64 elapsed = timer.elapsed();
        const int period = VideoDecoderThread::framePeriod();
        if (elapsed < period)
            VideoDecoderThread::pause(int(period - elapsed), stop);
        timer.restart();
        if (stopped())
            return false;
        ++counter;
        return true;
    };

    // Receives every frame the decoder has ready. False ends the pass.
    auto drain = [&]() -> bool {
        while (true) {
            const int received = avcodec_receive_frame(decoder, frame);
            // The decoder wants another packet; the pass continues.
            if (received == AVERROR(EAGAIN))
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received < 0) {
                qInfo() << "Fatal error receiving frame: " << received << FFmpegUtil::errorText(received);
                return false;
            }
            const bool more = handleFrame();
            av_frame_unref(frame);
            if (!more)
                return false;
        }
    };

    bool going = packet != nullptr;
    while (going && !stopped()) {
        if (av_read_frame(input, packet) < 0) {
            // End of input: the frames still inside the decoder belong to this pass too.
            avcodec_send_packet(decoder, nullptr);
            drain();
            break;
        }
        if (packet->stream_index != streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        int sent = avcodec_send_packet(decoder, packet);
        // The decoder takes nothing until its pictures are collected. The same packet is then sent
        // again, so it must not be released before the second attempt.
        if (sent == AVERROR(EAGAIN)) {
            going = drain();
            sent = going ? avcodec_send_packet(decoder, packet) : sent;
        }
        av_packet_unref(packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            break;
        if (going)
            going = drain();
    }
    av_packet_free(&packet);
    sws_freeContext(converter);
    // The next pass seeks; the decoder starts clean.
    avcodec_flush_buffers(decoder);
    return handed;
}

// Also takes the partial result of a failed InitVideoDecoder, since each pointer is tested first.
// The frames and the buffer are null afterwards, so a second call does not free them twice.
void KXRiqualBackGroundStyle::DestroyVideoDecode(AVFrame *&frame, AVFrame *&rgbFrame, unsigned char *&buffer,
                                                 SwsContext *&scaler, AVCodecContext *&decoder, AVFormatContext *&input,
                                                 AVDictionary *&options)
{
    if (frame)
        av_frame_free(&frame);
    if (rgbFrame) {
        av_freep(&rgbFrame->data[0]);
        av_frame_free(&rgbFrame);
    }
    if (buffer) {
        av_free(buffer);
        buffer = nullptr;
    }
    FFmpegUtil::release(scaler, decoder, input, options);
}

namespace {

// The first picture of a video, converted with the given scaling; a null image when the file
// cannot be read. Problems go to the log only when asked.
QImage firstFrame(const QString &filePath, int scaling, bool logProblems)
{
    FFmpegUtil::VideoInput video;
    if (!video.open(filePath)) {
        if (logProblems)
            qCritical().noquote() << video.error << filePath;
        return QImage();
    }
    QImage result;
    SwsContext *converter = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // A failed allocation skips the loop, and the clean-up below copes with null pointers.
    bool ended = !packet || !frame;
    if (ended && logProblems)
        qCritical() << "Could not allocate video frame";
    // The first packets may give no picture yet, so reading goes on until one appears. At the end
    // of the file a null packet makes the decoder give up what it still holds, which a very short
    // video needs.
    while (!ended && result.isNull()) {
        const bool atEnd = av_read_frame(video.format, packet) < 0;
        if (!atEnd && packet->stream_index != video.streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(video.decoder, atEnd ? nullptr : packet);
        av_packet_unref(packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            break;
        // The decoder is emptied even after the picture is found; further frames are just
        // released.
        while (avcodec_receive_frame(video.decoder, frame) == 0) {
            if (result.isNull())
                result = FFmpegUtil::toRgbImage(frame, &converter, scaling);
            av_frame_unref(frame);
        }
        ended = atEnd;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(converter);
    return result;
}

} // namespace

QImage KXRiqualBackGroundStyle::ExtractFrames_One(const QString &filePath)
{
    // A failure stays silent here and shows only as a null image.
    return firstFrame(filePath, SWS_BICUBIC, false);
}

QImage ExtractFrames_two(const QString &filePath)
{
    // Bilinear scaling costs less than the bicubic one above, and failures are logged.
    return firstFrame(filePath, SWS_BILINEAR, true);
}
