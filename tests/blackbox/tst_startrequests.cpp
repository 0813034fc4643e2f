// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"
#include "x11testwindow.h"

#include <QJsonDocument>
#include <QJsonObject>

// A package or a kexora:// address given to a start that finds no instance running (the
// desktop opens files and addresses with the program that way) is opened by that start once
// its window is up, as a second start's would be: a package is installed, an address asks
// first, one question at a time with the start's own. A start that finds the instance quitting
// waits until it has ended and then does the same.
class TestStartRequests : public QObject
{
    Q_OBJECT

    // A keypad whose first connection asks nothing of its own.
    static QString keypads() { return QStringLiteral("Xamon49E:OPEN0001"); }

    // The profile package of the tests' profile ("Scene 1"), in the home's downloads.
    static QString profilePackage(const BlackBox::Home &home)
    {
        const QString package = home.path() + QStringLiteral("/downloads/Opened.kxprofile");
        if (!QDir().mkpath(QFileInfo(package).path()) || !BlackBox::makeProfilePackage(package))
            return QString();
        return package;
    }

    static bool hasProfileNamed(const BlackBox::Home &home, const QString &name)
    {
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs)) {
            const QJsonObject manifest = QJsonDocument::fromJson(
                                             KXTest::readFile(profiles.filePath(id + QStringLiteral("/manifest.json"))))
                                             .object();
            if (manifest.value(QLatin1String("Name")).toString() == name)
                return true;
        }
        return false;
    }

    static QStringList titlesShownBy(const BlackBox::Run &run)
    {
        QStringList titles;
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid())))
            titles << window.title;
        return titles;
    }

    static void close(const BlackBox::Run &run, const QString &title)
    {
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (window.title == title)
                X11TestWindow::askToClose(window.window);
        }
    }

private slots:
    void aPackageGivenToTheOnlyStartIsInstalled()
    {
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {package});
        QVERIFY(run.startAndWait());
        QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")), qPrintable(run.log().right(3000)),
                                  60000);
        QVERIFY(run.log().contains(QStringLiteral("Request of this start:")));
        QVERIFY(run.running());
    }

    // The address's question and the first start's question about usage reports each wait for
    // the other: never both on screen, and neither lost.
    void anAddressGivenToTheOnlyStartAsksOneQuestionAtATime()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {QStringLiteral("kexora://") + package});
        QVERIFY(run.startAndWait());

        const QString address = QStringLiteral("Install from a link");
        const QString reports = QStringLiteral("Usage reports");
        QStringList answered;
        while (answered.size() < 2) {
            QString shown;
            QVERIFY2(KXTest::waitFor(
                         [&] {
                             const QStringList titles = titlesShownBy(run);
                             for (const QString &question : {address, reports}) {
                                 if (!answered.contains(question) && titles.contains(question))
                                     shown = question;
                             }
                             return !shown.isEmpty();
                         },
                         60000),
                     qPrintable(titlesShownBy(run).join(QLatin1Char('|')) + QLatin1Char('\n') + run.log().right(3000)));
            QVERIFY2(!titlesShownBy(run).contains(shown == address ? reports : address),
                     qPrintable(titlesShownBy(run).join(QLatin1Char('|'))));
            close(run, shown);
            QTRY_VERIFY_WITH_TIMEOUT(!titlesShownBy(run).contains(shown), 30000);
            answered << shown;
        }
        // Closed without agreeing: the address installed nothing.
        QVERIFY2(run.waitForLog(QStringLiteral("The user did not install")), qPrintable(run.log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        QVERIFY(run.running());
    }

    // The instance is quitting and held where it stands (stopped) while the next start comes:
    // that start neither hands its package to the ending instance nor runs beside it; it waits,
    // and once the instance is gone it runs and installs the package itself.
    void aStartThatFindsTheInstanceQuittingWaitsAndOpensItsPackage()
    {
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run first(home, keypads());
        QVERIFY(first.startAndWait());
        first.signal(SIGTERM);
        QVERIFY2(first.waitForLog(QStringLiteral("no more requests of other starts are taken")),
                 qPrintable(first.log().right(3000)));
        first.signal(SIGSTOP);
        const bool ending = BlackBox::processAlive(first.pid());

        BlackBox::Run second(home, keypads(), {package});
        QVERIFY(second.start());
        if (ending) {
            QVERIFY2(second.waitForLog(QStringLiteral("The previous instance is still ending; this start waits")),
                     qPrintable(second.log().right(3000)));
            QVERIFY(second.running());
            QVERIFY(!second.log().contains(QStringLiteral("Init app")));
            first.signal(SIGCONT);
        }
        QVERIFY(first.waitForExit(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.waitForLog(QStringLiteral("Init app - end"), 60000), qPrintable(second.log().right(3000)));
        QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")),
                                  qPrintable(second.log().right(3000)), 60000);
        QVERIFY(second.log().contains(QStringLiteral("Request of this start:")));
        QVERIFY(second.running());
    }
};

KX_TEST(TestStartRequests)
#include "tst_startrequests.moc"
