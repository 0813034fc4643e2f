// kxbuiltinmedia: draws the built-in screen background videos and key press effects and encodes
// them with FFmpeg's libraries. The build runs it once into the bundle's Resources folder:
//   <Resources>/videoBackground/*.mp4             (the background video library)
//   <Resources>/motionGraphLib/motionGraphLib/*.gif (the motion-effect library, key-sized)
//   <Resources>/motionGraphLib/fullMotionLib/*.gif  (the whole-screen effects, screen-sized)
// Every picture is drawn here frame by frame, so nothing is fetched or copied from elsewhere.
// Each animation is a function of its phase in [0, 1) and loops without a seam.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter &, QSize, double phase)>;

// av_strerror puts a generic text into the buffer even for a code it does not know, so the message
// is not blank.
QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Each frame gets a fresh image and a fresh painter. An effect may therefore leave the painter
// moved or turned, as petals and bloom do, without touching the next frame.
QImage render(const Draw &draw, QSize size, double phase, bool transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill must come before any drawing. Clear pixels
    // later become the GIF's transparent index; videos have no alpha and start from black.
    image.fill(transparent ? Qt::transparent : Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, size, phase);
    return image;
}

// One encoder feeding one muxer; the frame's picture is converted from RGB by swscale.
class Encoder
{
public:
    // Runs after a failed open too: each member starts as null and the free functions accept null.
    // The output is closed before its context is freed, because freeing the context does not close
    // it. The stream belongs to m_format and is not freed here.
    ~Encoder()
    {
        sws_freeContext(m_scaler);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_codec);
        if (m_format && m_format->pb)
            avio_closep(&m_format->pb);
        avformat_free_context(m_format);
    }

    // Call it once, before any picture. The order matters: settings, then the encoder's opening,
    // then the stream's description, then the file and its header. A failed step prints its reason
    // and returns false, leaving what was made so far to the destructor.
    bool open(const QString &path, AVCodecID codecId, AVPixelFormat pixels, QSize size, AVRational timeBase)
    {
        const QByteArray file = QFile::encodeName(path);
        // With no format named, FFmpeg picks the container from the end of the file name, so the
        // path has to end in .mp4 or .gif.
        int status = avformat_alloc_output_context2(&m_format, nullptr, nullptr, file.constData());
        if (status < 0 || !m_format)
            return fail("no container for", path, status);
        const AVCodec *codec = avcodec_find_encoder(codecId);
        if (!codec)
            return fail("no encoder for", path, AVERROR_ENCODER_NOT_FOUND);
        m_stream = avformat_new_stream(m_format, nullptr);
        m_codec = avcodec_alloc_context3(codec);
        if (!m_stream || !m_codec)
            return fail("out of memory for", path, AVERROR(ENOMEM));
        m_codec->width = size.width();
        m_codec->height = size.height();
        m_codec->pix_fmt = pixels;
        m_codec->time_base = timeBase;
        // Only a wish: writing the header may replace it with a time base the muxer prefers, which
        // is why send rescales the packet times.
        m_stream->time_base = timeBase;
        if (codecId == AV_CODEC_ID_MPEG4) {
            // A fixed quantiser keeps smooth gradients clean at a small size.
            m_codec->flags |= AV_CODEC_FLAG_QSCALE;
            // The encoder counts quality in lambda units, 118 to one quantiser step, so quantiser
            // 4 is passed as 472.
            m_codec->global_quality = FF_QP2LAMBDA * 4;
            m_codec->gop_size = 24;
            // Without B-frames the packets leave in the order of the pictures, with no reordering
            // delay.
            m_codec->max_b_frames = 0;
        }
        // An option private to the GIF encoder; like the settings above, it has to be in place
        // before avcodec_open2.
        if (codecId == AV_CODEC_ID_GIF)
            av_opt_set(m_codec->priv_data, "gifflags", "0", 0); // every frame whole, no deltas
        // Some containers, MP4 among them, store the codec's headers once for the whole stream
        // instead of in the packets. The encoder has to know this before it opens, so that it
        // prepares them as extra data.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((status = avcodec_open2(m_codec, codec, nullptr)) < 0)
            return fail("cannot open the encoder for", path, status);
        // Copies what the opened encoder settled on, extra data included, so it belongs after
        // avcodec_open2 and before the header that stores it.
        if ((status = avcodec_parameters_from_context(m_stream->codecpar, m_codec)) < 0)
            return fail("cannot describe the stream of", path, status);
        if ((status = avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE)) < 0)
            return fail("cannot write", path, status);
        if ((status = avformat_write_header(m_format, nullptr)) < 0)
            return fail("cannot start", path, status);
        m_frame = av_frame_alloc();
        // av_frame_get_buffer works out the planes from format, width and height, so all three
        // come first. For the palette format it also provides the 256 colour entries in data[1]
        // that addIndexed fills.
        m_frame->format = pixels;
        m_frame->width = size.width();
        m_frame->height = size.height();
        if ((status = av_frame_get_buffer(m_frame, 0)) < 0)
            return fail("no frame buffer for", path, status);
        // Kept for the messages of send and finish, which have no path of their own.
        m_path = path;
        return true;
    }

    // A YUV frame from an RGB picture.
    bool addPicture(const QImage &picture, int64_t pts)
    {
        // RGB32 keeps each pixel as a 32-bit 0xffRRGGBB value, which a little-endian machine
        // stores as the bytes B, G, R, A: the layout swscale is told to read.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        // Returns the same scaler as long as sizes and formats stay the same, so one scaler serves
        // the whole video. The pictures are drawn at the encoder's size, so only the colour format
        // changes.
        m_scaler = sws_getCachedContext(m_scaler, rgb.width(), rgb.height(), AV_PIX_FMT_BGRA, m_codec->width,
                                        m_codec->height, m_codec->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        // The encoder may still hold the buffer of the previous frame. This call then gives the
        // frame a buffer of its own, so the new picture does not overwrite one still in use.
        if (!m_scaler || av_frame_make_writable(m_frame) < 0)
            return false;
        const uint8_t *source[] = {rgb.constBits()};
        const int stride[] = {int(rgb.bytesPerLine())};
        sws_scale(m_scaler, source, stride, 0, rgb.height(), m_frame->data, m_frame->linesize);
        return send(pts);
    }

    // A palette frame: index 0 is transparent, the rest a 6 x 7 x 6 colour cube.
    bool addIndexed(const QImage &picture, int64_t pts)
    {
        if (av_frame_make_writable(m_frame) < 0)
            return false;
        auto *palette = reinterpret_cast<uint32_t *>(m_frame->data[1]);
        palette[0] = 0x00000000;
        // Undoes the index formula used for the pixels below. Entry 128, for example, gives c =
        // 127, so r = 3, g = 0 and b = 1, which is the colour 0xFF990033. Change the cube's shape
        // here and in that formula together.
        for (int i = 1; i < 256; ++i) {
            const int c = i - 1;
            if (c < 252) {
                const int r = c / 42, g = (c / 6) % 7, b = c % 6;
                palette[i] = 0xFF000000u | uint32_t(r * 51) << 16 | uint32_t(g * 255 / 6) << 8 | uint32_t(b * 51);
            } else {
                // Entries 253 to 255 are filler. The largest index a pixel can get is 1 + 5 * 42 +
                // 6 * 6 + 5 = 252.
                palette[i] = 0xFF000000u;
            }
        }
        // The drawn picture has its colours multiplied by alpha. Converting undoes that, so a
        // half-transparent red is matched to full red and not to a dark one.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            // Rows in the frame may be padded for alignment, so the step from row to row is
            // linesize, not the width.
            uint8_t *out = m_frame->data[0] + y * m_frame->linesize[0];
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb pixel = line[x];
                // A GIF pixel is either clear or opaque. Alpha 95 disappears and alpha 96 shows at
                // full strength, so an effect that fades out in the drawing ends abruptly here.
                if (qAlpha(pixel) < 96) {
                    out[x] = 0;
                    continue;
                }
                // Rounds each channel to its nearest level: red 25 gives 0 and red 26 gives 1. The
                // colour (255, 220, 80) becomes r = 5, g = 5, b = 2, hence index 243, which the
                // palette shows as (255, 212, 102).
                const int r = (qRed(pixel) + 25) / 51, g = (qGreen(pixel) * 6 + 127) / 255,
                          b = (qBlue(pixel) + 25) / 51;
                out[x] = uint8_t(1 + r * 42 + g * 6 + b);
            }
        }
        return send(pts);
    }

    // Call it once, after the last picture. It first drains the packets the encoder still holds,
    // then writes the trailer, without which an MP4 has no index. The file itself is closed by the
    // destructor.
    bool finish()
    {
        if (!send(-1))
            return false;
        const int status = av_write_trailer(m_format);
        if (status < 0)
            return fail("cannot finish", m_path, status);
        return true;
    }

private:
    // Hands over one frame and writes out every packet that is ready. A negative pts sends a null
    // frame, which tells the encoder that the stream has ended; after that no picture can follow.
    bool send(int64_t pts)
    {
        AVFrame *frame = nullptr;
        if (pts >= 0) {
            m_frame->pts = pts;
            frame = m_frame;
        }
        // Since each call empties the encoder's output before it returns, the encoder has room for
        // the next frame here.
        int status = avcodec_send_frame(m_codec, frame);
        if (status < 0)
            return fail("cannot encode a frame of", m_path, status);
        AVPacket *packet = av_packet_alloc();
        while ((status = avcodec_receive_packet(m_codec, packet)) == 0) {
            // Packet times are in the encoder's units, the file's in the stream's. If the muxer
            // chose 1/12288 for a 24 fps video, picture 1 is written at time 512.
            av_packet_rescale_ts(packet, m_codec->time_base, m_stream->time_base);
            packet->stream_index = m_stream->index;
            // Takes over the packet's data and leaves the packet blank, so the loop can reuse it
            // without an unref, even after an error.
            status = av_interleaved_write_frame(m_format, packet);
            if (status < 0)
                break;
        }
        av_packet_free(&packet);
        // EAGAIN means the encoder wants another frame and EOF that it is fully drained. Both are
        // the normal ways out of the loop.
        if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_EOF)
            return fail("cannot write a frame of", m_path, status);
        return true;
    }

    // Returns false in every case, so a caller can report and leave in one statement.
    static bool fail(const char *what, const QString &path, int code)
    {
        std::fprintf(stderr, "kxbuiltinmedia: %s %s: %s\n", what, qPrintable(path), qPrintable(errorText(code)));
        return false;
    }

    AVFormatContext *m_format = nullptr;
    AVStream *m_stream = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVFrame *m_frame = nullptr;
    SwsContext *m_scaler = nullptr;
    QString m_path;
};

// The file appears whole or not at all.
bool writeVideo(const QString &path, QSize size, int fps, int frames, const Draw &draw)
{
    // The temporary name keeps the .mp4 ending, from which open picks the container, and stays in
    // the target's folder, so the rename does not cross file systems.
    const QString part = path + QStringLiteral(".part.mp4");
    {
        // The inner block ends the encoder's life before the rename: its destructor flushes and
        // closes the file.
        Encoder encoder;
        if (!encoder.open(part, AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, size, AVRational{1, fps}))
            return false;
        // The phase stops one step short of 1. With 96 frames the last is 95/96, because phase 1
        // would show frame 0 again and hold it for two frames at the loop.
        for (int i = 0; i < frames; ++i) {
            if (!encoder.addPicture(render(draw, size, double(i) / frames, false), i))
                return false;
        }
        if (!encoder.finish())
            return false;
    }
    // QFile::rename refuses to replace an existing file, so the old one goes first, and only once
    // the new one is complete.
    QFile::remove(path);
    return QFile::rename(part, path);
}

// Works as writeVideo does, with transparent frames and times in hundredths of a second, the unit
// of GIF delays. With 16 frames and a delay of 5, the frames start at 0, 5, and so on up to 75.
bool writeGif(const QString &path, QSize size, int frames, int delayCentiseconds, const Draw &draw)
{
    const QString part = path + QStringLiteral(".part.gif");
    {
        Encoder encoder;
        if (!encoder.open(part, AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8, size, AVRational{1, 100}))
            return false;
        for (int i = 0; i < frames; ++i) {
            if (!encoder.addIndexed(render(draw, size, double(i) / frames, true), int64_t(i) * delayCentiseconds))
                return false;
        }
        if (!encoder.finish())
            return false;
    }
    QFile::remove(path);
    return QFile::rename(part, path);
}

// Swings between -1 and 1. Over a loop it comes back to its starting value only if cycles is a
// whole number.
double wave(double phase, double cycles = 1.0)
{
    return std::sin(2.0 * M_PI * phase * cycles);
}

// ---- Background videos, drawn at the screen sizes of the keypads that take them --------------

// Slow bands of colour drifting across the whole screen.
void aurora(QPainter &p, QSize size, double t)
{
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(6, 10, 28));
    sky.setColorAt(1, QColor(2, 24, 36));
    p.fillRect(QRectF(0, 0, w, h), sky);
    const QColor colours[] = {QColor(64, 220, 170, 90), QColor(90, 120, 255, 80), QColor(200, 90, 255, 60)};
    for (int band = 0; band < 3; ++band) {
        QPainterPath path;
        // The bands rest at 35, 50 and 65 percent of the height.
        const double base = h * (0.35 + 0.15 * band);
        path.moveTo(0, h);
        for (int x = 0; x <= int(w); x += 8) {
            const double u = x / w;
            // The phase enters as t and 2 * t, whole turns per loop, so the curve at the end meets
            // the one at the start. The factors on u only shape the curve across the screen and
            // may be fractions.
            const double y = base + h * 0.09 * std::sin(2 * M_PI * (u * (1.2 + band * 0.4) + t + band * 0.3))
                             + h * 0.05 * std::sin(2 * M_PI * (u * 3.1 - 2 * t + band));
            path.lineTo(x, y);
        }
        // Running through both bottom corners fills everything under the curve, so the translucent
        // bands overlap and mix lower down.
        path.lineTo(w, h);
        path.closeSubpath();
        p.fillPath(path, colours[band]);
    }
}

// Layered waves rolling under a low sun.
void tide(QPainter &p, QSize size, double t)
{
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(255, 150, 90));
    sky.setColorAt(0.55, QColor(120, 60, 120));
    sky.setColorAt(1, QColor(20, 20, 60));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // The gradient reaches zero alpha at the radius of the ellipse drawn with it, so the disc has
    // no visible rim. Change both radii together.
    QRadialGradient sun(w * 0.7, h * 0.42, h * 0.22);
    sun.setColorAt(0, QColor(255, 240, 200));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.7, h * 0.42), h * 0.22, h * 0.22);
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath path;
        // Nearer layers lie lower and swing wider: from 0.55 of the height with a swing of 0.025
        // to 0.88 with a swing of 0.1. The front trough thus stays at 0.98, still inside the
        // picture.
        const double base = h * (0.55 + 0.11 * layer);
        path.moveTo(0, h);
        for (int x = 0; x <= int(w); x += 6) {
            const double u = x / w;
            path.lineTo(x, base + h * 0.025 * (layer + 1) * std::sin(2 * M_PI * (u * (2 + layer) - t * (layer + 1))));
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.fillPath(path, QColor(20 + 10 * layer, 40 + 25 * layer, 110 + 25 * layer, 200));
    }
}

// A field of points that swell one after another.
void lattice(QPainter &p, QSize size, double t)
{
    const double w = size.width(), h = size.height();
    p.fillRect(QRectF(0, 0, w, h), QColor(12, 14, 20));
    // Six rows fit the height. At 800 x 480 the step is 80, which gives ten columns, and starting
    // at half a step leaves equal margins.
    const double step = h / 6.0;
    p.setPen(Qt::NoPen);
    for (double y = step / 2; y < h; y += step) {
        for (double x = step / 2; x < w; x += step) {
            // The distance from the centre, scaled so that a corner of the screen would be 1.
            const double d = std::hypot(x - w / 2, y - h / 2) / std::hypot(w / 2, h / 2);
            // Two waves fit between centre and corner, and subtracting t moves them outward by
            // exactly one wave per loop. The radius below reaches at most 0.34 of a step, so
            // neighbouring points do not touch.
            const double s = 0.5 + 0.5 * std::sin(2 * M_PI * (d * 2 - t));
            p.setBrush(QColor::fromHsvF(std::fmod(0.5 + d * 0.4, 1.0), 0.7, 0.4 + 0.6 * s));
            p.drawEllipse(QPointF(x, y), step * (0.12 + 0.22 * s), step * (0.12 + 0.22 * s));
        }
    }
}

// Soft lights rising through the dark.
void embers(QPainter &p, QSize size, double t)
{
    const double w = size.width(), h = size.height();
    QLinearGradient ground(0, 0, 0, h);
    ground.setColorAt(0, QColor(10, 4, 4));
    ground.setColorAt(1, QColor(60, 14, 4));
    p.fillRect(QRectF(0, 0, w, h), ground);
    // The fixed seed gives every frame the same numbers, so each light keeps its column, offset
    // and size. The draws in the loop must stay the same in number and order, or the lights would
    // jump between frames.
    QRandomGenerator seeded(7);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const double x0 = seeded.bounded(1.0) * w;
        const double offset = seeded.bounded(1.0);
        const double r = h * (0.006 + seeded.bounded(0.018));
        const double u = std::fmod(t + offset, 1.0);
        const double x = x0 + w * 0.03 * wave(u + offset, 2);
        // The centre travels from 1.05 of the height, below the screen, to -0.05, above it. By
        // then the alpha has dropped to zero, so the return to the bottom is not seen at the top.
        const double y = h * (1.05 - 1.1 * u);
        QRadialGradient glow(x, y, r * 3);
        glow.setColorAt(0, QColor(255, 200, 90, int(230 * (1 - u))));
        glow.setColorAt(1, QColor(255, 90, 20, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y), r * 3, r * 3);
    }
}

// ---- Key press effects, drawn over the key on transparency -----------------------------------

void ripple(QPainter &p, QSize size, double t)
{
    // Half the width serves as the centre on both axes, here and in the other key effects, so they
    // need a square picture.
    const double c = size.width() / 2.0;
    for (int ring = 0; ring < 3; ++ring) {
        // The rings run a third of a loop apart: as one fades out at full size, another is still
        // growing.
        const double u = std::fmod(t + ring / 3.0, 1.0);
        QPen pen(QColor(80, 200, 255, int(255 * (1 - u))), 3 + 4 * (1 - u));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The radius grows from 0.15 to 0.95 of the half width. On a 96-pixel key that ends at
        // 45.6, and half the 3-pixel pen still fits within 48.
        p.drawEllipse(QPointF(c, c), c * 0.15 + c * 0.8 * u, c * 0.15 + c * 0.8 * u);
    }
}

void sparkle(QPainter &p, QSize size, double t)
{
    const double c = size.width() / 2.0;
    const double u = t;
    for (int ray = 0; ray < 12; ++ray) {
        const double a = 2 * M_PI * ray / 12 + (ray % 2) * 0.2;
        // The inner end runs outward faster than the outer one, so the ray shrinks from 0.25 of
        // the half width to nothing at 0.8.
        const double r0 = c * (0.1 + 0.7 * u), r1 = r0 + c * 0.25 * (1 - u);
        p.setPen(QPen(QColor(255, 220, 80, int(255 * (1 - u * u))), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c + r0 * std::cos(a), c + r0 * std::sin(a)),
                   QPointF(c + r1 * std::cos(a), c + r1 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, int(255 * (1 - u))));
    p.drawEllipse(QPointF(c, c), c * 0.18 * (1 - u), c * 0.18 * (1 - u));
}

void petals(QPainter &p, QSize size, double t)
{
    const double c = size.width() / 2.0;
    p.translate(c, c);
    p.rotate(360.0 * t / 6.0);
    p.setPen(Qt::NoPen);
    const double open = 0.5 + 0.5 * wave(t);
    for (int i = 0; i < 6; ++i) {
        // Each petal turns from the same starting position. Without save and restore the angles
        // would add up to 0, 60, 180, 360 and so on.
        p.save();
        p.rotate(60.0 * i);
        p.setBrush(QColor::fromHsvF(std::fmod(0.9 + i / 24.0, 1.0), 0.6, 1.0, 0.85));
        // Fully open, the petal's centre is at 0.6 of the half width and its tip at 0.9, inside
        // the key.
        p.drawEllipse(QPointF(0, -c * (0.25 + 0.35 * open)), c * 0.16, c * 0.3);
        p.restore();
    }
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPointF(0, 0), c * 0.14, c * 0.14);
}

void pulse(QPainter &p, QSize size, double t)
{
    const double c = size.width() / 2.0;
    // The radius beats twice per loop, between 0.55 and 0.8 of the half width.
    const double s = 0.55 + 0.25 * (0.5 + 0.5 * wave(t, 2));
    QRadialGradient glow(c, c, c * s);
    glow.setColorAt(0, QColor(120, 255, 160, 230));
    // Alpha falls from 140 here to 0 at the rim and passes addIndexed's limit of 96 at about 0.73
    // of the radius, which is where the glow ends in the GIF.
    glow.setColorAt(0.6, QColor(40, 200, 120, 140));
    glow.setColorAt(1, QColor(0, 160, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(c, c), c * s, c * s);
}

void confetti(QPainter &p, QSize size, double t)
{
    const double c = size.width() / 2.0;
    // As in embers, a fixed seed keeps each piece on its own course from frame to frame.
    QRandomGenerator seeded(11);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        const double a = seeded.bounded(2 * M_PI);
        const double speed = 0.5 + seeded.bounded(0.5);
        const double d = c * 0.9 * t * speed;
        // The pieces fly outward at a steady speed while the t * t term pulls them down ever
        // faster.
        const double x = c + d * std::cos(a), y = c + d * std::sin(a) + c * 0.3 * t * t;
        p.save();
        p.translate(x, y);
        p.rotate(360 * t * (i % 2 ? 1 : -1) + i * 20);
        p.setBrush(QColor::fromHsvF(i / 18.0, 0.8, 1.0, 1.0 - t * 0.8));
        p.drawRect(QRectF(-c * 0.07, -c * 0.04, c * 0.14, c * 0.08));
        p.restore();
    }
}

// ---- Whole-screen press effects, drawn on transparency around the frame's centre -------------
// The keypad view paints such a frame at its own size centred on the pressed key, so each one
// spreads from the middle of the picture and fades out before the frame's edge; every frame,
// the first one too, shows something, since the library's thumbnail is the first frame.

// The reach of a whole-screen effect along the angle a: the ellipse inscribed in the frame, so
// that nothing is cut off by the frame's edge.
double reachAt(QSize size, double a)
{
    // The polar form of an ellipse. For 854 x 480 the reach is 427 along the width, 240 along the
    // height and about 296 at 45 degrees. Both sides must be above zero.
    const double rx = size.width() / 2.0, ry = size.height() / 2.0;
    return 1.0 / std::sqrt(std::pow(std::cos(a) / rx, 2) + std::pow(std::sin(a) / ry, 2));
}

void shockwave(QPainter &p, QSize size, double t)
{
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 4; ++ring) {
        const double u = std::fmod(t + ring / 4.0, 1.0);
        const double grow = 0.04 + 0.9 * u;
        QColor colour = QColor::fromHsvF(std::fmod(0.55 + 0.1 * ring, 1.0), 0.7, 1.0);
        colour.setAlphaF(0.95 * (1 - u));
        // The pen thins from 18 to 4 pixels. Taking its width off the radius below keeps the
        // widest ring clear of the edge: at most about 222 of 240 pixels upward, plus half the
        // pen.
        const double width = 4 + 14 * (1 - u);
        p.setPen(QPen(colour, width));
        p.drawEllipse(c, (c.x() - width) * grow, (c.y() - width) * grow);
    }
}

void starburst(QPainter &p, QSize size, double t)
{
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    for (int ray = 0; ray < 24; ++ray) {
        const double a = 2 * M_PI * ray / 24 + 2 * M_PI * t / 24;
        // Neighbouring rays start a third of a loop apart, so some are short and bright while
        // others are fading out.
        const double u = std::fmod(t + (ray % 3) / 3.0, 1.0);
        const double reach = reachAt(size, a) - 6;
        // A ray spans 0.05 to 0.3 of the reach at its start and 0.75 to 0.85 at its end.
        const double r0 = reach * (0.05 + 0.7 * u), r1 = r0 + reach * (0.1 + 0.15 * (1 - u));
        QColor colour(255, 210 - 60 * (ray % 2), 90, int(240 * (1 - u * u)));
        p.setPen(QPen(colour, 3 + 5 * (1 - u), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(r0 * std::cos(a), r0 * std::sin(a)), c + QPointF(r1 * std::cos(a), r1 * std::sin(a)));
    }
    // The core does not depend on t. Painted last, it covers the inner ends of the rays.
    QRadialGradient core(c, size.height() * 0.12);
    core.setColorAt(0, QColor(255, 255, 230, 230));
    core.setColorAt(1, QColor(255, 200, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(core);
    p.drawEllipse(c, size.height() * 0.12, size.height() * 0.12);
}

void vortex(QPainter &p, QSize size, double t)
{
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    p.setPen(Qt::NoPen);
    for (int arm = 0; arm < 5; ++arm) {
        for (int dot = 0; dot < 14; ++dot) {
            const double u = std::fmod(t + dot / 14.0, 1.0);
            const double a = 2 * M_PI * (arm / 5.0 + u * 0.8);
            const double s = 3 + 12 * u;
            // The dot's own radius is taken off the reach first, so a 15-pixel dot at the end of
            // its path only touches the ellipse.
            const double r = (reachAt(size, a) - s) * u;
            p.setBrush(QColor::fromHsvF(std::fmod(0.75 + arm / 10.0, 1.0), 0.65, 1.0, 0.9 * (1 - u) + 0.1));
            p.drawEllipse(c + QPointF(r * std::cos(a), r * std::sin(a)), s, s);
        }
    }
}

void bloom(QPainter &p, QSize size, double t)
{
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double reach = size.height() * 0.5;
    p.setPen(Qt::NoPen);
    p.translate(c);
    p.rotate(360.0 * t / 8.0);
    const double open = 0.55 + 0.45 * (0.5 + 0.5 * wave(t));
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(45.0 * i);
        // The gradient fades over the petal's long half-axis, 0.45 of the reach, while the petal
        // is only 0.22 wide to each side. The tips therefore dissolve, but the sides keep a clear
        // edge.
        QRadialGradient petal(QPointF(0, -reach * 0.5 * open), reach * 0.45);
        petal.setColorAt(0, QColor::fromHsvF(std::fmod(0.92 + i / 32.0, 1.0), 0.55, 1.0, 0.9));
        petal.setColorAt(1, QColor::fromHsvF(std::fmod(0.92 + i / 32.0, 1.0), 0.7, 1.0, 0.0));
        p.setBrush(petal);
        p.drawEllipse(QPointF(0, -reach * 0.5 * open), reach * 0.22, reach * 0.45);
        p.restore();
    }
    p.setBrush(QColor(255, 235, 140, 230));
    p.drawEllipse(QPointF(0, 0), reach * 0.12, reach * 0.12);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform when the application object is made, so this comes first. Offscreen
    // needs no display; a value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char usage[] = "usage: kxbuiltinmedia <Resources folder>\n"
                         "Draws the built-in background videos and key press effects into the folder.\n";
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    // A folder is never taken for an option: "--help" would be filled with pictures.
    if (argc != 2 || first.startsWith('-')) {
        if (first.startsWith('-'))
            std::fprintf(stderr, "kxbuiltinmedia: unknown option %s\n", first.constData());
        std::fputs(usage, stderr);
        return 2;
    }
    // Silences the encoders' and muxers' progress notes; FFmpeg's errors still reach stderr.
    av_log_set_level(AV_LOG_ERROR);
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString videos = resources + QStringLiteral("/videoBackground");
    const QString effects = resources + QStringLiteral("/motionGraphLib/motionGraphLib");
    const QString screenEffects = resources + QStringLiteral("/motionGraphLib/fullMotionLib");
    // mkpath also succeeds for folders that already exist, so the tool can run again over its own
    // output.
    if (!QDir().mkpath(videos) || !QDir().mkpath(effects) || !QDir().mkpath(screenEffects)) {
        std::fprintf(stderr, "kxbuiltinmedia: cannot create the folders in %s\n", argv[1]);
        return 1;
    }

    struct Video
    {
        // Becomes the file's name, with the ending added.
        const char *name;
        QSize size;
        Draw draw;
    };
    // The three screen sizes the background editor cuts for: the 32-key keypads, the
    // single-screen keypads and the keypads with keys over a knob strip.
    const Video videoList[] = {
        {"Aurora", QSize(1024, 600), aurora},
        {"Tide", QSize(854, 480), tide},
        {"Lattice", QSize(800, 480), lattice},
        {"Embers", QSize(800, 480), embers},
    };
    struct Effect
    {
        const char *name;
        Draw draw;
    };
    const Effect effectList[] = {
        {"Ripple", ripple}, {"Sparkle", sparkle}, {"Petals", petals}, {"Pulse", pulse}, {"Confetti", confetti},
    };
    const Effect screenEffectList[] = {
        {"Shockwave", shockwave},
        {"Starburst", starburst},
        {"Vortex", vortex},
        {"Bloom", bloom},
    };

    // In the loops below the write stands to the left of && so that it runs even after an earlier
    // failure. Every file is tried, and one failure is enough for exit code 1.
    bool ok = true;
    for (const Video &video : videoList)
        ok = writeVideo(videos + QLatin1Char('/') + QLatin1String(video.name) + QStringLiteral(".mp4"), video.size, 24,
                        96, video.draw)
             && ok;
    // The keys of the single-screen keypads are 96 x 96.
    for (const Effect &effect : effectList)
        ok = writeGif(effects + QLatin1Char('/') + QLatin1String(effect.name) + QStringLiteral(".gif"), QSize(96, 96),
                      16, 5, effect.draw)
             && ok;
    // Only the single-screen keypads play whole-screen effects: their screen is 854 x 480.
    for (const Effect &effect : screenEffectList)
        ok = writeGif(screenEffects + QLatin1Char('/') + QLatin1String(effect.name) + QStringLiteral(".gif"),
                      QSize(854, 480), 16, 5, effect.draw)
             && ok;
    std::printf("kxbuiltinmedia: %s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
