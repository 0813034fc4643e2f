// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "x11testwindow.h"

#include <QTcpServer>

// Another program listens on the AI tool server's port before the program starts: assistants
// set up for that address would hand it their token. The program does not connect there
// itself; it says once in the window that its server does not listen, and what comes after at
// start waits until that has been read.
class TestAiToolServerPort : public QObject
{
    Q_OBJECT

    static QStringList titlesShownBy(const BlackBox::Run &run)
    {
        QStringList titles;
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid())))
            titles << window.title;
        return titles;
    }

private slots:
    void aTakenPortIsSaidOnceInTheWindow()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        BlackBox::Home home;
        home.write(QStringLiteral("config/KexoraConfig.plist"),
                   QStringLiteral("[McpServer]\nenabled=true\nport=%1\n").arg(holder.serverPort()).toUtf8());
        BlackBox::Run run(home, QStringLiteral("Xamon49E:MCPPORT1"));
        QVERIFY(run.startAndWait());
        QVERIFY2(run.waitForLog(QStringLiteral("the port is taken")), qPrintable(run.log().right(2000)));

        const QString notice = QStringLiteral("AI tool server");
        QTRY_VERIFY2_WITH_TIMEOUT(titlesShownBy(run).count(notice) == 1,
                                  qPrintable(titlesShownBy(run).join(QLatin1Char('|'))), 30000);
        // The first start's question about usage reports waits for the notice to be closed,
        // and the notice does not come again.
        QVERIFY(!titlesShownBy(run).contains(QStringLiteral("Usage reports")));
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (window.title == notice)
                X11TestWindow::askToClose(window.window);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(titlesShownBy(run).contains(QStringLiteral("Usage reports")),
                                  qPrintable(titlesShownBy(run).join(QLatin1Char('|'))), 30000);
        QVERIFY(!titlesShownBy(run).contains(notice));
        // The program itself never knocked at the other program's door.
        QVERIFY(!holder.hasPendingConnections());
        QVERIFY(run.running());
    }
};

KX_TEST(TestAiToolServerPort)
#include "tst_aitoolserverport.moc"
