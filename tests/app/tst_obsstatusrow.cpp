#include "kxtestenv.h"

#include "apptestsupport.h"

#include "common/languageutilities.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "streaming/obspropertyinspector.h"
#include "streaming/obswebsocketclient.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The window's OBS Studio row: under the profile panel, showing the connection and opening the
// connection window.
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

    void rowSitsUnderTheProfilePanelAndOpensTheConnectionWindow()
    {
        Kexora window;
        OBSPropertyInspector *obs = window.obsInspector();
        QVERIFY(obs);
        QVERIFY(obs->isVisibleTo(&window));
        // One connection for the whole application, and no attempt without a stored server.
        QCOMPARE(window.findChildren<OBSPropertyInspector *>().size(), 1);
        QTest::qWait(50);
        QVERIFY(!obs->client()->isConnected());
        QCOMPARE(obs->findChild<QLabel *>("status")->text(),
                 LanguageUtilities::instance()->getTranslation("NotConnectWithOBS", "未与 OBS Studio 建立连接", QString()));
        // Directly below the profile panel, in the same column.
        QWidget *panel = window.profilePanel();
        QCOMPARE(obs->parentWidget(), panel->parentWidget());
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(obs->geometry().top() >= panel->geometry().bottom());
        QCOMPARE(obs->geometry().left(), panel->geometry().left());

        QPushButton *view = nullptr;
        for (QPushButton *button : obs->findChildren<QPushButton *>()) {
            if (button->parentWidget() == obs)
                view = button;
        }
        QVERIFY(view);
        QVERIFY(obs->connectionWindow()->isHidden());
        view->click();
        QVERIFY(obs->connectionWindow()->isVisible());
        QCOMPARE(obs->connectionWindow()->windowTitle(), QStringLiteral("OBS Studio Plugin"));
        obs->connectionWindow()->close();
    }
};

KX_TEST(TestObsStatusRow)
#include "tst_obsstatusrow.moc"
