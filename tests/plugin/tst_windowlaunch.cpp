/*
 * Drives a real main window with a virtual keypad and plugins that run as processes of their own.
 * Before each test, init() puts the plugin, the profile and the device's configuration on disk and
 * adds the keypad; the test then creates the window, which finds them there. Results are read from
 * the window's key cells, the keypad's pictures, the plugin manager's entries and the server's
 * signals. Most of them arrive through the event loop, hence the many timed waits.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "pluginlaunchtesthelpers.h"

#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The whole road of a launched plugin: installed in the plugins folder, started by the main
// window, bound to a key of the profile, it answers the keypad's arrival and a key press with a
// title, and the virtual keypad shows the key's new picture.

using namespace PluginProtocolTest;
using namespace PluginLaunchTest;

namespace {

// Model and serial together identify the keypad: the configuration, the virtual device and the
// search in cellAt() must use the same pair.
const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PL000001");
// Has to match the profile's name in the pluginlaunchwindow fixture, which init() copies into the
// profile folder.
const QString kProfile = QStringLiteral("PLPL0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString kTitleAction = QStringLiteral("com.example.launchnode.title");

// Pixels bright enough to be the white title on the dark key.
int brightPixels(const QImage &image)
{
    // Lightness runs from 0 to 255 and is the mean of the strongest and weakest colour part. White
    // gives 255 and counts; pure yellow gives about 127 and does not. A null image has no rows and
    // gives 0.
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor colour(rgb.pixel(x, y));
            count += colour.lightness() > 180 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TestWindowLaunch : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    // Finds a key's cell by the position in its record. Null when the window has no widget for the
    // keypad or no cell matches, so callers check the result. The window must exist.
    KXActionCanvasLabel *cellAt(int column, int row) const
    {
        const QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(kModel, kSerial);
        if (!view)
            return nullptr;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getColumn() == column && cell->record().getRow() == row)
                return cell;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // A failure here ends the run before any test starts.
        QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        pointAtTheTestPlugin();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        // After initLanguage(), so that English holds whatever language that call chose.
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // The order matters: the reset comes first, then the files are laid out, and all of it happens
    // before a test creates the window.
    void init()
    {
        AppTest::resetForStart(kModel, kSerial);
        install(QStringLiteral("installed/com.example.launchnode.kxPlugin"));
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pluginlaunchwindow")),
                                              Utilities::getKexoraProfilePath(), true));
        const QString folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/')
                                                        + kProfile);
        // Ties the copied profile to this keypad, so that the window shows the key with the
        // plugin's action.
        QVERIFY(Utilities::saveDeviceConfig(kModel, kProfile, folder, kSerial, QString()));
        pad = KXVirtualDevices::add(kModel, kSerial, nullptr, false);
        QVERIFY(pad);
    }

    // Also runs after a failed test, and after the test that has already destroyed the window
    // itself.
    void cleanup() { AppTest::stopWindow(window, pad); }

    void anInstalledPluginTitlesItsKeyOnTheKeypad()
    {
        window = std::make_unique<Kexora>();
        KXPluginServer *server = KXPluginServer::existingInstance();
        KXPluginManager *manager = KXPluginManager::existingInstance();
        QVERIFY(server && manager);
        // The window started the plugin; it registers with the UUID it was given.
        const QList<PluginCode> started = entriesOf(manager, QStringLiteral("com.example.launchnode.kxPlugin"));
        // One entry, so the window started the plugin once and not twice.
        QCOMPARE(started.size(), 1);
        QVERIFY(started.first().process);

        // The cells are looked up only after the keypad is open.
        window->connectToDevices();
        QTRY_VERIFY(pad->isOpen());
        KXActionCanvasLabel *titled = cellAt(0, 0);
        KXActionCanvasLabel *empty = cellAt(1, 0);
        QVERIFY(titled && empty);
        // Confirms that the fixture's profile was loaded; without it the wait for the title would
        // fail with no hint of the cause.
        QCOMPARE(titled->record().getThisActionUUID(), kTitleAction);

        // The long limit covers the start of the plugin's process, its connection and its first
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(titled->record().getTmpDisplayString(), QStringLiteral("Node says hi"), 30000);
        QVERIFY(manager->getPluginCode(started.first().uuid).connected);
        // The keypad shows the title: the key is bright where the empty key beside it is not.
        QTRY_VERIFY_WITH_TIMEOUT(brightPixels(pad->keyImage(titled->record().getLocation()))
                                     > brightPixels(pad->keyImage(empty->record().getLocation())) + 20,
                                 10000);

        // A press on the keypad reaches the started plugin as keyDown, and its answer shows.
        const QImage before = pad->keyImage(titled->record().getLocation());
        QString error;
        // Keys are pressed by key code but pictures are read by location, hence the conversion.
        QVERIFY2(pad->pressKey(pad->keyCodeForLocation(titled->record().getLocation()), &error), qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(titled->record().getTmpDisplayString(), QStringLiteral("Pressed"), 10000);
        // The title in the record changes first and the picture may follow later, so each has its
        // own wait.
        QTRY_VERIFY_WITH_TIMEOUT(pad->keyImage(titled->record().getLocation()) != before, 10000);
        QVERIFY2(pad->releaseKey(pad->keyCodeForLocation(titled->record().getLocation()), &error), qPrintable(error));
    }

    // A plugin installed while the application runs starts at once; an update replaces the
    // running one with the new version.
    void pluginsInstalledOrUpdatedLaterStart()
    {
        window = std::make_unique<Kexora>();
        KXPluginServer *server = KXPluginServer::existingInstance();
        KXPluginManager *manager = KXPluginManager::existingInstance();
        // Both spies exist before the plugin is installed, so its first signals are not lost.
        QSignalSpy registered(server, &KXPluginServer::sigRegisterPlugin);
        QSignalSpy printed(server, &KXPluginServer::sigPrintLog);
        const QString folder = install(QStringLiteral("installed/com.example.launchprogram.kxPlugin"));
        const QString name = QFileInfo(folder).fileName();
        const QString root = QFileInfo(folder).absolutePath();
        // Called by name through the meta-object, which returns false if no such method takes
        // these arguments. Window and test share a thread, so the call is finished when the entry
        // is checked.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "loadPlugin", Q_ARG(QString, name), Q_ARG(QString, root)));
        QCOMPARE(entriesOf(manager, name).size(), 1);
        const QString first = entriesOf(manager, name).first().uuid;
        // The plugin installed by init() can register too, so the count alone proves little; the
        // report named "program" belongs to this one.
        QTRY_VERIFY_WITH_TIMEOUT(registered.count() >= 1 && launchReports(printed).contains(QStringLiteral("program")),
                                 30000);
        QCOMPARE(launchReports(printed).value(QStringLiteral("program")).value(QStringLiteral("version")).toString(),
                 QStringLiteral("2.0"));

        // The new version on disk, then the update.
        const QString manifestPath = folder + QStringLiteral("/manifest.json");
        QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(manifestPath)).object();
        manifest.insert(QStringLiteral("Version"), QStringLiteral("2.1"));
        KXTest::writeFile(manifestPath, QJsonDocument(manifest).toJson());
        // Drops the 2.0 report, so that what is read below was printed after the update.
        printed.clear();
        QVERIFY(QMetaObject::invokeMethod(window.get(), "updatePlugin", Q_ARG(QString, name), Q_ARG(QString, root)));
        const QList<PluginCode> running = entriesOf(manager, name);
        QCOMPARE(running.size(), 1);
        // A new UUID shows that the entry was replaced and not merely kept.
        QVERIFY(running.first().uuid != first);
        QCOMPARE(manager->getThirdPartyPluginData(name).value(QStringLiteral("Version")).toString(),
                 QStringLiteral("2.1"));
        QTRY_COMPARE_WITH_TIMEOUT(
            launchReports(printed).value(QStringLiteral("program")).value(QStringLiteral("version")).toString(),
            QStringLiteral("2.1"), 30000);
    }

    // The window's end stops the plugin's process.
    void theWindowStopsItsPlugins()
    {
        window = std::make_unique<Kexora>();
        const QList<PluginCode> started = entriesOf(KXPluginManager::existingInstance(),
                                                    QStringLiteral("com.example.launchnode.kxPlugin"));
        QCOMPARE(started.size(), 1);
        // Becomes null by itself when the QProcess object is deleted.
        const QPointer<QProcess> process = started.first().process;
        QVERIFY(process);
        // Read now, because the object is gone once the window has ended.
        const qint64 pid = process->processId();
        QVERIFY(pid > 0);
        window.reset();
        // Checked without waiting: the window's destructor itself must have deleted the process
        // object.
        QVERIFY(!process);
        // A process that has ended but is not yet collected keeps its /proc entry with an empty
        // cmdline, so that counts as stopped too.
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1/cmdline").arg(pid))
                    || KXTest::readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).isEmpty());
    }
};

KX_TEST(TestWindowLaunch)
#include "tst_windowlaunch.moc"
