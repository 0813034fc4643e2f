// Black-box run under xvfb on a private display: the real program, a throw-away home, a real window manager.
#include "blackbox.h"

#include <QScopeGuard>

// The window closed to the tray and brought back by a second start stands where the user left
// it, inside the frame the window manager gives it, each time it comes back.
class TestWindowReturns : public QObject
{
    Q_OBJECT

private slots:
    void theWindowComesBackWhereItStood()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::WindowManager manager;
        QVERIFY2(manager.start(), qPrintable(manager.output()));
        // A tray for the window to close to, docked at the screen's edge as on a desktop.
        QProcess tray;
        tray.start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                    QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                    QStringLiteral("24")});
        QVERIFY2(tray.waitForStarted(KXTest::waitLimitMs), "trayer is needed (scripts/install-deps.sh installs it)");
        const auto endTray = qScopeGuard([&tray] {
            tray.terminate();
            tray.waitForFinished(KXTest::waitLimitMs);
        });
        BlackBox::Home home;
        home.answerUsageQuestion();
        BlackBox::Run run(home, QStringLiteral("Xamon49E:BACK0001"));
        QVERIFY(run.startAndWait());
        QVERIFY2(run.waitForLog(QStringLiteral("The start has settled")), qPrintable(run.log().right(2000)));

        // Framed and placed by the manager, away from the corner.
        unsigned long window = 0;
        QVERIFY(KXTest::waitFor([&] {
            window = BlackBox::mainWindowOf(run);
            return window && X11TestWindow::frameGeometry(window) != X11TestWindow::geometry(window)
                   && X11TestWindow::geometry(window).topLeft() != QPoint(0, 0);
        }));
        const QRect stood = X11TestWindow::geometry(window);
        const QRect framed = X11TestWindow::frameGeometry(window);

        for (int time = 1; time <= 2; ++time) {
            // Closed with the title bar's button: the program stays, in the tray.
            X11TestWindow::askToClose(window);
            QVERIFY2(KXTest::waitFor([&] { return BlackBox::mainWindowOf(run) == 0; }),
                     qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))));
            QVERIFY(run.running());

            // A second start hands over to the running program, which shows its window again.
            BlackBox::Run second(home);
            QVERIFY(second.start() && second.waitForExit(60000));
            QVERIFY(KXTest::waitFor([&] {
                window = BlackBox::mainWindowOf(run);
                return window && X11TestWindow::frameGeometry(window) != X11TestWindow::geometry(window);
            }));
            const auto places = [&] {
                return QStringLiteral("return %1: the window at %2 (framed %3), before at %4 (framed %5)")
                    .arg(time)
                    .arg(BlackBox::placeText(X11TestWindow::geometry(window)),
                         BlackBox::placeText(X11TestWindow::frameGeometry(window)), BlackBox::placeText(stood),
                         BlackBox::placeText(framed));
            };
            QVERIFY2(KXTest::waitFor([&] { return X11TestWindow::geometry(window) == stood; }, 10000),
                     qPrintable(places()));
            QVERIFY2(X11TestWindow::frameGeometry(window) == framed, qPrintable(places()));
        }
        QVERIFY(run.running());
    }
};

KX_TEST(TestWindowReturns)
#include "tst_windowreturns.moc"
