// Crop and re-encode on lossless sources: where the cut lands, black padding outside the
// picture, even sizes, the 24 frames-a-second MPEG-4 output, progress, failures and cancelling.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/kxriqualbackgroundstyle.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A colour expected at a point of the output picture.
struct Sample
{
    QPoint at;
    QColor colour;
};

} // namespace

Q_DECLARE_METATYPE(QList<Sample>)

class TestCropVideo : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString source; // 160 x 120, 12 frames at 24 a second, lossless

private slots:
    void initTestCase()
    {
        source = dir.filePath(QStringLiteral("source.mkv"));
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("ffv1");
        recipe.width = 160;
        recipe.height = 120;
        recipe.frames = 12;
        QVERIFY(MediaKit::writeVideo(source, recipe));
    }

    void cleanup() { KXRiqualBackGroundStyle::setCropProgressHookForTesting(nullptr); }

    void geometry_data()
    {
        QTest::addColumn<QRect>("cut");
        QTest::addColumn<QSize>("output");
        QTest::addColumn<QSize>("written");
        QTest::addColumn<QList<Sample>>("samples");

        // Inside the picture: the four quarters meet in the middle of the output.
        QTest::newRow("inside") << QRect(40, 30, 80, 60) << QSize(80, 60) << QSize(80, 60)
                                << QList<Sample>{{{20, 20}, Qt::red},
                                                 {{60, 20}, Qt::green},
                                                 {{20, 45}, Qt::blue},
                                                 {{60, 45}, Qt::white}};
        // Ten columns left of the picture are black.
        QTest::newRow("left of the picture")
            << QRect(-10, 30, 100, 60) << QSize(100, 60) << QSize(100, 60)
            << QList<Sample>{{{4, 30}, Qt::black}, {{20, 20}, Qt::red}, {{20, 45}, Qt::blue}, {{95, 45}, Qt::white}};
        // Fifty rows below the picture are black.
        QTest::newRow("below the picture")
            << QRect(0, 70, 80, 100) << QSize(80, 100) << QSize(80, 100)
            << QList<Sample>{{{40, 20}, Qt::blue}, {{40, 40}, Qt::blue}, {{40, 60}, Qt::black}, {{40, 95}, Qt::black}};
        // Odd sizes are made even; twice as large on the way out.
        QTest::newRow("odd sizes") << QRect(80, 60, 41, 31) << QSize(101, 57) << QSize(100, 56)
                                   << QList<Sample>{{{50, 28}, Qt::white}};
    }

    void geometry()
    {
        QFETCH(QRect, cut);
        QFETCH(QSize, output);
        QFETCH(QSize, written);
        QFETCH(QList<Sample>, samples);
        const QString out = dir.filePath(QStringLiteral("out.mp4"));
        QFile::remove(out);
        const int result = KXRiqualBackGroundStyle::crop_video(source.toUtf8().constData(), out.toUtf8().constData(),
                                                               output.width(), output.height(), cut.x(), cut.y(),
                                                               cut.width(), cut.height());
        QCOMPARE(result, 0);
        const MediaKit::Probe probe = MediaKit::probe(out);
        QVERIFY(probe.ok);
        QCOMPARE(probe.codec, QStringLiteral("mpeg4"));
        QCOMPARE(probe.size, written);
        QCOMPARE(probe.averageFps, 24.0);
        // Every frame of the source arrives: the decoder and the filters are drained.
        QCOMPARE(probe.framesDecoded, 12);
        const QImage last = probe.pictures.last();
        for (const Sample &sample : samples) {
            QVERIFY2(MediaKit::near(last.pixelColor(sample.at), sample.colour, 48),
                     qPrintable(QStringLiteral("at %1,%2: %3")
                                    .arg(sample.at.x())
                                    .arg(sample.at.y())
                                    .arg(last.pixelColor(sample.at).name())));
        }
    }

    void fasterSourcesBecome24FramesASecond()
    {
        // AVI keeps the frame count the progress is measured against.
        const QString fast = dir.filePath(QStringLiteral("fast.avi"));
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("rawvideo");
        recipe.fps = 30;
        recipe.frames = 60;
        QVERIFY(MediaKit::writeVideo(fast, recipe));
        QList<int> values;
        KXRiqualBackGroundStyle::setCropProgressHookForTesting(
            [&values](QProgressDialog *dialog) { values << dialog->value(); });
        const QString out = dir.filePath(QStringLiteral("fast.mp4"));
        QCOMPARE(KXRiqualBackGroundStyle::crop_video(fast.toUtf8().constData(), out.toUtf8().constData(), 64, 48, 0, 0,
                                                     64, 48),
                 0);
        // Two seconds of video at 24 frames a second, counted against the source's 60.
        QCOMPARE(MediaKit::probe(out, false).framesDecoded, 48);
        QCOMPARE(values.last(), 80);
        QVERIFY(std::is_sorted(values.begin(), values.end()));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QRect>("cut");
        QTest::newRow("no cut width") << "source.mkv" << QRect(0, 0, 0, 40);
        QTest::newRow("no cut height") << "source.mkv" << QRect(0, 0, 40, 0);
        QTest::newRow("missing input") << "none.mkv" << QRect(0, 0, 40, 40);
        QTest::newRow("not a video") << "text.mkv" << QRect(0, 0, 40, 40);
    }

    void failures()
    {
        QFETCH(QString, input);
        QFETCH(QRect, cut);
        KXTest::writeFile(dir.filePath(QStringLiteral("text.mkv")), "plain words");
        const QString out = dir.filePath(QStringLiteral("failed.mp4"));
        QFile::remove(out);
        QCOMPARE(KXRiqualBackGroundStyle::crop_video(dir.filePath(input).toUtf8().constData(), out.toUtf8().constData(),
                                                     64, 48, cut.x(), cut.y(), cut.width(), cut.height()),
                 -1);
        QVERIFY(!QFile::exists(out));
    }

    void cancellingRemovesTheOutput()
    {
        const QString out = dir.filePath(QStringLiteral("cancelled.mp4"));
        int calls = 0;
        KXRiqualBackGroundStyle::setCropProgressHookForTesting([&calls](QProgressDialog *dialog) {
            // The dialog offers a Cancel button; the user presses it at the third frame.
            auto *button = dialog->findChild<QPushButton *>();
            QVERIFY(button);
            if (++calls == 3)
                button->click();
        });
        QCOMPARE(KXRiqualBackGroundStyle::crop_video(source.toUtf8().constData(), out.toUtf8().constData(), 64, 48, 0,
                                                     0, 160, 120),
                 -2);
        QVERIFY(!QFile::exists(out));
    }
};

KX_TEST(TestCropVideo)
#include "tst_cropvideo.moc"
