#include "kxtestenv.h"

#include "edition/devicedatasheet.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The whole road from the control socket to a running program: the monitor opens a virtual
// keypad, kxvirtualctl presses its keys and unplugs it, and the monitor's log shows it all.
namespace {

const QString kModel = QStringLiteral("Zatrek77Pro");
const QString kSerial = QStringLiteral("MON1");

const QRegularExpression &infoLine()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] Info: (.*)$)"));
    return pattern;
}

QString hex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

class TestDeviceMonitorProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_output;

    QString socketPath() const { return m_dir.filePath(QStringLiteral("control.sock")); }

    QString expectedIdentity() const
    {
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(kModel);
        return QStringLiteral("vid %1 pid %2 serial \"%3\"").arg(hex4(int(ids.first)), hex4(int(ids.second)), kSerial);
    }

    void startMonitor(QProcess &monitor, const QStringList &arguments)
    {
        m_output.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KEXORA_VIRTUAL_DEVICES"), kModel + QLatin1Char(':') + kSerial);
        environment.insert(QStringLiteral("KEXORA_VIRTUAL_CONTROL"), socketPath());
        monitor.setProcessEnvironment(environment);
        monitor.setProgram(QStringLiteral(KX_DEVICEMONITOR_PATH));
        monitor.setArguments(arguments);
        monitor.start();
    }

    // The texts of the monitor's Info lines so far.
    QStringList infoTexts(QProcess &monitor)
    {
        m_output += monitor.readAllStandardOutput();
        QStringList texts;
        for (const QByteArray &line : m_output.split('\n')) {
            const QRegularExpressionMatch match = infoLine().match(QString::fromLocal8Bit(line));
            if (match.hasMatch())
                texts.append(match.captured(1));
        }
        return texts;
    }

    int countStartingWith(QProcess &monitor, const QString &start)
    {
        int count = 0;
        for (const QString &text : infoTexts(monitor))
            count += text.startsWith(start) ? 1 : 0;
        return count;
    }

    bool waitForInfo(QProcess &monitor, const QString &start, int count = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (countStartingWith(monitor, start) < count) {
            if (clock.elapsed() > 20000 || monitor.state() == QProcess::NotRunning)
                return countStartingWith(monitor, start) >= count;
            monitor.waitForReadyRead(100);
        }
        return true;
    }

    // Runs the control client against the monitor's socket; its exit status.
    int control(const QStringList &arguments)
    {
        QProcess client;
        client.setProgram(QStringLiteral(KX_VIRTUALCTL_PATH));
        client.setArguments(QStringList{QStringLiteral("--socket"), socketPath()} + arguments);
        client.start();
        if (!client.waitForFinished(KXTest::waitLimitMs))
            return -1;
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    }

    QString report() const { return QString::fromLocal8Bit(m_output); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void keysAndUnplugReachTheMonitor()
    {
        QProcess monitor;
        startMonitor(monitor, {QStringLiteral("--seconds"), QStringLiteral("10")});
        const QString opened = QStringLiteral("device open: ") + expectedIdentity();
        QVERIFY2(waitForInfo(monitor, opened), qPrintable(report()));

        QCOMPARE(control({QStringLiteral("press"), QStringLiteral("code=5")}), 0);
        QCOMPARE(control({QStringLiteral("release"), QStringLiteral("code=5")}), 0);
        QVERIFY2(waitForInfo(monitor, QStringLiteral("key event: code 5, value 0")), qPrintable(report()));
        QStringList keys;
        for (const QString &text : infoTexts(monitor)) {
            if (text.startsWith(QLatin1String("key event:")))
                keys.append(text);
        }
        QCOMPARE(keys, QStringList({QStringLiteral("key event: code 5, value 1"),
                                    QStringLiteral("key event: code 5, value 0")}));

        QCOMPARE(control({QStringLiteral("unplug")}), 0);
        QVERIFY2(waitForInfo(monitor, QStringLiteral("device disconnected: serial \"%1\"").arg(kSerial)), qPrintable(report()));
        QVERIFY2(waitForInfo(monitor, QStringLiteral("hot-plug: device removed: ") + expectedIdentity()), qPrintable(report()));

        // Plugged in again, the same keypad is opened again and watched as before.
        QCOMPARE(control({QStringLiteral("replug")}), 0);
        QVERIFY2(waitForInfo(monitor, opened, 2), qPrintable(report()));
        QCOMPARE(control({QStringLiteral("click"), QStringLiteral("code=7")}), 0);
        QVERIFY2(waitForInfo(monitor, QStringLiteral("key event: code 7, value 0")), qPrintable(report()));

        // The monitor ends by itself when its time is up.
        QVERIFY(monitor.waitForFinished(30000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        QVERIFY2(countStartingWith(monitor, QStringLiteral("device closed:")) == 1, qPrintable(report()));
    }

    void signalClosesTheDeviceCleanly()
    {
        QProcess monitor;
        startMonitor(monitor, {});
        QVERIFY2(waitForInfo(monitor, QStringLiteral("device open: ")), qPrintable(report()));
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        QVERIFY2(countStartingWith(monitor, QStringLiteral("device closed:")) == 1, qPrintable(report()));
    }

    void listingAndChoices_data()
    {
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(kModel);
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");  // a pattern of standard output and error
        QTest::newRow("list") << QStringList{QStringLiteral("--list")} << 0
                              << QStringLiteral("%1  %2  %3 +0xffa0 +0x0001 .*%4")
                                     .arg(hex4(int(ids.first)), hex4(int(ids.second)), kSerial, kModel);
        QTest::newRow("no such serial") << QStringList{QStringLiteral("--serial"), QStringLiteral("NOPE"),
                                                       QStringLiteral("--seconds"), QStringLiteral("1")}
                                        << 0 << QStringLiteral("Info: no matching device; waiting");
        QTest::newRow("id not hexadecimal") << QStringList{QStringLiteral("--vid"), QStringLiteral("zz")} << 2
                                            << QStringLiteral("--vid takes a hexadecimal number");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--fly")} << 2
                                        << QStringLiteral("unknown option");
    }

    void listingAndChoices()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QProcess monitor;
        startMonitor(monitor, arguments);
        QVERIFY(monitor.waitForFinished(KXTest::waitLimitMs));
        const QString output = QString::fromLocal8Bit(monitor.readAllStandardOutput() + monitor.readAllStandardError());
        QCOMPARE(monitor.exitCode(), exitCode);
        QVERIFY2(output.contains(QRegularExpression(expected)), qPrintable(output));
    }
};

KX_TEST(TestDeviceMonitorProcess)
#include "tst_devicemonitorprocess.moc"
