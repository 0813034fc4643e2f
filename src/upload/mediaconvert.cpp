/*
 * Turns GIFs, picture lists and video files into MOV or MP4 through FFmpeg, and holds a few
 * picture helpers beside that. Output passes through one VideoWriter, whose calls must come in the
 * order open, then fillFrom and encode for each frame, then finish; its destructor frees whatever
 * a failure left behind. GIF frames travel as pictures with a delay, and the delays become the
 * times in the movie. convertMP4toMOV skips the picture step and scales decoded frames straight
 * into the writer's frame. Failure is reported as false, an empty list or empty bytes, not as an
 * exception.
 */
#include "upload/mediaconvert.h"

#include "background/ffmpegutil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QTransform>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace MediaConvert {

namespace {

// One video stream being written: muxer, encoder, one reusable frame and packet, and a scaler
// from pictures into the encoder's format. Output goes to a file or to memory.
class VideoWriter
{
public:
    // What open() needs to know about the stream. Encoder times count in timeBase units, so with
    // the default 1/1000 a time of 250 means a quarter of a second.
    struct Setup
    {
        QString path;                 // empty: in memory (needs `format`)
        const char *format = nullptr; // muxer name; null guesses from the path
        AVCodecID codec = AV_CODEC_ID_MJPEG;
        int width = 0;
        int height = 0;
        AVRational timeBase{1, 1000};
        AVRational frameRate{1000, 1};
        int gop = 10;
        int64_t bitRate = 8000000;
        // When this is above zero, bitRate is not used.
        int quality = 0; // > 0: fixed quantiser instead of a bit rate
        AVPixelFormat pixelFormat = AV_PIX_FMT_YUVJ420P;
    };

    ~VideoWriter() { release(); }

    // Builds the output step by step and stops at the first failure. What exists by then stays in
    // the members for release(), so the early returns need no clean-up of their own.
    bool open(const Setup &setup)
    {
        m_setup = setup;
        const QByteArray path = setup.path.toUtf8();
        int ret = avformat_alloc_output_context2(&m_format, nullptr, setup.format,
                                                 setup.path.isEmpty() ? nullptr : path.constData());
        // If the muxer cannot be guessed from the path, the bare suffix is tried as a muxer name,
        // so "clip.mov" gives "mov". A muxer named by the caller is not replaced this way.
        if ((ret < 0 || !m_format) && !setup.path.isEmpty() && !setup.format) {
            const QByteArray suffix = QFileInfo(setup.path).suffix().toLatin1();
            ret = avformat_alloc_output_context2(&m_format, nullptr, suffix.constData(), path.constData());
        }
        if (ret < 0 || !m_format)
            return fail("Could not allocate output context");
        const AVCodec *encoder = avcodec_find_encoder(setup.codec);
        if (!encoder)
            return fail("Could not find encoder");
        m_stream = avformat_new_stream(m_format, nullptr);
        if (!m_stream)
            return fail("Could not create stream");
        m_encoder = avcodec_alloc_context3(encoder);
        if (!m_encoder)
            return fail("Could not allocate codec context");
        m_encoder->codec_type = AVMEDIA_TYPE_VIDEO;
        m_encoder->width = setup.width;
        m_encoder->height = setup.height;
        m_encoder->time_base = setup.timeBase;
        m_encoder->framerate = setup.frameRate;
        m_encoder->gop_size = setup.gop;
        // Without B-frames the packets leave in display order, so no reordering delay arises.
        m_encoder->max_b_frames = 0;
        m_encoder->pix_fmt = setup.pixelFormat;
        if (setup.quality > 0) {
            m_encoder->flags |= AV_CODEC_FLAG_QSCALE;
            // FFmpeg takes the fixed quantiser in lambda units: quality 3 becomes 3 * 118 = 354.
            // It only counts together with the QSCALE flag above.
            m_encoder->global_quality = setup.quality * FF_QP2LAMBDA;
        } else {
            m_encoder->bit_rate = setup.bitRate;
        }
        // Containers such as MOV keep the codec headers in the file header rather than in each key
        // frame. The encoder has to be told before it is opened.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary *options = nullptr;
        // -2 is FFmpeg's "experimental" level, which admits encoders and formats that it refuses
        // by default.
        av_dict_set(&options, "strict", "-2", 0);
        ret = avcodec_open2(m_encoder, encoder, &options);
        // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed
        // whether opening worked or not.
        av_dict_free(&options);
        if (ret < 0)
            return fail("Could not open codec: " + FFmpegUtil::errorText(ret));
        // Copied only after the encoder is open, because opening fills in values such as the codec
        // headers that the muxer needs.
        if (avcodec_parameters_from_context(m_stream->codecpar, m_encoder) < 0)
            return fail("copy codec params fail");
        // Only a wish: avformat_write_header may pick another time base for the stream, which is
        // why send() rescales each packet.
        m_stream->time_base = m_encoder->time_base;
        m_stream->avg_frame_rate = setup.frameRate;
        if (setup.path.isEmpty()) {
            if (avio_open_dyn_buf(&m_format->pb) < 0)
                return fail("avio_open_dyn_buf fail");
            // Set only once the memory buffer exists; finish() and release() use it to choose the
            // matching way to close pb.
            m_memory = true;
        } else if (!(m_format->oformat->flags & AVFMT_NOFILE)) {
            if (avio_open(&m_format->pb, path.constData(), AVIO_FLAG_WRITE) < 0)
                return fail("Could not open output file " + setup.path);
        }
        if (avformat_write_header(m_format, nullptr) < 0)
            return fail("write header fail");
        m_headerWritten = true;
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_frame || !m_packet)
            return fail("alloc frame or packet fail");
        // Format and size must be in the frame before av_frame_get_buffer, which works out the
        // plane sizes from them.
        m_frame->format = m_encoder->pix_fmt;
        m_frame->width = m_encoder->width;
        m_frame->height = m_encoder->height;
        if (av_frame_get_buffer(m_frame, 32) < 0)
            return fail("get frame buffer fail");
        return true;
    }

    AVFrame *frame() { return m_frame; }
    AVCodecContext *encoder() { return m_encoder; }

    // Converts a picture (any size) into the encoder's frame.
    bool fillFrom(const QImage &picture)
    {
        // On little-endian machines ARGB32 lies in memory as blue, green, red, alpha, which is the
        // BGRA layout the scaler is told to read.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        if (argb.isNull())
            return false;
        // The same scaler is handed back while the sizes stay equal; a picture of another size
        // gets a new one and the old one is freed.
        m_scaler = sws_getCachedContext(m_scaler, argb.width(), argb.height(), AV_PIX_FMT_BGRA, m_encoder->width,
                                        m_encoder->height, m_encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return fail("sws_create fail");
        // The encoder may still hold a reference to the last picture's buffer. This call copies
        // the buffer in that case, so that picture is not overwritten.
        if (av_frame_make_writable(m_frame) < 0)
            return fail("frame not writable");
        const uint8_t *source[4] = {argb.constBits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(argb.bytesPerLine()), 0, 0, 0};
        // The row length comes from bytesPerLine and linesize rather than the width, since rows
        // may end in padding.
        sws_scale(m_scaler, source, strides, 0, argb.height(), m_frame->data, m_frame->linesize);
        return true;
    }

    // Encodes the current frame at a time (encoder units) with a duration (0: none given).
    bool encode(int64_t pts, int64_t duration)
    {
        // Times must rise from call to call; the callers in this namespace see to that with a
        // running sum, an index or a lifted timestamp.
        m_frame->pts = pts;
        m_duration = duration;
        return send(m_frame);
    }

    // Drains the encoder, writes the trailer and closes the output. Memory output lands in bytes().
    bool finish()
    {
        // Without a written header there is nothing to complete, and writing a trailer would be
        // invalid.
        if (!m_encoder || !m_headerWritten)
            return false;
        m_duration = 0;
        // A null frame tells the encoder that no more input follows, so packets it held back come
        // out. They must be written before the trailer.
        if (!send(nullptr))
            return false;
        if (av_write_trailer(m_format) < 0)
            return fail("write trailer fail");
        if (m_memory) {
            uint8_t *buffer = nullptr;
            const int size = avio_close_dyn_buf(m_format->pb, &buffer);
            // Closing frees the context behind pb, so it is cleared here to keep release() from
            // closing it a second time.
            m_format->pb = nullptr;
            if (size > 0)
                m_bytes = QByteArray(reinterpret_cast<const char *>(buffer), size);
            // The buffer belongs to the caller after avio_close_dyn_buf; QByteArray has made its
            // own copy above.
            av_free(buffer);
        } else if (!(m_format->oformat->flags & AVFMT_NOFILE)) {
            avio_closep(&m_format->pb);
        }
        m_finished = true;
        return m_failed == false;
    }

    QByteArray bytes() const { return m_bytes; }
    int packetsWritten() const { return m_packets; }

private:
    // Hands one frame, or null to flush, to the encoder and writes all the packets that are ready.
    // One frame may yield none, so an empty round is not an error.
    bool send(AVFrame *frame)
    {
        int ret = avcodec_send_frame(m_encoder, frame);
        if (ret < 0)
            return fail("send frame fail: " + FFmpegUtil::errorText(ret));
        for (;;) {
            ret = avcodec_receive_packet(m_encoder, m_packet);
            // EAGAIN means the encoder wants more input, AVERROR_EOF that the flush is complete;
            // both end the loop as success.
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return true;
            if (ret < 0)
                return fail("receive packet fail: " + FFmpegUtil::errorText(ret));
            if (m_duration > 0)
                m_packet->duration = m_duration;
            // Converts times and duration together, so the duration has to be set before it. A
            // duration of 1 in units of 1/30 s becomes 512 in a stream that counts in 1/15360 s.
            av_packet_rescale_ts(m_packet, m_encoder->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            m_packet->pos = -1;
            ret = av_interleaved_write_frame(m_format, m_packet);
            // Leaves the one reusable packet blank for the next round, and runs before the error
            // check so that a failed write does not skip it.
            av_packet_unref(m_packet);
            if (ret < 0)
                return fail("write frame fail: " + FFmpegUtil::errorText(ret));
            ++m_packets;
        }
    }

    // Returns false so that callers can log, mark the failure and leave in one statement. The mark
    // later lets release() delete a half-written file.
    bool fail(const QString &text)
    {
        qCritical().noquote() << "MediaConvert:" << text;
        m_failed = true;
        return false;
    }

    void release()
    {
        // An output still open here was not closed by finish(). A memory buffer and a file need
        // different calls, and the memory case has its buffer freed unread.
        if (m_format && m_memory && m_format->pb) {
            uint8_t *buffer = nullptr;
            avio_close_dyn_buf(m_format->pb, &buffer);
            av_free(buffer);
            m_format->pb = nullptr;
        } else if (m_format && m_format->pb && !(m_format->oformat->flags & AVFMT_NOFILE)) {
            avio_closep(&m_format->pb);
        }
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_encoder);
        // Frees the streams as well, so m_stream has no call of its own.
        avformat_free_context(m_format);
        m_format = nullptr;
        // Checked after the file has been closed above, since some platforms refuse to delete an
        // open file.
        if (m_failed && !m_finished && !m_memory && !m_setup.path.isEmpty())
            QFile::remove(m_setup.path); // a broken file is worse than none
    }

    Setup m_setup;
    AVFormatContext *m_format = nullptr;
    AVStream *m_stream = nullptr;
    AVCodecContext *m_encoder = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_scaler = nullptr;
    int64_t m_duration = 0;
    bool m_memory = false;
    bool m_headerWritten = false;
    bool m_failed = false;
    bool m_finished = false;
    int m_packets = 0;
    QByteArray m_bytes;
};

// Settings for MJPEG in MOV with times in milliseconds, so a GIF delay can be used as a duration
// unchanged. The muxer is named outright because an empty path, meaning memory output, gives
// nothing to guess from.
VideoWriter::Setup movSetup(const QString &path, QSize size)
{
    VideoWriter::Setup setup;
    setup.path = path;
    setup.format = "mov";
    setup.codec = AV_CODEC_ID_MJPEG;
    setup.width = size.width();
    setup.height = size.height();
    setup.timeBase = {1, 1000};
    setup.frameRate = {1000, 1};
    setup.gop = 1000;
    setup.bitRate = 8000000;
    return setup;
}

// Writes timed frames into an open MOV writer; false on the first failure.
bool writeTimedFrames(VideoWriter &writer, const QList<GifFrame> &frames)
{
    int64_t pts = 0;
    for (const GifFrame &frame : frames) {
        // Delays of 100, 5 and 40 count as 100, 10 and 40, which puts the three frames at 0, 100
        // and 110 ms.
        const int duration = countedDuration(frame.delay);
        if (!writer.fillFrom(frame.image) || !writer.encode(pts, duration))
            return false;
        pts += duration;
    }
    return writer.finish();
}

} // namespace

// Gives a frame at least 10 ms: 0, 5 and 10 all become 10, while 11 stays 11. Zero or negative
// delays therefore cannot make two frames share a time.
int countedDuration(int delay)
{
    return delay < 11 ? 10 : delay;
}

// Returns each frame as a JPEG turned by a quarter turn, with the largest turned width and height
// in the two references. If the file cannot be read, the references keep the values they came
// with.
QList<QByteArray> extractFramesFromGif(const QString &path, int &width, int &height)
{
    QList<QByteArray> result;
    QImageReader reader(path, QByteArray());
    if (!reader.canRead()) {
        qWarning().noquote() << "Cannot read GIF file:" << path;
        return result;
    }
    int maxWidth = 1;
    int maxHeight = 1;
    while (reader.canRead()) {
        const QImage image = reader.read();
        // A damaged frame ends the reading, and the frames before it are still returned.
        if (image.isNull())
            break;
        const QImage turned = image.transformed(QTransform().rotate(-90), Qt::FastTransformation);
        // Measured after the turn, so a 320 x 240 GIF reports 240 x 320.
        maxWidth = qMax(maxWidth, turned.width());
        maxHeight = qMax(maxHeight, turned.height());
        result.append(imageToByteArray(turned));
    }
    width = maxWidth;
    height = maxHeight;
    return result;
}

// Returns the frames turned by angle and stretched to exactly width x height, each with its delay.
// The list is empty when the movie is invalid or when QMovie cannot tell its frame count and
// reports 0.
QList<GifFrame> GetImagesFromGIF(const QString &path, int width, int height, int angle)
{
    QList<GifFrame> frames;
    QMovie movie(path);
    movie.setCacheMode(QMovie::CacheAll);
    if (!movie.isValid())
        return frames;
    movie.jumpToFrame(0);
    const int count = movie.frameCount();
    for (int i = 0; i < count; ++i) {
        QImage image = movie.currentImage();
        if (angle > 0)
            image = image.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
        // Scaling comes after the turn because a quarter turn swaps the sides; in the other order
        // the frames could miss the requested size.
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The delay is read before the jump, while it still belongs to the picture stored beside
        // it.
        frames.append({image, movie.nextFrameDelay()});
        movie.jumpToNextFrame();
    }
    movie.stop();
    return frames;
}

// Gives the MOV as bytes, or empty bytes on failure, so callers only test for emptiness. The first
// frame sets the video size; later frames of another size are scaled to it by fillFrom.
QByteArray framesToMemMov(const QList<GifFrame> &frames)
{
    if (frames.isEmpty() || frames.first().image.isNull())
        return QByteArray();
    VideoWriter writer;
    if (!writer.open(movSetup(QString(), frames.first().image.size())) || !writeTimedFrames(writer, frames))
        return QByteArray();
    return writer.bytes();
}

bool framesToMov(const QList<GifFrame> &frames, const QString &outputPath)
{
    if (frames.isEmpty() || frames.first().image.isNull())
        return false;
    VideoWriter writer;
    return writer.open(movSetup(outputPath, frames.first().image.size())) && writeTimedFrames(writer, frames);
}

bool createVideoFromGif(const QString &gifPath, const QString &videoPath)
{
    // Only the size is asked for here. Passing it on with angle 0 keeps the GIF's own measures,
    // and an invalid size skips the decoding.
    const QSize size = QImageReader(gifPath).size();
    const QList<GifFrame> frames = size.isValid() ? GetImagesFromGIF(gifPath, size.width(), size.height(), 0)
                                                  : QList<GifFrame>();
    if (frames.isEmpty()) {
        qWarning().noquote() << "Cannot read GIF file:" << gifPath;
        return false;
    }
    return framesToMov(frames, videoPath);
}

bool imagesToMov(const QList<QImage> &images, const QString &outputPath, int fps)
{
    if (images.isEmpty() || images.first().isNull() || fps <= 0)
        return false;
    VideoWriter::Setup setup = movSetup(outputPath, images.first().size());
    // Times now count in pictures instead of milliseconds: at 25 fps the picture with index 50 is
    // shown at 50/25 = 2 s.
    setup.timeBase = {1, fps};
    setup.frameRate = {fps, 1};
    setup.gop = fps;
    VideoWriter writer;
    if (!writer.open(setup))
        return false;
    for (int i = 0; i < images.size(); ++i) {
        if (!writer.fillFrom(images.at(i)) || !writer.encode(i, 1))
            return false;
    }
    return writer.finish();
}

// Writes JPEGs as a video at a given size and rate. The muxer is guessed from the path, and a
// failure while writing ends the work, whereas an entry that does not decode is passed over.
bool imagesToMp4_MAC(const QList<QByteArray> &jpegs, const QString &outputPath, int width, int height, int fps,
                     int bitRate, int codecId)
{
    if (width <= 0 || height <= 0 || fps <= 0)
        return false;
    VideoWriter::Setup setup;
    setup.path = outputPath;
    setup.codec = AVCodecID(codecId);
    setup.width = width;
    setup.height = height;
    setup.timeBase = {1, fps};
    setup.frameRate = {fps, 1};
    setup.gop = 10;
    setup.bitRate = bitRate;
    setup.pixelFormat = AV_PIX_FMT_YUV420P;
    VideoWriter writer;
    if (!writer.open(setup))
        return false;
    for (int i = 0; i < jpegs.size(); ++i) {
        const QImage image = QImage::fromData(jpegs.at(i), "JPEG");
        if (image.isNull())
            continue; // its time slot stays empty
        if (!writer.fillFrom(image) || !writer.encode(i, 1))
            return false;
    }
    return writer.finish();
}

bool createMp4FromImage(const QList<QByteArray> &jpegs, const QString &outputPath, int width, int height, int fps,
                        int bitRate)
{
    return imagesToMp4_MAC(jpegs, outputPath, width, height, fps, bitRate, AV_CODEC_ID_MPEG4);
}

// Re-encodes the video stream as MJPEG at the given size, turned by half a turn on request. True
// means that at least one frame was written and the file was completed; otherwise the output is
// removed.
bool convertMP4toMOV(const QString &inputPath, const QString &outputPath, int width, int height, bool rotate)
{
    if (width <= 0 || height <= 0)
        return false;
    FFmpegUtil::VideoInput input;
    if (!input.open(inputPath)) {
        qWarning().noquote() << "convertMP4toMOV:" << input.error;
        return false;
    }
    const AVRational inputBase = input.format->streams[input.streamIndex]->time_base;
    VideoWriter::Setup setup;
    setup.path = outputPath;
    setup.codec = AV_CODEC_ID_MJPEG;
    setup.width = width;
    setup.height = height;
    setup.timeBase = {1, 30};
    setup.frameRate = {30, 1};
    setup.gop = 10;
    // A fixed quantiser: the tiny bit rates once used here gave the coarsest pictures MJPEG has.
    setup.quality = 3;
    VideoWriter writer;
    if (!writer.open(setup))
        return false;

    // From here on failures are kept in ok instead of returned, so the frees after the loop run in
    // each case.
    AVPacket *packet = av_packet_alloc();
    AVFrame *decoded = av_frame_alloc();
    SwsContext *scaler = nullptr;
    // Starts at -1 so that a first time of 0 counts as new. If it is still -1 at the end, no frame
    // was decoded and the conversion has failed.
    int64_t lastPts = -1;
    bool ok = packet && decoded;
    // Fetches all the frames the decoder has ready and encodes each one. True means it needs more
    // input or has reached its end, false that something broke.
    auto drain = [&]() {
        for (;;) {
            const int ret = avcodec_receive_frame(input.decoder, decoded);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return true;
            if (ret < 0)
                return false;
            // Built from the decoded frame rather than the file header, so a change of size or
            // format within the stream gets a fitting scaler.
            scaler = sws_getCachedContext(scaler, decoded->width, decoded->height, AVPixelFormat(decoded->format),
                                          width, height, AV_PIX_FMT_YUVJ420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
            // The picture goes straight into the writer's frame, which the encoder may still share
            // from the last call, so it is made writable first.
            if (!scaler || av_frame_make_writable(writer.frame()) < 0)
                return false;
            sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, writer.frame()->data,
                      writer.frame()->linesize);
            // Turned after scaling, when the planes are known to be 4:2:0 at the output size; a
            // half turn leaves width and height as they are.
            if (rotate)
                rotate180YUV420P(writer.frame());
            // Times move from the input's units to 1/30 s; two frames never share a time.
            const int64_t source = decoded->best_effort_timestamp != AV_NOPTS_VALUE ? decoded->best_effort_timestamp
                                                                                    : lastPts + 1;
            // With an input base of 1/15360 s, timestamp 512 becomes 512 * 30 / 15360 = 1. If
            // lastPts is already 1, the frame moves up to 2.
            int64_t pts = av_rescale_q(source, inputBase, AVRational{1, 30});
            if (pts <= lastPts)
                pts = lastPts + 1;
            lastPts = pts;
            av_frame_unref(decoded);
            if (!writer.encode(pts, 1))
                return false;
        }
    };
    while (ok && av_read_frame(input.format, packet) >= 0) {
        if (packet->stream_index == input.streamIndex) {
            int ret = avcodec_send_packet(input.decoder, packet);
            // The decoder takes no packet while finished frames wait inside it, so they are
            // drained and the same packet is offered again.
            if (ret == AVERROR(EAGAIN)) {
                ok = drain();
                ret = avcodec_send_packet(input.decoder, packet);
            }
            if (ret < 0 && ret != AVERROR(EAGAIN))
                ok = false;
            else
                ok = ok && drain();
        }
        // Runs for packets of other streams too, since av_read_frame hands over a new reference
        // each time.
        av_packet_unref(packet);
    }
    if (ok) {
        // A null packet makes the decoder give up the frames it held back for reordering; without
        // it the last pictures of the movie would be lost.
        avcodec_send_packet(input.decoder, nullptr);
        ok = drain();
    }
    sws_freeContext(scaler);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    // finish() runs only if all went well and a frame exists, because && stops at the first false.
    ok = ok && lastPts >= 0 && writer.finish();
    if (!ok)
        QFile::remove(outputPath);
    return ok;
}

// Turns a frame by half a turn in place, plane by plane. It expects 8-bit planar 4:2:0 data in a
// writable buffer, and leaves a null or empty frame alone.
void rotate180YUV420P(AVFrame *frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return;
    auto turnPlane = [](uint8_t *data, int lineSize, int w, int h) {
        // Rows are taken in pairs from both ends and swapped with their columns mirrored. With a
        // height of 5 the pairs are 0 and 4, then 1 and 3, and row 2 is left as the middle.
        for (int top = 0, bottom = h - 1; top <= bottom; ++top, --bottom) {
            // Steps by lineSize, because a stored row can be longer than the w pixels that are
            // swapped.
            uint8_t *a = data + top * lineSize;
            uint8_t *b = data + bottom * lineSize;
            if (top == bottom) {
                std::reverse(a, a + w); // the middle row of an odd height turns in place
            } else {
                for (int x = 0; x < w; ++x)
                    std::swap(a[x], b[w - 1 - x]);
            }
        }
    };
    const int w = frame->width;
    const int h = frame->height;
    turnPlane(frame->data[0], frame->linesize[0], w, h);
    // The colour planes have half the size, rounded up: a width of 321 has 161 colour columns, and
    // 160 would leave the last one out of the turn.
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    if (frame->data[1])
        turnPlane(frame->data[1], frame->linesize[1], cw, ch);
    if (frame->data[2])
        turnPlane(frame->data[2], frame->linesize[2], cw, ch);
}

QByteArray imageToByteArray(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // -1 asks Qt for its default JPEG quality. A null image is not saved, so the result is then
    // empty.
    image.save(&buffer, "JPG", -1);
    return bytes;
}

QImage rotateAndSaveImage(const QImage &image, float angle)
{
    if (image.isNull())
        return QImage();
    // Angles other than quarter turns give a larger picture, since Qt makes room for the turned
    // corners.
    return image.transformed(QTransform().rotate(angle), Qt::FastTransformation);
}

} // namespace MediaConvert
