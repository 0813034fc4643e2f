// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QRandomGenerator>
#include <QSettings>

// What a start sets aside after the last one ended: nothing when it was killed, at any moment
// and however often; the culprit only when our crash handler reported that start, and then the
// window says so.
class TestSetAside : public QObject
{
    Q_OBJECT

    static QString profileId() { return QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile"); }

    static void seedProfile(const BlackBox::Home &home)
    {
        const QString from = KXTest::fixture(QStringLiteral("profiles/") + profileId());
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            home.write(QStringLiteral("profiles/") + profileId() + QLatin1Char('/') + QDir(from).relativeFilePath(file),
                       KXTest::readFile(file));
        }
    }

    // The record a start leaves while it loads the profile.
    static void recordLoadingTheProfile(const BlackBox::Home &home, const QString &crashReport)
    {
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KexoraLoadingState/LoadingState"), 3);
        settings.setValue(QStringLiteral("KexoraLoadingErrorInfo/ErrorInfo"), profileId());
        settings.setValue(QStringLiteral("KexoraLoadingState/CrashReport"), crashReport);
        // Where earlier versions noted that the start before ended at the same place.
        settings.setValue(QStringLiteral("KexoraLoadingState/SuspectStage"), 3);
        settings.setValue(QStringLiteral("KexoraLoadingState/SuspectInfo"), profileId());
    }

private slots:
    void killedStartsSetNothingAside()
    {
        BlackBox::Home home;
        seedProfile(home);
        // Killed three times at moments of the start no one chose.
        for (int round = 0; round < 3; ++round) {
            BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
            QVERIFY(run.start());
            QVERIFY(KXTest::passDelay(int(QRandomGenerator::global()->bounded(200, 2500))));
            run.signal(SIGKILL);
            QVERIFY(run.waitForExit());
        }
        // And the record of two kills while loading the profile, as older versions kept it.
        recordLoadingTheProfile(home, QString());
        BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
        QVERIFY(run.startAndWait());
        QVERIFY(!QFileInfo::exists(home.data(QStringLiteral("quarantine"))));
        QVERIFY(
            QFileInfo::exists(home.data(QStringLiteral("profiles/") + profileId() + QStringLiteral("/manifest.json"))));
        QVERIFY(run.log().contains(QStringLiteral("without a crash report")));
        QVERIFY(!run.log().contains(QStringLiteral("Start-up recovery: set aside")));
    }

    void aReportedCrashSetsTheProfileAsideAndTheWindowSaysSo()
    {
        BlackBox::Home home;
        seedProfile(home);
        const QString report = home.data(QStringLiteral("dumps/crashed-run"));
        home.write(QStringLiteral("dumps/crashed-run.dmp"), "signal 11\n");
        recordLoadingTheProfile(home, report);
        BlackBox::Run run(home, QStringLiteral("Xustor338V3:ABC123"));
        QVERIFY(run.startAndWait());
        QVERIFY(!QFileInfo::exists(home.data(QStringLiteral("profiles/") + profileId())));
        const QStringList moved = home.find(
            QStringLiteral("quarantine"),
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(profileId()) + QLatin1Char('$')));
        QCOMPARE(moved.size(), 1);
        QVERIFY(QFileInfo::exists(
            home.data(QStringLiteral("quarantine/") + moved.first() + QStringLiteral("/manifest.json"))));
        QVERIFY(run.waitForLog(QStringLiteral("Told the user what was set aside")));
    }
};

KX_TEST(TestSetAside)
#include "tst_setaside.moc"
