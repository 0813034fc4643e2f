#include "kxtestenv.h"

#include "pluginprotocoltesthelpers.h"

#include "devicemodel/utilities_devicedescription.h"

#include "plugincommandrelay.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The plugin server against a peer others wrote the WebSocket side of (Node and `ws`), with the
// canvas behind it as the main window joins them.

using namespace PluginProtocolTest;
using namespace PluginCommandsTest;

namespace {

const QString kCount = QStringLiteral("com.example.alpha.count");
const QString kSolo = QStringLiteral("com.example.alpha.solo");
const QString kToggle = QStringLiteral("com.example.beta.toggle");
const QString kModel = QStringLiteral("Xustor338V3");
const QString kSerial = QStringLiteral("SN1");

QString deviceOf(const QString &model, const QString &serial)
{
    return Utilities::deviceId(model, serial);
}


// What a registering plugin hears first of the canvas's page: each of its actions appears, with
// its title.
QJsonObject appears(const QString &context)
{
    return PluginProtocolTest::expect({{QStringLiteral("event"), QStringLiteral("willAppear")},
                                       {QStringLiteral("context"), context}},
                                      false, QStringLiteral("appears ") + context);
}

QJsonObject titled(const QString &context)
{
    return PluginProtocolTest::expect({{QStringLiteral("event"), QStringLiteral("titleParametersDidChange")},
                                       {QStringLiteral("context"), context}},
                                      false, QStringLiteral("title of ") + context);
}

// A script in which the plugin registers and hears both its actions on the page appear, then
// takes the steps given.
QJsonObject afterRegistering(const QString &uuid, const QJsonArray &then)
{
    QJsonArray steps{registerPlugin(uuid), appears(QStringLiteral("ctxA")), titled(QStringLiteral("ctxA")),
                     appears(QStringLiteral("ctxS")), titled(QStringLiteral("ctxS"))};
    for (const QJsonValue &step : then)
        steps.append(step);
    return PluginProtocolTest::script(steps);
}

} // namespace

class TestPluginProtocol : public QObject
{
    Q_OBJECT

    Stage stage;
    std::unique_ptr<TestCanvas> canvas;
    KXDeviceDisplayWidget *view = nullptr;
    QList<KXActionCanvasLabel *> cells;
    QString alphaFolder;
    QString betaFolder;
    QString alpha; // registration UUIDs handed out
    QString beta;

    // Waits until the server has handled the end of the peer's registered connection, so every
    // message it sent before has been handled too.
    void waitForClose(QSignalSpy &closed, int count = 1) { QTRY_COMPARE_WITH_TIMEOUT(closed.count(), count, 30000); }

private slots:
    void initTestCase() { QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh"); }

    void init()
    {
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
        alphaFolder = install(QStringLiteral("installed/com.example.alpha.kxPlugin"));
        betaFolder = install(QStringLiteral("installed/com.example.beta.kxPlugin"));
        stage.manager->getPrivatePluginsData();
        stage.manager->getThirdPartyPluginsData();
        alpha = stage.manager->issuePluginUUID(alphaFolder);
        beta = stage.manager->issuePluginUUID(betaFolder);

        canvas = std::make_unique<TestCanvas>();
        view = canvas->createDeviceWidget(kModel, kSerial);
        cells = keyCells(view, 3);
        QCOMPARE(cells.size(), 3);
        place(cells.at(0), kCount, QStringLiteral("ctxA"));
        place(cells.at(1), kToggle, QStringLiteral("ctxB"));
        place(cells.at(2), kSolo, QStringLiteral("ctxS"));
    }

    void cleanup()
    {
        KXPluginManager::setWebViewStandInsForTesting(false);
        canvas.reset();
        leaveCanvas();
        stage.stop();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // ---- Registration and the plugin's own actions --------------------------------------------

    void pluginActsOnlyOnItsOwnActions()
    {
        joinCanvas(stage.server, canvas.get());
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            afterRegistering(
                alpha,
                {
                    send(command(QStringLiteral("setTitle"), QStringLiteral("ctxA"),
                                 {{QStringLiteral("title"), QStringLiteral("Hello")}})),
                    send(command(QStringLiteral("setSettings"), QStringLiteral("ctxA"),
                                 {{QStringLiteral("volume"), 7}})),
                    // Another plugin's action: refused.
                    send(command(QStringLiteral("setSettings"), QStringLiteral("ctxB"),
                                 {{QStringLiteral("stolen"), true}})),
                    send(command(QStringLiteral("setTitle"), QStringLiteral("ctxB"),
                                 {{QStringLiteral("title"), QStringLiteral("Hijack")}})),
                    send(command(QStringLiteral("getSettings"), QStringLiteral("ctxB"))),
                    send(command(QStringLiteral("getSettings"), QStringLiteral("ctxA"))),
                    expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                            {QStringLiteral("action"), kCount},
                            {QStringLiteral("context"), QStringLiteral("ctxA")},
                            {QStringLiteral("device"), deviceOf(cells.at(0)->record().getCurrentDeviceUUID(),
                                                                cells.at(0)->record().getSerialNumber())},
                            {QStringLiteral("payload"),
                             QJsonObject{{QStringLiteral("settings"), QJsonObject{{QStringLiteral("volume"), 7}}},
                                         {QStringLiteral("coordinates"),
                                          QJsonObject{{QStringLiteral("column"), cells.at(0)->record().getColumn()},
                                                      {QStringLiteral("row"), cells.at(0)->record().getRow()}}},
                                         {QStringLiteral("state"), 0},
                                         {QStringLiteral("isInMultiAction"), false},
                                         {QStringLiteral("controller"), QStringLiteral("Keypad")}}}},
                           true, QStringLiteral("own settings")),
                    send(command(QStringLiteral("setGlobalSettings"), QStringLiteral("ctxA"),
                                 {{QStringLiteral("token"), QStringLiteral("t1")}})),
                    send(command(QStringLiteral("getGlobalSettings"), QStringLiteral("ctxA"))),
                    expect({{QStringLiteral("event"), QStringLiteral("didReceiveGlobalSettings")},
                            {QStringLiteral("payload"),
                             QJsonObject{{QStringLiteral("settings"),
                                          QJsonObject{{QStringLiteral("token"), QStringLiteral("t1")}}}}}},
                           true, QStringLiteral("global settings")),
                }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QCOMPARE(cells.at(0)->record().getTmpDisplayString(), QStringLiteral("Hello"));
        QCOMPARE(cells.at(0)->record().getActionData().Settings, (QJsonObject{{QStringLiteral("volume"), 7}}));
        QCOMPARE(cells.at(1)->record().getTmpDisplayString(), QString());
        QCOMPARE(cells.at(1)->record().getActionData().Settings, QJsonObject());
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("names an action of another plugin")).size(), 3);
        // The plugin whose connection closed is stopped, to be started again under a new UUID.
        QTRY_COMPARE(stage.manager->getPluginCode(alpha).folderName, QString());
    }

    // A message for another plugin's inspector, or to that plugin as its inspector, is refused
    // alike whether the inspector is open or closed: one line naming the sending plugin and the
    // action, never the UUID it registered with. Its own action's closed inspector is no refusal.
    void anotherPluginsInspectorIsRefusedOpenOrClosed_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("open");
        QTest::newRow("to the inspector, closed")
            << QStringLiteral("sendToPropertyInspector") << QStringLiteral("ctxB") << false;
        QTest::newRow("to the inspector, open")
            << QStringLiteral("sendToPropertyInspector") << QStringLiteral("ctxB") << true;
        QTest::newRow("as the inspector, closed") << QStringLiteral("sendToPlugin") << QStringLiteral("piB") << false;
        QTest::newRow("as the inspector, open") << QStringLiteral("sendToPlugin") << QStringLiteral("piB") << true;
    }
    void anotherPluginsInspectorIsRefusedOpenOrClosed()
    {
        QFETCH(QString, event);
        QFETCH(QString, context);
        QFETCH(bool, open);
        joinCanvas(stage.server, canvas.get());
        cells.at(1)->record().setPropertyInspectorContext(QStringLiteral("piB"));
        if (open)
            cells.at(1)->changeToClickStyles();
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run =
            runPeer(stage.server->getServerPort(),
                    afterRegistering(alpha, {
                                                send(command(event, context, {{QStringLiteral("note"), 1}})),
                                                send(command(QStringLiteral("sendToPropertyInspector"),
                                                             QStringLiteral("ctxA"), {{QStringLiteral("note"), 2}})),
                                                greeting(),
                                                greetingAnswered(),
                                            }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        const QStringList refused = log.lines(QtWarningMsg).filter(QStringLiteral("refused"));
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().startsWith(event + QStringLiteral(" refused"))
                     && refused.first().contains(QStringLiteral("com.example.alpha.kxPlugin"))
                     && refused.first().contains(QStringLiteral("ctxB")),
                 qPrintable(refused.first()));
        QVERIFY2(!refused.first().contains(alpha), qPrintable(refused.first()));
    }

    void eventsReachOnlyARegisteredPlugin()
    {
        const QString device = deviceOf(kModel, kSerial);
        const QJsonObject settings{{QStringLiteral("v"), 1}};
        // An action at a place of the keypad, with the settings above.
        const auto at = [&](const QString &action, const QString &context, const QString &controller, int column,
                            int row, int state, bool isInMultiAction) {
            return ActionAddress{action,   context, kModel, kSerial, controller,
                                 settings, column,  row,    state,   isInMultiAction};
        };
        auto fire = [&] {
            KXPluginServer *s = stage.server;
            s->keyDown(at(kCount, QStringLiteral("ctxA"), QStringLiteral("Keypad"), 1, 0, 1, false));
            s->keyUp(at(kSolo, QStringLiteral("ctxS"), QStringLiteral("Keypad"), 2, 1, 0, true), QPoint(3, 4), true);
            s->sendDeviceCoordinates(at(kCount, QStringLiteral("ctxA"), QStringLiteral("Information"), 0, 0, 0, false),
                                     QPoint(5, 6), false);
            s->dialDown(at(kCount, QStringLiteral("ctxA"), QStringLiteral("Knob"), 1, 2, 0, false));
            s->dialRotate(at(kCount, QStringLiteral("ctxA"), QString(), 1, 2, 0, false), -1, true);
            s->willAppear(at(kCount, QStringLiteral("ctxA"), QStringLiteral("Keypad"), 1, 0, 1, false));
            ActionTitle title;
            title.title = QStringLiteral("T");
            title.fontFamily = QStringLiteral("Noto Sans");
            title.fontSize = 0;
            title.italic = true;
            title.bold = true;
            title.underline = false;
            title.showTitle = true;
            title.colour = QStringLiteral("#ff0000");
            s->titleParametersDidChange(at(kCount, QStringLiteral("ctxA"), QStringLiteral("Keypad"), 1, 0, 0, false),
                                        title);
            s->propertyInspectorDidAppear(at(kCount, QStringLiteral("ctxA"), QString(), 0, 0, 0, false));
            // No context: nothing.
            s->propertyInspectorDidAppear(at(kCount, QString(), QString(), 0, 0, 0, false));
            s->keyDown(at(kToggle, QStringLiteral("ctxB"), QStringLiteral("Keypad"), 0, 0, 0, false));
            s->deviceDidConnect(kModel, QStringLiteral("Pad"), kSerial);
            s->deviceDidConnect(alpha, 0x1234, 0xabcd, QStringLiteral("L1"));
            s->applicationDidLaunch(alpha, QStringLiteral("com.example.editor"));
            s->applicationDidLaunch(alpha, QString()); // no application: nothing
            s->sendGlobalEvent(QStringLiteral("systemDidWakeUp"), QString(), QString());
            s->sendToPlugin(kCount, QStringLiteral("ctxA"),
                            QStringLiteral(R"({"event":"sendToPlugin","context":"theirs","payload":{"a":1}})"));
            s->sendToPlugin(kCount, QStringLiteral("ctxA"), QStringLiteral("not json"));
            s->deviceDidDisconnect(kModel, kSerial);
        };
        const QJsonObject coordinates{{QStringLiteral("column"), 1}, {QStringLiteral("row"), 0}};
        const QJsonObject dialCoordinates{{QStringLiteral("column"), 1}, {QStringLiteral("row"), 2}};
        auto event = [&](const QString &name, const QString &action, const QString &context,
                         const QJsonObject &payload) {
            QJsonObject message{{QStringLiteral("event"), name},
                                {QStringLiteral("action"), action},
                                {QStringLiteral("context"), context},
                                {QStringLiteral("device"), device}};
            if (!payload.isEmpty())
                message.insert(QStringLiteral("payload"), payload);
            return message;
        };
        QJsonObject lightInfo = Utilities::getDeviceInfo(0x1234, 0xabcd, QStringLiteral("L1"));
        const QString lightDevice = lightInfo.take(QStringLiteral("id")).toString();
        QJsonObject padInfo = Utilities::getDeviceInfo(kModel, kSerial);
        padInfo.remove(QStringLiteral("id"));

        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            script({
                mark(QStringLiteral("before")), // nothing reaches a peer that has not registered
                registerPlugin(alpha),
                greeting(),
                greetingAnswered(),
                mark(QStringLiteral("registered")),
                expect(event(QStringLiteral("keyDown"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("controller"), QStringLiteral("Keypad")},
                              {QStringLiteral("settings"), settings},
                              {QStringLiteral("coordinates"), coordinates},
                              {QStringLiteral("state"), 1},
                              {QStringLiteral("userDesiredState"), 0},
                              {QStringLiteral("isInMultiAction"), false}}),
                       true, QStringLiteral("keyDown")),
                expect(
                    QJsonObject{{QStringLiteral("event"), QStringLiteral("keyUp")},
                                {QStringLiteral("action"), kSolo},
                                {QStringLiteral("context"), QStringLiteral("ctxS")},
                                {QStringLiteral("device"), device},
                                {QStringLiteral("mouse"), QJsonObject{{QStringLiteral("point"), QJsonArray{3, 4}},
                                                                      {QStringLiteral("left"), true}}},
                                {QStringLiteral("payload"),
                                 QJsonObject{{QStringLiteral("controller"), QStringLiteral("Keypad")},
                                             {QStringLiteral("settings"), settings},
                                             {QStringLiteral("coordinates"),
                                              QJsonObject{{QStringLiteral("column"), 2}, {QStringLiteral("row"), 1}}},
                                             {QStringLiteral("state"), 0},
                                             {QStringLiteral("userDesiredState"), 1},
                                             {QStringLiteral("isInMultiAction"), true}}}},
                    true, QStringLiteral("keyUp with a point")),
                expect(event(QStringLiteral("deviceCoordinates"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("controller"), QStringLiteral("Information")},
                              {QStringLiteral("settings"), settings},
                              {QStringLiteral("coordinates"),
                               QJsonObject{{QStringLiteral("column"), 0}, {QStringLiteral("row"), 0}}},
                              {QStringLiteral("state"), 0},
                              {QStringLiteral("point"), QJsonArray{5, 6}},
                              {QStringLiteral("left"), false},
                              {QStringLiteral("userDesiredState"), 0},
                              {QStringLiteral("isInMultiAction"), false}}),
                       true, QStringLiteral("deviceCoordinates")),
                expect(event(QStringLiteral("dialDown"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("controller"), QStringLiteral("Knob")},
                              {QStringLiteral("settings"), settings},
                              {QStringLiteral("coordinates"), dialCoordinates}}),
                       true, QStringLiteral("dialDown")),
                expect(event(QStringLiteral("dialRotate"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("settings"), settings},
                              {QStringLiteral("coordinates"), dialCoordinates},
                              {QStringLiteral("ticks"), -1},
                              {QStringLiteral("pressed"), true}}),
                       true, QStringLiteral("dialRotate")),
                expect(event(QStringLiteral("willAppear"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("settings"), settings},
                              {QStringLiteral("coordinates"), coordinates},
                              {QStringLiteral("controller"), QStringLiteral("Keypad")},
                              {QStringLiteral("state"), 1},
                              {QStringLiteral("isInMultiAction"), false}}),
                       true, QStringLiteral("willAppear")),
                expect(event(QStringLiteral("titleParametersDidChange"), kCount, QStringLiteral("ctxA"),
                             {{QStringLiteral("coordinates"), coordinates},
                              {QStringLiteral("settings"), settings},
                              {QStringLiteral("state"), 0},
                              {QStringLiteral("title"), QStringLiteral("T")},
                              {QStringLiteral("controller"), QStringLiteral("Keypad")},
                              {QStringLiteral("titleParameters"),
                               QJsonObject{{QStringLiteral("fontFamily"), QStringLiteral("Noto Sans")},
                                           {QStringLiteral("fontSize"), 0},
                                           {QStringLiteral("fontStyle"), QStringLiteral("Bold Italic")},
                                           {QStringLiteral("fontUnderline"), false},
                                           {QStringLiteral("showTitle"), true},
                                           {QStringLiteral("titleAlignment"), QString()},
                                           {QStringLiteral("titleColor"), QStringLiteral("#ff0000")}}}}),
                       true, QStringLiteral("titleParametersDidChange")),
                expect(event(QStringLiteral("propertyInspectorDidAppear"), kCount, QStringLiteral("ctxA"),
                             QJsonObject()),
                       true, QStringLiteral("propertyInspectorDidAppear")),
                expect({{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                        {QStringLiteral("device"), device},
                        {QStringLiteral("deviceInfo"), padInfo}},
                       true, QStringLiteral("deviceDidConnect")),
                expect({{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
                        {QStringLiteral("device"), lightDevice},
                        {QStringLiteral("deviceInfo"), lightInfo}},
                       true, QStringLiteral("light deviceDidConnect")),
                expect({{QStringLiteral("event"), QStringLiteral("applicationDidLaunch")},
                        {QStringLiteral("payload"),
                         QJsonObject{{QStringLiteral("application"), QStringLiteral("com.example.editor")}}}},
                       true, QStringLiteral("applicationDidLaunch")),
                expect({{QStringLiteral("event"), QStringLiteral("systemDidWakeUp")}}, true,
                       QStringLiteral("systemDidWakeUp")),
                expect({{QStringLiteral("event"), QStringLiteral("sendToPlugin")},
                        {QStringLiteral("context"), QStringLiteral("ctxA")},
                        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("a"), 1}}}},
                       true, QStringLiteral("relayed")),
                expect({{QStringLiteral("context"), QStringLiteral("ctxA")}}, true, QStringLiteral("relayed text")),
                expect({{QStringLiteral("event"), QStringLiteral("deviceDidDisconnect")},
                        {QStringLiteral("device"), device}},
                       true, QStringLiteral("deviceDidDisconnect")),
            }),
            {{QStringLiteral("before"), fire}, {QStringLiteral("registered"), fire}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
    }

    // ---- Refusals ---------------------------------------------------------------------------

    void refusedRegistrations_data()
    {
        QTest::addColumn<QString>("kind"); // which UUID the peer registers with
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("logged");
        QTest::newRow("never handed out") << "unknown"
                                          << "registerPlugin"
                                          << "not handed out";
        QTest::newRow("inspector UUID as a plugin") << "inspector"
                                                    << "registerPlugin"
                                                    << "other kind";
        QTest::newRow("plugin UUID as an inspector") << "alpha"
                                                     << "registerPropertyInspector"
                                                     << "other kind";
        QTest::newRow("used before") << "spent"
                                     << "registerPlugin"
                                     << "has closed";
    }
    void refusedRegistrations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, event);
        QFETCH(QString, logged);
        joinCanvas(stage.server, canvas.get());
        QString uuid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        if (kind == QLatin1String("inspector"))
            uuid = stage.manager->issuePropertyInspectorUUID(alphaFolder);
        if (kind == QLatin1String("alpha") || kind == QLatin1String("spent"))
            uuid = alpha;
        if (kind == QLatin1String("spent")) {
            QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
            const PeerRun first = runPeer(stage.server->getServerPort(), script({registerPlugin(alpha)}));
            QVERIFY2(first.passed(), qPrintable(first.transcript()));
            waitForClose(closed);
        }
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        send({{QStringLiteral("event"), event}, {QStringLiteral("uuid"), uuid}}),
                                        send(command(QStringLiteral("setTitle"), QStringLiteral("ctxA"),
                                                     {{QStringLiteral("title"), QStringLiteral("X")}})),
                                        expectClosed(1008),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QCOMPARE(registered.count(), 0);
        QCOMPARE(cells.at(0)->record().getTmpDisplayString(), QString());
        QVERIFY2(!log.lines(QtWarningMsg).filter(logged).isEmpty(), qPrintable(log.lines().join('\n')));
    }

    void webSitesCannotConnect_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("refused");
        QTest::newRow("https site") << "https://example.com" << true;
        QTest::newRow("local http page") << "http://localhost:8080" << true;
        QTest::newRow("application page") << "file://" << false;
        QTest::newRow("opaque origin") << "null" << false;
    }
    void webSitesCannotConnect()
    {
        QFETCH(QString, origin);
        QFETCH(bool, refused);
        KXTest::MessageLog log({QtWarningMsg});
        QJsonObject steps = refused ? script({QJsonObject{{QStringLiteral("expectRefused"), 403}}})
                                    : script({registerPlugin(alpha),
                                              send(command(QStringLiteral("logMessage"), QString(),
                                                           {{QStringLiteral("message"), QStringLiteral("hi")}})),
                                              send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                                              expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}})});
        steps.insert(QStringLiteral("origin"), origin);
        const PeerRun run = runPeer(stage.server->getServerPort(), steps);
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QCOMPARE(!log.lines(QtWarningMsg).filter(QStringLiteral("refused a connection from the web site")).isEmpty(),
                 refused);
    }

    void commandsBeforeRegistrationAreDropped()
    {
        joinCanvas(stage.server, canvas.get());
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            script({
                send(command(QStringLiteral("setTitle"), QStringLiteral("ctxA"),
                             {{QStringLiteral("title"), QStringLiteral("Early")}})),
                send(command(QStringLiteral("setSettings"), QStringLiteral("ctxA"), {{QStringLiteral("early"), true}})),
                registerPlugin(alpha),
                appears(QStringLiteral("ctxA")),
                titled(QStringLiteral("ctxA")),
                appears(QStringLiteral("ctxS")),
                titled(QStringLiteral("ctxS")),
                send(command(QStringLiteral("getSettings"), QStringLiteral("ctxA"))),
                expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), QJsonObject()}}}}),
            }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QCOMPARE(cells.at(0)->record().getTmpDisplayString(), QString());
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("unregistered connection")).size(), 1);
    }

    // The sender travels in the command: handled later from the event queue, a plugin's command
    // still acts on its own action and is still refused on another plugin's.
    void aQueuedCommandKeepsItsSender()
    {
        joinCanvas(stage.server, canvas.get());
        CommandRelay relay(stage.server, CommandRelay::Queued);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run =
            runPeer(stage.server->getServerPort(),
                    afterRegistering(alpha, {
                                                send(command(QStringLiteral("setTitle"), QStringLiteral("ctxA"),
                                                             {{QStringLiteral("title"), QStringLiteral("Mine")}})),
                                                send(command(QStringLiteral("setTitle"), QStringLiteral("ctxB"),
                                                             {{QStringLiteral("title"), QStringLiteral("Hijack")}})),
                                                send(command(QStringLiteral("setSettings"), QStringLiteral("ctxB"),
                                                             {{QStringLiteral("stolen"), true}})),
                                                send(command(QStringLiteral("getSettings"), QStringLiteral("ctxA"))),
                                                expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                                                        {QStringLiteral("context"), QStringLiteral("ctxA")}},
                                                       false, QStringLiteral("own settings, answered from the queue")),
                                            }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QTRY_COMPARE_WITH_TIMEOUT(relay.passedOn, int(relay.heard.size()), 30000);
        QCOMPARE(relay.argumentsOf(QStringLiteral("setTitle")).size(), 2);
        QCOMPARE(cells.at(0)->record().getTmpDisplayString(), QStringLiteral("Mine"));
        QCOMPARE(cells.at(1)->record().getTmpDisplayString(), QString());
        QCOMPARE(cells.at(1)->record().getActionData().Settings, QJsonObject());
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("names an action of another plugin")).size(), 2);
    }

    // A key event goes out the moment it is sent: the plugin's connection does not hold small
    // writes back until the peer acknowledges the one before.
    void keyEventsAreNotHeldBack()
    {
        joinCanvas(stage.server, canvas.get());
        QList<QVariant> options;
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    afterRegistering(alpha,
                                                     {
                                                         mark(QStringLiteral("connected")),
                                                     }),
                                    {{QStringLiteral("connected"), [&] {
                                          for (QTcpSocket *connection : stage.server->findChildren<QTcpSocket *>())
                                              if (connection->state() == QAbstractSocket::ConnectedState)
                                                  options.append(
                                                      connection->socketOption(QAbstractSocket::LowDelayOption));
                                      }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QVERIFY(!options.isEmpty());
        for (const QVariant &option : std::as_const(options))
            QCOMPARE(option.toInt(), 1);
    }

    // A press is written without building its document: the bytes are the document writer's
    // for the same members, whatever the strings and settings hold.
    void keyEventsAreWrittenAsTheDocumentWritesThem_data()
    {
        QTest::addColumn<QString>("text"); // the context, controller and device
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<int>("number"); // column, row and state
        QTest::newRow("plain") << QStringLiteral("ctx-1") << QJsonObject() << 0;
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c/") << QJsonObject{{"k", "v"}} << 3;
        QTest::newRow("control characters") << QStringLiteral("\t\n\r\b\f\x01\x1f\x7f") << QJsonObject() << 1;
        QTest::newRow("beyond ASCII") << QStringLiteral("键 é \U0001F600 \u2028")
                                      << QJsonObject{{"键", QJsonArray{1.5, -2, true, QJsonValue()}}} << 12;
        QTest::newRow("lone surrogates") << (QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdc00))
                                         << QJsonObject() << 2;
        QTest::newRow("negative and nested")
            << QString() << QJsonObject{{"z", QJsonObject{{"b", 1e300}, {"a", -0.25}}}, {"a", "x\"y"}} << -7;
    }

    void keyEventsAreWrittenAsTheDocumentWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(QJsonObject, settings);
        QFETCH(int, number);
        for (const bool inMultiAction : {false, true}) {
            const ActionAddress address{kCount + text, text,   kModel,     kSerial,    text,
                                        settings,      number, number + 1, number * 2, inMultiAction};
            const QString device = text + QStringLiteral("-device");
            const QJsonObject expected{{QStringLiteral("action"), address.action},
                                       {QStringLiteral("context"), address.context},
                                       {QStringLiteral("device"), device},
                                       {QStringLiteral("event"), QStringLiteral("keyUp")},
                                       {QStringLiteral("payload"),
                                        QJsonObject{{QStringLiteral("controller"), address.controller},
                                                    {QStringLiteral("settings"), settings},
                                                    {QStringLiteral("coordinates"),
                                                     QJsonObject{{QStringLiteral("column"), address.column},
                                                                 {QStringLiteral("row"), address.row}}},
                                                    {QStringLiteral("state"), address.state},
                                                    {QStringLiteral("userDesiredState"), inMultiAction ? 0 : 1},
                                                    {QStringLiteral("isInMultiAction"), inMultiAction}}}};
            QCOMPARE(keyEventText(QStringLiteral("keyUp"), address, device, inMultiAction ? 0 : 1),
                     QJsonDocument(expected).toJson(QJsonDocument::Compact));
        }
    }

    // ---- Bad input ----------------------------------------------------------------------------

    void badInputIsDroppedOncePerKindAndTheConnectionGoesOn()
    {
        joinCanvas(stage.server, canvas.get());
        CommandRelay relay(stage.server);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const QJsonObject getSettings = command(QStringLiteral("getSettings"), QStringLiteral("ctxA"));
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            afterRegistering(
                alpha,
                {
                    sendText(QStringLiteral("not json{")),
                    sendText(QStringLiteral("{\"also\": not json}")),
                    sendText(QStringLiteral("[1,2]")),
                    send({{QStringLiteral("event"), 5}}),
                    send({{QStringLiteral("event"), QStringLiteral("setTitle")}, {QStringLiteral("context"), 7}}),
                    send({{QStringLiteral("event"), QStringLiteral("setTitle")},
                          {QStringLiteral("context"), QStringLiteral("ctxA")},
                          {QStringLiteral("payload"), QStringLiteral("x")}}),
                    send(command(QStringLiteral("noSuchEvent"), QStringLiteral("ctxA"))),
                    send({{QStringLiteral("event"), QStringLiteral("setTitle")}}),
                    send({{QStringLiteral("context"), QStringLiteral("ctxA")}}),
                    send(command(QStringLiteral("keyDown"), QStringLiteral("ctxA"))), // an echo: ignored silently
                    send(command(QStringLiteral("setImage"), QStringLiteral("ctxA"),
                                 {{QStringLiteral("image"), QStringLiteral("a.png")},
                                  {QStringLiteral("target"), QStringLiteral("2")}})),
                    QJsonObject{{QStringLiteral("sendBinary"), getSettings}},
                    expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                            {QStringLiteral("context"), QStringLiteral("ctxA")}},
                           false, QStringLiteral("binary frame handled, connection alive")),
                }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        const QList<QVariantList> titles = relay.argumentsOf(QStringLiteral("setTitle"));
        const QList<QVariantList> images = relay.argumentsOf(QStringLiteral("setImage"));
        QCOMPARE(titles.count(), 0);
        QCOMPARE(images.count(), 1);
        QCOMPARE(images.at(0).at(2).toInt(), 0); // a target of the wrong type counts as 0
        const QStringList lines = log.lines(QtWarningMsg);
        const QStringList kinds{QStringLiteral("not JSON"),
                                QStringLiteral("not a JSON object"),
                                QStringLiteral("wrong type of \"event\""),
                                QStringLiteral("wrong type of \"context\""),
                                QStringLiteral("wrong type of \"payload\""),
                                QStringLiteral("unknown event"),
                                QStringLiteral("missing \"context\""),
                                QStringLiteral("missing \"event\""),
                                QStringLiteral("payload member of the wrong type")};
        for (const QString &kind : kinds)
            QVERIFY2(lines.filter(QStringLiteral(": ") + kind).size() == 1,
                     qPrintable(kind + QLatin1Char('\n') + lines.join('\n')));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("keyDown")));
    }

    // A plugin that sends events the server does not take hears of each name once, however often
    // it sends them; its own log lines reach the application's log.
    void eachEventNotTakenIsToldOnceByName()
    {
        joinCanvas(stage.server, canvas.get());
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg, QtInfoMsg});
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            afterRegistering(alpha, {
                                        send(command(QStringLiteral("setFeedbackLayout"), QStringLiteral("ctxA"))),
                                        send(command(QStringLiteral("setTriggerDescription"), QStringLiteral("ctxA"))),
                                        send(command(QStringLiteral("setFeedbackLayout"), QStringLiteral("ctxA"))),
                                        send(command(QStringLiteral("logMessage"), QStringLiteral("ctxA"),
                                                     {{QStringLiteral("message"), QStringLiteral("plugin says hi")}})),
                                        send(command(QStringLiteral("getSettings"), QStringLiteral("ctxA"))),
                                        expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                                                {QStringLiteral("context"), QStringLiteral("ctxA")}},
                                               false, QStringLiteral("everything before handled")),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        const QStringList warnings = log.lines(QtWarningMsg).filter(QStringLiteral(": unknown event"));
        QCOMPARE(warnings.filter(QStringLiteral("setFeedbackLayout")).size(), 1);
        QCOMPARE(warnings.filter(QStringLiteral("setTriggerDescription")).size(), 1);
        QCOMPARE(log.lines(QtInfoMsg).filter(QStringLiteral("plugin says hi")).size(), 1);
    }

    // A message over the limit is refused as soon as its frame header announces it: the
    // server never waits for (nor holds) the bytes, and the connection closes as "too big".
    void aMessageOverTheLimitIsRefusedAtItsHeader_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::newRow("one byte over") << KXPluginServer::maximumMessageBytes + 1;
        QTest::newRow("50 MB") << qint64(50) * 1000 * 1000;
    }
    void aMessageOverTheLimitIsRefusedAtItsHeader()
    {
        QFETCH(qint64, announced);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                                        expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}}, false,
                                               QStringLiteral("registered")),
                                        // Only the start of the frame comes: a server that waited for all of it would
                                        // never close.
                                        QJsonObject{{QStringLiteral("sendFrameStart"), double(announced)}},
                                        expectClosed(1009),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("refused a message: message too large")).size(), 1);
    }

    // A message over the limit sent whole: the client is still sending when the server refuses
    // it, and hears the refusal as a close with 1009, not as a connection cut off.
    void aWholeMessageOverTheLimitIsClosedAsTooBig()
    {
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                                        expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}}, false,
                                               QStringLiteral("registered")),
                                        QJsonObject{{QStringLiteral("sendLarge"),
                                                     double(KXPluginServer::maximumMessageBytes + 3 * 1024 * 1024)}},
                                        expectClosed(1009),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("refused a message: message too large")).size(), 1);
    }

    void aFloodIsCutAndTheConnectionGoesOn()
    {
        stage.stop();
        KXPluginServer::setFloodLimitForTesting(50, 600000);
        stage.start();
        alpha = stage.manager->issuePluginUUID(install(QStringLiteral("installed/com.example.alpha.kxPlugin")));
        stage.manager->getThirdPartyPluginsData();
        QSignalSpy printed(stage.server, &KXPluginServer::sigPrintLog);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        auto ping = [this] {
            stage.server->keyDown(ActionAddress{
                kCount, QStringLiteral("ctxA"), kModel, kSerial, QStringLiteral("Keypad"), {}, 0, 0, 0, false});
        };
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        greeting(),
                                        greetingAnswered(),
                                        QJsonObject{{QStringLiteral("sendRepeated"),
                                                     command(QStringLiteral("logMessage"), QString(),
                                                             {{QStringLiteral("message"), QStringLiteral("m")}})},
                                                    {QStringLiteral("count"), 200}},
                                        mark(QStringLiteral("flooded")),
                                        expect({{QStringLiteral("event"), QStringLiteral("keyDown")}}, false,
                                               QStringLiteral("still connected")),
                                    }),
                                    {{QStringLiteral("flooded"), ping}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QCOMPARE(printed.count(), 48); // the registration and the greeting were the first two of the 50
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral(": flood")).size(), 1);
    }

    // ---- Every command kind -----------------------------------------------------------------------

    void everyCommandReachesTheHandlerWithItsSender()
    {
        CommandRelay relay(stage.server);
        KXPluginServer *s = stage.server;
        auto full = [](const QString &event, const QJsonObject &payload = QJsonObject()) {
            QJsonObject message{{QStringLiteral("event"), event},
                                {QStringLiteral("action"), kCount},
                                {QStringLiteral("context"), QStringLiteral("ctxA")},
                                {QStringLiteral("device"), QStringLiteral("dev1")}};
            if (!payload.isEmpty())
                message.insert(QStringLiteral("payload"), payload);
            return message;
        };
        const QString sensors = QStringLiteral(R"({"event":"getDetectedSensorsData"})");
        const QString toPlugin = QStringLiteral(R"({"event":"sendToPlugin", "context":"ctxA","payload":{"k":2}})");
        const PeerRun run = runPeer(
            s->getServerPort(),
            script({
                registerPlugin(alpha),
                send(full(QStringLiteral("keyDown"))),
                send(full(QStringLiteral("setTitle"), {{QStringLiteral("title"), QStringLiteral("T")}})),
                send(full(QStringLiteral("setAcImgTop"),
                          {{QStringLiteral("image"), QStringLiteral("data:image/png;base64,AA==")}})),
                send(full(QStringLiteral("setImage"), {{QStringLiteral("image"), QStringLiteral("i.png")},
                                                       {QStringLiteral("target"), 2},
                                                       {QStringLiteral("state"), 1}})),
                send(full(QStringLiteral("showAlert"))),
                send(full(QStringLiteral("showOk"))),
                send(full(QStringLiteral("getSettings"))),
                send(full(QStringLiteral("exitFullScreen"))),
                send(full(QStringLiteral("setSettings"), {{QStringLiteral("a"), 1}})),
                send(full(QStringLiteral("getGlobalSettings"))),
                send(full(QStringLiteral("setGlobalSettings"), {{QStringLiteral("g"), true}})),
                send(full(QStringLiteral("setState"))),
                send(full(QStringLiteral("switchToProfile"), {{QStringLiteral("profile"), QStringLiteral("P")}})),
                send(full(QStringLiteral("onSwitchToFolderProfile"),
                          {{QStringLiteral("settings"),
                            QJsonObject{{QStringLiteral("ProfileUUID"), QStringLiteral("F")}}}})),
                send(full(QStringLiteral("onSwitchFromFolderProfile"))),
                send(full(QStringLiteral("openTouchbarSecondaryMenu"), {{QStringLiteral("actions"), QJsonArray{1}}})),
                send(full(QStringLiteral("exitTouchbarSecondaryMenu"))),
                send(full(QStringLiteral("enterGatheringEvent"))),
                sendText(QStringLiteral(R"({"event":"sendToPropertyInspector","context":"ctxA"})")),
                sendText(toPlugin),
                send(full(QStringLiteral("sendToDevice"), {{QStringLiteral("lamp"), 1}})),
                send(full(QStringLiteral("webSendToDevice"), {{QStringLiteral("command"), QStringLiteral("AAE=")}})),
                send({{QStringLiteral("event"), QStringLiteral("registerWebRequiredCommand")},
                      {QStringLiteral("command"), QStringLiteral("QUJD")}}),
                send(full(QStringLiteral("openUrl"), {{QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}})),
                send(full(QStringLiteral("logMessage"), {{QStringLiteral("message"), QStringLiteral("log line")}})),
                send(full(QStringLiteral("setBackground"),
                          {{QStringLiteral("image"), QStringLiteral("bg")}, {QStringLiteral("clearIcon"), true}})),
                send(full(QStringLiteral("stopBackground"))),
                send(full(QStringLiteral("registrationScreenSaverEvent"))),
                send(full(QStringLiteral("setFeedback"))),
                send(full(QStringLiteral("setText"), {{QStringLiteral("message"), QStringLiteral("text line")}})),
                sendText(sensors),
                send(full(QStringLiteral("setRGB"), {{QStringLiteral("RGB"), QJsonArray{1, 2}}})),
                // The keyboard page's greeting is answered: everything before it has been handled.
                send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}}, false,
                       QStringLiteral("greeting answered")),
            }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QStringList seen;
        for (const CommandRelay::Heard &entry : std::as_const(relay.heard)) {
            if (entry.name != QLatin1String("registerPlugin") && entry.name != QLatin1String("connectionClosed"))
                seen << CommandRelay::line(entry);
        }
        const QString a = QStringLiteral(" | com.example.alpha.kxPlugin,");
        const QStringList expected{
            QStringLiteral("setTitle ctxA T 0 -1") + a,
            QStringLiteral("showAcTop ctxA data:image/png;base64,AA==") + a,
            QStringLiteral("setImage ctxA i.png 2 1") + a,
            QStringLiteral("showAlert ctxA") + a,
            QStringLiteral("showOk ctxA") + a,
            QStringLiteral("getSettings ctxA") + a,
            QStringLiteral("exitAcTop ctxA") + a,
            QStringLiteral("setSettings ctxA {\"a\":1}") + a,
            QStringLiteral("getGlobalSettings ctxA") + a,
            QStringLiteral("setGlobalSettings ctxA {\"g\":true}") + a,
            QStringLiteral("setState ctxA 0") + a,
            QStringLiteral("switchToProfile ctxA %1 dev1 P").arg(kCount) + a,
            QStringLiteral("switchFolderProfile ctxA %1 dev1 {\"ProfileUUID\":\"F\"}").arg(kCount) + a,
            QStringLiteral("switchFromFolderProfile ctxA %1 dev1").arg(kCount) + a,
            QStringLiteral("touchbarTofolder ctxA %1 dev1 [1]").arg(kCount) + a,
            QStringLiteral("touchbarFormfolder ctxA %1 dev1").arg(kCount) + a,
            QStringLiteral("touchbarEnterGatheringEvent ctxA %1 dev1").arg(kCount) + a,
            QStringLiteral(R"(sendToPropertyInspector ctxA {"event":"sendToPropertyInspector","context":"ctxA"} )") + a,
            QStringLiteral("sendToPlugin ctxA %1  {\"k\":2}").arg(toPlugin) + a,
            QStringLiteral("sendToDevice ctxA %1 {\"lamp\":1}").arg(kCount) + a,
            QStringLiteral("webSendToDevice ctxA %1 {\"command\":\"AAE=\"}").arg(kCount) + a,
            QStringLiteral("registerWebRequiredCommand QUJD") + a,
            QStringLiteral("printLog log line") + a,
            QStringLiteral("setBackGround dev1 bg 1") + a,
            QStringLiteral("stopBackGround dev1 0 1") + a,
            QStringLiteral("printLog text line") + a,
            QStringLiteral("getDetectedSensorsData ") + sensors + a,
            QStringLiteral("setRGB ctxA %1 {\"RGB\":[1,2]}").arg(kCount) + a,
        };
        QCOMPARE(seen, expected);
    }

    // ---- Property inspectors --------------------------------------------------------------------

    void anInspectorServesOnlyItsOwnCell()
    {
        joinCanvas(stage.server, canvas.get());
        canvas->setCurrentView(view);
        // The script plays the inspector page a web view of the application would show.
        KXPluginManager::setWebViewStandInsForTesting(true);
        const QString inspector = stage.manager->issuePropertyInspectorUUID(alphaFolder);
        cells.at(0)->record().setPropertyInspectorContext(inspector);
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPropertyInspector);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run =
            runPeer(stage.server->getServerPort(),
                    script({
                        registerInspector(inspector),
                        expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                                {QStringLiteral("action"), kCount},
                                {QStringLiteral("context"), QStringLiteral("ctxA")}},
                               false, QStringLiteral("its cell's settings")),
                        send(command(QStringLiteral("setSettings"), inspector,
                                     {{QStringLiteral("from"), QStringLiteral("inspector")}})),
                        send(command(QStringLiteral("setSettings"), QStringLiteral("ctxS"),
                                     {{QStringLiteral("other"), QStringLiteral("cell")}})),
                        send(command(QStringLiteral("getSettings"), inspector)),
                        expect({{QStringLiteral("event"), QStringLiteral("didReceiveSettings")},
                                {QStringLiteral("context"), QStringLiteral("ctxA")},
                                {QStringLiteral("payload"),
                                 QJsonObject{{QStringLiteral("settings"),
                                              QJsonObject{{QStringLiteral("from"), QStringLiteral("inspector")}}}}}},
                               false, QStringLiteral("changed settings")),
                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        QCOMPARE(registered.count(), 1);
        QCOMPARE(cells.at(2)->record().getActionData().Settings, QJsonObject());
        QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("an inspector names a cell it is not bound to")).size(),
                 1);
        // A closed inspector leaves the registry at once.
        QCOMPARE(stage.manager->getPluginCode(inspector).uuid, QString());
    }

    // ---- Connections that close, ports, backgrounds ----------------------------------------------

    void aPluginThatDropsItsConnectionIsStartedAgain()
    {
        QSignalSpy lost(stage.manager, &KXPluginManager::pluginConnectionLost);
        const PeerRun run = runPeer(stage.server->getServerPort(), script({registerPlugin(alpha)}));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 30000);
        QCOMPARE(lost.at(0).at(0).toString(), alpha);
        // The lost entry is stopped; its plugin starts again under a new UUID (this fixture has
        // no code to start, so none comes).
        QCOMPARE(stage.manager->getPluginCode(alpha).folderName, QString());
    }

    void aTakenPortGivesWayToAFreeOne()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        stage.stop();
        KXTest::MessageLog log({QtCriticalMsg, QtWarningMsg});
        KXPluginServer::setPreferredPortForTesting(holder.serverPort());
        KXTest::resetUserData();
        KXPluginManager::allowNewInstanceForTesting();
        stage.server = KXPluginServer::instance();
        stage.manager = KXPluginManager::instance();
        QVERIFY(stage.server->isListening());
        QVERIFY(stage.server->getServerPort() != holder.serverPort());
        // Said, but not as a failure: the server carries on on another port.
        QVERIFY(!log.lines(QtWarningMsg).filter(QString::number(holder.serverPort())).isEmpty());
        QVERIFY(log.lines(QtCriticalMsg).filter(QString::number(holder.serverPort())).isEmpty());
        alpha = stage.manager->issuePluginUUID(install(QStringLiteral("installed/com.example.alpha.kxPlugin")));
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({registerPlugin(alpha),
                                            send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                                            expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}})}));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
    }

    void backgroundOwnersHearOfTheirDevices()
    {
        CommandRelay relay(stage.server);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);
        const QString device = deviceOf(kModel, kSerial);
        auto background = [&](const QString &event, const QString &context = QString()) {
            return send({{QStringLiteral("event"), event},
                         {QStringLiteral("device"), device},
                         {QStringLiteral("action"), kCount},
                         {QStringLiteral("context"), context},
                         {QStringLiteral("payload"), QJsonObject{{QStringLiteral("image"), QStringLiteral("bg")}}}});
        };
        const PeerRun run = runPeer(
            stage.server->getServerPort(),
            script({
                registerPlugin(alpha),
                background(QStringLiteral("setBackground")),
                background(QStringLiteral("registrationScreenSaverEvent"), QStringLiteral("C1")),
                background(QStringLiteral("registrationScreenSaverEvent"),
                           QStringLiteral("C1")), // same context: no notice
                background(QStringLiteral("registrationScreenSaverEvent"), QStringLiteral("C2")),
                expect({{QStringLiteral("event"), QStringLiteral("unRegistrationScreenSaverEvent")},
                        {QStringLiteral("device"), device},
                        {QStringLiteral("context"), QStringLiteral("C1")},
                        {QStringLiteral("action"), kCount}},
                       true, QStringLiteral("replaced screen saver")),
                mark(QStringLiteral("owner")),
                expect({{QStringLiteral("event"), QStringLiteral("lockScreen")}, {QStringLiteral("device"), device}},
                       true, QStringLiteral("lock")),
                expect({{QStringLiteral("event"), QStringLiteral("keyDownCord")},
                        {QStringLiteral("device"), device},
                        {QStringLiteral("payload"),
                         QJsonObject{{QStringLiteral("coordinates"),
                                      QJsonObject{{QStringLiteral("x"), 266}, {QStringLiteral("y"), 77}}},
                                     {QStringLiteral("size"),
                                      QJsonObject{{QStringLiteral("width"), 854}, {QStringLiteral("height"), 480}}}}}},
                       true, QStringLiteral("key on the screen")),
                expect({{QStringLiteral("event"), QStringLiteral("stopBackground")},
                        {QStringLiteral("device"), device},
                        {QStringLiteral("source"), QStringLiteral("sceneChange")}},
                       true, QStringLiteral("profile changed")),
                expect({{QStringLiteral("event"), QStringLiteral("stopBackground")},
                        {QStringLiteral("device"), device},
                        {QStringLiteral("source"), QStringLiteral("sceneChange")}},
                       true, QStringLiteral("screen saver stopped")),
                // Told to stop, its drawing is ignored until it confirms with its own stop.
                background(QStringLiteral("setBackground")),
                background(QStringLiteral("stopBackground")),
                send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}}),
                expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}}),
            }),
            {{QStringLiteral("owner"), [&] {
                  stage.server->lockScreen(kModel, kSerial);
                  stage.server->keyDownCord(kModel, kSerial, QPoint(266, 77), QSize(854, 480));
                  stage.server->stopBackGround(kModel, kSerial, QStringLiteral("sceneChange"));
                  stage.server->stopBackGroundScreenSaver(kModel, kSerial, QStringLiteral("sceneChange"));
              }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        waitForClose(closed);
        const QList<QVariantList> shown = relay.argumentsOf(QStringLiteral("setBackGround"));
        const QList<QVariantList> stopped = relay.argumentsOf(QStringLiteral("stopBackGround"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), device);
        // Its own stop is passed on; needActivatedInteractiveBackground: the plugin draws no
        // interactive background.
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped.at(0).at(2).toBool(), true);
    }
};

KX_TEST(TestPluginProtocol)
#include "tst_pluginprotocol.moc"
