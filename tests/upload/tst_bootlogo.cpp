#include "../background/mediakit.h"
#include "uploadtestsupport.h"

#include "common/uiprompts.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "upload/gifbootlogoupload.h"
#include "upload/kxgifdisplayupdatewindow.h"
#include "upload/uploadrecords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using UploadTest::Keypad;

// The GIF boot logo on virtual keypads: what each kind of model receives, what is refused, and
// what a cut-off upload leaves behind.
class TestBootLogo : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString gif(QSize size, int frames) { return MediaKit::gifFile(dir.path(), size, frames); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        UploadTest::prepareWindows();
    }
    void cleanup()
    {
        KXVirtualDevices::clear();
        Utilities::Dev_firmware_Ver.clear();
    }

    // The frame way: at most 30 frames of 16-bit pixels turned a quarter, one record at key
    // location 1 and the follow-up; the tip about the frame count comes first.
    void frameWaySendsThirtyFramesOfPixels()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("LOGO-1"));
        QVERIFY(keypad);
        const QString path = gif(QSize(320, 240), 45);
        QVERIFY(!path.isEmpty());
        KXGifDisplayUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        QVERIFY(window.uploadGif(path));
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(prompts.asked().first().text.contains(QStringLiteral("30")));

        QTRY_COMPARE(keypad->uploadSequence(), (QStringList{QStringLiteral("4/1"), QStringLiteral("finish")}));
        const ImageStruct frames = keypad->uploadLog().first().record;
        QCOMPARE(frames.data.size(), 30 * 320 * 240 * 2);
        // A finished upload closes the window and is remembered for this keypad.
        QTRY_VERIFY(window.isHidden());
        QCOMPARE(DeviceMediaUploadWindow::uploadedMedia(QStringLiteral("Kepov373"), QStringLiteral("LOGO-1"),
                                                        QStringLiteral("logo")),
                 path);
    }

    // Refusals: each shows its box and sends nothing.
    void refusalsSendNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("emptyPath");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty path") << "Kepov373" << QSize(320, 240) << true << "GIF";
        QTest::newRow("one pixel too wide") << "Kepov373" << QSize(321, 240) << false << "320*240";
        QTest::newRow("480x320 model") << "Drazuk639" << QSize(320, 240) << false << "480*320";
        QTest::newRow("model without GIF logo") << "Bajem90" << QSize(320, 240) << false << "connected";
    }
    void refusalsSendNothing()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        QFETCH(bool, emptyPath);
        QFETCH(QString, text);
        auto keypad = Keypad::open(model, QStringLiteral("LOGO-2"));
        QVERIFY(keypad);
        KXGifDisplayUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        UiPrompts::Script prompts;
        QVERIFY(!window.uploadGif(emptyPath ? QString() : gif(size, 2)));
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY2(prompts.asked().first().text.contains(text, Qt::CaseInsensitive),
                 qPrintable(prompts.asked().first().text));
        QVERIFY(keypad->arrived());
        QVERIFY(keypad->uploadSequence().isEmpty());
    }

    // The video way of a video-logo model on current firmware: the start command, about a second
    // later the MJPEG movie of 240 x 320 frames with the follow-up.
    void videoWaySendsAMovieAfterTheStartCommand()
    {
        auto keypad = Keypad::open(QStringLiteral("Vipel107V3"), QStringLiteral("LOGO-3"));
        QVERIFY(keypad);
        Utilities::Dev_firmware_Ver.setDeviceFlag(QStringLiteral("Vipel107V3"), QStringLiteral("LOGO-3"), true);
        KXGifDisplayUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        QVERIFY(window.usesVideoWay());
        QVERIFY(window.uploadGif(gif(QSize(96, 64), 4)));
        QTRY_COMPARE_WITH_TIMEOUT(keypad->uploadSequence(),
                                  (QStringList{QStringLiteral("cmd:4d5f56aa"), QStringLiteral("18/0"),
                                               QStringLiteral("finish")}),
                                  5000);
        const QList<KXVirtualLogEntry> log = keypad->uploadLog();
        QVERIFY(log.at(1).msecs - log.at(0).msecs >= 950);
        QCOMPARE(log.at(1).record.timeouts, ImageStruct::gifLogoTimeouts());
        const QString movie = dir.filePath(QStringLiteral("sent.mov"));
        KXTest::writeFile(movie, log.at(1).record.data);
        const MediaKit::Probe probe = MediaKit::probe(movie, false);
        QCOMPARE(probe.codec, QStringLiteral("mjpeg"));
        QCOMPARE(probe.size, QSize(240, 320));
        QCOMPARE(probe.framesDecoded, 4);
    }

    // Unplugged while the frames go in: the window shows the failure, its inputs work again, and
    // the keypad and the stored record keep the previous logo.
    void unplugDuringUploadKeepsThePreviousLogo()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("LOGO-4"));
        QVERIFY(keypad);
        KXGifDisplayUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        const QString first = gif(QSize(320, 240), 2);
        QVERIFY(window.uploadGif(first));
        QTRY_VERIFY(window.isHidden());
        const QByteArray oldLogo = keypad->pad->screen().bootLogo.value(0).data;
        QVERIFY(!oldLogo.isEmpty());

        window.setCurrentDevice(keypad->device.get());
        window.show();
        keypad->pad->setWriteDelayMs(400);
        QVERIFY(window.uploadGif(gif(QSize(320, 240), 3)));
        QTRY_VERIFY(!window.updateButton()->isEnabled());
        keypad->pad->unplug();
        QTRY_VERIFY(window.statusLabel()->isVisibleTo(&window));
        QVERIFY(window.updateButton()->isEnabled());
        QVERIFY(!window.isHidden());
        QCOMPARE(keypad->pad->screen().bootLogo.value(0).data, oldLogo);
        QCOMPARE(DeviceMediaUploadWindow::uploadedMedia(QStringLiteral("Kepov373"), QStringLiteral("LOGO-4"),
                                                        QStringLiteral("logo")),
                 first);
    }

    // The entry point other windows use sends the same records and remembers the confirmed logo.
    void uploaderWithoutAWindowSendsTheSameRecords()
    {
        auto keypad = Keypad::open(QStringLiteral("Drazuk639"), QStringLiteral("LOGO-6"));
        QVERIFY(keypad);
        GifBootLogoUpload uploader;
        const QString path = gif(QSize(480, 320), 2);
        QVERIFY(uploader.uploadGif(keypad->device.get(), path));
        QTRY_COMPARE(keypad->uploadSequence(), (QStringList{QStringLiteral("4/1"), QStringLiteral("finish")}));
        QCOMPARE(keypad->uploadLog().first().record.data.size(), 2 * 480 * 320 * 2);
        QTRY_COMPARE(DeviceMediaUploadWindow::uploadedMedia(QStringLiteral("Drazuk639"), QStringLiteral("LOGO-6"),
                                                            QStringLiteral("logo")),
                     path);
        UiPrompts::Script prompts;
        QVERIFY(!uploader.uploadGif(nullptr, path));
        QCOMPARE(prompts.asked().size(), 1);
        // Asked for the reason, it hands the text back and shows nothing.
        QString reason;
        QVERIFY(!uploader.uploadGif(keypad->device.get(), gif(QSize(320, 240), 2), &reason));
        QVERIFY2(reason.contains(QStringLiteral("480*320")), qPrintable(reason));
        QCOMPARE(prompts.asked().size(), 1);
    }

    // Closing while the movie of a size-limited model goes in: cancel, and the interrupt command.
    void closingDuringAMovieInterruptsIt()
    {
        auto keypad = Keypad::open(QStringLiteral("Vipel107V3"), QStringLiteral("LOGO-5"));
        QVERIFY(keypad);
        Utilities::Dev_firmware_Ver.setDeviceFlag(QStringLiteral("Vipel107V3"), QStringLiteral("LOGO-5"), true);
        keypad->pad->setWriteDelayMs(300);
        KXGifDisplayUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        QVERIFY(window.uploadGif(gif(QSize(96, 64), 4)));
        // The movie record is on its way once the library reports an upload running.
        QTRY_VERIFY_WITH_TIMEOUT(keypad->device->isUploading(), 5000);
        window.close();
        QTRY_VERIFY(keypad->uploadSequence().contains(QStringLiteral("cancel")));
        bool interrupted = false;
        for (const KXVirtualLogEntry &entry : keypad->uploadLog())
            interrupted = interrupted || entry.record.data == UploadRecords::interruptPacket();
        QVERIFY(interrupted);
        QCOMPARE(UploadRecords::interruptPacket().size(), 1024);
        QVERIFY(UploadRecords::interruptPacket().startsWith(QByteArray("CRT\0\0INTVID\0", 12)));
    }
};

KX_TEST(TestBootLogo)
#include "tst_bootlogo.moc"
