// Creates web views, which need a display: runs under xvfb.
#include "kxtestenv.h"

#include "app/kxstartup.h"
#include "apptestsupport.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "common/utilities.h"
#include "crash/qbreakpadhandler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The hidden page that warms the web engine up, made when the engine starts.
class TestPreloadPage : public QObject
{
    Q_OBJECT

private:
    // One context serves the whole test class: initTestCase makes it and cleanupTestCase deletes
    // it, after the windows of the single tests are gone.
    QCefContext *context = nullptr;

    // Finds the page's view by object name among the top-level widgets. Null means that there is
    // none, or that the widget of that name is not a web view, so the tests use it for presence
    // and absence alike.
    static QWebEngineView *preloadView()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->objectName() == QLatin1String("KXPreloadWebView"))
                return qobject_cast<QWebEngineView *>(window);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QCefConfig config;
        // Filled by KXStartup, so the test sets no engine options of its own.
        KXStartup::fillChromiumConfig(config);
        context = new QCefContext(qApp, 0, nullptr, &config);
    }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
    }

    void cleanupTestCase()
    {
        AppTest::resetSeams();
        delete context;
    }

    void hiddenPageUntilQuit()
    {
        // Declared before the window and so removed after it: the folder must last as long as the
        // page may be loaded from it.
        QTemporaryDir bundle;
        QVERIFY(QDir().mkpath(bundle.path() + QStringLiteral("/CoreConfiguration")));
        QFile page(bundle.path() + QStringLiteral("/CoreConfiguration/preload_dummy.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body></body></html>");
        // Closing writes the buffered text to disk, so the engine finds the whole page.
        page.close();
        // Set before the window is built, because the page is expected to load from this folder.
        KXBundle::setResourcesPathForTesting(bundle.path());

        Kexora window;
        // The first page the application needs starts the engine, and the hidden page with it.
        QVERIFY(context->profile());
        QWebEngineView *view = preloadView();
        QVERIFY(view);
        // Made in time although loading may already be under way: the signal needs the event loop,
        // which does not run before wait() below.
        QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
        QVERIFY(!view->isVisible());
        QCOMPARE(view->page()->profile(), context->profile());
        QCOMPARE(view->page()->backgroundColor(), QColor(QStringLiteral("#2D2D2D")));
        QCOMPARE(view->page()->requestedUrl(), QUrl::fromLocalFile(page.fileName()));
        QVERIFY(loaded.wait(30000));
        // The signal's only argument tells whether loading succeeded; its mere arrival would not.
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(!view->isVisible());

        // The view must be gone as soon as the slot returns, as the lookup follows with no event
        // loop in between.
        QVERIFY(QMetaObject::invokeMethod(&window, "quitApp"));
        QVERIFY(!preloadView());
        QVERIFY(QMetaObject::invokeMethod(&window, "quitApp")); // nothing left to release
    }

    void windowTakesThePageWithIt()
    {
        {
            // The inner block ends the window's life without quitApp, so destroying the window has
            // to release the page as well.
            Kexora window;
            QVERIFY(preloadView());
        }
        QVERIFY(!preloadView());
    }

    // A start after one that crashed loading the page does without it.
    void skippedAfterACrashWhileLoadingIt()
    {
        Utilities::updateLoadingState(2);
        const QString report = Utilities::getAppDataLocation() + QStringLiteral("/dumps/previous-run");
        // The file on disk carries the suffix, while the path recorded below goes without it.
        // State, file and record must all be in place before the window is built.
        KXTest::writeFile(report + QBreakpadHandler::reportSuffix(), "crash report");
        Utilities::updateLoadingCrashReport(report);
        Kexora window;
        QVERIFY(!preloadView());
    }
};

KX_TEST(TestPreloadPage)
#include "tst_preloadpage.moc"
