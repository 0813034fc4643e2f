// Decoding generated videos of every container the editor offers: first frames, frame counts,
// seeking and counting, and files that cannot be decoded.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/kxriqualvideoframenumber.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The frame count the decoder set-up reports for a file, or -2 when it cannot be opened.
int64_t totalFrames(const QString &path)
{
    AVFrame *frame = nullptr;
    AVFrame *rgb = nullptr;
    unsigned char *buffer = nullptr;
    SwsContext *scaler = nullptr;
    AVCodecContext *decoder = nullptr;
    AVFormatContext *input = nullptr;
    AVDictionary *options = nullptr;
    int stream = -1;
    int64_t count = -2;
    if (KXRiqualBackGroundStyle::InitVideoDecoder(path, frame, rgb, buffer, scaler, decoder, input, stream, options))
        count = KXRiqualBackGroundStyle::getTotalFrames(input, decoder, scaler, stream);
    KXRiqualBackGroundStyle::DestroyVideoDecode(frame, rgb, buffer, scaler, decoder, input, options);
    return count;
}

} // namespace

class TestVideoDecode : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString file(const QString &name) const { return dir.filePath(name); }

private slots:
    void containers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("bFrames");
        // Containers that keep no frame count estimate it from their duration, which ends at the
        // last frame's start: up to two frames short.
        QTest::addColumn<int>("countSlack");
        // Files with one key frame are read by counting from the start; in files of key frames
        // only, every seek lands on the frame itself.
        QTest::addColumn<bool>("countMode");

        QTest::newRow("mp4 mpeg4 with b-frames") << "a.mp4"
                                                 << "mpeg4" << 64 << 48 << 24 << 2 << 0 << true;
        QTest::newRow("mkv lossless") << "b.mkv"
                                      << "ffv1" << 80 << 60 << 20 << 0 << 2 << true;
        QTest::newRow("avi raw") << "c.avi"
                                 << "rawvideo" << 64 << 48 << 12 << 0 << 0 << false;
        QTest::newRow("mov motion jpeg") << "d.mov"
                                         << "mjpeg" << 96 << 64 << 15 << 0 << 0 << false;
        QTest::newRow("animated gif") << "e.gif"
                                      << "gif" << 64 << 48 << 10 << 0 << 2 << true;
        QTest::newRow("odd size") << "f.mkv"
                                  << "ffv1" << 67 << 51 << 9 << 0 << 2 << true;
    }

    void containers()
    {
        QFETCH(QString, name);
        QFETCH(QString, codec);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, frames);
        QFETCH(int, bFrames);
        QFETCH(int, countSlack);
        QFETCH(bool, countMode);
        MediaKit::Recipe recipe;
        recipe.codec = codec;
        recipe.width = width;
        recipe.height = height;
        recipe.frames = frames;
        recipe.bFrames = bFrames;
        recipe.gop = 100;
        const QString path = file(name);
        QVERIFY(MediaKit::writeVideo(path, recipe));

        // The first frame, at the file's own size, from both first-frame readers.
        KXRiqualBackGroundStyle editor(nullptr);
        for (const QImage &first : {ExtractFrames_two(path), editor.ExtractFrames_One(path)}) {
            QCOMPARE(first.size(), QSize(width, height));
            QCOMPARE(first.format(), QImage::Format_RGB888);
            QCOMPARE(MediaKit::readIndex(first), 0);
            QVERIFY(MediaKit::near(MediaKit::quarterColour(first, 0), Qt::red));
            QVERIFY(MediaKit::near(MediaKit::quarterColour(first, 3), Qt::white));
        }

        QVERIFY(std::abs(totalFrames(path) - frames) <= countSlack);

        // Every frame can be reached, the last ones included: the decoder is drained at the end
        // of the file.
        VideoDecoder source;
        QVERIFY(source.openVideo(path));
        for (int index : {0, frames / 2, frames - 1}) {
            const QImage picture = source.frameAt(index, countMode);
            QCOMPARE(picture.size(), QSize(width, height));
            QCOMPARE(MediaKit::readIndex(picture), index);
        }
        if (countMode)
            QVERIFY(source.frameAt(frames + 5, true).isNull());
    }

    void seekingLandsOnKeyFrames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::newRow("start") << 0 << 0;
        QTest::newRow("inside the first group") << 7 << 0;
        QTest::newRow("on a key frame") << 12 << 12;
        QTest::newRow("inside the third group") << 30 << 24;
    }

    void seekingLandsOnKeyFrames()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        const QString path = file(QStringLiteral("gop12.mp4"));
        if (!QFile::exists(path)) {
            MediaKit::Recipe recipe;
            recipe.frames = 48;
            recipe.gop = 12;
            QVERIFY(MediaKit::writeVideo(path, recipe));
        }
        VideoDecoder source;
        QVERIFY(source.openVideo(path));
        QCOMPARE(source.frameCount(), 48);
        QCOMPARE(MediaKit::readIndex(source.frameAt(index, false)), shown);
    }

    void undecodableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << "missing.mp4" << QByteArray();
        QTest::newRow("text") << "notes.mp4" << QByteArray("this is not a video at all");
    }

    void undecodableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = file(name);
        if (!content.isEmpty())
            KXTest::writeFile(path, content);
        KXTest::MessageLog log({QtCriticalMsg});
        KXRiqualBackGroundStyle editor(nullptr);
        QVERIFY(ExtractFrames_two(path).isNull());
        QVERIFY(editor.ExtractFrames_One(path).isNull());
        QCOMPARE(totalFrames(path), -2);
        VideoDecoder source;
        QVERIFY(!source.openVideo(path));
        QVERIFY(source.frameAt(0, false).isNull());
        QVERIFY(!log.lines().isEmpty());
    }

    void truncatedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codec");
        // Whether any frame can be read before the cut (an independent pass agrees below): an
        // MP4 or AVI keeps its index at the end and cannot be opened cut short; Matroska can.
        QTest::addColumn<bool>("readable");
        QTest::newRow("mp4") << "cut.mp4"
                             << "mpeg4" << false;
        QTest::newRow("mkv") << "cut.mkv"
                             << "ffv1" << true;
        QTest::newRow("avi") << "cut.avi"
                             << "mpeg4" << false;
    }

    void truncatedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, codec);
        QFETCH(bool, readable);
        MediaKit::Recipe recipe;
        recipe.codec = codec;
        recipe.frames = 30;
        const QString path = file(name);
        QVERIFY(MediaKit::writeVideo(path, recipe));
        QFile video(path);
        QVERIFY(video.resize(video.size() / 2));
        QCOMPARE(MediaKit::probe(path, false).framesDecoded > 0, readable);

        KXRiqualBackGroundStyle editor(nullptr);
        const QImage first = editor.ExtractFrames_One(path);
        QCOMPARE(!first.isNull(), readable);
        if (readable)
            QCOMPARE(MediaKit::readIndex(first), 0);
    }

    void audioOnlyFileHasNoVideo()
    {
        // A file whose only stream is not a picture: written as raw PCM in a WAV.
        const QString path = file(QStringLiteral("sound.wav"));
        QByteArray wav("RIFF");
        QByteArray data(800, '\0');
        auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        wav += le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2)
               + le16(16) + "data" + le32(data.size()) + data;
        KXTest::writeFile(path, wav);
        KXTest::MessageLog log({QtCriticalMsg});
        QVERIFY(ExtractFrames_two(path).isNull());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("No video stream found")));
    }
};

KX_TEST(TestVideoDecode)
#include "tst_videodecode.moc"
