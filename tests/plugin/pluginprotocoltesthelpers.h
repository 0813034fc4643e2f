#pragma once

// The plugin server with a real canvas behind it, joined the way the main window joins them, and
// the Node peer (tests/plugin/protocolclient.mjs on the `ws` package) that plays a script of
// protocol steps against it.

#include "kxtestenv.h"

#include "../canvas/plugincommandstesthelpers.h"

#include "app/kexora.h"
#include "common/kxbundle.h"
#include "canvas/plugincommandrules.h"
#include "common/utilities_paths.h"
#include "common/utilities_startup.h"
#include "devicemodel/utilities_devicedescription.h"
#include "plugin/kxglobalsettingsmanager.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace PluginProtocolTest {

inline QString fixtures()
{
    return QStringLiteral(KX_SOURCE_DIR "/tests/plugins");
}

// Copies a fixture folder (recursively) to a destination folder.
inline void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

// Installs a fixture plugin into the application-data "plugins" folder; returns its path there.
inline QString install(const QString &fixture)
{
    const QString target = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + QFileInfo(fixture).fileName();
    copyFolder(fixtures() + QLatin1Char('/') + fixture, target);
    return target;
}

// A fresh manager and server for one test; both go again at the end.
struct Stage
{
    KXPluginManager *manager = nullptr;
    KXPluginServer *server = nullptr;

    void start()
    {
        KXTest::resetUserData();
        KXPluginManager::allowNewInstanceForTesting();
        KXPluginServer::setPreferredPortForTesting(0);
        server = KXPluginServer::instance();
        manager = KXPluginManager::instance();
        QVERIFY(server->isListening());
    }
    void stop()
    {
        KXPluginServer::release();
        KXPluginManager::release();
        KXPluginManager::allowNewInstanceForTesting();
        KXPluginServer::setFloodLimitForTesting(0, 0);
        server = nullptr;
        manager = nullptr;
    }
};

// The canvas behind the server exactly as the main window joins them: the canvas as the server's
// command handler, and the server (with the manager and the global settings store behind it)
// as what the canvas, its views and its cells call.
inline void joinCanvas(KXPluginServer *server, KXActionCanvasWidget *canvas)
{
    Kexora::connectPluginServer(server, canvas);
    Kexora::installPluginServices(server);
}

inline void leaveCanvas()
{
    Kexora::uninstallPluginServices();
    PluginCommandsTest::uninstall();
}

// One run of the Node peer.
struct PeerRun
{
    QStringList lines;
    QString verdict;
    bool passed() const { return verdict == QLatin1String("verdict pass"); }
    // The messages the peer received, in order.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> messages;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("recv ")))
                messages.append(QJsonDocument::fromJson(line.mid(5).toUtf8()).object());
        }
        return messages;
    }
    QString transcript() const { return lines.join(QLatin1Char('\n')); }
};

// Whether the peer's library is there (scripts/install-deps.sh installs it).
inline bool peerInstalled()
{
    return QFileInfo::exists(QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/ws/package.json"));
}

// Runs the peer with the script (its "port" is filled in) and returns when it has ended. Each
// mark the peer reaches runs the matching action, while the peer waits at its next step.
inline PeerRun runPeer(quint16 port, QJsonObject script, const std::map<QString, std::function<void()>> &marks = {})
{
    PeerRun run;
    if (!peerInstalled()) {
        run.verdict = QStringLiteral("verdict fail: the ws package is missing; run scripts/install-deps.sh");
        return run;
    }
    script.insert(QStringLiteral("port"), int(port));
    QTemporaryDir folder;
    const QString scriptPath = folder.filePath(QStringLiteral("script.json"));
    KXTest::writeFile(scriptPath, QJsonDocument(script).toJson(QJsonDocument::Compact));

    QProcess node;
    QByteArray pending;
    QObject::connect(&node, &QProcess::readyReadStandardOutput, [&] {
        pending += node.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            run.lines.append(line);
            if (line.startsWith(QLatin1String("verdict ")))
                run.verdict = line;
            if (line.startsWith(QLatin1String("mark "))) {
                const auto action = marks.find(line.mid(5));
                if (action != marks.end())
                    action->second();
                node.write("go\n"); // the peer waits at its mark until the test has acted
            }
        }
    });
    node.setProcessChannelMode(QProcess::SeparateChannels);
    node.start(QStringLiteral("node"), {QStringLiteral(KX_SOURCE_DIR "/tests/plugin/protocolclient.mjs"), scriptPath});
    if (!node.waitForStarted(30000)) {
        run.verdict = QStringLiteral("verdict fail: node did not start");
        return run;
    }
    // The server lives on this thread: its event loop turns until the peer has ended.
    if (node.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&node, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (node.state() != QProcess::NotRunning) {
        node.kill();
        node.waitForFinished(KXTest::waitLimitMs);
    }
    pending += node.readAllStandardOutput();
    for (const QByteArray &line : pending.split('\n')) {
        if (line.isEmpty())
            continue;
        run.lines.append(QString::fromUtf8(line));
        if (line.startsWith("verdict "))
            run.verdict = QString::fromUtf8(line);
    }
    const QString errors = QString::fromUtf8(node.readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        run.lines.append(QStringLiteral("stderr ") + errors);
    return run;
}

// Script steps.
inline QJsonObject send(const QJsonObject &message)
{
    return {{QStringLiteral("send"), message}};
}
inline QJsonObject sendText(const QString &text)
{
    return {{QStringLiteral("sendText"), text}};
}
inline QJsonObject mark(const QString &name)
{
    return {{QStringLiteral("mark"), name}};
}
inline QJsonObject expect(const QJsonObject &members, bool exact = false, const QString &name = QString())
{
    QJsonObject step{{QStringLiteral("expect"), members}, {QStringLiteral("exact"), exact}};
    if (!name.isEmpty())
        step.insert(QStringLiteral("name"), name);
    return step;
}
inline QJsonObject expectClosed(int code)
{
    return {{QStringLiteral("expectClosed"), code}};
}
inline QJsonObject script(const QJsonArray &steps)
{
    return {{QStringLiteral("steps"), steps}};
}

// The keyboard page's greeting and its answer: a round trip after which the server has handled
// everything the peer sent before.
inline QJsonObject greeting()
{
    return send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")}});
}
inline QJsonObject greetingAnswered()
{
    return expect({{QStringLiteral("event"), QStringLiteral("updateLanguage")}}, false, QStringLiteral("round trip"));
}

inline QJsonObject registerPlugin(const QString &uuid)
{
    return send({{QStringLiteral("event"), QStringLiteral("registerPlugin")}, {QStringLiteral("uuid"), uuid}});
}
inline QJsonObject registerInspector(const QString &uuid)
{
    return send(
        {{QStringLiteral("event"), QStringLiteral("registerPropertyInspector")}, {QStringLiteral("uuid"), uuid}});
}
inline QJsonObject command(const QString &event, const QString &context, const QJsonObject &payload = QJsonObject())
{
    QJsonObject message{{QStringLiteral("event"), event}, {QStringLiteral("context"), context}};
    if (!payload.isEmpty())
        message.insert(QStringLiteral("payload"), payload);
    return message;
}

} // namespace PluginProtocolTest
