// Creates a web view, which needs a display: runs under xvfb.
#include "kxtestenv.h"

#include "app/kxstartup.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "cefview/qcefsetting.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

// Follows one context through its whole life: configured, created, used by a page that really
// loads, and deleted.
class TestWebContext : public QObject
{
    Q_OBJECT
private slots:
    void pagesRunWithTheProcessConfiguration()
    {
        QCefConfig config;
        // Filled before the context is built from it; the cache path checks below compare the
        // profile with this same object.
        KXStartup::fillChromiumConfig(config);
        auto *context = new QCefContext(qApp, 0, nullptr, &config);
        QCOMPARE(QCefContext::instance(), context);
        QCOMPARE(context->bridgeObjectName(), QStringLiteral("CallBridge"));
        QWebEngineProfile *profile = context->profile();
        QVERIFY(profile);
        QCOMPARE(profile->httpUserAgent(), KXStartup::chromiumUserAgent());
        QCOMPARE(profile->cachePath(), config.cachePath());
        QVERIFY(profile->persistentStoragePath().startsWith(config.cachePath()));

        // Qt WebEngine takes extra Chromium switches from this environment variable, so it shows
        // what the engine is given.
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        QVERIFY(flags.contains("--autoplay-policy=no-user-gesture-required"));
        for (const QString &withheld : KXStartup::withheldChromiumSwitches())
            QVERIFY2(!flags.contains(withheld.toUtf8()), qPrintable(withheld));

        {
            // The block destroys the view, and the page as its child, before the context is
            // deleted: a page must not outlive its profile.
            QWebEngineView view;
            auto *page = new QWebEnginePage(profile, &view);
            QCefSetting setting;
            setting.setBackgroundColor(context->backgroundColor());
            setting.setJavascript(true);
            setting.applyTo(page);
            view.setPage(page);
            view.resize(320, 200);
            view.show();
            // Loading is asynchronous, so the spy is in place before setHtml(). wait() tells only
            // that the signal came; its bool argument tells whether the load succeeded.
            QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
            page->setHtml(QStringLiteral("<html><body>page</body></html>"));
            QVERIFY(loaded.wait(30000));
            QVERIFY(loaded.first().first().toBool());
            QCOMPARE(page->backgroundColor(), QColor(0xC0, 0xC0, 0xC0));

            // The answer outlives the wait, in case it comes after the wait gave up.
            const auto agent = std::make_shared<QString>();
            page->runJavaScript(QStringLiteral("navigator.userAgent"),
                                [agent](const QVariant &value) { *agent = value.toString(); });
            // Asks the running page itself, where the earlier check read only the profile's
            // setting.
            QTRY_COMPARE_WITH_TIMEOUT(*agent, KXStartup::chromiumUserAgent(), 15000);
        }
        // Deleted by hand so that the test can see instance() go back to null.
        delete context;
        QVERIFY(!QCefContext::instance());
    }
};

KX_TEST(TestWebContext)
#include "tst_webcontext.moc"
