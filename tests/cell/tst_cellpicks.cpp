/*
 * Picks motion effects, a background action and capture windows for a cell and checks the results
 * in the profile, on disk and in the widgets. Before each test, init installs a profile with two
 * old effect files, one named by the page and one by the action at "3,1". The effect tests then
 * pick a source file from outside the profile and compare the stored action, the page manifest and
 * the Images folder with that start. The remaining tests cover the rule for image paths, the
 * hidden background cell, the delayed clears and the two capture windows.
 */
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "background/kxriqualcaptool.h"
#include "background/selectionwindow.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

QString imagesFolder()
{
    return mainFolder() + "/Images";
}

// Writes the same GIF bytes under whatever name is asked for, so "all.webp" holds a GIF too and
// only the suffix of the name differs. Calling it again with the same name rewrites the file and
// returns the same path.
QString source(const QString &name)
{
    const QString path = KXTest::homeDir() + "/effects/" + name;
    KXTest::writeFile(path, KXTest::readFile(":/anim3.gif"));
    return path;
}

// The page as the profile store holds it, as opposed to manifestOnDisk(), which the tests use for
// the written file.
QJsonObject pageObject()
{
    return KXProfileManager::instance()->getProfileData(mainId, mainFolder()).manifest.object();
}

} // namespace

class TestCellPicks : public QObject
{
    Q_OBJECT

    KXActionCanvasLabel *cell = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        // Placeholders and not real GIFs: the tests only ask whether these files still exist.
        KXTest::writeFile(imagesFolder() + "/OLDKEY.gif", "key");
        KXTest::writeFile(imagesFolder() + "/OLDALL.gif", "all");
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData page = store->getProfileData(mainId, mainFolder());
        QJsonObject object = page.manifest.object();
        object.insert("allMotionEffects", "OLDALL.gif");
        page.manifest = QJsonDocument(object);
        // Saved before the cell is shown the page, so the page already names its old effect by
        // then.
        QVERIFY(store->saveProfileData(page));

        cell = new KXActionCanvasLabel(nullptr);
        showMainPage(*cell);
        // A local copy: the changes below reach the cell only through setActionData().
        ActionData record = cell->record().getActionData();
        record.UUID = "com.brenwick.kexora.system.website";
        record.coordinates = "3,1";
        // "path" has nothing to do with effects. It is there to show that a pick leaves the other
        // settings alone.
        record.Settings = QJsonObject{{"motionEffects", "OLDKEY.gif"}, {"path", "x"}};
        cell->record().setActionData(record);
    }

    void cleanup()
    {
        delete cell;
        // cleanup also runs when init fails. Without this reset, an init that stopped before
        // creating a new cell would lead to a second delete of the old one.
        cell = nullptr;
        KXProfileManager::release();
    }

    void effectForOneKey()
    {
        // The last three arguments turn up in the manifest below as motionGraphModeRandom,
        // motionGraphModeAllorKey and useAllKey.
        cell->picture().selectMotionEffects(source("spin.gif"), 2, 0, false);
        const QJsonObject settings = storedAction(mainFolder(), "3,1").value("Settings").toObject();
        const QString name = settings.value("motionEffects").toString();
        // The copy gets a new name of 27 capitals and digits and keeps the suffix of the source.
        QVERIFY(QRegularExpression("^[A-Z0-9]{27}\\.gif$").match(name).hasMatch());
        QCOMPARE(settings.value("motionGraphModeRandom").toInt(), 2);
        QCOMPARE(settings.value("path").toString(), QString("x"));
        QCOMPARE(KXTest::readFile(imagesFolder() + "/" + name), KXTest::readFile(":/anim3.gif"));
        // Only the file that the key itself used is replaced. The page's effect is still in use
        // and must survive a pick for one key.
        QVERIFY(!QFile::exists(imagesFolder() + "/OLDKEY.gif"));
        QVERIFY(QFile::exists(imagesFolder() + "/OLDALL.gif"));
        const QJsonObject page = manifestOnDisk(mainFolder());
        QCOMPARE(page.value("allMotionEffects").toString(), QString("OLDALL.gif"));
        // Compared as a JSON value: toBool() would also give false if the key were missing.
        QCOMPARE(page.value("useAllKey"), QJsonValue(false));
        QCOMPARE(page.value("motionGraphModeRandom").toInt(), 2);
        QCOMPARE(page.value("motionGraphModeAllorKey").toInt(), 0);
        // The movie has to play the copy in the profile and not the picked source, which the user
        // may move away.
        QCOMPARE(QDir::cleanPath(cell->picture().getBackgroundMotionGraphMovie()->fileName()),
                 QDir::cleanPath(imagesFolder() + "/" + name));
        // The folder of the picked file is remembered for the next time a file is opened.
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), QFileInfo(source("spin.gif")).absolutePath());
    }

    void effectForAllKeys_data()
    {
        QTest::addColumn<int>("allOrKey");
        QTest::addColumn<bool>("useAll");
        // Either argument is enough on its own to make the pick count for all keys.
        QTest::newRow("all-or-key 1") << 1 << false;
        QTest::newRow("use all") << 0 << true;
    }

    void effectForAllKeys()
    {
        QFETCH(int, allOrKey);
        QFETCH(bool, useAll);
        cell->picture().selectMotionEffects(source("all.webp"), 1, allOrKey, useAll);
        const QString name =
            storedAction(mainFolder(), "3,1").value("Settings").toObject().value("motionEffects").toString();
        QVERIFY(name.endsWith(".webp"));
        // Checked on disk and in the store, so the two cannot drift apart unnoticed.
        QCOMPARE(manifestOnDisk(mainFolder()).value("allMotionEffects").toString(), name);
        QCOMPARE(pageObject().value("allMotionEffects").toString(), name);
        // The reverse of a pick for one key: the page's old file goes and the key's old file
        // stays.
        QVERIFY(!QFile::exists(imagesFolder() + "/OLDALL.gif"));
        QVERIFY(QFile::exists(imagesFolder() + "/OLDKEY.gif"));
    }

    void capitalSuffixCopiesNothing()
    {
        const QByteArray before = KXTest::readFile(mainFolder() + "/manifest.json");
        // The suffix is matched with its case, so ".GIF" is not accepted: manifest, record and
        // folder stay as they were. The folder is remembered all the same.
        const QString path = source("SPIN.GIF");
        cell->picture().selectMotionEffects(path, 2, 0, false);
        QCOMPARE(KXTest::readFile(mainFolder() + "/manifest.json"), before);
        QCOMPARE(cell->record().getActionData().Settings.value("motionEffects").toString(), QString("OLDKEY.gif"));
        QCOMPARE(QDir(imagesFolder()).entryList(QDir::Files).size(), 3); // fixture image + two old
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), QFileInfo(path).absolutePath());
    }

    void failedCopyKeepsTheOldEffect()
    {
        KXTest::MessageLog log({QtCriticalMsg});
        // The source does not exist, so the copy fails. The old file may only go after a
        // successful copy, or the key would be left without an effect.
        cell->picture().selectMotionEffects(KXTest::homeDir() + "/missing.gif", 2, 0, false);
        QVERIFY(QFile::exists(imagesFolder() + "/OLDKEY.gif"));
        QCOMPARE(cell->record().getActionData().Settings.value("motionEffects").toString(), QString("OLDKEY.gif"));
        QVERIFY(log.has(QtCriticalMsg, "selectMotionEffects"));
    }

    void oldNameLeavingImagesDeletesNothing_data()
    {
        QTest::addColumn<QString>("oldName");
        // Three names that are not plain file names. The nested one stays inside Images and still
        // must not be deleted.
        QTest::newRow("parent") << "../manifest.json";
        QTest::newRow("absolute") << "/etc/hostname";
        QTest::newRow("nested") << "sub/x.gif";
    }

    void oldNameLeavingImagesDeletesNothing()
    {
        QFETCH(QString, oldName);
        // Created so that its survival means something: a missing file could not be deleted in the
        // first place.
        KXTest::writeFile(imagesFolder() + "/sub/x.gif", "nested");
        KXActionCanvasLabelTestAccess::setRecordField(*cell, &ActionData::Settings,
                                                      QJsonObject{{"motionEffects", oldName}});
        cell->picture().selectMotionEffects(source("spin.gif"), 0, 0, false);
        QVERIFY(QFile::exists(mainFolder() + "/manifest.json"));
        QVERIFY(QFile::exists(imagesFolder() + "/sub/x.gif"));
        // A bad old name stops only the deletion. The new effect is stored as usual.
        QVERIFY(storedAction(mainFolder(), "3,1")
                    .value("Settings")
                    .toObject()
                    .value("motionEffects")
                    .toString()
                    .endsWith(".gif"));
    }

    void imagesFilePathRule()
    {
        KXTest::writeFile(KXTest::homeDir() + "/outside.png", "x");
        // The link itself lies in Images, so its path looks right as text. It is refused because
        // its target lies outside.
        QVERIFY(QFile::link(KXTest::homeDir() + "/outside.png", imagesFolder() + "/link.png"));
        QCOMPARE(KXCellRecord::imagesFilePath(mainFolder(), "OLDKEY.gif"),
                 QDir::toNativeSeparators(imagesFolder() + "/OLDKEY.gif"));
        QVERIFY(KXCellRecord::imagesFilePath(mainFolder(), "link.png").isEmpty());
        QVERIFY(KXCellRecord::imagesFilePath(mainFolder(), "..").isEmpty());
        QVERIFY(KXCellRecord::imagesFilePath(mainFolder(), "").isEmpty());
        QVERIFY(KXCellRecord::imagesFilePath(QString(), "a.png").isEmpty());
    }

    void interactiveBackgroundOnTheHiddenCell()
    {
        KXActionCanvasLabel hidden(nullptr);
        showMainPage(hidden);
        FakePlugins plugins;
        plugins.install();
        // The state of 3 passed in is not kept: the placed action starts at 0, under a new ID of
        // its own.
        hidden.runner().placeInteractiveBackgroundAction(
            QJsonObject{{"UUID", "com.example.bg"}, {"Name", "Waves"}, {"State", 3}});
        QCOMPARE(hidden.record().getLocation(), 100);
        const ActionData placed = hidden.record().getActionData();
        QCOMPARE(placed.UUID, QString("com.example.bg"));
        QCOMPARE(placed.State, 0);
        QVERIFY(QRegularExpression("^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$")
                    .match(placed.ActionID)
                    .hasMatch());
        // The stored action is looked up by the coordinates the cell was given and must carry the
        // same ID as the cell's record.
        QCOMPARE(storedAction(mainFolder(), placed.coordinates).value("ActionID").toString(), placed.ActionID);
    }

    void deferredBackgroundClears()
    {
        auto *device = new KXDevice;
        cell->record().setCurrentDevice(device);
        QSignalSpy clears(cell, &KXActionCanvasLabel::sigClearBackgroundArea);
        QElapsedTimer clock;
        // Started before scheduling, so the elapsed times below include the full delays and can be
        // tested as lower limits.
        clock.start();
        cell->picture().scheduleCapImageClear();
        cell->picture().scheduleLocationImageClear();
        QTRY_COMPARE(clears.count(), 1);
        QVERIFY(clock.elapsed() >= 90);
        QCOMPARE(clears.at(0).at(0).toInt(), 2);
        // The third argument of the signal tells the two clears apart: false for the cap image,
        // which comes first, true for the location image about 100 ms later.
        QCOMPARE(clears.at(0).at(1).toBool(), false);
        QCOMPARE(clears.at(0).at(2).value<KXDevice *>(), device);
        QTRY_COMPARE(clears.count(), 2);
        QVERIFY(clock.elapsed() >= 190);
        QCOMPARE(clears.at(1).at(1).toBool(), true);

        // A device that has gone is passed as none.
        delete device;
        // The cell was not told that its device has been deleted. The signal must carry a null
        // pointer and not the old address.
        cell->picture().scheduleCapImageClear();
        QTRY_COMPARE(clears.count(), 3);
        QVERIFY(!clears.at(2).at(2).value<KXDevice *>());

        // A cell destroyed first drops its clear.
        bool fired = false;
        // The lambda writes to a local variable, which is safe to read after the wait only because
        // the whole wait takes place inside this function.
        auto *doomed = new KXActionCanvasLabel(nullptr);
        connect(doomed, &KXActionCanvasLabel::sigClearBackgroundArea, this, [&] { fired = true; });
        doomed->picture().scheduleCapImageClear();
        delete doomed;
        // Past the clear's delay (190 ms and more, above).
        QVERIFY(KXTest::passDelay(400));
        QVERIFY(!fired);
    }

    void captureWindowsCoverThePrimaryScreen()
    {
        QWidget view;
        kxriqualCapTool tool(&view);
        SelectionWindow selector(&view);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The casts give both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (QWidget *window : {static_cast<QWidget *>(&tool), static_cast<QWidget *>(&selector)}) {
            // The view is handed over but does not become the parent, so both windows are
            // top-level and can cover the screen and not just the view.
            QVERIFY(!window->parentWidget());
            QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(window->hasMouseTracking());
            QCOMPARE(window->geometry(), screen);
        }
        QCOMPARE(tool.deviceView(), &view);
        QVERIFY(tool.selection.isNull() && tool.selectionEnabled && tool.keyArea);
        QVERIFY(tool.rectangularSelection && tool.showCentreImage);
        // The tool has to receive the mouse itself, or nothing could be selected with it.
        QVERIFY(!tool.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(selector.recordVideo && selector.keyArea && selector.selection.isNull());
    }
};

KX_TEST(TestCellPicks)
#include "tst_cellpicks.moc"
