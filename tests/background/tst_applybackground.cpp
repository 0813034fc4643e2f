// Applying a screen background from the editor to a device view: what is stored, which decoder
// plays where, a running whole-screen video narrowed to the other area, a cancelled crop, an
// unreadable file, and the trim bar that chooses the played part.
#include "kxtestenv.h"
#include "mediakit.h"
#include "settingsfilebackgroundstore.h"

#include "background/customprogressbar.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/videodecoderthread.h"
#include "common/kxservices.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "common/custommessagebox.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kModel = QStringLiteral("Zatrek77Pro");
const QString kSerial = QStringLiteral("SN7");

// Reads through a new QSettings on the config file, under the group of the test device. An absent
// key gives an invalid QVariant, which the tests take as "not stored".
QVariant stored(const QString &key)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    return settings.value(Utilities::perDeviceName(kModel, kSerial) + QLatin1Char('/') + key);
}

// The decoder numbers differ from the editor's list: the keys area is entry 0 but decoder 1, the
// knob area entry 1 but decoder 0, and the whole screen 2 in both. Null when nothing plays there.
VideoDecoderThread *decoder(KXDeviceDisplayWidget &view, int area)
{
    return qobject_cast<VideoDecoderThread *>(view.getVideoDecoderThread(area));
}

} // namespace

// Each test opens an editor on a fresh view, picks an area and file, and applies it through
// onSetFileClicked. It then checks three places: the settings records, the view's decoders and the
// files on disk.
class TestApplyBackground : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString video;   // 64 x 48, 24 frames
    QString picture; // 640 x 240
    // The editor stores into the device's settings-file records.
    SettingsFileBackgroundStore store;

private slots:
    void initTestCase()
    {
        video = dir.filePath(QStringLiteral("clip.mp4"));
        MediaKit::Recipe recipe;
        // With the recipe's 24 frames a second this is one second of video, and half of it falls
        // on frame 12.
        recipe.frames = 24;
        QVERIFY(MediaKit::writeVideo(video, recipe));
        picture = dir.filePath(QStringLiteral("still.png"));
        QImage still(640, 240, QImage::Format_RGB32);
        still.fill(Qt::magenta);
        QVERIFY(still.save(picture));
        // The period is a static setting shared by all decoders; 5 makes playback quick, and
        // cleanupTestCase sets it to 41 again.
        VideoDecoderThread::setFramePeriodForTesting(5);
        // The editor finds its store through this registration. The store is a member of the test
        // object, so it is withdrawn before the object ends.
        KXServices::provide<ScreenBackgroundStore>(&store);
    }

    void cleanupTestCase()
    {
        VideoDecoderThread::setFramePeriodForTesting(41);
        KXServices::withdraw<ScreenBackgroundStore>(&store);
    }

    void init()
    {
        KXTest::resetUserData();
        // Made after the reset, so that each test starts with the folder in place for the files it
        // stores or blocks.
        QDir().mkpath(Utilities::getKexoraImagesPath());
    }

    void cleanup()
    {
        // Both hooks are static and outlive a test. The answer handlers refer to a list local to
        // their test, so they must not stay installed for the next one.
        CustomMessageBox::clearAutoAnswer();
        KXRiqualBackGroundStyle::setCropProgressHookForTesting(nullptr);
    }

    void stillPictureIsStoredForItsArea_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("absent");
        // In the stored keys the keys area is called Top and the knob area Bottom.
        QTest::newRow("keys area") << 0 << "TopPixMap_DEV"
                                   << "BottomPixMap_DEV";
        QTest::newRow("knob area") << 1 << "BottomPixMap_DEV"
                                   << "TopPixMap_DEV";
    }

    // Applies a still to one area and expects a file in the images folder, a record for that area
    // only, and no decoder in either area.
    void stillPictureIsStoredForItsArea()
    {
        QFETCH(int, area);
        QFETCH(QString, kept);
        QFETCH(QString, absent);
        KXDeviceDisplayWidget view(kModel, kSerial);
        auto *editor = ScreenBackgrounds::openEditor(&view, QString());
        QVERIFY(editor);
        editor->setSelectArea(area);
        editor->InitImage(picture);
        editor->onSetFileClicked();
        QVERIFY(!editor->isVisible());
        const QString file = stored(kept).toString();
        QVERIFY(QFile::exists(file));
        QVERIFY(file.startsWith(Utilities::getKexoraImagesPath()));
        QVERIFY(!stored(absent).isValid());
        QVERIFY(!view.getVideoDecoderThread(0) && !view.getVideoDecoderThread(1));
    }

    // Opening the editor with a path loads the video at once, and no area is chosen here: the
    // expected result is the keys area, decoder 1.
    void videoIsCutOnceAndPlayed()
    {
        KXDeviceDisplayWidget view(kModel, kSerial);
        auto *editor = ScreenBackgrounds::openEditor(&view, video);
        QVERIFY(editor && editor->isVideoFile());
        editor->onSetFileClicked();
        VideoDecoderThread *keys = decoder(view, 1);
        QVERIFY(keys);
        QVERIFY(keys->isRunning());
        // The re-encoded copy has the device area's size and is played without cutting.
        const VedioFloatPair pair = keys->GetVedioFloatPairData();
        // The keys area is 800 x 300 and starts at row 180, so it ends at row 480, the full screen
        // height used in these tests.
        QCOMPARE(QPoint(pair.devpos_x, pair.devpos_y), QPoint(0, 180));
        QCOMPARE(QRect(pair.clipping_x, pair.clipping_y, pair.clipping_w, pair.clipping_h), QRect(0, 0, 800, 300));
        const QString copy = stored(QStringLiteral("TopPixMap_VEDIO_DEV")).toString();
        // The decoder has to play the stored copy, since the temporary cut is expected to be gone
        // a few lines below.
        QCOMPARE(keys->getFilePath(), copy);
        // Only the size is needed, so the probe keeps no pictures.
        QCOMPARE(MediaKit::probe(copy, false).size, QSize(800, 300));
        QVERIFY(!QFile::exists(KXRiqualBackGroundStyle::temporaryVideoPath()));
        QVERIFY(!editor->isVisible());
    }

    // A video the store cannot take is played nowhere, and the user hears why.
    void videoThatCannotBeStoredPlaysNowhere_data()
    {
        QTest::addColumn<int>("listEntry");
        QTest::addColumn<int>("area");
        QTest::newRow("keys area") << 0 << 1;
        QTest::newRow("whole screen") << 2 << 2;
    }
    void videoThatCannotBeStoredPlaysNowhere()
    {
        QFETCH(int, listEntry);
        QFETCH(int, area);
        KXDeviceDisplayWidget view(kModel, kSerial);
        auto *editor = ScreenBackgrounds::openEditor(&view, video);
        QVERIFY(editor && editor->isVideoFile());
        editor->setSelectArea(listEntry);
        QList<CustomMessageBox::Request> boxes;
        // Answers the message box in place of a user and records it; otherwise the test would wait
        // for a click.
        CustomMessageBox::setAutoAnswer([&boxes](const CustomMessageBox::Request &request) {
            boxes << request;
            return QMessageBox::Ok;
        });
        // A folder stands where the store's copy would go.
        for (const char *part : {"_VEDIO_TOP_DEV.mp4", "_VEDIO_FULL_DEV.mp4"})
            QVERIFY(QDir().mkpath(Utilities::getKexoraImagesPath() + QLatin1Char('/') + editor->getFileName()
                                  + QLatin1String(part) + QStringLiteral("/taken")));
        editor->onSetFileClicked();
        QVERIFY(!view.getVideoDecoderThread(area));
        // Exactly one warning: the failure must be neither silent nor reported twice.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, CustomMessageBox::Kind::Warning);
        QVERIFY(!boxes.first().text.isEmpty());
    }

    void runningWholeScreenVideoMovesToTheOtherArea_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QRect>("clipping");
        QTest::addColumn<QSize>("scale");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("narrowed");
        // Keys applied: the whole-screen video goes on in the knob area with its lower third.
        QTest::newRow("keys applied") << 0 << QRect(0, 320, 64, 160) << QSize(800, 150) << QPoint(0, 0) << 0;
        // Knob applied: it goes on in the keys area with its upper two thirds.
        QTest::newRow("knob applied") << 1 << QRect(0, 0, 64, 320) << QSize(800, 300) << QPoint(0, 180) << 1;
    }

    // Starts a video on the whole screen, applies the same file to one area, and expects the
    // running decoder to shrink to the other area while the applied one gets a decoder of its own.
    void runningWholeScreenVideoMovesToTheOtherArea()
    {
        QFETCH(int, area);
        QFETCH(QRect, clipping);
        QFETCH(QSize, scale);
        QFETCH(QPoint, position);
        QFETCH(int, narrowed);
        KXDeviceDisplayWidget view(kModel, kSerial);
        VedioFloatPair whole;
        // The source is cut at 480 rows and shown 480 high, so a third is 160 rows. The lower
        // third starts at 320 and is scaled to the 150 rows of the knob area; the upper 320 rows
        // go to the 300 of the keys area.
        whole.clipping_w = 64;
        whole.clipping_h = 480;
        whole.scale_w = 800;
        whole.scale_h = 480;
        whole.rightValue = 100;
        QVERIFY(ScreenBackgrounds::startVideo(&view, 2, video, whole));
        VideoDecoderThread *full = decoder(view, 2);
        QTRY_VERIFY(full->isRunning());

        auto *editor = ScreenBackgrounds::openEditor(&view, QString());
        editor->setSelectArea(area);
        editor->InitImage(video);
        editor->onSetFileClicked();
        // The same object must still be there: the video is narrowed while it plays, not stopped
        // and started again.
        QCOMPARE(decoder(view, 2), full);
        const VedioFloatPair pair = full->GetVedioFloatPairData();
        QCOMPARE(QRect(pair.clipping_x, pair.clipping_y, pair.clipping_w, pair.clipping_h), clipping);
        QCOMPARE(QSize(pair.scale_w, pair.scale_h), scale);
        QCOMPARE(QPoint(pair.devpos_x, pair.devpos_y), position);
        QCOMPARE(pair.region, narrowed);
        // Keys applied is decoder 1, knob applied decoder 0.
        QVERIFY(decoder(view, area == 0 ? 1 : 0));
        // The narrowed placement is stored without a file.
        QCOMPARE(stored(QStringLiteral("VEDIO_scale_h_Full")).toInt(), scale.height());
    }

    // Fills all three decoder places first, so that a whole-screen still has something to end in
    // each.
    void stillWholeScreenEndsEveryVideo()
    {
        KXDeviceDisplayWidget view(kModel, kSerial);
        VedioFloatPair pair;
        pair.clipping_w = 64;
        pair.clipping_h = 48;
        pair.scale_w = 64;
        pair.scale_h = 48;
        pair.rightValue = 100;
        for (int area : {0, 1, 2})
            QVERIFY(ScreenBackgrounds::startVideo(&view, area, video, pair));
        auto *editor = ScreenBackgrounds::openEditor(&view, QString());
        editor->setSelectArea(2);
        editor->InitImage(picture);
        editor->onSetFileClicked();
        for (int area : {0, 1, 2})
            QVERIFY(!view.getVideoDecoderThread(area));
    }

    void cancelledCropLeavesEverything()
    {
        KXDeviceDisplayWidget view(kModel, kSerial);
        // Presses the first button of the progress dialog as soon as the hook hands it over, which
        // cancels the crop without any timing.
        KXRiqualBackGroundStyle::setCropProgressHookForTesting([](QProgressDialog *dialog) {
            if (auto *button = dialog->findChild<QPushButton *>())
                button->click();
        });
        auto *editor = ScreenBackgrounds::openEditor(&view, video);
        // Remembered before applying, so that a cancelled crop can be shown to leave the placement
        // as the user had it.
        const QPointF placed = editor->placement().imagePos;
        editor->onSetFileClicked();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->placement().imagePos, placed);
        QVERIFY(!view.getVideoDecoderThread(1));
        QVERIFY(!stored(QStringLiteral("TopPixMap_VEDIO_DEV")).isValid());
        QVERIFY(!QFile::exists(KXRiqualBackGroundStyle::temporaryVideoPath()));
    }

    void unreadableFileIsSaidAndChangesNothing()
    {
        KXDeviceDisplayWidget view(kModel, kSerial);
        auto *editor = ScreenBackgrounds::openEditor(&view, picture);
        // The picture loaded first enables the button, which gives the later check that it is
        // disabled its meaning.
        QVERIFY(editor->applyButton()->isEnabled());
        QList<CustomMessageBox::Request> boxes;
        CustomMessageBox::setAutoAnswer([&boxes](const CustomMessageBox::Request &request) {
            boxes << request;
            return QMessageBox::Ok;
        });
        const QString broken = dir.filePath(QStringLiteral("broken.mp4"));
        // The suffix says video but the content is plain text, so the failure comes from reading
        // the file, not from its name.
        KXTest::writeFile(broken, "not a video");
        editor->InitImage(broken);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!boxes.first().text.isEmpty());
        QVERIFY(!editor->applyButton()->isEnabled());
        // The file that was loaded before is what an area change loads again.
        QCOMPARE(editor->getFilePath(), picture);
    }

    void trimBarChoosesThePlayedPart()
    {
        // Works without a device view, as trimming concerns only the loaded file.
        KXRiqualBackGroundStyle editor(nullptr);
        editor.InitImage(video);
        CustomProgressBar *bar = editor.trimBar();
        QVERIFY(!bar->isHidden());
        // The handles travel from 7 to 771, which is 764 pixels for 100 percent or 7.64 each. So x
        // = 389 is (389 - 7) / 7.64 = 50, and x = 2, left of the track, is held at 0.
        QCOMPARE(CustomProgressBar::handleX(0), 7);
        QCOMPARE(CustomProgressBar::handleX(100), 771);
        QCOMPARE(CustomProgressBar::valueAtX(771), 100);
        QCOMPARE(CustomProgressBar::valueAtX(2), 0);
        QCOMPARE(CustomProgressBar::valueAtX(389), 50);

        // Pressing the right handle shows the last frame's neighbour; dragging decodes nothing.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(771, 23));
        QTest::mouseMove(bar, QPoint(389, 23));
        QCOMPARE(bar->getRightValue(), 50);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(389, 23));
        // 50 percent of 24 frames is frame 12, read back from the blocks in the picture. It is
        // checked after the release, since dragging decodes nothing.
        QCOMPARE(MediaKit::readIndex(editor.placement().sourceImage.convertToFormat(QImage::Format_RGB32)), 12);

        // The left handle stops one percent before the right one.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(7, 23));
        QTest::mouseMove(bar, QPoint(700, 23));
        // x = 700 would be about 90 percent, past the right handle at 50, so the value is held at
        // 49.
        QCOMPARE(bar->getLeftValue(), 49);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(700, 23));
        // A press away from both handles changes nothing.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(600, 5));
        QTest::mouseMove(bar, QPoint(100, 5));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
        QCOMPARE(bar->getLeftValue(), 49);
        QCOMPARE(bar->getRightValue(), 50);
    }
};

KX_TEST(TestApplyBackground)
#include "tst_applybackground.moc"
