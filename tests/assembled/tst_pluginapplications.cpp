#include "pluginsupport.h"

#include <QProcess>
#include <QSignalSpy>

// A plugin that names applications to watch hears when one of them starts and when it ends,
// whether it ran before the plugin registered or started later.
class TestPluginApplications : public QObject
{
    Q_OBJECT

    static bool heard(const QSignalSpy &lines, const QString &event)
    {
        const QString wanted =
            QStringLiteral("heard {\"event\":\"%1\",\"payload\":{\"application\":\"kxwatchedfixture\"}}").arg(event);
        for (const QList<QVariant> &line : lines) {
            if (line.at(0).toString() == wanted)
                return true;
        }
        return false;
    }

private slots:
    void init() { Assembled::prepare(); }

    void launchAndEndReachThePlugin_data()
    {
        QTest::addColumn<bool>("runningBefore");
        QTest::newRow("started while the plugin runs") << false;
        QTest::newRow("running before the plugin registers") << true;
    }
    void launchAndEndReachThePlugin()
    {
        QFETCH(bool, runningBefore);
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        AssembledPlugins::installCommandPlugin(QStringLiteral("com.example.pictures.kxPlugin"), QJsonObject());
        // The watched application: a program of its own name, started and ended by the test.
        const QString program = KXTest::homeDir() + QStringLiteral("/kxwatchedfixture");
        QFile::remove(program);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        QProcess application;
        if (runningBefore) {
            application.start(program, {QStringLiteral("60")});
            QVERIFY(application.waitForStarted());
        }

        Assembled::addKeypads(QStringLiteral("Xamon49E:APP00001"));
        Assembled::Window window;
        QSignalSpy lines(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        if (!runningBefore) {
            // The plugin has registered when it hears of the keypad.
            QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty(), 30000);
            QVERIFY(!heard(lines, QStringLiteral("applicationDidLaunch")));
            application.start(program, {QStringLiteral("60")});
            QVERIFY(application.waitForStarted());
        }
        QTRY_VERIFY_WITH_TIMEOUT(heard(lines, QStringLiteral("applicationDidLaunch")), 30000);
        QVERIFY(!heard(lines, QStringLiteral("applicationDidTerminate")));

        application.kill();
        QVERIFY(application.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(heard(lines, QStringLiteral("applicationDidTerminate")), 30000);
    }
};

KX_TEST(TestPluginApplications)
#include "tst_pluginapplications.moc"
