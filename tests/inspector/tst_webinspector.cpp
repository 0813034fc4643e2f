// Runs under xvfb: the plugin's settings page is a real web page in the web engine.
#include "kxtestenv.h"

#include "../plugin/pluginprotocoltesthelpers.h"

#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "common/utilities_account.h"
#include "app/kxstartup.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QSignalSpy>
#include <QTest>

using namespace PluginProtocolTest;

namespace {

const QString kGreet = QStringLiteral("com.example.inspectorpage.greet");
const QString kModel = QStringLiteral("Xustor338V3");
const QString kSerial = QStringLiteral("SN1");

} // namespace

// A plugin's settings page in the panel's web view, against the real plugin server with the
// canvas behind it: the page gets its connection call, registers as the selected key's inspector
// and stores the key's settings; selecting something else lets the page go.
class TestWebInspector : public QObject
{
    Q_OBJECT

    Stage stage;
    std::unique_ptr<PluginCommandsTest::TestCanvas> canvas;
    KXDeviceDisplayWidget *view = nullptr;
    QList<KXActionCanvasLabel *> cells;
    QCefContext *context = nullptr;

private slots:
    // The application's engine settings (no sandbox as the superuser, as the program starts it).
    void initTestCase()
    {
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        context = new QCefContext(qApp, 0, nullptr, &config);
    }

    void cleanupTestCase() { delete context; }

    void init()
    {
        stage.start();
        const QString folder = Utilities::getKexoraPluginsPath()
                               + QStringLiteral("/com.example.inspectorpage.kxPlugin");
        copyFolder(KXTest::fixture(QStringLiteral("inspectorpage/com.example.inspectorpage.kxPlugin")), folder);
        stage.manager->getThirdPartyPluginsData();
        canvas = std::make_unique<PluginCommandsTest::TestCanvas>();
        view = canvas->createDeviceWidget(kModel, kSerial);
        cells = PluginCommandsTest::keyCells(view, 2);
        QCOMPARE(cells.size(), 2);
        PluginCommandsTest::place(cells.at(0), kGreet, QStringLiteral("ctxGreet"), 1,
                                  QJsonObject{{"greeting", "it's \"here\" \\o/"}});
        joinCanvas(stage.server, canvas.get());
        canvas->setCurrentView(view);
    }

    void cleanup()
    {
        canvas.reset();
        leaveCanvas();
        stage.stop();
    }

    void pageRegistersAndStoresTheKeysSettings()
    {
        KXPropertyInspectorWidget panel;
        panel.resize(600, 288);
        panel.show();
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPropertyInspector);
        KXActionCanvasLabel *cell = cells.at(0);
        panel.showActionPropertyInspectorWidget(cell);
        QVERIFY(panel.webView());
        // The page's own reply, sent back over its own connection, lands in the key's settings.
        QTRY_VERIFY_WITH_TIMEOUT(cell->record().getActionData().Settings.contains("reply"), 60000);
        const QJsonObject settings = cell->record().getActionData().Settings;
        QCOMPARE(settings.value("greeting").toString(), QString("it's \"here\" \\o/"));
        QCOMPARE(settings.value("reply").toString(), QString("it's \"here\" \\o/ back"));
        QCOMPARE(settings.value("sawAction").toString(), kGreet);
        QVERIFY(!settings.value("sawPlugin").toString().isEmpty());
        QCOMPARE(settings.value("connects").toInt(), 1);
        QCOMPARE(registered.count(), 1);
        QVERIFY(panel.webInspectorContainer()->isVisible());
        const QString inspector = cell->record().getPropertyInspectorContext();
        QVERIFY(!inspector.isEmpty());
        QCOMPARE(registered.at(0).at(0).toString(), inspector);

        // Another key: the page and its id go.
        QPointer<QtCefViewWidget> page = panel.webView();
        panel.showActionPropertyInspectorWidget(cells.at(1));
        QVERIFY(!panel.webView());
        QVERIFY(cell->record().getPropertyInspectorContext().isEmpty());
        QTRY_VERIFY(page.isNull());
        QVERIFY(!panel.webInspectorContainer()->isVisible());
    }

    // A page whose manifest path leaves the plugin's folder is never loaded.
    void pageOutsideThePluginIsRefused()
    {
        const QString folder = Utilities::getKexoraPluginsPath()
                               + QStringLiteral("/com.example.inspectorpage.kxPlugin");
        KXTest::writeFile(Utilities::getKexoraPluginsPath() + "/stray.html", "<html></html>");
        QJsonObject manifest = Utilities::getManifestJsonData(folder);
        QJsonArray actions = manifest.value("Actions").toArray();
        QJsonObject greet = actions.at(1).toObject();
        greet.insert("PropertyInspectorPath", "../stray.html");
        actions.replace(1, greet);
        manifest.insert("Actions", actions);
        KXTest::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
        KXPropertyInspectorWidget panel;
        panel.showActionPropertyInspectorWidget(cells.at(0));
        QVERIFY(!panel.webView());
        QCOMPARE(panel.editedCell(), cells.at(0));
    }
};

KX_TEST(TestWebInspector)
#include "tst_webinspector.moc"
