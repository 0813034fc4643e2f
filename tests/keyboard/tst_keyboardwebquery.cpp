// The keyboard page in its web view, which needs a display: runs under xvfb.
#include "kxtestenv.h"
#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"
#include "keyboard/yiflan8prowebwidget.h"

#include <QTest>

// The keyboard's settings page answers its page's queries with the request in upper case.
class TestKeyboardWebQuery : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;

private slots:
    void initTestCase()
    {
        context = KXWebPageTest::startWebEngine();
        KXTest::resetUserData();
        KeyboardWebBundle::setInstallationFolder(KXTest::fixture(QStringLiteral("querypage")));
    }

    void cleanupTestCase()
    {
        KeyboardWebBundle::setInstallationFolder(QString());
        delete context;
    }

    void thePageQueriesAreAnsweredInUpperCase()
    {
        Yiflan8proWebWidget widget;
        auto *view = widget.findChild<QtCefViewWidget *>();
        QVERIFY(view);
        QCOMPARE(KXWebPageTest::answers(view, 1), QStringList{"early=EARLY"});
        KXWebPageTest::evaluate(view, QStringLiteral("ask('ping'); ask('Mixed 1')"));
        QCOMPARE(KXWebPageTest::answers(view, 3), (QStringList{"early=EARLY", "ping=PING", "Mixed 1=MIXED 1"}));
    }
};

KX_TEST(TestKeyboardWebQuery)
#include "tst_keyboardwebquery.moc"
