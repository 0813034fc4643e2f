#include "pluginsupport.h"

#include "common/utilities_startup.h"
#include "mcp/mcpserver.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>

// An assistant meets the AI tool server the user switched on in the settings: it sees the
// product's name, tells the keys apart even when they have no titles, and a key it runs reaches
// the key's plugin as a press, with no announcement of a key that never appears.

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

int countOf(const QList<QJsonObject> &events, const QString &name)
{
    int count = 0;
    for (const QJsonObject &event : events)
        count += event.value(QStringLiteral("event")).toString() == name;
    return count;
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
        QVERIFY2(QFileInfo::exists(QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/@modelcontextprotocol/sdk/package.json")),
                 "the MCP SDK is missing: run scripts/install-deps.sh");
        const int port = freePort();
        QVERIFY(port > 0);
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("McpServer/enabled"), true);
            settings.setValue(QStringLiteral("McpServer/port"), port);
        }
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        AssembledPlugins::installProfile(
            kModel, kSerial,
            {{QStringLiteral("0,0"), AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kFirst)},
             {QStringLiteral("1,0"), AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kSecond)}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        QTRY_VERIFY_WITH_TIMEOUT(countOf(heardEvents(heard), QStringLiteral("willAppear")) >= 2, 30000);
        QVERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        const int appearedBefore = countOf(heardEvents(heard), QStringLiteral("willAppear"));

        QProcess node;
        node.start(QStringLiteral("node"), {QStringLiteral(KX_SOURCE_DIR "/tests/mcp/mcpclient.mjs"), QString::number(port),
                                            mcpServer::token(), contextOf(kSecond)});
        // The tools do their work on this thread: it keeps handling events while the client runs.
        QTRY_VERIFY_WITH_TIMEOUT(node.state() == QProcess::NotRunning, 60000);
        QCOMPARE(node.exitCode(), 0);
        QMap<QString, QJsonValue> steps;
        for (const QByteArray &line : node.readAllStandardOutput().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (!object.isEmpty())
                steps.insert(object.value(QStringLiteral("what")).toString(), object.value(QStringLiteral("data")));
        }

        // The product's own name and version.
        const QJsonObject info = steps.value(QStringLiteral("server")).toObject().value(QStringLiteral("info")).toObject();
        QCOMPARE(info.value(QStringLiteral("name")).toString(), KXCoreConfiguration::getSoftwareName());
        QCOMPARE(info.value(QStringLiteral("version")).toString(), Utilities::getSoftwareVersion());

        // Keys without titles are described by their action's name and their place.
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
        const QString first = described.value(contextOf(kFirst));
        const QString second = described.value(contextOf(kSecond));
        QVERIFY2(first.startsWith(QStringLiteral("Show")) && first.contains(QStringLiteral("column 1, row 1")), qPrintable(first));
        QVERIFY2(second.startsWith(QStringLiteral("Show")) && second.contains(QStringLiteral("column 2, row 1")), qPrintable(second));

        // The run is a press of that key at its plugin, and no key of its own appears.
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
};

KX_TEST(TestAiToolServer)
#include "tst_aitoolserver.moc"
