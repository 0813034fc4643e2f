#include "../background/mediakit.h"
#include "uploadtestsupport.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "upload/kxgiforpicturelabel.h"
#include "upload/kxkepov373screensaverupdatewindow.h"
#include "upload/kxscreensaverupdatewindow.h"
#include "upload/kxuploaddialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using UploadTest::Keypad;

// Screensavers on virtual keypads: the records each window sends and their timing.
class TestScreensaver : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A picture whose top-left quarter is red and the rest blue.
    QString still(QSize size)
    {
        const QString path = dir.filePath(QStringLiteral("still_%1x%2.png").arg(size.width()).arg(size.height()));
        QImage image = UploadTest::solid(size, Qt::blue);
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixelColor(x, y, Qt::red);
        image.save(path);
        return path;
    }

    QString gif()
    {
        const QString path = dir.filePath(QStringLiteral("saver.gif"));
        if (!QFile::exists(path)) {
            MediaKit::Recipe recipe;
            recipe.codec = QStringLiteral("gif");
            recipe.width = 64;
            recipe.height = 96;
            recipe.fps = 10;
            recipe.frames = 3;
            MediaKit::writeVideo(path, recipe);
        }
        return path;
    }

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

    // A still picture: its slot's record (quality-100 JPEG turned half a turn) and the follow-up,
    // in one list.
    void stillPictureGoesToItsSlot()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("SAV-1"));
        QVERIFY(keypad);
        KXKepov373ScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        QVERIFY(window.startUpload(still(QSize(320, 480)), 2));
        QTRY_COMPARE(keypad->uploadSequence(), (QStringList{QStringLiteral("2/2"), QStringLiteral("finish")}));
        const ImageStruct record = keypad->uploadLog().first().record;
        QCOMPARE(record.flag, quint8(1));
        const QImage sent = QImage::fromData(record.data, "JPG");
        QCOMPARE(sent.size(), QSize(320, 480));
        // Turned half a turn: the red quarter is now bottom-right.
        QVERIFY(MediaKit::near(sent.pixelColor(240, 400), Qt::red));
        QVERIFY(MediaKit::near(sent.pixelColor(80, 100), Qt::blue));
        QTRY_VERIFY(window.uploadDialog()->isVisible());
        QTRY_COMPARE(keypad->pad->screen().screensavers.value(2).data, record.data);
    }

    void wrongSizeOrWrongDeviceIsRefused_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape picture") << "Kepov373" << QSize(480, 320);
        QTest::newRow("keypad of another kind") << "Bajem90" << QSize(320, 480);
    }
    void wrongSizeOrWrongDeviceIsRefused()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        auto keypad = Keypad::open(model, QStringLiteral("SAV-2"));
        QVERIFY(keypad);
        KXKepov373ScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        UiPrompts::Script prompts;
        QVERIFY(!window.startUpload(still(size), 1));
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(keypad->arrived());
        QVERIFY(keypad->uploadSequence().isEmpty());
    }

    // A GIF: the start command now, the movie (turned, 320 x 480, MJPEG) about two seconds later,
    // sent at once; the upload dialog shows after the first second without its Close button.
    void gifGoesAsAMovieTwoSecondsAfterTheStart()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("SAV-3"));
        QVERIFY(keypad);
        KXKepov373ScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        QVERIFY(window.startUpload(gif(), 3));
        QVERIFY(!window.updateButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window.uploadDialog()->isVisible(), 3000);
        QVERIFY(!window.uploadDialog()->closeButtonWidget()->isVisibleTo(window.uploadDialog()));
        QTRY_COMPARE_WITH_TIMEOUT(keypad->uploadSequence(),
                                  (QStringList{QStringLiteral("cmd:4d5f56aa"), QStringLiteral("18/0")}), 5000);
        const QList<KXVirtualLogEntry> log = keypad->uploadLog();
        QVERIFY(log.at(1).msecs - log.at(0).msecs >= 1900);
        QCOMPARE(log.at(1).path, KXSendPath::Now);
        QCOMPARE(log.at(1).record.timeouts, ImageStruct::screensaverMovieTimeouts());
        const QString movie = dir.filePath(QStringLiteral("saver.mov"));
        KXTest::writeFile(movie, log.at(1).record.data);
        const MediaKit::Probe probe = MediaKit::probe(movie);
        QCOMPARE(probe.codec, QStringLiteral("mjpeg"));
        QCOMPARE(probe.size, QSize(320, 480));
        QCOMPARE(probe.framesDecoded, 3);
        // Half a turn: the red top-left quarter of the GIF ends bottom-right.
        QVERIFY(MediaKit::near(MediaKit::quarterColour(probe.pictures.first(), 3), Qt::red));
        QTRY_VERIFY(window.updateButton()->isEnabled());
        QTRY_VERIFY(!keypad->pad->screen().screensaverMovie.isEmpty());
    }

    // Closed within the first second: no movie, and the interrupt command goes out.
    void closingDuringTheWaitSendsNoMovie()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("SAV-4"));
        QVERIFY(keypad);
        KXKepov373ScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        QVERIFY(window.startUpload(gif(), 0));
        window.close();
        // Past the two seconds after which the movie would follow, and all sent is in.
        QVERIFY(KXTest::passDelay(2500));
        QVERIFY(keypad->arrived());
        const QStringList sequence = keypad->uploadSequence();
        QVERIFY2(!sequence.contains(QStringLiteral("18/0")), qPrintable(sequence.join(',')));
        QVERIFY(sequence.contains(QStringLiteral("cmd:43525400")));
    }

    // The MP4 chosen by the user is what goes out, made into the device's form.
    void mp4IsConvertedFromTheChosenFile()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("SAV-5"));
        QVERIFY(keypad);
        MediaKit::Recipe recipe;
        recipe.width = 64;
        recipe.height = 96;
        recipe.fps = 30;
        recipe.frames = 6;
        const QString mp4 = dir.filePath(QStringLiteral("chosen.mp4"));
        QVERIFY(MediaKit::writeVideo(mp4, recipe));
        KXKepov373ScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        QVERIFY(window.startUpload(mp4, 0));
        QTRY_VERIFY_WITH_TIMEOUT(keypad->uploadSequence().contains(QStringLiteral("18/0")), 5000);
        const QString movie = dir.filePath(QStringLiteral("converted.mov"));
        KXTest::writeFile(movie, keypad->uploadLog().last().record.data);
        const MediaKit::Probe probe = MediaKit::probe(movie, false);
        QCOMPARE(probe.size, QSize(320, 480));
        QCOMPARE(probe.framesDecoded, 6);
    }

    // The three-slot window: raw 16-bit pixels turned a quarter (slot numbers from 1), or on
    // current firmware of the video-logo models a JPEG turned a quarter against the clock.
    void stillWindowSendsPixelsOrJpeg_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("newFirmware");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bytes"); // -1: a JPEG of 240 x 320
        QTest::newRow("480x320 model") << "Drazuk639" << false << QSize(480, 320) << 480 * 320 * 2;
        QTest::newRow("video-logo, old firmware") << "Vipel107V3" << false << QSize(320, 240) << 320 * 240 * 2;
        QTest::newRow("video-logo, current firmware") << "Vipel107V3" << true << QSize(320, 240) << -1;
    }
    void stillWindowSendsPixelsOrJpeg()
    {
        QFETCH(QString, model);
        QFETCH(bool, newFirmware);
        QFETCH(QSize, size);
        QFETCH(int, bytes);
        auto keypad = Keypad::open(model, QStringLiteral("SAV-6"));
        QVERIFY(keypad);
        Utilities::Dev_firmware_Ver.setDeviceFlag(model, QStringLiteral("SAV-6"), newFirmware);
        KXScreensaverUpdateWindow window;
        window.setCurrentDevice(keypad->device.get());
        window.show();
        window.pathField()->setText(still(size));
        window.slotSelector()->setCurrentIndex(0);
        QVERIFY(window.startUpload());
        QTRY_COMPARE(keypad->uploadSequence(), (QStringList{QStringLiteral("3/1"), QStringLiteral("finish")}));
        const QByteArray data = keypad->uploadLog().first().record.data;
        if (bytes >= 0) {
            QCOMPARE(data.size(), bytes);
        } else {
            const QImage sent = QImage::fromData(data, "JPG");
            QCOMPARE(sent.size(), QSize(240, 320));
            // Red top-left turned a quarter against the clock lands bottom-left.
            QVERIFY(MediaKit::near(sent.pixelColor(60, 280), Qt::red));
        }
    }

    // The slot list: stored paths per slot, a still sent from slot 3, and the slot's own GIF as a
    // movie queued about two seconds after the start command.
    void slotListSendsEachSlotsOwnFile()
    {
        auto keypad = Keypad::open(QStringLiteral("Kepov373"), QStringLiteral("SAV-7"));
        QVERIFY(keypad);
        const QString picture = still(QSize(320, 480));
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("screensaver/0"), gif());
            settings.setValue(QStringLiteral("screensaver/3"), picture);
        }
        KXGifOrPictureLabel saverSlots(nullptr, keypad->device.get());
        QCOMPARE(saverSlots.slotList()->count(), 4);
        QCOMPARE(saverSlots.slotPath(3), picture);
        QVERIFY(saverSlots.slotPath(1).isEmpty());

        saverSlots.sendSlot(3);
        QTRY_COMPARE(keypad->uploadSequence(), (QStringList{QStringLiteral("2/3"), QStringLiteral("finish")}));
        saverSlots.uploadDialog()->close();
        keypad->pad->clearLog();

        saverSlots.sendSlot(0);
        QTRY_COMPARE_WITH_TIMEOUT(keypad->uploadSequence(),
                                  (QStringList{QStringLiteral("cmd:4d5f56aa"), QStringLiteral("18/0")}), 5000);
        const QList<KXVirtualLogEntry> log = keypad->uploadLog();
        QCOMPARE(log.at(1).path, KXSendPath::Queued);
        QVERIFY(log.at(1).msecs - log.at(0).msecs >= 1900);
    }

    // Choosing a file for an empty slot checks the size and stores the path; forgetting asks.
    void choosingAndForgettingSlots()
    {
        KXGifOrPictureLabel saverSlots(nullptr, nullptr);
        {
            UiPrompts::Script prompts;
            prompts.then(UiPrompts::Answer::pickFile(still(QSize(480, 320))))
                .then(UiPrompts::Answer::press(QMessageBox::Ok));
            saverSlots.chooseOrForgetSlot(2);
            QVERIFY(saverSlots.slotPath(2).isEmpty());
        }
        const QString picture = still(QSize(320, 480));
        {
            UiPrompts::Script prompts;
            prompts.then(UiPrompts::Answer::pickFile(picture));
            saverSlots.chooseOrForgetSlot(2);
        }
        QCOMPARE(saverSlots.slotPath(2), picture);
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("screensaver/2")).toString(), picture);
        {
            UiPrompts::Script prompts;
            prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));
            saverSlots.chooseOrForgetSlot(2);
        }
        settings.sync();
        QVERIFY(!settings.contains(QStringLiteral("screensaver/2")));
        QVERIFY(QFile::exists(picture));
    }
};

KX_TEST(TestScreensaver)
#include "tst_screensaver.moc"
