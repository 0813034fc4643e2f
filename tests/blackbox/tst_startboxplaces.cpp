// Black-box run under xvfb on a private display: the real program, a throw-away home, a real window manager.
#include "blackbox.h"

// What the start tells of its own accord (a scene it had to rebuild, a sign-in lost with a
// damaged secrets file), and a box a later request opens over the settled window, stands centred
// over the window where the window manager put it, not where the window would be at 0,0, with
// the frame the manager gives the box, and again once the window takes another size.
class TestStartBoxPlaces : public QObject
{
    Q_OBJECT

private slots:
    void aBoxOfTheStartStandsCentredOverTheWindow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("a rebuilt scene") << QStringLiteral("Scene rebuilt");
        QTest::newRow("a lost sign-in") << QStringLiteral("Account");
        // Shown once the window stands framed where the manager put it: only the box is new.
        QTest::newRow("a package not there, after the start") << QStringLiteral("Not installed");
    }

    void aBoxOfTheStartStandsCentredOverTheWindow()
    {
        QFETCH(QString, title);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::WindowManager manager;
        QVERIFY2(manager.start(), qPrintable(manager.output()));

        BlackBox::Home home;
        home.answerUsageQuestion();
        if (title == QLatin1String("Account")) {
            home.write(QStringLiteral("secrets.json"), "{\n    \"account/token\": \"q3Jd8xKvT0");
        } else if (title == QLatin1String("Scene rebuilt")) {
            // Cut short with no backup: rebuilt without its keys.
            const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
            home.placeFixtureScene(id);
            home.write(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json"),
                       "{\"Actions\": {\"0,0\": {\"Na");
        }
        BlackBox::Run run(home, QStringLiteral("Bajem90E:PG000001"));
        QVERIFY(run.startAndWait());
        if (title == QLatin1String("Not installed")) {
            QVERIFY2(run.waitForLog(QStringLiteral("The start has settled")), qPrintable(run.log().right(2000)));
            BlackBox::Run second(home, QString(), {home.path() + QStringLiteral("/gone/Icons.kxicon")});
            QVERIFY(second.start() && second.waitForExit(60000));
        }
        QVERIFY2(BlackBox::waitForWindow(run, title), qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))
                                                                 + QLatin1Char('\n') + run.log().right(3000)));
        const unsigned long box = BlackBox::windowTitled(run, title);
        const unsigned long window = BlackBox::mainWindowOf(run);
        QVERIFY(box && window);
        const auto places = [&] {
            return QStringLiteral("the box at %1, the window at %2")
                .arg(BlackBox::placeText(X11TestWindow::frameGeometry(box)),
                     BlackBox::placeText(X11TestWindow::frameGeometry(window)));
        };
        const auto centred = [&] {
            return BlackBox::centredOver(X11TestWindow::frameGeometry(box), X11TestWindow::frameGeometry(window));
        };
        // Placed by the manager, away from the corner a window without one stands in.
        QVERIFY2(KXTest::waitFor([&] { return X11TestWindow::frameGeometry(window).topLeft() != QPoint(0, 0); }),
                 qPrintable(places()));
        QVERIFY2(KXTest::waitFor(centred, 10000), qPrintable(places()));

        // The user makes the window taller: the box stands centred over it again.
        const QSize size = X11TestWindow::geometry(window).size();
        X11TestWindow::resize(window, size + QSize(0, 80));
        QVERIFY2(KXTest::waitFor([&] { return X11TestWindow::geometry(window).size() != size; }), qPrintable(places()));
        QVERIFY2(KXTest::waitFor(centred, 10000), qPrintable(places()));

        BlackBox::closeWindow(run, title);
        QVERIFY(KXTest::waitFor([&] { return !BlackBox::titlesShownBy(run).contains(title); }));
        QVERIFY(run.running());
    }
};

KX_TEST(TestStartBoxPlaces)
#include "tst_startboxplaces.moc"
