/*
 * Checks that backgrounds written through BackgroundStore survive as files plus profile manifest
 * or settings entries, and that StoredBackgrounds sends them on to an opened device. The storage
 * tests save, then read through a newly built store, so a value can only come back from what was
 * persisted. The device tests store first, add a virtual keypad, open it through a
 * KXDeviceDisplayWidget and then judge the keypad's log. The generated clip is shared by the
 * tests, while user data, profiles and virtual devices start afresh around each one.
 */
#include "../background/mediakit.h"
#include "uploadtestsupport.h"

#include "background/videodecoderthread.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "profile/kxprofilemanager.h"
#include "upload/backgroundstore.h"
#include "upload/storedbackgrounds.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <thread>

namespace {

// The default 80x60 size puts the centre at (40, 30), the pixel the round trip samples.
QImage picture(QColor colour, QSize size = QSize(80, 60))
{
    return UploadTest::solid(size, colour);
}

// Makes a profile the device's selected one (the profile storage writes into it).
ProfileData selectNewProfile(const QString &model, const QString &serial)
{
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData created = store->createProfile(model, serial);
    // Selecting matters as much as creating: stores built from only model and serial find their
    // folder through the selected profile, while the tests use the returned path to look at the
    // same files directly.
    store->selectProfile(model, serial, created.kxProfileName, created.kxProfilePath);
    return created;
}

// Reads the file on disk rather than asking the profile manager, so a value that was only changed
// in memory does not count as stored. An unreadable file gives an empty object, which makes the
// comparisons on its values fail.
QJsonObject manifestOf(const ProfileData &profile)
{
    QFile file(profile.kxProfilePath + QStringLiteral("/manifest.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Looks up the numeric ids and the HID usage that openDevice needs from the model name. Callers
// add the virtual keypad with the same model and serial first, and test the returned pointer,
// which is null when there is no device.
QPointer<KXDevice> openOnPad(KXDeviceDisplayWidget &view, const QString &model, const QString &serial)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(model);
    return view.openDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage,
                           quint8(hid.reportId));
}

} // namespace

// The backgrounds a device keeps: where each model group stores them, that they come back onto
// the device after a reconnect, and that clearing removes exactly their files.
class TestStoredBackgrounds : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The source video handed to the stores. Clearing a background must leave it in place, since
    // later tests store it again.
    QString clip;

private slots:
    void initTestCase()
    {
        clip = dir.filePath(QStringLiteral("clip.mp4"));
        MediaKit::Recipe recipe;
        recipe.frames = 6;
        QVERIFY(MediaKit::writeVideo(clip, recipe));
        // Shortens the time per frame so that playback costs the tests little. It is set on the
        // class, not on one thread object, so cleanupTestCase() puts 41 back.
        VideoDecoderThread::setFramePeriodForTesting(5);
    }
    void cleanupTestCase() { VideoDecoderThread::setFramePeriodForTesting(41); }
    // QtTest runs this before every test and every data row. The image folder is made again after
    // the reset because models that do not use profile storage keep their files there.
    void init()
    {
        KXTest::resetUserData();
        UploadTest::prepareWindows();
        KXProfileManager::release();
        QDir().mkpath(Utilities::getKexoraImagesPath());
    }
    // Also runs when a test stopped early at a failed check, so no keypad or profile manager is
    // carried into the next one.
    void cleanup()
    {
        KXVirtualDevices::clear();
        KXProfileManager::release();
    }

    // A whole-screen video and still pictures stored, read back through a new store (as after a
    // restart) and cleared again, per model group.
    void roundTripPerModelGroup_data()
    {
        QTest::addColumn<QString>("model");
        // Decides both the folder the files are expected in and whether the manifest is examined.
        QTest::addColumn<bool>("inProfile");
        // The same call names the file with FULL for the model outside profile storage and with
        // TOP for the others, although the manifest key used for the latter is still the Full one.
        QTest::addColumn<QString>("videoName");
        QTest::newRow("keys-and-knob model") << "Zatrek77Pro" << false << "clip.mp4_VEDIO_FULL_DEV.mp4";
        QTest::newRow("32-key model") << "Bajem90" << true << "clip.mp4_VEDIO_TOP_DEV.mp4";
        QTest::newRow("single-screen model") << "Feflev961" << true << "clip.mp4_VEDIO_TOP_DEV.mp4";
        QTest::newRow("family 10, not listed") << "ZETOLBajem90" << true << "clip.mp4_VEDIO_TOP_DEV.mp4";
    }
    void roundTripPerModelGroup()
    {
        QFETCH(QString, model);
        QFETCH(bool, inProfile);
        QFETCH(QString, videoName);
        const QString serial = QStringLiteral("RT1");
        const ProfileData profile = selectNewProfile(model, serial);
        QVERIFY(profile.isValid());
        QCOMPARE(BackgroundStore::usesProfileStorage(model), inProfile);

        VedioFloatPair pair;
        pair.devpos_y = 180;
        pair.clipping_w = 64;
        pair.clipping_h = 48;
        pair.scale_w = 800;
        pair.scale_h = 300;
        pair.rightValue = 100;
        // Deliberately different from what is read back: region is expected to return as -1,
        // unlike the position, scale and right value, which must come back unchanged.
        pair.region = 1;
        const QString stored =
            BackgroundStore(model, serial).saveFullScreenVideo(pair, clip, QStringLiteral("clip.mp4"));
        const QString folder = inProfile ? profile.kxProfilePath + QStringLiteral("/Images")
                                         : Utilities::getKexoraImagesPath();
        QCOMPARE(QFileInfo(stored).fileName(), videoName);
        QCOMPARE(QFileInfo(stored).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(QFile::exists(stored));
        // Red is the top area's UI picture, the null pixmap means nothing for the bottom area, and
        // green is the picture meant for the device. The different colours show later which one
        // landed in the device file.
        BackgroundStore(model, serial)
            .saveImages({2, 187}, QPixmap::fromImage(picture(Qt::red)), QPixmap(), picture(Qt::green),
                        QStringLiteral("still.png"), false);
        if (inProfile) {
            const QJsonObject manifest = manifestOf(profile);
            QCOMPARE(manifest.value(QStringLiteral("FullPixMap_VEDIO_DEV")).toString(), videoName);
            QCOMPARE(manifest.value(QStringLiteral("TopPixMap_DEV")).toString(),
                     QStringLiteral("still.png_DEV_TOP.jpg"));
            QCOMPARE(manifest.value(QStringLiteral("VEDIO_devpos_y_Full")).toInt(), 180);
        }

        const BackgroundStore::Stored back = BackgroundStore(model, serial).read();
        // Canonical paths make two spellings of one file compare equal. They are empty for a
        // missing file, so the earlier check that the stored file exists is what gives this
        // comparison its meaning.
        QCOMPARE(QFileInfo(back.video[BackgroundStore::Full]).canonicalFilePath(),
                 QFileInfo(stored).canonicalFilePath());
        QCOMPARE(back.placement[BackgroundStore::Full].devpos_y, 180);
        QCOMPARE(back.placement[BackgroundStore::Full].scale_w, 800);
        QCOMPARE(back.placement[BackgroundStore::Full].rightValue, 100);
        QCOMPARE(back.placement[BackgroundStore::Full].region, -1);
        QCOMPARE(back.position[BackgroundStore::Top], QPointF(2, 187));
        // A threshold instead of an exact colour, because JPEG is lossy. Pure green has 255 in
        // this channel and the red UI picture has 0, so a mix-up of the two is still caught.
        QCOMPARE(QImage(back.device[BackgroundStore::Top]).pixelColor(40, 30).green() > 200, true);
        QVERIFY(back.ui[BackgroundStore::Bottom].isEmpty());

        // Storing the same file again keeps it (it is its own source).
        QCOMPARE(BackgroundStore(model, serial).saveFullScreenVideo(pair, stored, QStringLiteral("clip.mp4")), stored);
        // Source and target are the same path here; removing the target before copying would
        // destroy the only copy.
        QVERIFY(QFile::exists(stored));

        BackgroundStore(model, serial).clearFullVideo();
        QVERIFY(!QFile::exists(stored));
        QVERIFY(BackgroundStore(model, serial).read().video[BackgroundStore::Full].isEmpty());
        // Only the stored copy goes; the file the user picked it from stays.
        QVERIFY(QFile::exists(clip));
        // The placement stays for the next video.
        QCOMPARE(BackgroundStore(model, serial).read().placement[BackgroundStore::Full].devpos_y, 180);
    }

    // A manifest naming a file outside the profile's pictures is neither read nor deleted.
    void manifestValuesLeavingTheFolderAreIgnored()
    {
        const QString model = QStringLiteral("Bajem90");
        const QString serial = QStringLiteral("ESC");
        const ProfileData profile = selectNewProfile(model, serial);
        const QString outside = dir.filePath(QStringLiteral("keep.mp4"));
        KXTest::writeFile(outside, "precious");
        // Expressed relative to the Images folder, so the value climbs out of it with ".." steps
        // yet leads to a file that exists. An empty result can then not be put down to a missing
        // file.
        const QString relative = QDir(profile.kxProfilePath + QStringLiteral("/Images")).relativeFilePath(outside);
        ProfileData data = KXProfileManager::instance()->getProfileData(profile.kxProfileName, profile.kxProfilePath);
        // object() returns a copy, so the edited object has to be set back into the document
        // before saving.
        QJsonObject manifest = data.manifest.object();
        manifest.insert(QStringLiteral("FullPixMap_VEDIO_DEV"), relative);
        // Seen from the Images folder this is the profile's own manifest, again a file that really
        // exists.
        manifest.insert(QStringLiteral("TopPixMap_UI"), QStringLiteral("../manifest.json"));
        data.manifest.setObject(manifest);
        QVERIFY(KXProfileManager::instance()->saveProfileData(data));

        const BackgroundStore::Stored stored = BackgroundStore(model, serial).read();
        QVERIFY(stored.video[BackgroundStore::Full].isEmpty());
        QVERIFY(stored.ui[BackgroundStore::Top].isEmpty());
        BackgroundStore(model, serial).clearFullVideo();
        // Comparing the content shows that the file was neither deleted nor overwritten.
        QCOMPARE(KXTest::readFile(outside), QByteArray("precious"));
        QVERIFY(QFile::exists(profile.kxProfilePath + QStringLiteral("/manifest.json")));
    }

    // Clearing an area removes that area's files and keys from the settings file, tells the
    // device, and keeps the other area and the placements.
    void clearingAnAreaRemovesExactlyItsFiles()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const QString serial = QStringLiteral("CLR");
        // No profile is selected here, because this model keeps its backgrounds in the settings
        // file and the common image folder.
        BackgroundStore store(model, serial);
        store.saveImages({0, 0}, QPixmap::fromImage(picture(Qt::red)), QPixmap::fromImage(picture(Qt::blue)),
                         picture(Qt::green), QStringLiteral("pic.png"), false);
        VedioFloatPair pair;
        pair.devpos_x = 7;
        const QString topVideo = store.saveAreaVideo(pair, clip, QStringLiteral("clip.mp4"), true);
        // Taken before clearing, since afterwards the store no longer gives the paths whose files
        // must be gone.
        const BackgroundStore::Stored before = store.read();
        QVERIFY(QFile::exists(before.ui[BackgroundStore::Top]) && QFile::exists(topVideo));

        std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        KXDeviceDisplayWidget view(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        // The true picks the top area, the same one saveAreaVideo() was given above. The device
        // knows it as area 1.
        StoredBackgrounds::ClearVedioAndStaticBackGroundJsonAndUI(&view, true);

        QVERIFY(!QFile::exists(before.ui[BackgroundStore::Top]));
        QVERIFY(!QFile::exists(before.device[BackgroundStore::Top]));
        QVERIFY(!QFile::exists(topVideo));
        QVERIFY(QFile::exists(before.ui[BackgroundStore::Bottom]));
        const BackgroundStore::Stored after = store.read();
        QVERIFY(after.ui[BackgroundStore::Top].isEmpty() && after.video[BackgroundStore::Top].isEmpty());
        QCOMPARE(after.placement[BackgroundStore::Top].devpos_x, 7);
        // Records reach the keypad with a delay, so the log is fetched and searched again on each
        // try until the note appears or the macro times out.
        QTRY_VERIFY([&] {
            for (const KXVirtualLogEntry &entry : pad->log()) {
                if (entry.note == QStringLiteral("BGCLE area 1"))
                    return true;
            }
            return false;
        }());
    }

    // After a reconnect the stored pictures go to the device again: what each group receives.
    void storedPicturesReachTheDeviceAgain_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("storeTop");
        QTest::addColumn<bool>("storeBottom");
        // What the keypad made of the records, in order (each a prefix of the note).
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("settings model, knob area only")
            << "Zatrek77Pro" << false << true << QStringList{"BGPIC area 2", "background image, area 2"};
        QTest::newRow("settings model, nothing stored")
            << "Zatrek77Pro" << false << false << QStringList{"BGCLE area 3"};
        QTest::newRow("32-key model, keys area only")
            << "Bajem90" << true << false << QStringList{"BGPIC area 1", "background image, area 1"};
        // With nothing stored, this model still receives a picture before the clear, three notes
        // in all, where the settings model gets only the clear. The first two prefixes leave the
        // area open.
        QTest::newRow("32-key model, nothing stored")
            << "Bajem90" << false << false << QStringList{"BGPIC", "background image", "BGCLE area 3"};
    }
    void storedPicturesReachTheDeviceAgain()
    {
        QFETCH(QString, model);
        QFETCH(bool, storeTop);
        QFETCH(bool, storeBottom);
        QFETCH(QStringList, notes);
        const QString serial = QStringLiteral("AGAIN");
        selectNewProfile(model, serial);
        // With both flags false this passes two null pixmaps, which leaves neither area with a
        // stored picture.
        BackgroundStore(model, serial)
            .saveImages({1, 1}, storeTop ? QPixmap::fromImage(picture(Qt::red)) : QPixmap(),
                        storeBottom ? QPixmap::fromImage(picture(Qt::blue)) : QPixmap(), picture(Qt::green),
                        QStringLiteral("p.png"), false);

        std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        KXDeviceDisplayWidget view(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        // What the open brought is in: its short delays past, the records arrived.
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        // Opening the device may already have sent backgrounds. Emptying the log only after those
        // records arrived leaves just the ones caused by the next call.
        pad->clearLog();
        StoredBackgrounds::UpDateBackGroundUI_Send2Dev(&view);
        QStringList seen;
        QTRY_VERIFY([&] {
            // Each try reads the whole log again, so notes collected by the previous try would
            // otherwise be counted twice.
            seen.clear();
            for (const KXVirtualLogEntry &entry : pad->log()) {
                if (entry.note.startsWith(QStringLiteral("BG")) || entry.note.startsWith(QStringLiteral("background")))
                    seen << entry.note;
            }
            return seen.size() >= notes.size();
        }());
        // The wait above ends at "at least" the expected number; this rejects surplus records and
        // also guards the indexing below.
        QCOMPARE(seen.size(), notes.size());
        for (int i = 0; i < notes.size(); ++i)
            QVERIFY2(seen.at(i).startsWith(notes.at(i)), qPrintable(seen.join(QStringLiteral(" | "))));
    }

    // A key picture ready to go while a stored picture is sent reaches the keypad after the
    // picture's bytes, never between them and their header: the keypad would take the key
    // picture for the background.
    void aKeyPictureNeverComesBetweenAPictureAndItsHeader_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("area");
        QTest::newRow("keys area of the 32-key model") << "Bajem90" << 1;
        QTest::newRow("whole screen of the single-screen model") << "Feflev961" << 0;
    }
    void aKeyPictureNeverComesBetweenAPictureAndItsHeader()
    {
        QFETCH(QString, model);
        QFETCH(int, area);
        const QString serial = QStringLiteral("BETWEEN");
        selectNewProfile(model, serial);
        BackgroundStore(model, serial)
            .saveImages({1, 1}, QPixmap::fromImage(picture(Qt::red)), QPixmap(), picture(Qt::green),
                        QStringLiteral("p.png"), false);
        std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        KXDeviceDisplayWidget view(model, serial);
        QVERIFY(openOnPad(view, model, serial));
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();

        // The key picture is ready the moment the picture's header has reached the keypad.
        QByteArray encoded;
        {
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture(Qt::yellow, QSize(72, 72)).save(&buffer, "PNG"));
        }
        auto headerArrived = [pad] {
            // One copy of the log serves both iterators, which must belong to the same list.
            const QList<KXVirtualLogEntry> log = pad->log();
            return std::any_of(log.cbegin(), log.cend(), [](const KXVirtualLogEntry &entry) {
                return entry.note.startsWith(QStringLiteral("BGPIC"));
            });
        };
        ImageStruct key;
        key.kind = ImageStruct::KeyImage;
        key.index = 1;
        // Holds the key picture back until the header is in, the very moment at which it could
        // slip in before the picture's bytes. The time limit keeps a header that never comes from
        // blocking the encoder for good; the bytes are returned either way.
        key.encodeData = [headerArrived, encoded] {
            const QDeadlineTimer limit(KXTest::waitLimitMs);
            while (!headerArrived() && !limit.hasExpired())
                std::this_thread::yield();
            return encoded;
        };
        // Queued before the background, so the key picture is already waiting when the header goes
        // out.
        QVERIFY(view.getCurrentDevice()->queueRecords({key}));
        StoredBackgrounds::UpDateBackGroundUI_Send2Dev(&view);
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));

        QStringList notes;
        int header = -1;
        const QList<KXVirtualLogEntry> log = pad->log();
        // header is an index into the full log, not into notes, which leaves out the arrival
        // markers. With entries marker, header, image, for example, header is 1 and the image is
        // looked for at 2.
        for (int i = 0; i < log.size(); ++i) {
            if (KXTest::isArrivalMarker(log.at(i)))
                continue;
            notes << log.at(i).note;
            if (log.at(i).note == QStringLiteral("BGPIC area %1").arg(area))
                header = i;
        }
        const QString seen = notes.join(QStringLiteral(" | "));
        // Must come before the two checks below, which read the entry after the header; a failure
        // here returns from the test.
        QVERIFY2(header >= 0 && header + 1 < log.size(), qPrintable(seen));
        QVERIFY2(log.at(header + 1).note == QStringLiteral("background image, area %1").arg(area), qPrintable(seen));
        // The note alone is not enough: a key picture arriving in this place would be taken for
        // the background, so the kind of the record itself is checked too.
        QVERIFY2(log.at(header + 1).record.kind != ImageStruct::KeyImage, qPrintable(seen));
        // The key picture must be delayed, not dropped.
        QVERIFY2(notes.contains(QStringLiteral("key image 1")), qPrintable(seen));
    }

    // The stored video plays again once the device is open; a closed device starts nothing.
    void storedVideoRestartsOnlyOnAnOpenDevice()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const QString serial = QStringLiteral("VID");
        VedioFloatPair pair;
        pair.clipping_w = 64;
        pair.clipping_h = 48;
        pair.scale_w = 800;
        pair.scale_h = 300;
        pair.rightValue = 100;
        BackgroundStore(model, serial).saveAreaVideo(pair, clip, QStringLiteral("clip.mp4"), true);

        KXDeviceDisplayWidget view(model, serial);
        StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(&view);
        // The video is stored but the view has no open device yet, so no decoder thread may exist
        // for area 1.
        QVERIFY(!view.getVideoDecoderThread(1));

        std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(openOnPad(view, model, serial));
        StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(&view);
        // Kept only to compare addresses. The next call replaces the thread, so this pointer must
        // not be used to reach it afterwards.
        QThread *first = view.getVideoDecoderThread(1);
        QVERIFY(first);
        StoredBackgrounds::UpDateBackGroundVedio_Send2Dev(&view);
        QVERIFY(view.getVideoDecoderThread(1) != first);
        // The video was stored for the top area, so nothing may run under index 0.
        QVERIFY(!view.getVideoDecoderThread(0));
        // Ends the decoding while the view and the keypad still exist; both go away when the test
        // returns.
        view.StopVideoDecoderThreadAndDelete(true);
    }
};

KX_TEST(TestStoredBackgrounds)
#include "tst_storedbackgrounds.moc"
