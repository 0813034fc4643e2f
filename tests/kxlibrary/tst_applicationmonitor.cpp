#include "kxtestenv.h"

#include "kxlibrary/monitorapplicationstool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The monitor of the applications plugins watch: what counts as one application, and the
// launches and ends it reports, on a process list of the test's own and on the desktop's.
class TestApplicationMonitor : public QObject
{
    Q_OBJECT

    QList<RunningProcess> processes;

    static RunningProcess process(const QString &name, const QString &program)
    {
        RunningProcess running;
        running.processId = 100;
        running.name = name;
        running.executablePath = program;
        return running;
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void cleanup()
    {
        MonitorApplicationsTool::release();
        processes.clear();
    }

    void whatNamesAnApplication_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("matches");
        QTest::newRow("program name") << "kxeditor" << true;
        QTest::newRow("program name, other case") << "KXEditor" << true;
        QTest::newRow("program path") << "/opt/kx/bin/kxeditor" << true;
        QTest::newRow("other program") << "kxviewer" << false;
        QTest::newRow("desktop entry") << "org.example.kxeditor.desktop" << true;
        QTest::newRow("empty") << "" << false;
    }
    void whatNamesAnApplication()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, matches);
        QCOMPARE(MonitorApplicationsTool::matchesProcess(process("kxeditor", "/opt/kx/bin/kxeditor"), identifier),
                 matches);
    }

    // A launch and an end are reported once each, for every registration naming the
    // application; what ran before the registration is no launch; a removed registration hears
    // nothing more.
    void launchesAndEndsAreReported()
    {
        MonitorApplicationsTool *tool = MonitorApplicationsTool::instance();
        tool->setProcessSource([this] { return processes; });
        processes = {process("kxviewer", "/usr/bin/kxviewer")};
        tool->addMonitorApplication("A", {"kxeditor", "kxviewer", ""});
        tool->addMonitorApplication("B", {"kxeditor"});
        QCOMPARE(tool->monitoredApplications("A"), (QStringList{"kxeditor", "kxviewer"}));
        QVERIFY(tool->applicationIsLaunched("kxviewer"));
        QVERIFY(!tool->applicationIsLaunched("kxeditor"));
        QSignalSpy reports(tool, &MonitorApplicationsTool::applicationLaunchedStateChanged);

        tool->checkApplications();
        QCOMPARE(reports.count(), 0);

        processes.append(process("kxeditor", "/usr/bin/kxeditor"));
        tool->checkApplications();
        tool->checkApplications();
        QCOMPARE(reports.count(), 2);
        QSet<QString> launched;
        for (const QList<QVariant> &report : reports) {
            QCOMPARE(report.at(1).toString(), QString("kxeditor"));
            QVERIFY(report.at(2).toBool());
            launched.insert(report.at(0).toString());
        }
        QCOMPARE(launched, (QSet<QString>{"A", "B"}));

        reports.clear();
        tool->removeMonitorApplication("B");
        processes.removeLast();
        tool->checkApplications();
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.first(), (QList<QVariant>{"A", "kxeditor", false}));
    }

    // A program this user starts and ends is seen on the desktop's process list.
    void aRealProgramIsSeen()
    {
        const QString program = KXTest::homeDir() + QStringLiteral("/kxwatchedfixture");
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        MonitorApplicationsTool *tool = MonitorApplicationsTool::instance();
        tool->addMonitorApplication("A", {"kxwatchedfixture"});
        QSignalSpy reports(tool, &MonitorApplicationsTool::applicationLaunchedStateChanged);
        tool->startThread(50);

        QProcess child;
        child.start(program, {"30"});
        QVERIFY(child.waitForStarted());
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(reports.last(), (QList<QVariant>{"A", "kxwatchedfixture", true}));
        QVERIFY(tool->applicationIsLaunched(program));
        child.kill();
        QVERIFY(child.waitForFinished());
        QTRY_COMPARE(reports.count(), 2);
        QCOMPARE(reports.last(), (QList<QVariant>{"A", "kxwatchedfixture", false}));
    }
};

KX_TEST(TestApplicationMonitor)
#include "tst_applicationmonitor.moc"
