#include "kxtestenv.h"

#include "appchild.h"
#include "apptestsupport.h"
#include "common/utilities.h"
#include "crash/qbreakpadhandler.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "edition/providers/customsoftwareinfofetcher.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// The start-up stage record: every risky step of the start runs with its stage on disk, and a
// start that finds the stage of a crashed one sets the culprit aside (never outside the
// application data) before it starts again. A start that was merely killed (no crash report of
// ours, however often) is resumed with everything in place.
class TestStartupStages : public QObject
{
    Q_OBJECT

private:
    static QString appData() { return Utilities::getAppDataLocation(); }
    static QString outsideFolder() { return KXTest::homeDir() + QStringLiteral("/outside"); }

    static void writeFile(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    // What a user's data folder holds before the start.
    static void seedData()
    {
        writeFile(appData() + QStringLiteral("/data/application_cache.json"));
        writeFile(appData() + QStringLiteral("/profiles/P1/manifest.json"));
        writeFile(appData() + QStringLiteral("/profiles/P2/manifest.json"));
        writeFile(appData() + QStringLiteral("/plugins/com.a.kxPlugin/manifest.json"));
        writeFile(outsideFolder() + QStringLiteral("/keep.txt"));
    }

    // How the start that left the record ended: "crashed" (our handler wrote its report),
    // "killed" (no report), "killed twice" (the start before ended at the same place too, as
    // older versions recorded it).
    static void recordEnding(const QString &ending, int stage, const QString &errorInfo)
    {
        if (ending == QLatin1String("crashed")) {
            const QString report = appData() + QStringLiteral("/dumps/previous-run");
            writeFile(report + QBreakpadHandler::reportSuffix());
            Utilities::updateLoadingCrashReport(report);
        } else if (ending == QLatin1String("killed twice")) {
            Utilities::updateLoadingSuspect(stage, errorInfo);
        }
    }

    static QString fixtureProfile() { return QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"); }

    // The data of seedData and a real profile.
    static void seedWithProfile()
    {
        seedData();
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")),
                                              Utilities::getKexoraProfilePath(), true));
    }

    // Everything seedWithProfile put there is still in place, and the profile is listed.
    static bool seededDataIsThere()
    {
        const QStringList files{QStringLiteral("/data/application_cache.json"),
                                QStringLiteral("/plugins/com.a.kxPlugin/manifest.json"),
                                QStringLiteral("/profiles/") + fixtureProfile() + QStringLiteral("/manifest.json")};
        for (const QString &file : files) {
            if (!QFileInfo::exists(appData() + file)) {
                qWarning() << "missing" << file;
                return false;
            }
        }
        const QList<ProfileInformation> listed = KXProfileManager::instance()->getManifestProfileNameList().value(
            QStringLiteral("Xustor338V3"));
        return listed.size() == 1 && listed.first().kxProfileName == fixtureProfile()
               && listed.first().name == QStringLiteral("Scene 1");
    }

    static QStringList quarantined()
    {
        QStringList names;
        QDir root(appData() + QStringLiteral("/quarantine"));
        const QStringList stamps = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &stamp : stamps)
            names += QDir(root.filePath(stamp)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return names;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QDir(outsideFolder()).removeRecursively();
        AppTest::resetSeams();
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    void recoveryOnStart_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("errorInfo");  // "<plugin>" and "<outside>" stand for paths
        QTest::addColumn<QString>("ending");     // how that start ended (recordEnding)
        QTest::addColumn<QString>("setAside");   // what is moved into the quarantine, "" for nothing
        QTest::addColumn<QString>("stagesSeen"); // the stage on disk at each risky step
        QTest::addColumn<bool>("logged");

        QTest::newRow("0: complete last time") << 0 << ""
                                               << "crashed"
                                               << ""
                                               << "1,2,3,4" << false;
        QTest::newRow("1: environment check") << 1 << ""
                                              << "crashed"
                                              << "data"
                                              << "1,2,3,4" << true;
        QTest::newRow("1: with error information") << 1 << "P1"
                                                   << "crashed"
                                                   << "data"
                                                   << "1,2,3,4" << true;
        QTest::newRow("2: preload page, skipped this time") << 2 << ""
                                                            << "crashed"
                                                            << ""
                                                            << "1,3,4" << false;
        QTest::newRow("3: one profile") << 3 << "P1"
                                        << "crashed"
                                        << "P1"
                                        << "1,2,3,4" << true;
        QTest::newRow("3: no profile named") << 3 << ""
                                             << "crashed"
                                             << ""
                                             << "1,2,3,4" << true;
        QTest::newRow("3: name leaving the profiles") << 3 << "../config"
                                                      << "crashed"
                                                      << ""
                                                      << "1,2,3,4" << true;
        QTest::newRow("3: name leaving the data") << 3 << "../../../../../outside"
                                                  << "crashed"
                                                  << ""
                                                  << "1,2,3,4" << true;
        QTest::newRow("3: the profiles folder itself") << 3 << "."
                                                       << "crashed"
                                                       << ""
                                                       << "1,2,3,4" << true;
        QTest::newRow("4: installed plug-in") << 4 << "<plugin>"
                                              << "crashed"
                                              << "com.a.kxPlugin"
                                              << "1,2,3,4" << true;
        QTest::newRow("4: path outside the data") << 4 << "<outside>"
                                                  << "crashed"
                                                  << ""
                                                  << "1,2,3,4" << true;
        QTest::newRow("4: no plug-in named") << 4 << ""
                                             << "crashed"
                                             << ""
                                             << "1,2,3,4" << true;
        QTest::newRow("5: unknown stage") << 5 << "P1"
                                          << "crashed"
                                          << ""
                                          << "1,2,3,4" << false;
        QTest::newRow("-1: unknown stage") << -1 << "P1"
                                           << "crashed"
                                           << ""
                                           << "1,2,3,4" << false;

        // Killed, with no report of ours: resumed, nothing moved and nothing skipped.
        QTest::newRow("1: killed") << 1 << ""
                                   << "killed"
                                   << ""
                                   << "1,2,3,4" << false;
        QTest::newRow("2: killed, page loaded") << 2 << ""
                                                << "killed"
                                                << ""
                                                << "1,2,3,4" << false;
        QTest::newRow("3: killed at a profile") << 3 << "P1"
                                                << "killed"
                                                << ""
                                                << "1,2,3,4" << false;
        QTest::newRow("4: killed at a plug-in") << 4 << "<plugin>"
                                                << "killed"
                                                << ""
                                                << "1,2,3,4" << false;
        // The same place twice in a row is no crash either (older versions took it for one
        // and left this record).
        QTest::newRow("1: killed twice") << 1 << ""
                                         << "killed twice"
                                         << ""
                                         << "1,2,3,4" << false;
        QTest::newRow("3: killed twice at a profile") << 3 << "P1"
                                                      << "killed twice"
                                                      << ""
                                                      << "1,2,3,4" << false;
        QTest::newRow("4: killed twice at a plug-in") << 4 << "<plugin>"
                                                      << "killed twice"
                                                      << ""
                                                      << "1,2,3,4" << false;
    }

    void recoveryOnStart()
    {
        QFETCH(int, stage);
        QFETCH(QString, errorInfo);
        QFETCH(QString, ending);
        QFETCH(QString, setAside);
        QFETCH(QString, stagesSeen);
        QFETCH(bool, logged);

        seedData();
        if (errorInfo == QLatin1String("<plugin>"))
            errorInfo = appData() + QStringLiteral("/plugins/com.a.kxPlugin");
        else if (errorInfo == QLatin1String("<outside>"))
            errorInfo = outsideFolder();
        Utilities::updateLoadingState(stage);
        Utilities::updateLoadingErrorInfo(errorInfo);
        recordEnding(ending, stage, errorInfo);

        QStringList seen;
        Kexora::testHooks().startupStep = [&seen](Kexora::StartupStep) {
            seen << QString::number(Utilities::getLoadingState());
        };

        AppTest::LogCapture log;
        {
            Kexora window;
            Q_UNUSED(window);
        }

        QCOMPARE(seen.join(QLatin1Char(',')), stagesSeen);
        QCOMPARE(Utilities::getLoadingState(), 0);
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
        // A complete start forgets where an earlier one ended.
        QCOMPARE(Utilities::getLoadingSuspectStage(), 0);

        const QStringList critical = log.lines(QtCriticalMsg);
        const bool recoveryLogged = !critical.isEmpty()
                                    && critical.first().startsWith(QLatin1String("An exception was detected"));
        QCOMPARE(recoveryLogged, logged);
        if (logged) // the error information follows in the debug stream's quotes
            QVERIFY2(critical.first().endsWith(QLatin1Char('"') + errorInfo + QLatin1Char('"')),
                     qPrintable(critical.first()));

        QCOMPARE(quarantined(), setAside.isEmpty() ? QStringList() : QStringList{setAside});
        // Set aside means moved, never copied; everything else is where it was.
        QCOMPARE(QFileInfo::exists(appData() + QStringLiteral("/data/application_cache.json")),
                 setAside != QLatin1String("data"));
        QCOMPARE(QFileInfo::exists(appData() + QStringLiteral("/profiles/P1/manifest.json")),
                 setAside != QLatin1String("P1"));
        QCOMPARE(QFileInfo::exists(appData() + QStringLiteral("/plugins/com.a.kxPlugin/manifest.json")),
                 setAside != QLatin1String("com.a.kxPlugin"));
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("/profiles/P2/manifest.json")));
        QVERIFY(QFileInfo::exists(outsideFolder() + QStringLiteral("/keep.txt")));
        QVERIFY(QFileInfo::exists(Utilities::getKexoraConfigFilePath()));
        // The data folder is there again for the rest of the start.
        QVERIFY(QFileInfo(appData() + QStringLiteral("/data")).isDir());
    }

    // A start that crashes in a step leaves that step's stage and the place of its crash
    // report, and the next start acts on it.
    void crashedStepIsRecoveredNextStart()
    {
        seedData();
        // The step observer stands for the step itself: what it reads is what a crash there
        // would leave behind.
        int leftBehind = -1;
        QString infoLeftBehind;
        QString reportLeftBehind = QStringLiteral("<unread>");
        Kexora::testHooks().startupStep = [&](Kexora::StartupStep step) {
            if (step == Kexora::StartupStep::RuntimeEnvironment) {
                leftBehind = Utilities::getLoadingState();
                infoLeftBehind = Utilities::getLoadingErrorInfo();
                reportLeftBehind = Utilities::getLoadingCrashReport();
            }
        };
        {
            Kexora window;
        }
        QCOMPARE(leftBehind, 1);
        // No crash handler runs in this process, so no report can be expected of it.
        QCOMPARE(reportLeftBehind, QString());

        // As the crash handler of that start would have left it.
        Kexora::testHooks().startupStep = nullptr;
        Utilities::updateLoadingState(leftBehind);
        Utilities::updateLoadingErrorInfo(infoLeftBehind);
        recordEnding(QStringLiteral("crashed"), leftBehind, infoLeftBehind);
        {
            Kexora window;
        }
        QCOMPARE(quarantined(), QStringList{QStringLiteral("data")});
        QCOMPARE(Utilities::getLoadingState(), 0);
    }

    // Real starts in child processes, ended with SIGKILL at every stage (as kill -9, a power
    // loss or the out-of-memory killer would end them): the next start moves nothing and loses
    // nothing.
    void killedStartIsResumed_data()
    {
        QTest::addColumn<QString>("dieAt");
        QTest::addColumn<int>("stageLeft");
        QTest::newRow("environment check") << "1" << 1;
        QTest::newRow("preload page") << "2" << 2;
        QTest::newRow("profile store") << "3" << 3;
        QTest::newRow("loading a profile") << "profile:" + fixtureProfile() << 3;
        QTest::newRow("plug-ins") << "4" << 4;
    }

    void killedStartIsResumed()
    {
        QFETCH(QString, dieAt);
        QFETCH(int, stageLeft);
        seedWithProfile();
        Utilities::setTouchSlide(false); // a setting of the user's (the default is on)

        QProcess child;
        KXAppChild::startChild(child, dieAt, QStringLiteral("kill"));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(Utilities::getLoadingState(), stageLeft);
        // Only a start that went through keeps the settings as the last good copy.
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraConfigGoodCopyPath()));

        AppTest::LogCapture log;
        {
            Kexora window;
            QVERIFY(seededDataIsThere());
        }
        QCOMPARE(quarantined(), QStringList());
        QVERIFY(log.lines(QtCriticalMsg).filter(QStringLiteral("An exception was detected")).isEmpty());
        QVERIFY(!log.lines(QtWarningMsg).filter(QStringLiteral("without a crash report")).isEmpty());
        QVERIFY(!Utilities::isTouchSlide());
        QCOMPARE(Utilities::getLoadingState(), 0);
        QVERIFY(KXTest::readFile(Utilities::getKexoraConfigGoodCopyPath()).contains("enableTouchSlide=false"));
    }

    // A start that really crashes while loading a profile (a fatal signal, reported by our crash
    // handler) has that profile set aside by the next start; the rest stays.
    void crashAtAProfileSetsItAside()
    {
        seedWithProfile();
        QProcess child;
        KXAppChild::startChild(child, QStringLiteral("profile:") + fixtureProfile(), QStringLiteral("segv"));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(Utilities::getLoadingCrashReport() + QBreakpadHandler::reportSuffix()));

        AppTest::LogCapture log;
        {
            Kexora window;
        }
        QCOMPARE(quarantined(), QStringList{fixtureProfile()});
        const QStringList critical = log.lines(QtCriticalMsg);
        QVERIFY(!critical.isEmpty());
        QVERIFY2(critical.first().startsWith(QLatin1String(
                     "An exception was detected when the program was started last time (loading the scene file)")),
                 qPrintable(critical.first()));
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("/data/application_cache.json")));
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("/plugins/com.a.kxPlugin/manifest.json")));
    }

    // Killed twice in a row while loading the same profile, with no crash: the third start
    // sets nothing aside and the profile is there.
    void killedTwiceAtTheSameProfileSetsNothingAside()
    {
        seedWithProfile();
        for (int round = 0; round < 2; ++round) {
            QProcess child;
            KXAppChild::startChild(child, QStringLiteral("profile:") + fixtureProfile(), QStringLiteral("kill"));
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        }
        {
            Kexora window;
            QVERIFY(seededDataIsThere());
        }
        QCOMPARE(quarantined(), QStringList());
    }

    // Every main profile that loads joins its device's list; one that does not stays on disk.
    void profilesAreRegisteredAtStart()
    {
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")),
                                              Utilities::getKexoraProfilePath(), true));
        // A folder with something in it but no manifest, of a profile no list knows.
        const QString broken = Utilities::getKexoraProfilePath()
                               + QStringLiteral("/ZZZZ9999-YY88-XX77-WW66-VVVVVV555555.kxProfile");
        writeFile(broken + QStringLiteral("/notes.txt"));

        Kexora window;
        const QList<ProfileInformation> listed = KXProfileManager::instance()->getManifestProfileNameList().value(
            QStringLiteral("Xustor338V3"));
        QCOMPARE(listed.size(), 1);
        const ProfileInformation &entry = listed.first();
        QCOMPARE(entry.kxProfileName, QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"));
        QCOMPARE(entry.name, QStringLiteral("Scene 1"));
        QCOMPARE(entry.deviceSerialNumber, QStringLiteral("ABC123"));
        QCOMPARE(entry.appIdentifierList, (QStringList{QStringLiteral("*"), QString(), QString()}));
        QVERIFY(QFileInfo(broken).isDir());
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
    }

    void titleSizeAndFlags_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("title");
        QTest::newRow("built edition") << QString() << KXCoreConfiguration::getSoftwareName();
        QTest::newRow("VRIHO") << "VRIHO"
                               << "VRIHO Keypad Studio - V3.10.200.0420";
    }

    void titleSizeAndFlags()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, title);
        std::unique_ptr<KXEdition::EditionKeyOverride> edition;
        if (!editionKey.isEmpty())
            edition = std::make_unique<KXEdition::EditionKeyOverride>(editionKey);

        Kexora window;
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.minimumSize(),
                 CustomSoftwareInfoFetcher::buildMainWindowSize(KXCoreConfiguration::getSoftwareUUID()));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    }

    void runInBackgroundHidesAndLogsUpToItsFlag()
    {
        Kexora::timing().backgroundHide = 50;
        Kexora::timing().firstEnumeration = 60000;
        Kexora window;
        window.setWindowOpacity(0.0);
        window.show();
        QVERIFY(KXTest::waitForExposed(&window));

        AppTest::LogCapture log;
        window.runInBackground({QStringLiteral("app?event=login&token=SECRET1"), QStringLiteral("--RunInBackground"),
                                QStringLiteral("b")});
        QCOMPARE(log.lines(QtInfoMsg), (QStringList{QStringLiteral("\"app?event=login&token=***\""),
                                                    QStringLiteral("\"--RunInBackground\"")}));
        QVERIFY(window.isVisible());
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.windowOpacity(), 1.0);
    }

    void runInBackgroundWithoutItsFlagStaysVisible()
    {
        Kexora::timing().backgroundHide = 20;
        Kexora window;
        window.show();
        window.runInBackground({QStringLiteral("a"), QStringLiteral("b")});
        // Past the 20 ms after which it would hide.
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(window.isVisible());
    }
};

KX_TEST(TestStartupStages)
#include "tst_startupstages.moc"
