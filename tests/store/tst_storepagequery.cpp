// The store's page in its web view, which needs a display: runs under xvfb.
#include "kxtestenv.h"
#include "kxwebpagetest.h"

#include "cefview/qtcefviewwidget.h"
#include "common/uiprompts.h"
#include "store/kxstore.h"

#include <QTest>

// The store window answers its page's queries with the request in upper case, also after the
// page was loaded again.
class TestStorePageQuery : public QObject
{
    Q_OBJECT

    QCefContext *context = nullptr;

private slots:
    void initTestCase()
    {
        context = KXWebPageTest::startWebEngine();
        KXTest::resetUserData();
    }

    void cleanupTestCase() { delete context; }

    void thePageQueriesAreAnsweredInUpperCase()
    {
        // A load that the next one cuts short reports its error in a box: dismissed.
        UiPrompts::Script prompts;
        KXStore store;
        for (int load = 0; load < 2; ++load) {
            if (load == 0)
                store.loadStore(QString());
            else
                store.reloadStore();
            auto *view = store.findChild<QtCefViewWidget *>(QStringLiteral("KXStoreWebView"));
            QVERIFY(view);
            view->setUrl(QUrl::fromLocalFile(KXTest::fixture(QStringLiteral("querypage/page/index.html"))));
            QCOMPARE(KXWebPageTest::answers(view, 1), QStringList{"early=EARLY"});
            KXWebPageTest::evaluate(view, QStringLiteral("ask('store')"));
            QCOMPARE(KXWebPageTest::answers(view, 2), (QStringList{"early=EARLY", "store=STORE"}));
        }
    }
};

KX_TEST(TestStorePageQuery)
#include "tst_storepagequery.moc"
