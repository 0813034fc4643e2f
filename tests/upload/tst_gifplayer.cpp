#include "../background/mediakit.h"
#include "kxtestenv.h"

#include "upload/kxgifdisplaylabel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The GIF player label: only ".gif" files Qt reads, the first picture at once, then every frame
// in a loop once the worker thread has decoded the file.
class TestGifPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void playsEveryFrameInALoop()
    {
        MediaKit::Recipe recipe;
        recipe.codec = QStringLiteral("gif");
        recipe.width = 64;
        recipe.height = 48;
        recipe.fps = 25;
        recipe.frames = 3;
        const QString path = dir.filePath(QStringLiteral("three.gif"));
        QVERIFY(MediaKit::writeVideo(path, recipe));

        KXGifDisplayLabel label;
        QVERIFY(label.setGifSource(path));
        QVERIFY(!label.pixmap().isNull());
        QTRY_VERIFY(label.isPlaying());
        // Frames change one after the other, 0, 1, 2, 0, ... whatever the first one seen: read
        // at every tick of the label's frame timer, right after the label took its frame.
        QTimer *frameTimer = label.findChild<QTimer *>();
        QVERIFY(frameTimer);
        QList<int> shown;
        const QMetaObject::Connection looking = connect(frameTimer, &QTimer::timeout, this, [&] {
            const int index = MediaKit::readIndex(label.pixmap().toImage());
            if (shown.size() < 5 && (shown.isEmpty() || index != shown.last()))
                shown << index;
        });
        QTRY_COMPARE(shown.size(), 5);
        disconnect(looking);
        for (int i = 1; i < shown.size(); ++i)
            QCOMPARE(shown.at(i), (shown.at(i - 1) + 1) % 3);
        label.stopDisplay();
        QVERIFY(label.pixmap().isNull());
        QVERIFY(!label.isPlaying());
    }

    void refusesWhatIsNotAGif_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("capital suffix") << "A.GIF" << QByteArray();
        QTest::newRow("not an animation") << "broken.gif" << QByteArray("not a gif");
    }
    void refusesWhatIsNotAGif()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = dir.filePath(name);
        if (content.isEmpty()) {
            MediaKit::Recipe recipe;
            recipe.codec = QStringLiteral("gif");
            recipe.frames = 2;
            QVERIFY(MediaKit::writeVideo(dir.filePath(QStringLiteral("tmp.gif")), recipe));
            QFile::remove(path);
            QVERIFY(QFile::rename(dir.filePath(QStringLiteral("tmp.gif")), path));
        } else {
            KXTest::writeFile(path, content);
        }
        KXGifDisplayLabel label;
        QVERIFY(!label.setGifSource(path));
        QVERIFY(label.pixmap().isNull());
    }
};

KX_TEST(TestGifPlayer)
#include "tst_gifplayer.moc"
