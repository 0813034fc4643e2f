/*
 * Qt tests for the image files that a canvas cell's record names: how a name becomes a path in the
 * page's Images folder, when such files are deleted, how grey and rotated copies are made, and how
 * motion effects are chosen and reset. A typical test creates a cell on the device made by init,
 * points it at a fixture page, fills its record through hold and calls one operation. It then
 * compares the record, the stored manifest and the files on disk, since these three must stay in
 * step. Several cases use names that lead out of the permitted folder and expect nothing outside
 * it to be touched.
 */
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "common/utilities_paths.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

// Must be present in the main page's Images folder once the fixture profile is installed: the
// deletion tests expect the file there without creating it.
const QString kFixtureImage = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM1.png");
// hold writes this into the record's coordinates, and storedAction looks the saved action up by
// it. It is independent of the column and row that some tests set on the record.
const QString kPlace = QStringLiteral("4,2");

QString imagesFolder()
{
    return mainFolder() + QStringLiteral("/Images");
}

// Returns an empty string when saving fails, so callers can check success with isEmpty(). The
// format is fixed to PNG whatever the name says, so a file made here as "EFFECT.gif" holds PNG
// data; that suits tests which look at names and existence.
QString makeImage(const QString &path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    // QImage::save does not create missing folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG") ? path : QString();
}

// Starts from the record's present data and replaces the fields below, leaving the others as they
// were. The change stays in memory: a test further down finds nothing stored at kPlace after
// calling this, so a stored action seen later comes from the operation under test.
void hold(KXActionCanvasLabel &cell, const QJsonArray &states, int state = 0, const QJsonArray &items = QJsonArray(),
          const QJsonObject &settings = QJsonObject())
{
    ActionData record = cell.record().getActionData();
    record.UUID = QStringLiteral("com.example.plugin.action");
    record.ActionID = QStringLiteral("abababab-cdcd-efef-abab-cdcdcdcdcdcd");
    record.coordinates = kPlace;
    record.States = states;
    record.State = state;
    record.Actions = items;
    record.Settings = settings;
    cell.record().setActionData(record);
}

// Builds one entry of a States array. The default key names the picture; passing "backGroundImage"
// names the background instead.
QJsonObject image(const QString &name, const char *key = "Image")
{
    return QJsonObject{{QLatin1String(key), name}};
}

} // namespace

class TestCellCustomImages : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

private slots:
    // Runs before every test function and every data row, so files deleted by one case are back
    // for the next. The user data is reset before the fixture is installed, and the fixture is in
    // place before the device is created.
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        // The model matters to removeCustomImages: with this one the motion effect file stays, so
        // the test that expects its deletion selects another model first.
        device->setCurrentDeviceUUID("Xustor338V3");
    }

    // The cells are locals of the test functions, so they are already destroyed when the device
    // they were given is deleted here.
    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    // ---- Paths of custom images ----------------------------------------------------------

    void customImagePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inImages");

        // Only a bare file name is accepted. With inImages false the expected result is an empty
        // string, not a corrected path.
        QTest::newRow("plain name") << "abc.png" << true;
        QTest::newRow("climbs out") << "../manifest.json" << false;
        QTest::newRow("sub-folder") << "sub/abc.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }

    void customImagePaths()
    {
        QFETCH(QString, name);
        QFETCH(bool, inImages);

        KXActionCanvasLabel cell(device);
        cell.record().setCurrentProfilePath(pageFolder());
        // Makes the later isDir check meaningful: the folder is created by the path lookup itself,
        // even in the rows where the name is refused.
        QVERIFY(!QFileInfo::exists(pageFolder() + "/Images"));
        const QString path = cell.record().getCustomImagesAbsolutePath(name);
        QVERIFY(QFileInfo(pageFolder() + "/Images").isDir());
        QCOMPARE(path, inImages ? QDir::toNativeSeparators(pageFolder() + "/Images/" + name) : QString());

        // Without a profile path there is no folder to build on, so even the valid "abc.png" gives
        // an empty string.
        KXActionCanvasLabel nowhere(device);
        QCOMPARE(nowhere.record().getCustomImagesAbsolutePath(name), QString());
    }

    void olderStateImageMovesIntoImages()
    {
        // The fixture keeps the older picture of the cell at column 0, row 1 of the main page.
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // Column and row select the older folder: 0 and 1 lead to "0,1/CustomImages" under the
        // main page. The record's coordinates stay at "4,2", which is where the changed action is
        // stored.
        cell.record().setColumn(0);
        cell.record().setRow(1);
        hold(cell, QJsonArray{image("state0.png"), image("second")});
        const QString older = mainFolder() + "/0,1/CustomImages/state0.png";
        // Read before the lookup, because the lookup moves the file away and the bytes are needed
        // for the comparison afterwards.
        const QByteArray bytes = KXTest::readFile(older);
        QVERIFY(!bytes.isEmpty());

        // More than a query: it moves the older file into Images under a new name, writes that
        // name into the state and stores the action. The returned path already uses the new name.
        const QString path = cell.record().getCustomImagesAbsolutePath("state0.png");

        const QString newName = cell.record().getActionData().States.at(0).toObject().value("Image").toString();
        QVERIFY(newName != "state0.png");
        QVERIFY(newName.endsWith(".png"));
        QCOMPARE(path, QDir::toNativeSeparators(imagesFolder() + "/" + newName));
        QCOMPARE(KXTest::readFile(path), bytes);
        QVERIFY(!QFileInfo::exists(older));
        // The new name has to reach the stored action as well; otherwise a reload would still ask
        // for state0.png, which no longer exists at its old place.
        QCOMPARE(
            storedAction(mainFolder(), kPlace).value("States").toArray().at(0).toObject().value("Image").toString(),
            newName);
    }

    void olderStateImageThatCannotMoveKeepsItsName()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // With this position the lookup finds no older picture to move, so it falls back to the
        // plain path in Images and leaves the record alone.
        cell.record().setColumn(3);
        cell.record().setRow(3);
        hold(cell, QJsonArray{image("state0.png")});
        const QString path = cell.record().getCustomImagesAbsolutePath("state0.png");
        QCOMPARE(cell.record().getActionData().States.at(0).toObject().value("Image").toString(),
                 QString("state0.png"));
        QCOMPARE(path, QDir::toNativeSeparators(imagesFolder() + "/state0.png"));
        // A lookup that changes nothing must not save the action either.
        QVERIFY(storedAction(mainFolder(), kPlace).isEmpty());
    }

    // ---- Deleting replaced and removed files ---------------------------------------------

    void replacedImageFileIsDeleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("deleted");

        // The item column is -1 for the action itself and 0 for its first sub-action. The list has
        // two states, so state 2 lies outside it; the sub-action has one state, so state 1 finds
        // nothing there. The last row resolves to the very file that exists, yet it must survive:
        // the form of the name decides, not where it ends up.
        QTest::newRow("current state") << kFixtureImage << 0 << -1 << true;
        QTest::newRow("state outside the list") << kFixtureImage << 2 << -1 << false;
        QTest::newRow("sub-action's state") << kFixtureImage << 0 << 0 << true;
        QTest::newRow("sub-action without that state") << kFixtureImage << 1 << 0 << false;
        QTest::newRow("climbs out of Images") << "../Images/" + kFixtureImage << 0 << -1 << false;
    }

    void replacedImageFileIsDeleted()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        QFETCH(int, item);
        QFETCH(bool, deleted);

        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // For a sub-action row the outer state says "other", so a deletion can come only from the
        // name inside the sub-action.
        const QJsonArray states{image(item == -1 ? name : "other"), image("x")};
        const QJsonArray items{QJsonObject{{"States", QJsonArray{image(name)}}}};
        hold(cell, states, state, items);
        cell.record().setMultiActionItemIndex(item);
        // The background image names the same file: only the picture's removal may delete it.
        cell.record().tryToRemoveOldBackGroundImage();
        QVERIFY(QFileInfo::exists(imagesFolder() + "/" + kFixtureImage));
        cell.record().tryToRemoveOldImage();
        QCOMPARE(!QFileInfo::exists(imagesFolder() + "/" + kFixtureImage), deleted);
    }

    void backgroundImageFileIsDeleted()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // The reverse of the previous test: the name is held under the background key alone, so
        // removing the picture must leave the file and removing the background must delete it.
        hold(cell, QJsonArray{image(kFixtureImage, "backGroundImage")});
        cell.record().tryToRemoveOldImage();
        QVERIFY(QFileInfo::exists(imagesFolder() + "/" + kFixtureImage));
        cell.record().tryToRemoveOldBackGroundImage();
        QVERIFY(!QFileInfo::exists(imagesFolder() + "/" + kFixtureImage));
    }

    void removingAnActionsImagesStaysInsideItsFolders()
    {
        // Selects a model on which the motion effect file is deleted along with the images. It
        // replaces the choice made in init before the cell is created.
        device->setCurrentDeviceUUID("Feflev961");
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        cell.record().setColumn(0);
        cell.record().setRow(1);
        const QString olderFolder = mainFolder() + "/0,1/CustomImages";
        // A hidden file that must outlive the clean-up, while extra.png beside it must go. The
        // older folder itself also remains.
        KXTest::writeFile(olderFolder + "/.hidden", "h");
        KXTest::writeFile(olderFolder + "/extra.png", "e");
        QVERIFY(!makeImage(imagesFolder() + "/SUB.png").isEmpty());
        QVERIFY(!makeImage(imagesFolder() + "/EFFECT.gif").isEmpty());
        QVERIFY(!makeImage(imagesFolder() + "/KEEP.png").isEmpty());
        const QString victim = KXTest::homeDir() + "/victim.png";
        QVERIFY(!makeImage(victim).isEmpty());

        // The same outside file is named twice in the states, once as a relative path with "../"
        // and once as an absolute path, so both ways out of Images are tried.
        const QString climbing = QDir(imagesFolder()).relativeFilePath(victim);
        QVERIFY(climbing.startsWith("../"));
        const QJsonArray states{image(kFixtureImage), image(climbing), image(victim)};
        // One sub-action has an image to delete; the other has an empty States array, which must
        // be passed over without harm.
        const QJsonArray items{QJsonObject{{"States", QJsonArray{image("SUB.png")}}},
                               QJsonObject{{"States", QJsonArray{}}}};
        hold(cell, states, 0, items, QJsonObject{{"motionEffects", "EFFECT.gif"}});
        // Gives the movie the file that is about to be deleted, so the test can see that removal
        // also clears the movie's file name.
        cell.picture().getBackgroundMotionGraphMovie()->setFileName(imagesFolder() + "/EFFECT.gif");

        cell.record().removeCustomImages();

        QVERIFY(QFileInfo(olderFolder).isDir());
        // QDir::Hidden is needed because on Unix a name with a leading dot is otherwise left out,
        // and the surviving file would not be listed.
        QCOMPARE(QDir(olderFolder).entryList(QDir::Files | QDir::Hidden), QStringList{".hidden"});
        QVERIFY(!QFileInfo::exists(imagesFolder() + "/" + kFixtureImage));
        QVERIFY(!QFileInfo::exists(imagesFolder() + "/SUB.png"));
        QVERIFY(!QFileInfo::exists(imagesFolder() + "/EFFECT.gif"));
        QVERIFY(cell.picture().getBackgroundMotionGraphMovie()->fileName().isEmpty());
        // KEEP.png is in the same folder but named by no state or setting, so removal must work
        // from the names in the record rather than empty Images.
        QVERIFY(QFileInfo::exists(imagesFolder() + "/KEEP.png"));
        QVERIFY(QFileInfo::exists(victim));
        QVERIFY(QFileInfo::exists(mainFolder() + "/manifest.json"));
        // Removal deletes files but does not edit the states, which still hold their names
        // afterwards.
        QCOMPARE(cell.record().getActionData().States, states);
    }

    void motionEffectFileStaysOnOtherModels()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        QVERIFY(!makeImage(imagesFolder() + "/EFFECT.gif").isEmpty());
        // The same setting as in the previous test, but with the model from init: here the effect
        // file has to stay.
        hold(cell, QJsonArray(), 0, QJsonArray(), QJsonObject{{"motionEffects", "EFFECT.gif"}});
        cell.record().removeCustomImages();
        QVERIFY(QFileInfo::exists(imagesFolder() + "/EFFECT.gif"));
    }

    // ---- Conversions ---------------------------------------------------------------------

    void greyPictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grey");
        // With exactly one dot, "_grey" goes before the suffix and the suffix is kept, even for a
        // gif. With no dot or with two, "_grey.png" is appended to the whole name, so "a.b.png"
        // becomes "a.b.png_grey.png".
        QTest::newRow("suffix") << "Images/key.png"
                                << "Images/key_grey.png";
        QTest::newRow("no suffix") << "Images/key"
                                   << "Images/key_grey.png";
        QTest::newRow("two dots") << "a.b.png"
                                  << "a.b.png_grey.png";
        QTest::newRow("gif") << "anim.gif"
                             << "anim_grey.gif";
    }

    void greyPictureNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, grey);
        QCOMPARE(KXCellRecord::greyPictureName(name), grey);
    }

    void greyPicturesAreWrittenBesideThePluginImages()
    {
        const QString plugin = KXTest::homeDir() + "/plugin.kxPlugin";
        QImage colour(6, 3, QImage::Format_RGB32);
        colour.fill(QColor(200, 40, 40));
        QDir().mkpath(plugin + "/Images");
        QVERIFY(colour.save(plugin + "/Images/key", "PNG")); // no suffix, as manifests name them
        QVERIFY(QFile::copy(":/anim3.gif", plugin + "/anim.gif"));
        const QString outside = KXTest::homeDir() + "/outside.png";
        QVERIFY(!makeImage(outside).isEmpty());

        CellTest::FakePlugins plugins;
        // Maps the action's UUID to the plugin folder. The record below carries the same UUID,
        // which is how getPluginFilePath arrives at this folder.
        plugins.paths.insert("com.example.plugin.action", plugin);
        plugins.install();
        KXActionCanvasLabel cell(device);
        ActionData record;
        record.UUID = "com.example.plugin.action";
        cell.setActionData(record, false);
        QCOMPARE(cell.record().getPluginFilePath(), plugin);

        cell.record().generateGreyPicture("Images/key");
        const QImage grey(plugin + "/Images/key_grey.png");
        QCOMPARE(grey.size(), QSize(6, 3));
        QCOMPARE(grey.format(), QImage::Format_Grayscale8);

        cell.record().generateGreyPicture("anim.gif");
        QImageReader reader(plugin + "/anim_grey.gif");
        // The grey copy keeps the .gif name but contains PNG data. This setting makes the reader
        // judge by the bytes and ignore the suffix.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY(reader.read().isGrayscale());

        // The source does exist one level above the plugin folder, so a missing output shows that
        // the name was refused, not that there was nothing to convert.
        cell.record().generateGreyPicture("../outside.png");
        QVERIFY(!QFileInfo::exists(KXTest::homeDir() + "/outside_grey.png"));
    }

    void fullScreenPicturesTurnAQuarterCounterClockwise()
    {
        // Left half red, right half blue, 100 wide and 50 high.
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 50; ++y)
            for (int x = 50; x < 100; ++x)
                picture.setPixelColor(x, y, Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));

        const QByteArray jpeg = rotateAndConvertQByteArray(png);
        // FF D8 is the marker that opens a JPEG stream, so this checks the output type before
        // decoding.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QImage turned;
        QVERIFY(turned.loadFromData(jpeg, "JPG"));
        QCOMPARE(turned.size(), QSize(50, 100));
        // Counter-clockwise: the right half comes on top, the left half at the bottom.
        const QColor top = turned.pixelColor(25, 20);
        const QColor bottom = turned.pixelColor(25, 80);
        // JPEG is lossy, so the colours are tested against limits instead of exact values, at
        // points well away from the edge at row 50.
        QVERIFY2(top.blue() > 200 && top.red() < 60, qPrintable(top.name()));
        QVERIFY2(bottom.red() > 200 && bottom.blue() < 60, qPrintable(bottom.name()));

        // Input that cannot be decoded as an image gives an empty array.
        QCOMPARE(rotateAndConvertQByteArray("not an image"), QByteArray());
    }

    // ---- Motion effects ------------------------------------------------------------------

    void choosingAnEffectTwiceKeepsOnlyTheLastCopy()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // The unrelated "keep" setting is there to show that choosing an effect changes its own
        // key and preserves the rest.
        hold(cell, QJsonArray{image("")}, 0, QJsonArray(), QJsonObject{{"keep", 1}});
        const QString source = KXTest::homeDir() + "/choices/effect.gif";
        QDir().mkpath(QFileInfo(source).absolutePath());
        QVERIFY(QFile::copy(":/anim3.gif", source));

        // Copies the chosen file into Images under a new name, records that name in the settings,
        // stores the action and points the movie at the copy.
        cell.picture().applyMotionEffectFile(source);
        const QString first = cell.record().getActionData().Settings.value("motionEffects").toString();
        QVERIFY(first.endsWith(".gif"));
        QVERIFY(QFileInfo::exists(imagesFolder() + "/" + first));
        cell.picture().applyMotionEffectFile(source);
        const QString second = cell.record().getActionData().Settings.value("motionEffects").toString();

        // The same source gets a different name the second time. The first copy has to be deleted
        // then, or each choice would leave an orphan in Images.
        QVERIFY(second != first);
        QVERIFY(!QFileInfo::exists(imagesFolder() + "/" + first));
        QCOMPARE(KXTest::readFile(imagesFolder() + "/" + second), KXTest::readFile(source));
        QCOMPARE(cell.picture().getBackgroundMotionGraphMovie()->fileName(),
                 QDir::toNativeSeparators(imagesFolder() + "/" + second));
        QCOMPARE(storedAction(mainFolder(), kPlace).value("Settings").toObject(),
                 QJsonObject({{"keep", 1}, {"motionEffects", second}}));
        // The folder of the chosen file is remembered as the open path. The source stays where it
        // was, because the effect is copied and not moved.
        QCOMPARE(QDir(Utilities::getOpenFilePath()).absolutePath(), QFileInfo(source).absolutePath());
        QVERIFY(QFileInfo::exists(source));
    }

    void effectOfAnotherTypeIsNotTaken()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        hold(cell, QJsonArray(), 0, QJsonArray(), QJsonObject{{"motionEffects", "OLD.gif"}});
        QVERIFY(!makeImage(imagesFolder() + "/OLD.gif").isEmpty());
        const QString source = KXTest::homeDir() + "/caps/EFFECT.GIF";
        QVERIFY(!makeImage(source).isEmpty());
        // Listed after OLD.gif is created and before the call, so an added file or a lost old one
        // would both show up as a difference.
        const QStringList before = QDir(imagesFolder()).entryList(QDir::Files);
        cell.picture().applyMotionEffectFile(source);
        QCOMPARE(QDir(imagesFolder()).entryList(QDir::Files), before);
        QCOMPARE(cell.record().getActionData().Settings.value("motionEffects").toString(), QString("OLD.gif"));
        // The folder is remembered even though the file itself was not taken.
        QCOMPARE(QDir(Utilities::getOpenFilePath()).absolutePath(), KXTest::homeDir() + "/caps");
    }

    void effectNamesThatClimbOutDeleteNothing()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // The page's own manifest, one folder up from Images.
        hold(cell, QJsonArray(), 0, QJsonArray(), QJsonObject{{"motionEffects", "../manifest.json"}});
        // A source outside the page, so the call has an effect to apply while the old setting
        // points at the manifest. Replacing that setting must not delete the file it names.
        const QString source = KXTest::homeDir() + "/effect.webp";
        QVERIFY(QFile::copy(":/anim3.gif", source));
        cell.picture().applyMotionEffectFile(source);
        QVERIFY(QFileInfo::exists(mainFolder() + "/manifest.json"));

        // Puts the climbing name back, since the call above may have replaced it. The page's own
        // allMotionEffects gets the same name below, so the reset meets it in both places.
        hold(cell, QJsonArray(), 0, QJsonArray(), QJsonObject{{"motionEffects", "../manifest.json"}});
        ProfileData page = KXProfileManager::instance()->getProfileData(mainId, mainFolder());
        QJsonObject object = page.manifest.object();
        object.insert("allMotionEffects", "../manifest.json");
        page.manifest = QJsonDocument(object);
        QVERIFY(KXProfileManager::instance()->saveProfileData(page));
        cell.onResetMotionEffectsAction();
        QVERIFY(QFileInfo::exists(mainFolder() + "/manifest.json"));
    }

    void resetClearsTheKeyAndThePageOfTheCell()
    {
        // The cell shows the second page; the current device's selection names nothing.
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        // Moves the cell on to the second page after showMainPage. The reset must follow these
        // values of the cell, and the main page must remain as it was.
        cell.record().setCurrentProfileName(pageId);
        cell.record().setCurrentProfilePath(pageFolder());
        const QString images = pageFolder() + "/Images";
        QVERIFY(!makeImage(images + "/KEY.gif").isEmpty());
        QVERIFY(!makeImage(images + "/ALL.gif").isEmpty());
        hold(cell, QJsonArray(), 0, QJsonArray(),
             QJsonObject{{"motionEffects", "KEY.gif"}, {"motionGraphModeRandom", 2}, {"x", 1}});
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData page = store->getProfileData(pageId, pageFolder());
        // object() returns a copy, so the inserts do not touch the page until a new document made
        // from it is assigned back and saved.
        QJsonObject object = page.manifest.object();
        object.insert("useAllKey", true);
        object.insert("motionGraphModeRandom", 3);
        object.insert("motionGraphModeAllorKey", 1);
        object.insert("allMotionEffects", "ALL.gif");
        page.manifest = QJsonDocument(object);
        QVERIFY(store->saveProfileData(page));
        cell.picture().getBackgroundMotionGraphMovie()->setFileName(images + "/KEY.gif");
        // Taken just before the reset, to prove at the end that the main page's manifest was not
        // altered.
        const QJsonObject mainBefore = manifestOnDisk(mainFolder());

        cell.onResetMotionEffectsAction();

        QVERIFY(cell.picture().getBackgroundMotionGraphMovie()->fileName().isEmpty());
        QVERIFY(!QFileInfo::exists(images + "/KEY.gif"));
        QVERIFY(!QFileInfo::exists(images + "/ALL.gif"));
        // Reset keeps the keys and gives them neutral values, an empty string and 0, while the
        // unrelated "x" survives.
        QCOMPARE(storedAction(pageFolder(), kPlace).value("Settings").toObject(),
                 QJsonObject({{"motionEffects", ""}, {"motionGraphModeRandom", 0}, {"x", 1}}));
        const QJsonObject stored = manifestOnDisk(pageFolder());
        // A missing key would yield an undefined QJsonValue, which equals neither false, 0 nor an
        // empty string. These comparisons therefore require the keys to be present with their
        // reset values.
        QCOMPARE(stored.value("useAllKey"), QJsonValue(false));
        QCOMPARE(stored.value("motionGraphModeRandom"), QJsonValue(0));
        QCOMPARE(stored.value("motionGraphModeAllorKey"), QJsonValue(0));
        QCOMPARE(stored.value("allMotionEffects"), QJsonValue(""));
        QCOMPARE(manifestOnDisk(mainFolder()), mainBefore);
    }

    void libraryChoiceIsHandedToItsOwner()
    {
        KXActionCanvasLabel cell(device);
        QSignalSpy open(&cell, &KXActionCanvasLabel::sigOpenMotionEffectsLibrary);
        // The cell opens nothing itself here; it emits the signal once with its own pointer, so
        // the receiver knows which cell the choice is for.
        cell.onSelectMotionEffectsLib();
        // Checked before the arguments are read, because QCOMPARE leaves the function on failure
        // and at(0) needs a recorded signal.
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).value<KXActionCanvasLabel *>(), &cell);
    }
};

// The moc include that follows is required because the Q_OBJECT class is declared in this source
// file and not in a header.
KX_TEST(TestCellCustomImages)
#include "tst_cellcustomimages.moc"
