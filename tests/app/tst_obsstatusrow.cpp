/*
 * Checks the OBS Studio panel that the main window owns together with its streaming actions. The
 * first test shows that both hand out the same panel, that it stays unconnected after a short
 * wait, and that its button opens a separate window. The second follows a key: a cell handed to
 * the window emits through its runner, the relays pass this on, and the panel keeps a list of the
 * keys in view. No server is stored, so the tests need no running OBS Studio.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "common/languageutilities.h"
#include "inspector/forms/kxstreamingactions.h"
#include "streaming/obspropertyinspector.h"
#include "streaming/obswebsocketclient.h"
#include "streaming/youtubepluginwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The window's OBS Studio connection: one for the whole application, living outside the window's
// layout (the OBS keys' settings form shows it), quiet without a stored server, and its button
// opening the connection window.
class TestObsStatusRow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
    }
    void cleanup() { AppTest::resetSeams(); }

    void oneConnectionOutsideTheLayout()
    {
        Kexora window;
        OBSPropertyInspector *obs = window.obsInspector();
        QVERIFY(obs);
        QVERIFY(window.streamingActions());
        QCOMPARE(window.streamingActions()->obsPanel(), obs);
        QVERIFY(window.streamingActions()->youTubePanel());
        // The panels rest on their own shelf until a form shows them.
        QVERIFY(!window.isAncestorOf(obs));
        // Gives a delayed connection attempt the time to start; without the wait the next check
        // could pass too early.
        QVERIFY(KXTest::passDelay(50));
        QVERIFY(!obs->client()->isConnected());
        // The expected text comes from the same translation lookup, so the test does not depend on
        // the language in use.
        QCOMPARE(obs->findChild<QLabel *>("status")->text(),
                 LanguageUtilities::instance()->getTranslation("NotConnectWithOBS", "未与 OBS Studio 建立连接",
                                                               QString()));

        auto *view = obs->findChild<QPushButton *>("viewConnectInfo");
        QVERIFY(view);
        QVERIFY(obs->connectionWindow()->isHidden());
        // click() acts on the button although the panel holding it is not on screen.
        view->click();
        QVERIFY(obs->connectionWindow()->isVisible());
        QCOMPARE(obs->connectionWindow()->windowTitle(), QStringLiteral("OBS Studio Plugin"));
        obs->connectionWindow()->close();
    }

    void keysOfEveryViewReachTheRelays()
    {
        Kexora window;
        KXActionCanvasLabel cell(nullptr);
        // The cell is not part of the window; this call alone connects it.
        window.onConnectActionCanvasLabelSignal({&cell});
        QSignalSpy states(window.streamingActions(), &KXStreamingActions::sigSetState);
        emit cell.runner().sigWillAppearForPrivatePluginAction("com.brenwick.kexora.obsstudio.stream", "ctx",
                                                               QJsonObject());
        // One key appearing gives one entry in the panel and one state sent back; a doubled
        // connection could show up as two.
        QCOMPARE(window.obsInspector()->visibleKeys().size(), 1);
        QCOMPARE(states.size(), 1);
        // Uses the same UUID and context as the appearance, so that the entry made there is the
        // one removed.
        emit cell.runner().sigWillDisappearForPrivatePluginAction("com.brenwick.kexora.obsstudio.stream", "ctx");
        QVERIFY(window.obsInspector()->visibleKeys().isEmpty());
    }
};

KX_TEST(TestObsStatusRow)
#include "tst_obsstatusrow.moc"
