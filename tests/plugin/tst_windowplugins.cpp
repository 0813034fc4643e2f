/*
 * Runs the main window over a virtual keypad and lets a scripted WebSocket peer talk to the plugin
 * server that the window itself started. init() lays two plugins and one profile into the user
 * folders and opens the window last. The tests look up cells by action UUID, then either let the
 * peer's script and the callbacks tied to its marks take turns, or work the keypad and the window
 * directly. Outcomes are read from the peer's transcript, the cell records in memory, the manifest
 * on disk and the warning log.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "pluginprotocoltesthelpers.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_devicedescription.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/pluginserverservices.h"
#include "profile/kxprofilemanager.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The running program's plugin side: the main window starts the plugin server and the manager
// itself, and a plugin (the Node peer on `ws`) that registers with the UUID the manager issued
// drives the cells of its own actions in the window's canvas, and no others.

using namespace PluginProtocolTest;

namespace {

// These constants have to agree with the fixture profile: the model and serial pick the device
// widget, the UUIDs pick the cells in it, and the contexts are compared with what those cells
// report.
const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PW000001");
const QString kProfile = QStringLiteral("PWPW0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString kCount = QStringLiteral("com.example.alpha.count");
const QString kToggle = QStringLiteral("com.example.beta.toggle");
// The action contexts of the fixture profile (the action ids without their dashes).
const QString kOwnContext = QStringLiteral("a1a1a1a1000040008000000000000001");
// Belongs to the beta plugin, for which no peer registers in these tests. The alpha peer addresses
// this context to show that it cannot reach it.
const QString kForeignContext = QStringLiteral("b2b2b2b2000040008000000000000002");

// The same path is given to saveDeviceConfig() in init() and read back by storedAction(), so what
// is checked on disk is the very profile the keypad was set up with.
QString profileFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + kProfile);
}

// Reads the manifest afresh from disk on each call, past anything cached in the window. The place
// is a "column,row" key: "0,0" holds the alpha action and "1,0" the beta one. An unreadable
// manifest or an unknown place gives an empty object, which then fails the comparison with the
// expected settings.
QJsonObject storedAction(const QString &place)
{
    const QJsonObject manifest =
        QJsonDocument::fromJson(KXTest::readFile(profileFolder() + QStringLiteral("/manifest.json"))).object();
    return manifest.value(QStringLiteral("Actions")).toObject().value(place).toObject();
}

} // namespace

class TestWindowPlugins : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    // Where the alpha plugin was installed. The manager issues a plugin UUID for a folder, so the
    // tests that register a peer need this path.
    QString alphaFolder;

    // Returns the first cell whose record carries the UUID, or null both when the keypad has no
    // widget and when no cell matches. The callers that go on to use the pointer at length check
    // it first.
    KXActionCanvasLabel *cellWith(const QString &actionUUID) const
    {
        const QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(kModel, kSerial);
        if (!view)
            return nullptr;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getThisActionUUID() == actionUUID)
                return cell;
        }
        return nullptr;
    }

    // Kept apart from init() because only some tests need the keypad open; the refused
    // registration, for one, finds its cell in the device widget without calling this.
    void connectPad()
    {
        window->connectToDevices();
        // The pad may open only once the event loop has run, hence the waiting form of the check.
        // Qt Test macros return from the function they stand in, so a failure here is recorded but
        // the calling test still goes on to its next line.
        QTRY_VERIFY(pad->isOpen());
    }

private slots:
    // A failure here keeps Qt Test from running any of the test functions, so an absent peer
    // package is reported once with its remedy and not as a timeout in every test.
    void initTestCase()
    {
        QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // The order matters: the reset comes before the files are laid out, and the window is opened
    // after them, so that its plugin manager and canvas find the plugins, the profile and the
    // keypad's configuration at start.
    void init()
    {
        AppTest::resetForStart(kModel, kSerial);
        // A reconnection after the wake-up is not part of what is looked at here.
        Kexora::timing().wakeReconnect = 600000;
        // Only alpha's folder is kept, since nothing registers on behalf of beta. Beta is
        // installed so that its action has a plugin known to the program but not running.
        alphaFolder = install(QStringLiteral("installed/com.example.alpha.kxPlugin"));
        install(QStringLiteral("installed/com.example.beta.kxPlugin"));
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pluginwindow")),
                                              Utilities::getKexoraProfilePath(), true));
        // Ties this model and serial to the fixture profile, so that the keypad's widget shows the
        // two known actions.
        QVERIFY(Utilities::saveDeviceConfig(kModel, kProfile, profileFolder(), kSerial, QString()));
        QVERIFY(AppTest::openWindow(window, pad, kModel, kSerial));
    }

    // Runs after each test, including the one that has already destroyed the window, so
    // stopWindow() can be handed an empty pointer.
    void cleanup() { AppTest::stopWindow(window, pad); }

    // The whole road: registration with an issued UUID, the open keypad announced, title and
    // settings of the plugin's own cell (kept in the profile on disk), global settings in their
    // store, another plugin's cell left alone, its action leaving the screen, and the computer's
    // sleep (the keypad closes) and wake-up.
    void aPluginDrivesItsOwnCellsInTheWindow()
    {
        // Both are fetched as existing instances and checked for null, because the test is about
        // the server and manager that the window brought up, not ones made here.
        KXPluginServer *server = KXPluginServer::existingInstance();
        KXPluginManager *manager = KXPluginManager::existingInstance();
        QVERIFY(server && manager);
        QVERIFY(server->isListening());
        connectPad();
        // These pointers are taken before the peer runs and used again after the sleep and
        // wake-up, so the checks at the end rely on the view keeping its cells while the keypad
        // closes.
        KXActionCanvasLabel *own = cellWith(kCount);
        KXActionCanvasLabel *foreign = cellWith(kToggle);
        QVERIFY(own && foreign);
        QCOMPARE(own->record().getContext(), kOwnContext);
        QCOMPARE(foreign->record().getContext(), kForeignContext);

        // The UUID stands for alpha's folder. Registering with it is what makes the connection
        // count as alpha's and decides which contexts it may address.
        const QString uuid = manager->issuePluginUUID(alphaFolder);
        const QString device = Utilities::deviceId(kModel, kSerial);
        // Set up before the peer starts, as a spy records only what is emitted after its
        // construction.
        QSignalSpy closed(server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        // One object serves as the value sent and as the value expected in the reply, in the
        // willDisappear payload, in the cell's record and in the manifest.
        const QJsonObject ownSettings{{QStringLiteral("volume"), 7}};
        // The steps run in order, and a mark hands control to the callback listed under the same
        // text, so the two texts must match exactly. The three commands for the foreign context
        // are sent before getSettings for the own one. A WebSocket keeps its messages in order, so
        // they have reached the server before the request whose answer the script waits for.
        const PeerRun run = runPeer(server->getServerPort(), script({
            registerPlugin(uuid),
            expect({{QStringLiteral("event"), QStringLiteral("deviceDidConnect")}, {QStringLiteral("device"), device}},
                   false, QStringLiteral("the open keypad")),
            // The plugin's action on the page appears, with its title.
            expect({{QStringLiteral("event"), QStringLiteral("willAppear")}, {QStringLiteral("context"), kOwnContext}},
                   false, QStringLiteral("own action appears")),
            expect({{QStringLiteral("event"), QStringLiteral("titleParametersDidChange")}, {QStringLiteral("context"), kOwnContext}},
                   false, QStringLiteral("own action's title")),
            send(command(QStringLiteral("setTitle"), kOwnContext, {{QStringLiteral("title"), QStringLiteral("Hello")}})),
            send(command(QStringLiteral("setSettings"), kOwnContext, ownSettings)),
            send(command(QStringLiteral("setTitle"), kForeignContext, {{QStringLiteral("title"), QStringLiteral("Hijack")}})),
            send(command(QStringLiteral("setSettings"), kForeignContext, {{QStringLiteral("stolen"), true}})),
            send(command(QStringLiteral("getSettings"), kForeignContext)),
            send(command(QStringLiteral("getSettings"), kOwnContext)),
            expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                    {QStringLiteral("action"), kCount},
                    {QStringLiteral("context"), kOwnContext},
                    {QStringLiteral("device"), device},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), ownSettings}}}},
                   false, QStringLiteral("own settings")),
            send(command(QStringLiteral("setGlobalSettings"), kOwnContext, {{QStringLiteral("token"), QStringLiteral("t1")}})),
            send(command(QStringLiteral("getGlobalSettings"), kOwnContext)),
            expect({{QStringLiteral("event"), QStringLiteral("didReceiveGlobalSettings")},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), QJsonObject{{QStringLiteral("token"), QStringLiteral("t1")}}}}}},
                   true, QStringLiteral("global settings")),
            mark(QStringLiteral("leave the page")),
            expect({{QStringLiteral("event"), QStringLiteral("willDisappear")},
                    {QStringLiteral("action"), kCount},
                    {QStringLiteral("context"), kOwnContext},
                    {QStringLiteral("device"), device},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), ownSettings},
                                                            {QStringLiteral("coordinates"), QJsonObject{{QStringLiteral("column"), 0},
                                                                                                        {QStringLiteral("row"), 0}}},
                                                            {QStringLiteral("state"), 0},
                                                            {QStringLiteral("isInMultiAction"), false},
                                                            {QStringLiteral("controller"), QStringLiteral("Keypad")}}}},
                   true, QStringLiteral("own action leaves the screen")),
            mark(QStringLiteral("sleep and wake")),
            expect({{QStringLiteral("event"), QStringLiteral("deviceDidDisconnect")}, {QStringLiteral("device"), device}},
                   false, QStringLiteral("the keypad closes for the sleep")),
            expect({{QStringLiteral("event"), QStringLiteral("systemDidWakeUp")}}, true, QStringLiteral("wake-up")),
        }), {
            // The view tells its cells when its page goes, as a profile change does.
            {QStringLiteral("leave the page"), [&] { window->actionCanvas()->getDeviceWidget(kModel, kSerial)->willDisappear(); }},
            {QStringLiteral("sleep and wake"), [&] {
                 // The callback drives the window through its fake source of system events. A
                 // failing check in here leaves only the lambda; the peer run around it continues.
                 KXFakeSystemEventSource *source = KXFakeSystemEventSource::last();
                 QVERIFY(source);
                 // The spy has to exist before sleep(), or a disconnection announced at once would
                 // be missed.
                 QSignalSpy gone(window->actionCanvas(), &KXActionCanvasWidget::sigDeviceDisconnected);
                 source->sleep();
                 // The sleeping flag is expected as soon as sleep() returns, while the keypad's
                 // disconnection may need the event loop. Waking only after that signal keeps
                 // deviceDidDisconnect ahead of systemDidWakeUp, the order in which the script
                 // expects them.
                 QVERIFY(server->getIsSleeping());
                 QTRY_COMPARE(gone.count(), 1);
                 source->wake();
                 QVERIFY(!server->getIsSleeping());
             }},
        });
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The peer's end and the server's notice of it are separate events, so this waits up to 30
        // seconds. A count of one also shows that no second connection was closed in the meantime.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 30000);

        // The title a plugin sets is looked for in the cell's temporary display string. The
        // foreign cell's string must still be empty further down, or "Hijack" has got through.
        QCOMPARE(own->record().getTmpDisplayString(), QStringLiteral("Hello"));
        QCOMPARE(own->record().getActionData().Settings, ownSettings);
        // Read without waiting, so the new settings must have been written to the profile by the
        // time the connection is closed.
        QCOMPARE(storedAction(QStringLiteral("0,0")).value(QStringLiteral("Settings")).toObject(), ownSettings);
        QCOMPARE(foreign->record().getTmpDisplayString(), QString());
        // The fixture gives the foreign action the settings {"mine": true}, so a replacement by
        // {"stolen": true} would show both here and on disk. The outer parentheses are needed
        // because the preprocessor would otherwise split the macro's arguments at commas inside
        // braces.
        QCOMPARE(foreign->record().getActionData().Settings, (QJsonObject{{QStringLiteral("mine"), true}}));
        QCOMPARE(storedAction(QStringLiteral("1,0")).value(QStringLiteral("Settings")).toObject(),
                 (QJsonObject{{QStringLiteral("mine"), true}}));
        // One warning for each foreign command: setTitle, setSettings and getSettings. Adding such
        // a command to the script changes this number.
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("names an action of another plugin")).size(), 3);
        // The store is keyed by the plugin's folder name, ending included, not by the shorter
        // prefix of its action UUIDs.
        QVERIFY(KXGlobalSettingsManager::readData(QStringLiteral("com.example.alpha.kxPlugin")).isValid());
    }

    // A UUID the manager never issued does not register, and its commands reach no cell.
    void anUnissuedUUIDIsRefused()
    {
        KXPluginServer *server = KXPluginServer::existingInstance();
        QVERIFY(server);
        // The first argument of this signal is read below as the registering UUID. Counting the
        // signals would not do, since other plugins may register during the run.
        QSignalSpy registered(server, &KXPluginServer::sigRegisterPlugin);
        // The title command follows directly on the refused registration over the same connection,
        // so it also tests a command that arrives before the peer has seen the close. Code 1008 is
        // the WebSocket status for a policy violation.
        const PeerRun run = runPeer(server->getServerPort(),
                                    script({
                                        registerPlugin(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")),
                                        send(command(QStringLiteral("setTitle"), kOwnContext,
                                                     {{QStringLiteral("title"), QStringLiteral("X")}})),
                                        expectClosed(1008),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The window's own built-in plugins may register meanwhile; the unissued UUID never does.
        for (const QList<QVariant> &registration : registered)
            QVERIFY(registration.first().toString() != QLatin1String("0123456789ABCDEF0123456789ABCDEF"));
        // An empty string means the "X" never arrived; the cell is looked up only now, after the
        // connection has been closed.
        QCOMPARE(cellWith(kCount)->record().getTmpDisplayString(), QString());
    }

    // The window's end takes the plugin system with it, and nothing is left pointing at it.
    void theWindowReleasesThePluginSystem()
    {
        // A QPointer turns null when its object is destroyed, so this notices the server's actual
        // deletion and not just the clearing of the instance pointer.
        QPointer<KXPluginServer> server = KXPluginServer::existingInstance();
        QVERIFY(server);
        // Compared before the window goes, so that the null found afterwards is known to be a
        // change.
        QCOMPARE(Kexora::installedPluginServer(), server.data());
        // The checks follow with no event loop in between: the server and manager must be gone
        // when the window's destructor returns, and a deferred deletion would fail here.
        window.reset();
        QVERIFY(!server);
        QVERIFY(!KXPluginServer::existingInstance());
        QVERIFY(KXPluginManager::isInstancePointerRelease());
        QVERIFY(!Kexora::installedPluginServer());
        // What the canvas asks of the plugin system now goes nowhere and finds nothing.
        KXServices::get<PluginConnectionServices>().deviceDidDisconnect(QStringLiteral("Xustor338V3"),
                                                                        QStringLiteral("SN1"));
        KXServices::get<PluginLampServices>().deviceDidDisconnect(1, 2, QStringLiteral("L1"));
        // The services stay reachable after the plugin system has ended. The two notifications
        // above must return without harm, and this query must give an empty result.
        QVERIFY(KXServices::get<PluginCommandServices>()
                    .thirdPartyPluginData(QStringLiteral("com.example.alpha"))
                    .isEmpty());
    }

    // A key of the keypad pressed and released reaches the plugin of its action as keyDown and
    // keyUp with the action's context, device and coordinates.
    void aKeyPressReachesItsPlugin()
    {
        KXPluginServer *server = KXPluginServer::existingInstance();
        KXPluginManager *manager = KXPluginManager::existingInstance();
        QVERIFY(server && manager);
        connectPad();
        KXActionCanvasLabel *own = cellWith(kCount);
        QVERIFY(own);
        QCOMPARE(own->record().getContext(), kOwnContext);
        // The key is derived from the cell's own location, so the press lands on the alpha action
        // wherever the keypad numbers it. A negative code would mean that the location has no key.
        const int keyCode = pad->keyCodeForLocation(own->record().getLocation());
        QVERIFY(keyCode >= 0);

        const QString uuid = manager->issuePluginUUID(alphaFolder);
        const QString device = Utilities::deviceId(kModel, kSerial);
        // The event gives the position as numbers, column 0 and row 0, where the manifest has the
        // key "0,0".
        const QJsonObject where{{QStringLiteral("column"), 0}, {QStringLiteral("row"), 0}};
        // The press waits until the three opening events have been received. Press and release
        // hang on separate marks so that the key is let go only after keyDown has arrived, which
        // lets each event be tied to its own cause.
        const PeerRun run =
            runPeer(server->getServerPort(),
                    script({
                        registerPlugin(uuid),
                        expect({{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                                {QStringLiteral("device"), device}},
                               false, QStringLiteral("the open keypad")),
                        expect({{QStringLiteral("event"), QStringLiteral("willAppear")},
                                {QStringLiteral("context"), kOwnContext}},
                               false, QStringLiteral("own action appears")),
                        expect({{QStringLiteral("event"), QStringLiteral("titleParametersDidChange")},
                                {QStringLiteral("context"), kOwnContext}},
                               false, QStringLiteral("own action's title")),
                        mark(QStringLiteral("press")),
                        expect({{QStringLiteral("event"), QStringLiteral("keyDown")},
                                {QStringLiteral("action"), kCount},
                                {QStringLiteral("context"), kOwnContext},
                                {QStringLiteral("device"), device},
                                {QStringLiteral("payload"),
                                 QJsonObject{{QStringLiteral("coordinates"), where},
                                             {QStringLiteral("controller"), QStringLiteral("Keypad")},
                                             {QStringLiteral("state"), 0},
                                             {QStringLiteral("isInMultiAction"), false}}}},
                               false, QStringLiteral("key down")),
                        mark(QStringLiteral("release")),
                        expect({{QStringLiteral("event"), QStringLiteral("keyUp")},
                                {QStringLiteral("action"), kCount},
                                {QStringLiteral("context"), kOwnContext},
                                {QStringLiteral("device"), device},
                                {QStringLiteral("payload"), QJsonObject{{QStringLiteral("coordinates"), where}}}},
                               false, QStringLiteral("key up")),
                    }),
                    {
                        {QStringLiteral("press"), [&] { QVERIFY(pad->pressKey(keyCode)); }},
                        {QStringLiteral("release"), [&] { QVERIFY(pad->releaseKey(keyCode)); }},
                    });
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The counterpart of the next test: with the plugin connected, the key must not carry the
        // warning mark.
        QVERIFY(!own->picture().showWarnMark);
    }

    // The other plugin never registered: its key shows the alert for a moment and the log says
    // why.
    void aKeyWhosePluginIsNotRunningShowsTheAlert()
    {
        connectPad();
        KXActionCanvasLabel *foreign = cellWith(kToggle);
        QVERIFY(foreign);
        // Collecting starts before the click, as the warning may be written while clickKey() is
        // still running.
        KXTest::MessageLog log({QtWarningMsg});
        QVERIFY(pad->clickKey(pad->keyCodeForLocation(foreign->record().getLocation())));
        // The mark may appear only after the event loop has run, so it is waited for; the log is
        // read once it is there.
        QTRY_VERIFY(foreign->picture().showWarnMark);
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("Action not run:")));
        QVERIFY(log.lines(QtWarningMsg).filter(QStringLiteral("not running")).size() >= 1);
        // Nothing here clears the mark: it has to vanish by itself within five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!foreign->picture().showWarnMark, 5000);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// has no header for moc to process.
KX_TEST(TestWindowPlugins)
#include "tst_windowplugins.moc"
