#include "../background/mediakit.h"
#include "kxtestenv.h"

#include "upload/mediaconvert.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A GIF made into the device's MOV, read back by FFmpeg's own demuxer and decoder.
class TestVideoFromGif : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void gifBecomesAMovieAndAnUnreadableFileNothing()
    {
        const QString gif = MediaKit::gifFile(dir.path(), QSize(64, 48), 4);
        QVERIFY(!gif.isEmpty());
        const QString video = dir.filePath(QStringLiteral("logo.mov"));
        QVERIFY(MediaConvert::createVideoFromGif(gif, video));
        const MediaKit::Probe probe = MediaKit::probe(video);
        QVERIFY(probe.ok);
        QCOMPARE(probe.codec, QStringLiteral("mjpeg"));
        // The GIF's own size, every frame, each at its own tenth of a second.
        QCOMPARE(probe.size, QSize(64, 48));
        QCOMPARE(probe.framesDecoded, 4);
        QVERIFY2(qAbs(probe.averageFps - 10.0) < 0.5, qPrintable(QString::number(probe.averageFps)));
        QVERIFY(MediaKit::near(MediaKit::quarterColour(probe.pictures.first(), 0), Qt::red));
        QVERIFY(MediaKit::near(MediaKit::quarterColour(probe.pictures.last(), 3), Qt::white));

        // A file that is no picture at all gives no movie.
        const QString text = dir.filePath(QStringLiteral("notes.gif"));
        KXTest::writeFile(text, "not a picture");
        const QString none = dir.filePath(QStringLiteral("none.mov"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot read GIF file: ") + text));
        QVERIFY(!MediaConvert::createVideoFromGif(text, none));
        QVERIFY(!QFile::exists(none));
    }
};

KX_TEST(TestVideoFromGif)
#include "tst_videofromgif.moc"
