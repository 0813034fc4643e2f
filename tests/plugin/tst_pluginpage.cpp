// Starts web-page plugins in hidden web views, which need a display: runs under xvfb.
#include "kxtestenv.h"

#include "pluginlaunchtesthelpers.h"

#include "app/kxstartup.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "cefview/qtcefviewwidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

// A web-page plugin in its hidden view: it registers through the call the application runs
// after the page has loaded, lets go of its connection when the computer sleeps, and comes
// back under a new UUID after the wake-up, hearing that the computer woke.

using namespace PluginProtocolTest;
using namespace PluginLaunchTest;

class TestPluginPage : public QObject
{
    Q_OBJECT

    Stage stage;
    QCefContext *context = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        pointAtTheTestPlugin();
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        context = new QCefContext(qApp, 0, nullptr, &config);
    }

    void cleanupTestCase() { delete context; }

    void init()
    {
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
    }

    void cleanup()
    {
        stage.stop();
        KXBundle::setResourcesPathForTesting(QString());
    }

    void aPageRegistersSleepsAndComesBack()
    {
        const QString page = install(QStringLiteral("installed/com.example.launchpage.kxPlugin"));
        const QString script = install(QStringLiteral("installed/com.example.launchnode.kxPlugin"));
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        QSignalSpy printed(stage.server, &KXPluginServer::sigPrintLog);
        QSignalSpy closed(stage.server, &KXPluginServer::sigConnectionClosed);

        const QPair<QString, QJsonObject> loaded = stage.manager->loadPlugin(page);
        QCOMPARE(loaded.first, QStringLiteral("com.example.launchpage.kxPlugin"));
        stage.manager->loadPlugin(script);
        const PluginCode first = entriesOf(stage.manager, loaded.first).value(0);
        QVERIFY(first.webView);
        QVERIFY(!first.process);
        QVERIFY(!first.webView->isVisible());
        QCOMPARE(first.codePath, QDir::toNativeSeparators(QDir(page).absoluteFilePath(QStringLiteral("index.html"))));
        auto *view = qobject_cast<QtCefViewWidget *>(first.webView.data());
        QVERIFY(view);
        QCOMPARE(view->page()->backgroundColor(), QColor(QStringLiteral("#2D2D2D")));
        QCOMPARE(view->property("pluginName").toString(), loaded.first);
        QVERIFY(view->property("jsCommand").toString().startsWith(QStringLiteral("connectVelmoraKXSocket(")));

        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(launchReports(printed).contains(QStringLiteral("page")), 30000);
        const QJsonObject report = launchReports(printed).value(QStringLiteral("page"));
        QVERIFY(report.value(QStringLiteral("infoParsed")).toBool());
        QCOMPARE(report.value(QStringLiteral("version")).toString(), QStringLiteral("3.0 it's \"quoted\" \\ back"));
        QVERIFY(stage.manager->getPluginCode(first.uuid).webSocket);

        // Sleep: the page lets go of its connection and keeps its entry; the script keeps its own.
        const QString scriptUUID =
            entriesOf(stage.manager, QStringLiteral("com.example.launchnode.kxPlugin")).value(0).uuid;
        stage.server->setIsSleeping(true);
        stage.manager->closeJsPlugins();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 30000);
        QCOMPARE(closed.first().first().toString(), first.uuid);
        QTRY_VERIFY(!stage.manager->getPluginCode(first.uuid).webSocket);
        QVERIFY(stage.manager->getPluginCode(first.uuid).webView);
        QVERIFY(stage.manager->getPluginCode(scriptUUID).webSocket);

        // Wake-up: the page starts again under a new UUID, not counted as a restart, and hears it.
        stage.server->setIsSleeping(false);
        printed.clear();
        stage.manager->reloadJSPlugins(true);
        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 3, 60000);
        const QList<PluginCode> pages = entriesOf(stage.manager, loaded.first);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().uuid != first.uuid);
        QCOMPARE(pages.first().restartCount, 0);
        QCOMPARE(registered.last().first().toString(), pages.first().uuid);
        // The page reports its start and then that it woke; the two come over one connection
        // each, so the second may be heard before the first.
        const auto heardWoke = [&printed] {
            for (const QList<QVariant> &line : std::as_const(printed)) {
                if (line.first().toString() == QLatin1String("woke"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(printed.count() >= 2 && heardWoke(), 30000);
        QVERIFY(stage.manager->getPluginCode(scriptUUID).webSocket);
    }

    // A page that fails to load is only reported; nothing starts it again.
    void aPageThatCannotLoadIsLogged()
    {
        const QString folder = Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.gone.kxPlugin");
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"),
                          R"({"Name":"Gone","CodePath":"index.html","Actions":[{"UUID":"com.example.gone.a"}]})");
        KXTest::writeFile(folder + QStringLiteral("/index.html"), "<html></html>");
        KXTest::MessageLog log({QtCriticalMsg});
        QSignalSpy launched(stage.manager, &KXPluginManager::pluginLaunched);
        stage.manager->loadPlugin(folder);
        QCOMPARE(launched.count(), 1);
        auto *view = qobject_cast<QCefView *>(
            stage.manager->getPluginCode(launched.first().first().toString()).webView.data());
        QVERIFY(view);
        QSignalSpy failed(view, &QCefView::loadError);
        view->load(QUrl::fromLocalFile(folder + QStringLiteral("/missing.html")));
        QVERIFY(failed.wait(30000));
        QTRY_VERIFY(log.has(QtCriticalMsg, QStringLiteral("QCefView::loadError, browserId:")));
        QCOMPARE(launched.count(), 1);
    }
};

KX_TEST(TestPluginPage)
#include "tst_pluginpage.moc"
