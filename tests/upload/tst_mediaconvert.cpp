/*
 * Runs the media conversions on small generated pictures, GIFs and videos and reads the results
 * back with FFmpeg. MediaKit makes the inputs and decodes the outputs, while readTiming() looks at
 * the packets without decoding them. Pictures carry a red top-left quarter, so a colour lookup
 * shows how a result was turned. The tests share one temporary directory, so a new test needs file
 * names of its own, above all where a file's absence is checked.
 */
#include "../background/mediakit.h"
#include "kxtestenv.h"

#include "upload/mediaconvert.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Packet times and durations of the first stream, in milliseconds, read by libavformat.
struct Timing
{
    QString codec;
    QList<qint64> pts;
    QList<qint64> durations;
    // Counts the streams of the whole container, so a leftover audio track shows here although the
    // times come from stream 0 alone.
    int streams = 0;
};

// Returns an empty Timing when the file cannot be opened. Times are listed in the order the
// packets lie in the file.
Timing readTiming(const QString &path)
{
    Timing timing;
    AVFormatContext *format = nullptr;
    // On failure avformat_open_input() frees the context itself, so the early return has nothing
    // to release.
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return timing;
    avformat_find_stream_info(format, nullptr);
    timing.streams = int(format->nb_streams);
    AVStream *stream = format->streams[0];
    timing.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == 0) {
            // Packet times count in the stream's own time base; rescaling makes files with
            // different bases comparable. With a base of 1/30, tick 1 becomes 33 ms.
            timing.pts << av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000});
            timing.durations << av_rescale_q(packet->duration, stream->time_base, AVRational{1, 1000});
        }
        // Each successful read hands over a reference to the packet's data, also for streams that
        // are not recorded, so it is released on every pass.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return timing;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// The conversions that make what devices play from their memory, checked by reading the results
// back with FFmpeg's demuxers and decoders.
class TestMediaConvert : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void timedFramesBecomeMillisecondMjpegMov()
    {
        QList<GifFrame> frames;
        const QList<int> delays{0, 5, 10, 11, 100};
        for (int i = 0; i < delays.size(); ++i)
            frames << GifFrame{MediaKit::framePicture(i, QSize(32, 32)), delays.at(i)};
        const QByteArray movie = MediaConvert::framesToMemMov(frames);
        QVERIFY(!movie.isEmpty());
        const QString path = dir.filePath(QStringLiteral("mem.mov"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(movie);
        file.close();

        const Timing timing = readTiming(path);
        QCOMPARE(timing.codec, QStringLiteral("mjpeg"));
        // Delays below 10 ms are raised to 10, so 0, 5, 10, 11, 100 become 10, 10, 10, 11, 100.
        // Each frame starts where the previous one ends: 0, 10, 20, 30, then 30 + 11 = 41.
        QCOMPARE(timing.pts, (QList<qint64>{0, 10, 20, 30, 41}));
        QCOMPARE(timing.durations, (QList<qint64>{10, 10, 10, 11, 100}));
        const MediaKit::Probe probe = MediaKit::probe(path);
        QCOMPARE(probe.size, QSize(32, 32));
        QCOMPARE(probe.framesDecoded, 5);
        QVERIFY(MediaKit::near(MediaKit::quarterColour(probe.pictures.first(), 0), Qt::red));

        const QString filePath = dir.filePath(QStringLiteral("file.mov"));
        QVERIFY(MediaConvert::framesToMov(frames, filePath));
        QCOMPARE(readTiming(filePath).pts, timing.pts);
    }

    // Nothing to encode gives nothing; a frame of another size is scaled, not read out of bounds.
    void emptyAndMixedSizeFrameLists()
    {
        QVERIFY(MediaConvert::framesToMemMov({}).isEmpty());
        QVERIFY(!MediaConvert::framesToMov({}, dir.filePath(QStringLiteral("none.mov"))));
        // A refused conversion must not leave an empty file behind that could later be taken for a
        // movie.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.mov"))));
        const QList<GifFrame> mixed{{MediaKit::framePicture(0, QSize(48, 32)), 40},
                                    {MediaKit::framePicture(1, QSize(16, 16)), 40}};
        const QByteArray movie = MediaConvert::framesToMemMov(mixed);
        QVERIFY(!movie.isEmpty());
    }

    void picturesBecomeMovAtAFrameRate()
    {
        const QList<QImage> images{MediaKit::framePicture(0, QSize(48, 32)), MediaKit::framePicture(1, QSize(48, 32)),
                                   MediaKit::framePicture(2, QSize(48, 32))};
        const QString path = dir.filePath(QStringLiteral("pictures.mov"));
        QVERIFY(MediaConvert::imagesToMov(images, path, 10));
        const Timing timing = readTiming(path);
        QCOMPARE(timing.codec, QStringLiteral("mjpeg"));
        QCOMPARE(timing.pts, (QList<qint64>{0, 100, 200}));
        QVERIFY(!MediaConvert::imagesToMov({}, dir.filePath(QStringLiteral("empty.mov")), 10));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.mov"))));
    }

    // An undecodable picture is skipped but keeps its slot in time.
    void jpegListToMp4KeepsTheSlotOfABadPicture()
    {
        QList<QByteArray> jpegs;
        for (int i = 0; i < 5; ++i)
            jpegs << jpeg(MediaKit::framePicture(i, QSize(64, 48)));
        jpegs[2] = QByteArray("not a picture");
        const QString path = dir.filePath(QStringLiteral("pictures.mp4"));
        QVERIFY(MediaConvert::createMp4FromImage(jpegs, path, 64, 48, 10, 400000));
        const Timing timing = readTiming(path);
        QCOMPARE(timing.codec, QStringLiteral("mpeg4"));
        // At 10 frames a second each slot lasts 100 ms. Picture 2 would sit at 200, so that time
        // is missing and the following pictures stay at 300 and 400 instead of moving up.
        QCOMPARE(timing.pts, (QList<qint64>{0, 100, 300, 400}));
    }

    // A whole video re-encoded for the device: every frame, the input's timing, no audio track,
    // and with the half turn the red top-left quarter ends bottom-right.
    void videoBecomesDeviceMov_data()
    {
        QTest::addColumn<int>("fps");
        QTest::addColumn<bool>("rotate");
        QTest::newRow("30 fps") << 30 << false;
        QTest::newRow("25 fps turned") << 25 << true;
    }
    void videoBecomesDeviceMov()
    {
        QFETCH(int, fps);
        QFETCH(bool, rotate);
        MediaKit::Recipe recipe;
        recipe.width = 64;
        recipe.height = 48;
        recipe.fps = fps;
        recipe.frames = 12;
        const QString input = dir.filePath(QStringLiteral("in%1.mp4").arg(fps));
        QVERIFY(MediaKit::writeVideo(input, recipe));
        const QString output = dir.filePath(QStringLiteral("out%1.mov").arg(fps));
        QVERIFY(MediaConvert::convertMP4toMOV(input, output, 32, 48, rotate));

        const MediaKit::Probe probe = MediaKit::probe(output);
        QCOMPARE(probe.codec, QStringLiteral("mjpeg"));
        QCOMPARE(probe.size, QSize(32, 48));
        // Every frame an independent decoder finds in the input is in the output.
        const int inputFrames = MediaKit::probe(input, false).framesDecoded;
        // The input's frames are counted rather than taken from the recipe's 12, with one frame of
        // leeway. The lower bound keeps the comparison below from passing on two nearly empty
        // files.
        QVERIFY(inputFrames >= 11);
        QCOMPARE(probe.framesDecoded, inputFrames);
        const Timing timing = readTiming(output);
        QCOMPARE(timing.streams, 1);
        // Times follow the input's: the last frame sits where it sat in the input.
        const qint64 last = timing.pts.last();
        const qint64 expected = readTiming(input).pts.value(inputFrames - 1);
        // 34 ms is just over one frame at 30 fps (33.3 ms) and less than one at 25 fps (40 ms).
        QVERIFY2(qAbs(last - expected) <= 34, qPrintable(QString::number(last)));
        const QImage first = probe.pictures.first();
        // Quarter 0 is top-left and quarter 3 bottom-right. The half turn swaps them, so red and
        // white trade places.
        QVERIFY(MediaKit::near(MediaKit::quarterColour(first, rotate ? 3 : 0), Qt::red));
        QVERIFY(MediaKit::near(MediaKit::quarterColour(first, rotate ? 0 : 3), Qt::white));
    }

    void fileWithoutVideoGivesNoOutput()
    {
        const QString text = dir.filePath(QStringLiteral("text.mp4"));
        KXTest::writeFile(text, "plain text, no video");
        const QString output = dir.filePath(QStringLiteral("none-out.mov"));
        QVERIFY(!MediaConvert::convertMP4toMOV(text, output, 32, 48, false));
        QVERIFY(!QFile::exists(output));
    }

    // Each sample's value encodes its place, so the half turn's mapping is read directly,
    // including the middle rows of odd heights.
    void halfTurnMovesEverySample_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("320x480") << 320 << 480;
        QTest::newRow("8x6") << 8 << 6;
        QTest::newRow("7x5") << 7 << 5;
        // The height is even here, but the chroma planes are 3 x 5, so their middle row is tested
        // apart from an odd luma height.
        QTest::newRow("6x10") << 6 << 10;
    }
    void halfTurnMovesEverySample()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = w;
        frame->height = h;
        // Format and size must be set before this call, which derives the planes from them. Rows
        // may be padded for alignment, so samples are addressed through linesize and not through
        // the width.
        QCOMPARE(av_frame_get_buffer(frame, 32), 0);
        // Chroma sizes round up: a 7 x 5 picture has chroma planes of 4 x 3.
        const int cw = (w + 1) / 2;
        const int ch = (h + 1) / 2;
        // Neighbours differ by 7 along a row and by 13 between rows, modulo 256, so a row left
        // unreversed or put in the wrong place shows up.
        auto value = [](int x, int y, int plane) { return uint8_t((x * 7 + y * 13 + plane * 5) & 0xFF); };
        auto fill = [&](int plane, int pw, int ph) {
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] = value(x, y, plane);
        };
        fill(0, w, h);
        fill(1, cw, ch);
        fill(2, cw, ch);
        MediaConvert::rotate180YUV420P(frame);
        bool ok = true;
        auto check = [&](int plane, int pw, int ph) {
            for (int y = 0; y < ph && ok; ++y)
                for (int x = 0; x < pw && ok; ++x)
                    ok = frame->data[plane][(ph - 1 - y) * frame->linesize[plane] + (pw - 1 - x)] == value(x, y, plane);
        };
        check(0, w, h);
        check(1, cw, ch);
        check(2, cw, ch);
        // QVERIFY leaves the function when it fails, so the result is collected in ok and the
        // frame freed first.
        av_frame_free(&frame);
        QVERIFY(ok);
    }

    // GIF frames: as JPEGs turned a quarter against the clock, and as timed pictures turned and
    // scaled to the device's size.
    void gifFramesAreTurnedAndScaled()
    {
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("gif");
        recipe.width = 64;
        recipe.height = 48;
        recipe.fps = 10;
        recipe.frames = 3;
        const QString gif = dir.filePath(QStringLiteral("three.gif"));
        QVERIFY(MediaKit::writeVideo(gif, recipe));

        int width = 0;
        int height = 0;
        const QList<QByteArray> jpegs = MediaConvert::extractFramesFromGif(gif, width, height);
        QCOMPARE(jpegs.size(), 3);
        QCOMPARE(QSize(width, height), QSize(48, 64));
        const QImage turned = QImage::fromData(jpegs.first());
        // Red was top-left; a quarter turn against the clock puts it bottom-left: (10, 16) of the
        // source lands on (16, 63 - 10).
        QVERIFY(MediaKit::near(turned.pixelColor(16, 53), Qt::red));

        const QList<GifFrame> frames = MediaConvert::GetImagesFromGIF(gif, 240, 320, 270);
        QCOMPARE(frames.size(), 3);
        // The turned 64 x 48 picture is 48 x 64, and five times that is exactly 240 x 320, so the
        // proportions are kept.
        QCOMPARE(frames.first().image.size(), QSize(240, 320));
        // 10 frames a second give 100 ms a frame.
        QCOMPARE(frames.first().delay, 100);

        // Odd starting values reveal any write: a failed read must leave the caller's sizes alone,
        // not set them to zero.
        int untouchedW = 7;
        int untouchedH = 9;
        QVERIFY(MediaConvert::extractFramesFromGif(dir.filePath(QStringLiteral("missing.gif")), untouchedW, untouchedH)
                    .isEmpty());
        QCOMPARE(QSize(untouchedW, untouchedH), QSize(7, 9));
    }
};

KX_TEST(TestMediaConvert)
#include "tst_mediaconvert.moc"
