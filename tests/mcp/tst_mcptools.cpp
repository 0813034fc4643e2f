/*
 * Starts the application window with a virtual keypad and an mcpServer, then runs a Node.js client
 * as a separate process against the server's port. The client prints a JSON object per line, which
 * runClient collects into a ClientRun for the checks. Opened URLs are caught by a hook and kept in
 * a locked list, which shows whether an action really ran. The window must be open and the keypad
 * shown before the server is made, and teardown goes the other way.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "mcp/mcpserver.h"
#include "system/platformlauncher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString token = QStringLiteral("7f3c-test-token");

QString mainPath()
{
    return AppTest::pagesMainPath(mainId);
}

// What the client printed, by step.
struct ClientRun
{
    // Stays -1 if the client never finished, a value that matches neither the 0 nor the 2 the
    // tests expect.
    int exitCode = -1;
    // A list and not a map, because a step such as "run" is printed once per context and the order
    // matters.
    QList<QPair<QString, QJsonValue>> steps;
    QString errors;
    // nth counts down on matching names only, as && skips the decrement for others. For
    // step("run", 1) the first "run" turns nth from 1 to 0 and the second is returned. A missing
    // step gives a null value, which reads as an empty object.
    QJsonValue step(const QString &what, int nth = 0) const
    {
        for (const auto &entry : steps) {
            if (entry.first == what && nth-- == 0)
                return entry.second;
        }
        return QJsonValue();
    }
};

} // namespace

// A real MCP client (the SDK's SSE transport) lists the actions of the current keypad's pages
// and runs one of them on the keypad's device view; without the token it gets nowhere.
class TestMcpTools : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    std::unique_ptr<mcpServer> server;
    // Guards opened, so the tests need not rely on which thread the URL opener is called from.
    QMutex openedLock;
    QStringList opened;

    // The result goes into a parameter because the QTest check below can return early, which needs
    // a void function.
    void runClient(ClientRun &run, const QString &withToken, const QStringList &contexts = {})
    {
        QProcess node;
        node.start(QStringLiteral("node"), QStringList{QStringLiteral(KX_SOURCE_DIR "/tests/mcp/mcpclient.mjs"),
                                                       QString::number(server->port()), withToken}
                                               + contexts);
        // The tools run their work on this thread: it keeps handling events while the client runs.
        QTRY_VERIFY_WITH_TIMEOUT(node.state() == QProcess::NotRunning, 60000);
        // Read after the process has ended, when the exit code and both outputs are complete.
        run.exitCode = node.exitCode();
        run.errors = QString::fromUtf8(node.readAllStandardError());
        // Lines that are not a JSON object, such as the empty piece after the last line end, parse
        // to an empty object and are skipped.
        for (const QByteArray &line : node.readAllStandardOutput().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (!object.isEmpty())
                run.steps.append({object.value("what").toString(), object.value("data")});
        }
    }

    QStringList openedNow()
    {
        QMutexLocker locker(&openedLock);
        return opened;
    }

private slots:
    void initTestCase()
    {
        // A failure here skips the tests of this class, so a missing package is reported once with
        // its remedy and not as a client that fails to start.
        if (!QFileInfo::exists(
                QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/@modelcontextprotocol/sdk/package.json")))
            QFAIL("@modelcontextprotocol/sdk is missing: run scripts/install-deps.sh");
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        // The listed descriptions are compared as literal English text, so the language is fixed.
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        QVERIFY(AppTest::installPagesFixture(model, serial, mainId));
        // A hidden action under a key outside the grid: not listed, yet it can be run.
        const QString manifestPath = mainPath() + QStringLiteral("/manifest.json");
        QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(manifestPath)).object();
        QJsonObject actions = manifest.value("Actions").toObject();
        // A copy of the action at 0,0 with its own ActionID and path, so that running it cannot be
        // mistaken for running the original.
        QJsonObject hidden = actions.value("0,0").toObject();
        hidden.insert("ActionID", "bbbbbbbb-0000-0000-0000-000000000009");
        hidden.insert("Settings", QJsonObject{{"path", "http://127.0.0.1/hidden"}});
        actions.insert("-1,0", hidden);
        manifest.insert("Actions", actions);
        // Must be on disk before the window opens below, or the application would load the page
        // without the extra action.
        KXTest::writeFile(manifestPath, QJsonDocument(manifest).toJson());
        {
            QMutexLocker locker(&openedLock);
            opened.clear();
        }
        // Records the address in place of opening a browser, and answers true so that the action
        // counts as done.
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker locker(&openedLock);
            opened << url.toString();
            return true;
        });
        QVERIFY(AppTest::openWindow(window, pad, model, serial));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(window->actionCanvas()->getDeviceWidget(model, serial));
        mcpServer::Options options;
        // The system picks the port, and runClient passes server->port() on to the client.
        options.port = 0;
        options.token = token;
        server = std::make_unique<mcpServer>(options);
        QVERIFY(server->isListening());
    }

    void cleanup()
    {
        // The server goes first, so no tool call can come in while the window and the keypad are
        // being taken down.
        server.reset();
        window.reset();
        pad.reset();
        KXVirtualDevices::clear();
        PlatformLauncher::setUrlOpenerForTesting({});
        AppTest::resetSeams();
    }

    void listsAndRunsTheKeypadsActions()
    {
        ClientRun run;
        // The same action is named twice, first without dashes and then with them, which gives the
        // two "run" steps checked below.
        runClient(run, token,
                  {QStringLiteral("bbbbbbbb000000000000000000000009"),
                   QStringLiteral("bbbbbbbb-0000-0000-0000-000000000009")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(run.step("server").toObject().value("info").toObject().value("name").toString(),
                 KXCoreConfiguration::getSoftwareName());

        const QJsonArray tools = run.step("tools").toArray();
        QCOMPARE(tools.size(), 2);
        QCOMPARE(tools.at(0).toObject().value("name").toString(), QStringLiteral("use_kexora_tool"));
        QCOMPARE(tools.at(0).toObject().value("schema").toObject().value("required").toArray(), QJsonArray{"context"});
        QCOMPARE(tools.at(1).toObject().value("name").toString(), QStringLiteral("get_kexora_tool"));

        // Pages in order, compact, without the hidden key; each key by its title, scene, page and place.
        const QJsonObject listed = run.step("list").toObject();
        // Compared as one exact string, which fixes the order, the field names and the lack of
        // spaces. A context is the ActionID without its dashes.
        QCOMPARE(listed.value("content").toArray().at(0).toObject().value("text").toString(),
                 QStringLiteral("[{\"context\":\"aaaaaaaa000000000000000000000001\","
                                "\"describe\":\"One (Pages, page 1, column 1, row 1)\"},"
                                "{\"context\":\"aaaaaaaa000000000000000000000002\","
                                "\"describe\":\"Two (Pages, page 2, column 2, row 1)\"},"
                                "{\"context\":\"aaaaaaaa000000000000000000000003\","
                                "\"describe\":\"Three (Pages, page 3, column 3, row 1)\"}]"));

        const QJsonObject ran = run.step("run", 0).toObject();
        QCOMPARE(ran.value("isError").toBool(), false);
        QCOMPARE(ran.value("content").toArray().at(0).toObject().value("text").toString(),
                 QStringLiteral("Successfully executed"));
        // Retried, so an address recorded shortly after the client got its reply still counts.
        QTRY_COMPARE(openedNow(), QStringList{"http://127.0.0.1/hidden"});

        // The id with its dashes is not a context; a call without one is refused as a failure.
        const QJsonObject dashed = run.step("run", 1).toObject();
        QCOMPARE(dashed.value("isError").toBool(), true);
        QCOMPARE(dashed.value("content").toArray().at(0).toObject().value("text").toString(),
                 QStringLiteral("Execution failed!!end"));
        QCOMPARE(run.step("missing").toObject().value("isError").toBool(), true);
        // Still one address, so neither of the two refused calls opened anything.
        QCOMPARE(openedNow().size(), 1);
    }

    void refusedWithoutTheToken_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("no token") << QStringLiteral("-");
        // Differs from the right token in the case of its last letter only, so a comparison that
        // ignores case or stops early would let it through.
        QTest::newRow("wrong token") << QStringLiteral("7f3c-test-tokeN");
    }
    void refusedWithoutTheToken()
    {
        QFETCH(QString, given);
        ClientRun run;
        // The context is one the keypad does list, so a refusal cannot be put down to an unknown
        // action.
        runClient(run, given, {QStringLiteral("aaaaaaaa000000000000000000000001")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.step("refused").toString().contains("401"), qPrintable(run.step("refused").toString()));
        // Being refused is not enough: the action must not have run either.
        QVERIFY(openedNow().isEmpty());
    }
};

KX_TEST(TestMcpTools)
#include "tst_mcptools.moc"
