/*
 * Tests how MonitorDisplayFrontApplicationTool links the window in front to the profiles
 * registered for its application. The matching rules are tried directly on made-up windows and
 * identifiers, with desktop entries written to disk beforehand. The signal tests replace the real
 * window lookup with a fake probe, register profiles, and then check by hand or let the timer
 * check. The monitor is a shared instance, so it is released around each test.
 */
#include "kxtestenv.h"

#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

FrontApplication window(const QString &windowClass, const QString &executable = QString())
{
    FrontApplication front;
    front.windowClass = windowClass;
    // Mirrors the usual X11 pair of a capitalised class and a lower-case instance, such as Firefox
    // and firefox.
    front.windowInstance = windowClass.toLower();
    front.executablePath = executable;
    front.processId = 42;
    return front;
}

ProfileInformation registration(const QString &profile, const QString &application)
{
    ProfileInformation information(profile, "/p/" + profile, "Xustor338V3", profile, application, "S1");
    // The real identifier sits between the default mark "*" and an empty slot. Neither may match a
    // window, so only the middle entry can cause a report.
    information.appIdentifierList = {"*", application, ""};
    return information;
}

QString writeDesktopEntry(const QString &folder, const QString &file, const QByteArray &body)
{
    QDir().mkpath(folder);
    const QString path = folder + "/" + file;
    QFile out(path);
    // An empty path tells the caller that the entry could not be written; initTestCase turns that
    // into a failure.
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    // The header is the same for each entry; the body adds the keys that matter for matching.
    out.write("[Desktop Entry]\nType=Application\nName=Test\n" + body);
    return path;
}

} // namespace

class TestFrontApplicationMonitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        // Stands in the applications folder, so it can be found by its id alone. Its Exec line
        // hides the program behind env, a variable and a field code, which the matching has to
        // look past.
        QVERIFY(!writeDesktopEntry(applications, "org.example.Editor.desktop",
                                   "StartupWMClass=editwin\nExec=env LANG=C /usr/bin/true %U\n")
                     .isEmpty());
        // Lies outside the applications folder and can only be reached by its full path.
        QVERIFY(!writeDesktopEntry(KXTest::homeDir() + "/elsewhere", "plain.desktop", "Exec=plainprog\n").isEmpty());
    }

    // Registrations, call counts and the probe belong to the shared monitor. Without a release,
    // the exact counts below would depend on which tests ran before.
    void init() { MonitorDisplayFrontApplicationTool::release(); }
    void cleanup() { MonitorDisplayFrontApplicationTool::release(); }

    void matching_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("matches");
        // The path of this program differs between systems, so it is looked up.
        const QString trueProgram = QStandardPaths::findExecutable("true");
        const QString plainEntry = KXTest::homeDir() + "/elsewhere/plain.desktop";
        // The window class matches the StartupWMClass value although the case differs.
        QTest::newRow("desktop id, window class hint") << "Editwin"
                                                       << ""
                                                       << "org.example.Editor.desktop" << true;
        QTest::newRow("desktop id, last part of the id") << "Editor"
                                                         << ""
                                                         << "org.example.Editor.desktop" << true;
        // The class "x" fits nothing, so only the program path can bring about this match.
        QTest::newRow("desktop id, its program") << "x" << trueProgram << "org.example.Editor.desktop" << true;
        QTest::newRow("desktop id, another window") << "Other"
                                                    << "/usr/bin/other"
                                                    << "org.example.Editor.desktop" << false;
        // No executable is known here; the class is compared with the program named in the Exec
        // line.
        QTest::newRow("desktop file path, program name") << "plainprog"
                                                         << "" << plainEntry << true;
        // No entry with this id exists, so the id without its ending, "gone", is compared with the
        // class.
        QTest::newRow("unknown desktop id") << "Gone"
                                            << ""
                                            << "gone.desktop" << true;
        QTest::newRow("program path") << "x" << trueProgram << trueProgram << true;
        // The program does not exist, but its file name "firefox" still matches the class.
        QTest::newRow("program path, window class") << "Firefox"
                                                    << ""
                                                    << "/opt/missing/firefox" << true;
        QTest::newRow("bare name, any case") << "Firefox"
                                             << ""
                                             << "firefox" << true;
        QTest::newRow("bare name, other window") << "Firefox"
                                                 << ""
                                                 << "code" << false;
        QTest::newRow("default mark") << "Firefox"
                                      << ""
                                      << "*" << false;
        QTest::newRow("empty slot") << "Firefox"
                                    << ""
                                    << "" << false;
        // The last part of a dotted name counts only for desktop ids. Without the .desktop ending,
        // "Safari" must not match here, unlike "Editor" above.
        QTest::newRow("foreign bundle id") << "Safari"
                                           << ""
                                           << "com.example.Safari" << false;
    }

    void matching()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, executable);
        QFETCH(QString, identifier);
        QFETCH(bool, matches);
        QCOMPARE(MonitorDisplayFrontApplicationTool::matchesApplication(window(windowClass, executable), identifier),
                 matches);
    }

    void nobodyInFrontMatchesNothing()
    {
        QVERIFY(!MonitorDisplayFrontApplicationTool::matchesApplication(FrontApplication(), "firefox"));
    }

    void registrationsAreCounted()
    {
        MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
        monitor->addMonitorApplication(registration("P1", "firefox"));
        monitor->addMonitorApplication(registration("P1", "firefox"));
        monitor->addMonitorApplication(registration("P2", "code"));
        // Registrations are counted for each pair of profile and application, so adding the same
        // pair twice needs two removals.
        QCOMPARE(monitor->registrationCount("P1", "firefox"), 2);
        QVERIFY(monitor->removeMonitorApplication(registration("P1", "firefox")));
        QCOMPARE(monitor->registrationCount("P1", "firefox"), 1);
        QVERIFY(!monitor->removeMonitorApplication(registration("P3", "firefox")));
        QCOMPARE(monitor->addCallCount(), 3);
        // The refused removal of P3 is counted as a call too.
        QCOMPARE(monitor->removeCallCount(), 2);
        // Left are P1 with firefox, still registered once, and P2 with code.
        QCOMPARE(monitor->monitoredApplications().size(), 2);
    }

    void frontApplicationReportsItsProfiles()
    {
        MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
        auto fake = std::make_unique<FakeFrontWindowProbe>();
        // The monitor takes ownership of the probe; this plain pointer stays usable only while the
        // monitor keeps it, and serves to change the front window later.
        FakeFrontWindowProbe *probe = fake.get();
        monitor->setProbe(std::move(fake));
        const ProfileInformation p1 = registration("P1", "firefox");
        monitor->addMonitorApplication(p1);
        monitor->addMonitorApplication(p1); // bound twice: reported once
        monitor->addMonitorApplication(registration("P2", "firefox"));
        monitor->addMonitorApplication(registration("P3", "code"));
        QSignalSpy spy(monitor, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);

        probe->front = window("Firefox");
        monitor->checkFrontApplication();
        // Four registrations give two signals: P1 once in spite of its double entry, P2 once, and
        // P3 not at all because it waits for another application.
        QCOMPARE(spy.size(), 2);
        const ProfileInformation reported = spy.at(0).at(0).value<ProfileInformation>();
        QCOMPARE(reported.kxProfileName, QString("P1"));
        QCOMPARE(reported.kxProfilePath, p1.kxProfilePath);
        QCOMPARE(reported.deviceUUID, p1.deviceUUID);
        QCOMPARE(reported.deviceSerialNumber, p1.deviceSerialNumber);
        QCOMPARE(reported.appIdentifier, QString("firefox"));
        // Profiles are reported in the order in which they were registered.
        QCOMPARE(spy.at(1).at(0).value<ProfileInformation>().kxProfileName, QString("P2"));

        monitor->checkFrontApplication(); // still in front: nothing new
        QCOMPARE(spy.size(), 2);

        // With its only registration gone, the application may come to the front without a signal.
        QVERIFY(monitor->removeMonitorApplication(registration("P3", "code")));
        probe->front = window("Code");
        monitor->checkFrontApplication();
        QCOMPARE(spy.size(), 2);
    }

    void timerWatchesWithTheProbe()
    {
        MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
        auto fake = std::make_unique<FakeFrontWindowProbe>();
        // The window is set before the probe is handed over, so the first tick of the timer
        // already finds it.
        fake->front = window("Code");
        monitor->setProbe(std::move(fake));
        monitor->addMonitorApplication(registration("P3", "code"));
        QSignalSpy spy(monitor, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);
        QVERIFY(monitor->start(50));
        QVERIFY(monitor->isRunning());
        // Waiting runs the event loop, which the timer needs in order to fire. Nothing here calls
        // checkFrontApplication, so a signal can only come from the timer.
        QVERIFY(spy.wait(KXTest::waitLimitMs));
        monitor->stop();
        QVERIFY(!monitor->isRunning());
    }
};

KX_TEST(TestFrontApplicationMonitor)
#include "tst_frontapplicationmonitor.moc"
