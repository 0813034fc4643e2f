#include "assembledwindow.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxbaseselectbutton.h"
#include "common/packagegate.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/forms/kxprofileforms.h"
#include "keyboard/yiflan8prowebwidget.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

// The window built as the program builds it, walked along the roads that ask the layers above
// for their work by type: a keypad taken in and pressed, the plugins told of it, a plugin
// deleted and a plugin folder replaced, a refused package, the profile switch, the icon well's
// menu and the keyboard page's update check. A service the assembly did not provide stops this
// run at the first road that asks for it, with the service's name.
class TestProductionServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void everydayRoadsFindTheirServices()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:ROAD0001"));
        Assembled::Window window;
        // Taken in: the canvas asks the window for the keypad's profiles and backgrounds and
        // tells the plugin server.
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        // A press: whether the screen is locked is the window's answer.
        QSignalSpy keys(view, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "ROAD0001"}, {"code", 1}}));
        QTRY_VERIFY(!keys.isEmpty());

        // The plugins learn the window's keypads, the store's records and the desktop's
        // applications.
        KXPluginManager *manager = KXPluginManager::existingInstance();
        QVERIFY(manager);
        QTRY_VERIFY(KXPluginManager::connectedKeypads().contains(
            qMakePair(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"))));
        QVERIFY(manager->getStoreDeviceArray(QStringLiteral("com.example.road.kxPlugin")).isEmpty());
        QVERIFY(!KXPluginServer::existingInstance()->applicationIsLaunched(QStringLiteral("no-such-application.desktop")));

        // A plugin deleted: the canvas asks the plugin server about the keypad's cells.
        const QString plugins = Utilities::getKexoraPluginsPath();
        const QString plugin = QStringLiteral("com.example.road.kxPlugin");
        window->actionCanvas()->isPluginHaveBeenDeleted(QStringLiteral("Xamon49E"), plugin,
                                                        plugins + QLatin1Char('/') + plugin);
        // A plugin folder replaced: the running plugin manager stops its plugin first.
        QTemporaryDir staged;
        KXTest::writeFile(staged.filePath(QStringLiteral("manifest.json")), "{}");
        const QString installed = plugins + QLatin1Char('/') + plugin;
        QVERIFY(PackageGate::replaceFolder(staged.path(), installed, Utilities::PackageKind::Plugin));
        QVERIFY(QFileInfo::exists(installed + QStringLiteral("/manifest.json")));
        // A refusal is said above the window.
        {
            UiPrompts::Script script;
            PackageGate::refuse(PackageGate::refusal(QStringLiteral("Not installed."), QString()));
            QTRY_COMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().parent, static_cast<QWidget *>(window.get()));
        }

        // The profile switch offers the keypad the window has connected.
        KXActionCanvasLabel cell(nullptr);
        KXProfileSwitchForm form;
        form.fill(&cell, -1);
        QVERIFY(form.deviceSelect()->getItems().contains(
            KXCoreConfiguration::getDeviceShownName(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"))));

        // The icon well's menu reads the settings dialog's screenshot boxes.
        {
            UiPrompts::Script script;
            KXActionPropertyInspectorLabel well;
            well.showMenu();
            QCOMPARE(script.asked().size(), 1);
        }

        // The keyboard page's update check goes through the downloader: an address that does
        // not answer leaves the page as it is.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        KeyboardWebBundle bundle;
        QSignalSpy unchanged(&bundle, &KeyboardWebBundle::unchanged);
        bundle.checkForUpdate(QStringLiteral("http://127.0.0.1:%1/update.json").arg(port));
        QTRY_COMPARE(unchanged.size(), 1);
    }
};

KX_TEST(TestProductionServices)
#include "tst_productionservices.moc"
