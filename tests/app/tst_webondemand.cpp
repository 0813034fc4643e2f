// Starts the web engine, which needs a display: runs under xvfb.
#include "kxtestenv.h"

#include "app/kxstartup.h"
#include "apptestsupport.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

// The web engine costs a renderer and helper processes: a start that shows no page runs none of
// it. The engine cannot be stopped once it runs, so this file has a process of its own.
class TestWebOnDemand : public QObject
{
    Q_OBJECT

    // Our own children that are web engine processes ("QtWebEngineProcess", cut to the
    // fifteen characters the system keeps).
    static int engineChildren()
    {
        int count = 0;
        const QString self = QString::number(::getpid());
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks, the part after it does not.
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('(');
            const qsizetype close = line.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            const QByteArray name = line.mid(open + 1, close - open - 1);
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            if (rest.size() > 1 && rest.at(1) == self.toLatin1() && name.startsWith("QtWebEngine"))
                ++count;
        }
        return count;
    }

    static QWebEngineView *preloadView()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("KXPreloadWebView"))
                return qobject_cast<QWebEngineView *>(window);
        }
        return nullptr;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    void noEngineUntilAPageIsNeeded()
    {
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        // As main makes it, before the window.
        auto *context = new QCefContext(qApp, 0, nullptr, &config);
        {
            Kexora window;
            window.setGlobalCefContext(context);
            window.setWindowOpacity(0.0);
            window.show();
            QVERIFY(KXTest::waitForExposed(&window));
            QCoreApplication::processEvents();

            QVERIFY(!context->isEngineStarted());
            QVERIFY(qApp->findChildren<QWebEngineProfile *>().isEmpty());
            QVERIFY(!preloadView());
            QCOMPARE(engineChildren(), 0);

            // A page is needed: the engine starts, and the hidden page is made ahead of it.
            QSignalSpy started(context, &QCefContext::engineStarted);
            QWebEngineProfile *profile = context->profile();
            QVERIFY(profile);
            QCOMPARE(started.size(), 1);
            QVERIFY(preloadView());
            QCOMPARE(preloadView()->page()->profile(), profile);

            QWebEnginePage page(profile);
            QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
            page.setHtml(QStringLiteral("<html><body>needed</body></html>"));
            QVERIFY(loaded.wait(30000));
            // What was not there before is there now: the look above could have seen it.
            QTRY_VERIFY_WITH_TIMEOUT(engineChildren() > 0, 30000);
            QCOMPARE(context->profile(), profile);
            QCOMPARE(started.size(), 1);
        }
        delete context;
    }
};

KX_TEST(TestWebOnDemand)
#include "tst_webondemand.moc"
