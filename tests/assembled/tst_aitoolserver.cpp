#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_startup.h"
#include "mcp/mcpserver.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>

// An assistant meets the AI tool server the user switched on in the settings: it sees the
// product's name, tells the keys apart even when they have no titles or the same ones (by the
// scene, the page and the column and row the user sees them in on the keypad, whichever way the
// model numbers its keys), and a key it runs reaches the key's plugin as a press of that key; a
// key the keypad does not show appears for the run and goes again.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("MCP00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kFirst = QStringLiteral("c1c1c1c1-0000-4000-8000-000000000001");
const QString kSecond = QStringLiteral("c1c1c1c1-0000-4000-8000-000000000002");

QString contextOf(QString id)
{
    return id.remove(QLatin1Char('-'));
}

bool sdkInstalled()
{
    return QFileInfo::exists(
        QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/@modelcontextprotocol/sdk/package.json"));
}

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The events the plugin heard, with their payloads, in order.
QList<QJsonObject> heardEvents(const QSignalSpy &heard)
{
    QList<QJsonObject> events;
    for (const QList<QVariant> &line : heard) {
        const QString text = line.at(0).toString();
        if (text.startsWith(QStringLiteral("heard {")))
            events.append(QJsonDocument::fromJson(text.mid(6).toUtf8()).object());
    }
    return events;
}

// The last event of that name the plugin heard; empty when none.
QJsonObject lastHeard(const QSignalSpy &heard, const QString &name)
{
    QJsonObject last;
    for (const QJsonObject &event : heardEvents(heard)) {
        if (event.value(QStringLiteral("event")).toString() == name)
            last = event;
    }
    return last;
}

int countOf(const QList<QJsonObject> &events, const QString &name)
{
    int count = 0;
    for (const QJsonObject &event : events)
        count += event.value(QStringLiteral("event")).toString() == name;
    return count;
}

// What the plugin that keeps the shown keys logged: lines that begin with `prefix`, without it.
QStringList loggedAfter(const QSignalSpy &heard, const QString &prefix)
{
    QStringList lines;
    for (const QList<QVariant> &line : heard) {
        const QString text = line.at(0).toString();
        if (text.startsWith(prefix))
            lines.append(text.mid(prefix.size()));
    }
    return lines;
}

// The keys that plugin keeps as shown, as it logged them last.
QStringList keptAsShown(const QSignalSpy &heard)
{
    const QStringList lists = loggedAfter(heard, QStringLiteral("shown "));
    QStringList kept;
    for (const QJsonValue &context : QJsonDocument::fromJson(lists.value(lists.size() - 1).toUtf8()).array())
        kept.append(context.toString());
    return kept;
}

// Where in the plugin's events the first one of that name and context is; -1 for none.
int indexOf(const QList<QJsonObject> &events, const QString &name, const QString &context)
{
    for (int i = 0; i < events.size(); ++i) {
        if (events.at(i).value(QStringLiteral("event")).toString() == name
            && events.at(i).value(QStringLiteral("context")).toString() == context)
            return i;
    }
    return -1;
}

// Switches the tool server on at a free port; the port, or 0.
int enableToolServer()
{
    const int port = freePort();
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("McpServer/enabled"), true);
    settings.setValue(QStringLiteral("McpServer/port"), port);
    return port;
}

// What a real MCP client hears, step by step ("server", "list", "run", ...), from the server at
// `port`, running the keys of `contexts`.
QMap<QString, QJsonValue> askAsAnAssistant(int port, const QStringList &contexts)
{
    QProcess node;
    node.start(QStringLiteral("node"), QStringList{QStringLiteral(KX_SOURCE_DIR "/tests/mcp/mcpclient.mjs"),
                                                   QString::number(port), mcpServer::token()}
                                           + contexts);
    // The tools do their work on this thread: it keeps handling events while the client runs.
    if (!QTest::qWaitFor([&node] { return node.state() == QProcess::NotRunning; }, 60000) || node.exitCode() != 0)
        return {};
    QMap<QString, QJsonValue> steps;
    for (const QByteArray &line : node.readAllStandardOutput().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (!object.isEmpty())
            steps.insert(object.value(QStringLiteral("what")).toString(), object.value(QStringLiteral("data")));
    }
    return steps;
}

// The keys the list tool named: "describe" by context.
QMap<QString, QString> describedKeys(const QMap<QString, QJsonValue> &steps)
{
    const QJsonArray listed = QJsonDocument::fromJson(steps.value(QStringLiteral("list"))
                                                          .toObject()
                                                          .value(QStringLiteral("content"))
                                                          .toArray()
                                                          .at(0)
                                                          .toObject()
                                                          .value(QStringLiteral("text"))
                                                          .toString()
                                                          .toUtf8())
                                  .array();
    QMap<QString, QString> described;
    for (const QJsonValue &entry : listed)
        described.insert(entry.toObject().value(QStringLiteral("context")).toString(),
                         entry.toObject().value(QStringLiteral("describe")).toString());
    return described;
}

// The key cells of the view by the column and row (from 1, at the top left) they are drawn in;
// empty until the view has laid them out as a full grid.
QMap<KXActionCanvasLabel *, QPoint> keysAsDrawn(KXDeviceDisplayWidget *view)
{
    QList<KXActionCanvasLabel *> keys;
    QList<int> xs;
    QList<int> ys;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getController() != QLatin1String("Keypad") || !cell->isVisible())
            continue;
        const QPoint at = cell->mapTo(view, QPoint(0, 0));
        keys.append(cell);
        if (!xs.contains(at.x()))
            xs.append(at.x());
        if (!ys.contains(at.y()))
            ys.append(at.y());
    }
    if (keys.isEmpty() || xs.size() * ys.size() != keys.size())
        return {};
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    QMap<KXActionCanvasLabel *, QPoint> drawn;
    for (KXActionCanvasLabel *key : keys) {
        const QPoint at = key->mapTo(view, QPoint(0, 0));
        drawn.insert(key, QPoint(xs.indexOf(at.x()) + 1, ys.indexOf(at.y()) + 1));
    }
    return drawn;
}

} // namespace

class TestAiToolServer : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void assistantSeesTheProductAndRunsAKey()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        QVERIFY2(sdkInstalled(), "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = enableToolServer();
        QVERIFY(port > 0);
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        AssembledPlugins::installProfile(
            kModel, kSerial,
            {{QStringLiteral("0,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kFirst)},
             {QStringLiteral("1,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kSecond)}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("willAppear")) >= 2, 30000);
        QVERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        const int appearedBefore = countOf(heardEvents(heard), QStringLiteral("willAppear"));

        const QMap<QString, QJsonValue> steps = askAsAnAssistant(port, {contextOf(kSecond)});
        QVERIFY(!steps.isEmpty());

        // The product's own name and version.
        const QJsonObject info =
            steps.value(QStringLiteral("server")).toObject().value(QStringLiteral("info")).toObject();
        QCOMPARE(info.value(QStringLiteral("name")).toString(), KXCoreConfiguration::getSoftwareName());
        QCOMPARE(info.value(QStringLiteral("version")).toString(), Utilities::getSoftwareVersion());

        // Keys without titles are described by their action's name and their place.
        const QMap<QString, QString> described = describedKeys(steps);
        const QString first = described.value(contextOf(kFirst));
        const QString second = described.value(contextOf(kSecond));
        QVERIFY2(first.startsWith(QStringLiteral("Show")) && first.contains(QStringLiteral("column 1, row 1")),
                 qPrintable(first));
        QVERIFY2(second.startsWith(QStringLiteral("Show")) && second.contains(QStringLiteral("column 2, row 1")),
                 qPrintable(second));

        // The key is on the page shown: the run is a press of it at its plugin, with no second
        // announcement and no disappearance of a key still shown.
        QCOMPARE(steps.value(QStringLiteral("run")).toObject().value(QStringLiteral("isError")).toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("keyUp")) >= 1, 15000);
        bool pressedTheKey = false;
        for (const QJsonObject &event : heardEvents(heard)) {
            const QString name = event.value(QStringLiteral("event")).toString();
            if (name == QStringLiteral("keyDown"))
                pressedTheKey = true;
        }
        QVERIFY(pressedTheKey);
        QCOMPARE(countOf(heardEvents(heard), QStringLiteral("willAppear")), appearedBefore);
        QCOMPARE(countOf(heardEvents(heard), QStringLiteral("willDisappear")), 0);
    }

    // A key on a page the keypad does not show appears to its plugin for the run, is pressed and
    // goes again, so that a plugin keeping the keys it heard appear counts the press and keeps
    // only the keys the keypad shows; a key on the shown page is pressed as it is, and stays.
    void aKeyOffThePageAppearsForItsRun()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        QVERIFY2(sdkInstalled(), "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = enableToolServer();
        QVERIFY(port > 0);
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject{{QStringLiteral("keepsShown"), true}});
        const QString show = QStringLiteral("com.example.pictures.show");
        const QString folder = AssembledPlugins::installProfile(kModel, kSerial,
                                                                {{QStringLiteral("0,0"),
                                                                  AssembledPlugins::pluginAction(show, kFirst)}});
        // Its second page holds the other key, at column 2, row 1.
        const QString id = QFileInfo(folder).fileName();
        const QString second = QStringLiteral("D2D2D2D2-0000-4000-8000-000000000002.kxProfile");
        QJsonObject page =
            QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
        page.insert(QStringLiteral("Actions"),
                    QJsonObject{{QStringLiteral("2,1"), AssembledPlugins::pluginAction(show, kSecond)}});
        KXTest::writeFile(folder + QStringLiteral("/profiles/") + second + QStringLiteral("/manifest.json"),
                          QJsonDocument(page).toJson());
        QJsonObject manifest =
            QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
        manifest.insert(QStringLiteral("Pages"), QJsonObject{{QStringLiteral("Current"), id},
                                                             {QStringLiteral("Pages"), QJsonArray{id, second}}});
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        const QString shown = contextOf(kFirst);
        const QString hidden = contextOf(kSecond);
        QTRY_COMPARE_WITH_TIMEOUT(keptAsShown(heard), QStringList{shown}, 30000);
        QTRY_VERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        const int appearedBefore = countOf(heardEvents(heard), QStringLiteral("willAppear"));

        const QMap<QString, QJsonValue> steps = askAsAnAssistant(port, {hidden, shown});
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.value(QStringLiteral("run")).toObject().value(QStringLiteral("isError")).toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(loggedAfter(heard, QStringLiteral("counted ")).size()
                                         + loggedAfter(heard, QStringLiteral("dropped ")).size()
                                     >= 2,
                                 15000);
        QCOMPARE(loggedAfter(heard, QStringLiteral("dropped ")), QStringList());
        QCOMPARE(loggedAfter(heard, QStringLiteral("counted ")), (QStringList{hidden, shown}));

        // The key off the page: announced at its own place, pressed, released, gone again.
        QList<QJsonObject> events;
        QTRY_VERIFY_WITH_TIMEOUT(indexOf(events = heardEvents(heard), QStringLiteral("keyUp"), shown) >= 0, 15000);
        const int appeared = indexOf(events, QStringLiteral("willAppear"), hidden);
        const int down = indexOf(events, QStringLiteral("keyDown"), hidden);
        const int up = indexOf(events, QStringLiteral("keyUp"), hidden);
        const int gone = indexOf(events, QStringLiteral("willDisappear"), hidden);
        QVERIFY2(appeared >= 0 && appeared < down && down < up && up < gone,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(appeared).arg(down).arg(up).arg(gone)));
        QCOMPARE(events.at(appeared).value(QStringLiteral("payload")).toObject().value(QStringLiteral("coordinates")),
                 QJsonValue(QJsonObject{{QStringLiteral("column"), 2}, {QStringLiteral("row"), 1}}));
        // The shown key appeared with its page only, and never went.
        QCOMPARE(countOf(events, QStringLiteral("willAppear")), appearedBefore + 1);
        QCOMPARE(indexOf(events, QStringLiteral("willDisappear"), shown), -1);
        QCOMPARE(keptAsShown(heard), QStringList{shown});
    }

    // A keypad that was unplugged or removed keeps its view, and its plugin was told it left: the
    // assistant is told the keypad is not connected, and the plugin hears no press of its key.
    void aKeyOfAKeypadThatLeftIsNotRun_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QJsonObject>("comeBack");
        QTest::newRow("unplugged") << QStringLiteral("unplug")
                                   << QJsonObject{{QStringLiteral("cmd"), QStringLiteral("replug")},
                                                  {QStringLiteral("serial"), kSerial}};
        QTest::newRow("removed") << QStringLiteral("remove")
                                 << QJsonObject{{QStringLiteral("cmd"), QStringLiteral("add")},
                                                {QStringLiteral("model"), kModel},
                                                {QStringLiteral("serial"), kSerial}};
    }
    void aKeyOfAKeypadThatLeftIsNotRun()
    {
        QFETCH(QString, leave);
        QFETCH(QJsonObject, comeBack);
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        QVERIFY2(sdkInstalled(), "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = enableToolServer();
        QVERIFY(port > 0);
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        AssembledPlugins::installProfile(kModel, kSerial,
                                         {{QStringLiteral("0,0"),
                                           AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"),
                                                                          kFirst)}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("willAppear")) >= 1, 30000);
        QTRY_VERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());

        QVERIFY(Assembled::control({{QStringLiteral("cmd"), leave}, {QStringLiteral("serial"), kSerial}}));
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("deviceDidDisconnect")) >= 1, 15000);

        const QMap<QString, QJsonValue> steps = askAsAnAssistant(port, {contextOf(kFirst)});
        QVERIFY(!steps.isEmpty());
        const QJsonObject run = steps.value(QStringLiteral("run")).toObject();
        QCOMPARE(run.value(QStringLiteral("isError")).toBool(), true);
        QCOMPARE(
            run.value(QStringLiteral("content")).toArray().at(0).toObject().value(QStringLiteral("text")).toString(),
            QStringLiteral("Execution failed: the keypad is not connected"));

        // Once the keypad is back its plugin hears it connect; a press sent before would have
        // reached it first.
        const int connectedBefore = countOf(heardEvents(heard), QStringLiteral("deviceDidConnect"));
        QVERIFY(Assembled::control(comeBack));
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("deviceDidConnect")) > connectedBefore,
                                 30000);
        QCOMPARE(countOf(heardEvents(heard), QStringLiteral("keyDown")), 0);
        QCOMPARE(countOf(heardEvents(heard), QStringLiteral("keyUp")), 0);
    }

    // Two scenes each with a key titled "Play": the assistant tells them apart by scene, page and
    // place, and the key it runs reaches its plugin at the key's own column and row, the ones
    // the plugin heard when the key appeared.
    void titledKeysAreToldApartAndPressedWhereTheyLie()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        QVERIFY2(sdkInstalled(), "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = enableToolServer();
        QVERIFY(port > 0);
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        const auto play = [](const QString &id) {
            QJsonObject action = AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), id);
            QJsonArray states = action.value(QStringLiteral("States")).toArray();
            QJsonObject state = states.at(0).toObject();
            state.insert(QStringLiteral("Title"), QStringLiteral("Play"));
            states.replace(0, state);
            action.insert(QStringLiteral("States"), states);
            return action;
        };
        // Scenes of one page each, as the window makes them: the page list names the scene itself.
        const auto scene = [](const QString &name, const QString &place, const QJsonObject &action) {
            const QString folder = AssembledPlugins::installProfile(kModel, kSerial, {{place, action}},
                                                                    {{QStringLiteral("Name"), name}});
            const QString id = QFileInfo(folder).fileName();
            const QString manifest = folder + QStringLiteral("/manifest.json");
            QJsonObject object = QJsonDocument::fromJson(KXTest::readFile(manifest)).object();
            object.insert(QStringLiteral("Pages"),
                          QJsonObject{{QStringLiteral("Current"), id}, {QStringLiteral("Pages"), QJsonArray{id}}});
            KXTest::writeFile(manifest, QJsonDocument(object).toJson());
        };
        scene(QStringLiteral("Music"), QStringLiteral("2,1"), play(kFirst));
        scene(QStringLiteral("Video"), QStringLiteral("3,0"), play(kSecond));
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        // The key of the scene on the keypad appears, with its place.
        QJsonObject appeared;
        QTRY_VERIFY_WITH_TIMEOUT(!(appeared = lastHeard(heard, QStringLiteral("willAppear"))).isEmpty(), 30000);
        QTRY_VERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        const QString shown = appeared.value(QStringLiteral("context")).toString();
        QVERIFY2(shown == contextOf(kFirst) || shown == contextOf(kSecond), qPrintable(shown));

        const QMap<QString, QJsonValue> steps = askAsAnAssistant(port, {shown});
        const QMap<QString, QString> described = describedKeys(steps);
        const QString music = described.value(contextOf(kFirst));
        const QString video = described.value(contextOf(kSecond));
        QVERIFY2(music.startsWith(QStringLiteral("Play (Music, page 1, ")), qPrintable(music));
        QVERIFY2(video.startsWith(QStringLiteral("Play (Video, page 1, ")), qPrintable(video));
        QVERIFY2(music != video, qPrintable(music));

        QCOMPARE(steps.value(QStringLiteral("run")).toObject().value(QStringLiteral("isError")).toBool(), false);
        QJsonObject pressed;
        QTRY_VERIFY_WITH_TIMEOUT(!(pressed = lastHeard(heard, QStringLiteral("keyDown"))).isEmpty(), 15000);
        const auto coordinates = [](const QJsonObject &event) {
            return event.value(QStringLiteral("payload")).toObject().value(QStringLiteral("coordinates")).toObject();
        };
        const QJsonObject where = coordinates(appeared);
        const bool inMusic = shown == contextOf(kFirst);
        QCOMPARE(where,
                 (QJsonObject{{QStringLiteral("column"), inMusic ? 2 : 3}, {QStringLiteral("row"), inMusic ? 1 : 0}}));
        QCOMPARE(coordinates(pressed), where);
        QCOMPARE(pressed.value(QStringLiteral("context")).toString(), shown);
    }

    // Models number their keys from different corners and turn their grids; the assistant is
    // told the column and row the key is drawn in.
    void untitledKeysAreNamedWhereTheKeypadShowsThem_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("numbered from the right column") << "Xamon49E";
        QTest::newRow("numbered from the bottom row") << "Xustor338V3";
        QTest::newRow("four rows of eight, numbered from the bottom") << "Bajem90E";
        QTest::newRow("keys between knob screens") << "Kvasal-Vralo88";
        QTest::newRow("keys beside knobs") << "Kvasal-Krezek7E";
        QTest::newRow("five rows of three") << "Kexora[Nuvram142]";
    }
    void untitledKeysAreNamedWhereTheKeypadShowsThem()
    {
        QFETCH(QString, model);
        QVERIFY2(sdkInstalled(), "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = enableToolServer();
        QVERIFY(port > 0);
        // An untitled key at every place a model's key table may name.
        QJsonObject actions;
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 6; ++row) {
                QJsonObject action = AssembledPlugins::websiteAction(
                    QStringLiteral("c2c2c2c2-0000-4000-8000-0000000000%1%2").arg(column).arg(row),
                    QStringLiteral("https://example.org/"));
                action.insert(QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()},
                                                                               {QStringLiteral("Title"), QString()}}});
                actions.insert(QStringLiteral("%1,%2").arg(column).arg(row), action);
            }
        }
        AssembledPlugins::installProfile(model, kSerial, actions);
        Assembled::knownKeypad(model, kSerial);
        Assembled::addKeypads(model + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, kSerial);
        QVERIFY(view);
        QMap<KXActionCanvasLabel *, QPoint> drawn;
        QTRY_VERIFY((drawn = keysAsDrawn(view)).size() > 1);
        for (KXActionCanvasLabel *key : drawn.keys())
            QTRY_VERIFY(!key->record().getActionData().ActionID.isEmpty());
        QTRY_VERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());

        const QMap<QString, QString> described = describedKeys(askAsAnAssistant(port, {}));
        QVERIFY(!described.isEmpty());
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
            const QString describe = described.value(contextOf(it.key()->record().getActionData().ActionID));
            const QString where = QStringLiteral("column %1, row %2)").arg(it.value().x()).arg(it.value().y());
            QVERIFY2(describe.startsWith(QStringLiteral("Website (")) && describe.endsWith(where),
                     qPrintable(QStringLiteral("%1 drawn at %2 is described as \"%3\"")
                                    .arg(it.key()->record().getActionData().coordinates, where, describe)));
        }
    }
};

KX_TEST(TestAiToolServer)
#include "tst_aitoolserver.moc"
