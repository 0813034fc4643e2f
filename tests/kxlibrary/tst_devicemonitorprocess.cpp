/*
 * Starts the monitor program as a child process and judges it by its output and exit code. One
 * group of tests gives it a virtual keypad through environment variables, drives that keypad with
 * the control client over a socket, and waits for the matching Info lines. The other runs it once
 * to the end, for its options or against a made-up sysfs tree. startMonitor has to come before the
 * waiting helpers, because it clears the collected output they search.
 */
#include "kxtestenv.h"

#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The whole road from the control socket to a running program: the monitor opens a virtual
// keypad, kxvirtualctl presses its keys and unplugs it, and the monitor's log shows it all.
namespace {

// Model and serial go to the monitor through its environment and come back in the log lines the
// tests expect, so both sides use these constants.
const QString kModel = QStringLiteral("Zatrek77Pro");
const QString kSerial = QStringLiteral("MON1");

const QRegularExpression &infoLine()
{
    // Compiled once and kept for all calls. The first capture is the text after "Info: ", without
    // the time stamp; lines of another level do not match.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] Info: (.*)$)"));
    return pattern;
}

QString hex4(int value)
{
    // Pads to four lower-case digits, so 0x2a becomes 0x002a, as the monitor prints its ids.
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

// The temporary folder lives as long as the test object, and each monitor in turn is given the
// same socket path inside it.
class TestDeviceMonitorProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // All standard output read from the current monitor so far. QProcess hands out each byte only
    // once, so the helpers gather it here and search the whole again each time.
    QByteArray m_output;

    QString socketPath() const { return m_dir.filePath(QStringLiteral("control.sock")); }

    QString expectedIdentity() const
    {
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(kModel);
        return QStringLiteral("vid %1 pid %2 serial \"%3\"").arg(hex4(int(ids.first)), hex4(int(ids.second)), kSerial);
    }

    void startMonitor(QProcess &monitor, const QStringList &arguments, const QString &home = QString())
    {
        // Lines of an earlier monitor would otherwise satisfy the waits for this one.
        m_output.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!home.isEmpty()) {
            // The XDG variables are set along with HOME, because values inherited from the user's
            // session would take precedence over the defaults below HOME and lead files out of the
            // test folder.
            environment.insert(QStringLiteral("HOME"), home);
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        }
        // Written as model:serial, here Zatrek77Pro:MON1.
        environment.insert(QStringLiteral("KEXORA_VIRTUAL_DEVICES"), kModel + QLatin1Char(':') + kSerial);
        environment.insert(QStringLiteral("KEXORA_VIRTUAL_CONTROL"), socketPath());
        monitor.setProcessEnvironment(environment);
        monitor.setProgram(QStringLiteral(KX_DEVICEMONITOR_PATH));
        monitor.setArguments(arguments);
        // Returns without waiting for the program to come up; the callers wait for a log line or
        // for its end.
        monitor.start();
    }

    // The texts of the monitor's Info lines so far.
    QStringList infoTexts(QProcess &monitor)
    {
        // A line may arrive in pieces. Since the full output is split anew on each call, a line
        // that was cut off last time is seen whole once the rest has come.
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

    // Waits until at least count Info lines begin with the given text, counting from the start of
    // the monitor's output. A second "device open" therefore needs a count of 2, as the first one
    // stays in the output.
    bool waitForInfo(QProcess &monitor, const QString &start, int count = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (countStartingWith(monitor, start) < count) {
            // Gives up after 20 seconds, or at once when the monitor has ended. The lines are
            // counted once more, because the last output may have come in after the loop's own
            // count.
            if (clock.elapsed() > 20000 || monitor.state() == QProcess::NotRunning)
                return countStartingWith(monitor, start) >= count;
            // The short wait lets QProcess take in output and notice the end of the program;
            // without it neither would change inside this loop.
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
        // A client that hangs or crashes gives -1, which cannot be mistaken for the 0 the tests
        // expect. One still running is killed when the QProcess goes out of scope.
        if (!client.waitForFinished(KXTest::waitLimitMs))
            return -1;
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    }

    // The output gathered so far, shown when a wait or a count fails.
    QString report() const { return QString::fromLocal8Bit(m_output); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void keysAndUnplugReachTheMonitor()
    {
        QProcess monitor;
        startMonitor(monitor, {QStringLiteral("--seconds"), QStringLiteral("10")});
        const QString opened = QStringLiteral("device open: ") + expectedIdentity();
        // Keys are sent only after the log shows the keypad open, so that the monitor is already
        // listening to it.
        QVERIFY2(waitForInfo(monitor, opened), qPrintable(report()));

        QCOMPARE(control({QStringLiteral("press"), QStringLiteral("code=5")}), 0);
        QCOMPARE(control({QStringLiteral("release"), QStringLiteral("code=5")}), 0);
        // Waiting for the release is enough: the press was sent first and must stand before it in
        // the log.
        QVERIFY2(waitForInfo(monitor, QStringLiteral("key event: code 5, value 0")), qPrintable(report()));
        QStringList keys;
        for (const QString &text : infoTexts(monitor)) {
            if (text.startsWith(QLatin1String("key event:")))
                keys.append(text);
        }
        // The exact list, in which value 1 is the press and 0 the release, also catches a doubled,
        // swapped or stray event.
        QCOMPARE(keys, QStringList({QStringLiteral("key event: code 5, value 1"),
                                    QStringLiteral("key event: code 5, value 0")}));

        QCOMPARE(control({QStringLiteral("unplug")}), 0);
        // Unplugging must show up twice: as a disconnect of the open device and as a removal seen
        // by the hot-plug watch. The two lines are waited for separately, so their order is not
        // fixed.
        QVERIFY2(waitForInfo(monitor, QStringLiteral("device disconnected: serial \"%1\"").arg(kSerial)),
                 qPrintable(report()));
        QVERIFY2(waitForInfo(monitor, QStringLiteral("hot-plug: device removed: ") + expectedIdentity()),
                 qPrintable(report()));

        // Plugged in again, the same keypad is opened again and watched as before.
        QCOMPARE(control({QStringLiteral("replug")}), 0);
        QVERIFY2(waitForInfo(monitor, opened, 2), qPrintable(report()));
        // A click is a press and a release in one command, so the line with value 0 ends it.
        QCOMPARE(control({QStringLiteral("click"), QStringLiteral("code=7")}), 0);
        QVERIFY2(waitForInfo(monitor, QStringLiteral("key event: code 7, value 0")), qPrintable(report()));

        // The monitor ends by itself when its time is up.
        QVERIFY(monitor.waitForFinished(30000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        // The keypad was opened twice but is closed once: the unplugging was logged as a
        // disconnect, and only the end of the program closes the device.
        QVERIFY2(countStartingWith(monitor, QStringLiteral("device closed:")) == 1, qPrintable(report()));
    }

    void signalClosesTheDeviceCleanly()
    {
        QProcess monitor;
        startMonitor(monitor, {});
        // The signal is sent only when a device is open, since otherwise there would be nothing to
        // close.
        QVERIFY2(waitForInfo(monitor, QStringLiteral("device open: ")), qPrintable(report()));
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(KXTest::waitLimitMs));
        // On Unix, terminate() sends SIGTERM. A program killed by it would be reported as
        // CrashExit, so NormalExit shows that the monitor caught the signal and left by its usual
        // way.
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        QVERIFY2(countStartingWith(monitor, QStringLiteral("device closed:")) == 1, qPrintable(report()));
    }

    void listingAndChoices_data()
    {
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(kModel);
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected"); // a pattern of standard output and error
        // The expected text is a regular expression: " +" allows any number of spaces between the
        // columns, and ".*" skips what stands before the model.
        QTest::newRow("list") << QStringList{QStringLiteral("--list")} << 0
                              << QStringLiteral("%1  %2  %3 +0xffa0 +0x0001 .*%4")
                                     .arg(hex4(int(ids.first)), hex4(int(ids.second)), kSerial, kModel);
        // A serial that matches nothing is no error: the monitor keeps waiting until its second is
        // up and ends with 0. Wrong arguments end with 2.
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
        // Read straight from the process after its end, with standard error added, because the
        // rows do not say on which of the two a message appears.
        const QString output = QString::fromLocal8Bit(monitor.readAllStandardOutput() + monitor.readAllStandardError());
        QCOMPARE(monitor.exitCode(), exitCode);
        QVERIFY2(output.contains(QRegularExpression(expected)), qPrintable(output));
    }

    // Which attached HID devices are keypads is told by their USB ids, read from sysfs: a
    // touchpad, a keyboard or a headset has hidraw nodes too, and a keypad of a model this
    // edition does not support is no keypad here either.
    void attachedKeypadsAreToldByTheirIds_data()
    {
        QTest::addColumn<QStringList>("devices"); // "<hidraw node>|<uevent>" each
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("expected"); // the lines, in order

        // The ids are looked up in the datasheet, so the rows follow the tables if these change.
        const QPair<quint32, quint32> keypad = DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("Xamon49E"));
        const QPair<quint32, quint32> foreign = DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("Vahem247"));
        // As the kernel writes it: upper-case hexadecimal, the bus first (0x18 is I2C).
        auto uevent = [](int bus, quint32 vid, quint32 pid, const QString &name, const QString &serial) {
            // A bus of 0x18 with ids 2a7d and 0c5e gives 0018:00002A7D:00000C5E.
            const QString hidId = QStringLiteral("%1:%2:%3")
                                      .arg(bus, 4, 16, QLatin1Char('0'))
                                      .arg(vid, 8, 16, QLatin1Char('0'))
                                      .arg(pid, 8, 16, QLatin1Char('0'))
                                      .toUpper();
            return QStringLiteral("DRIVER=hid-generic\nHID_ID=%1\nHID_NAME=%2\nHID_UNIQ=%3\n").arg(hidId, name, serial);
        };
        // The monitor prints the same ids in four lower-case digits, as in 2a7d:0c5e.
        auto id = [](quint32 vid, quint32 pid) {
            return QStringLiteral("%1:%2").arg(vid, 4, 16, QLatin1Char('0')).arg(pid, 4, 16, QLatin1Char('0'));
        };
        const QString touchpad = QStringLiteral("hidraw0|") + uevent(0x18, 0x2a7d, 0x0c5e, "Laptop Touchpad", "");
        const QString keyboard = QStringLiteral("hidraw1|") + uevent(3, 0x2a7d, 0x0b01, "Desk Keyboard", "");
        const QString headset = QStringLiteral("hidraw4|") + uevent(3, 0x2a7d, 0x0d07, "Desk Headset", "");
        const QString other = QStringLiteral("hidraw5|")
                              + uevent(3, foreign.first, foreign.second, "Foreign Keypad", "FK000001");
        // A keypad has one node per interface; it is one keypad.
        const QStringList keypadNodes{QStringLiteral("hidraw2|")
                                          + uevent(3, keypad.first, keypad.second, "Keypad", "KP000001"),
                                      QStringLiteral("hidraw3|")
                                          + uevent(3, keypad.first, keypad.second, "Keypad", "KP000001")};
        const QString notKeypad = QStringLiteral("not a keypad of this edition: ");

        // Three nodes give two lines, because the two nodes with the keypad's ids and serial are
        // joined into one. A single keypad is enough for exit code 0.
        QTest::newRow("a touchpad and a keypad")
            << (QStringList{touchpad} + keypadNodes) << 0
            << QStringList{notKeypad + QStringLiteral("Laptop Touchpad (id 2a7d:0c5e, /dev/hidraw0)"),
                           QStringLiteral("keypad: %1 (id %2, /dev/hidraw2, /dev/hidraw3)")
                               .arg(KXCoreConfiguration::getDeviceShownName(QStringLiteral("Xamon49E"),
                                                                            QStringLiteral("KP000001")),
                                    id(keypad.first, keypad.second))};
        // Exit code 3 means that no keypad was found, whether other devices are attached or, as in
        // the last row, none at all.
        QTest::newRow("no keypad among them")
            << QStringList{touchpad, keyboard, headset, other} << 3
            << QStringList{
                   notKeypad + QStringLiteral("Laptop Touchpad (id 2a7d:0c5e, /dev/hidraw0)"),
                   notKeypad + QStringLiteral("Desk Keyboard (id 2a7d:0b01, /dev/hidraw1)"),
                   notKeypad + QStringLiteral("Desk Headset (id 2a7d:0d07, /dev/hidraw4)"),
                   notKeypad
                       + QStringLiteral("Foreign Keypad (id %1, /dev/hidraw5)").arg(id(foreign.first, foreign.second))};
        QTest::newRow("no HID device") << QStringList{} << 3 << QStringList{QStringLiteral("no HID devices")};
    }

    void attachedKeypadsAreToldByTheirIds()
    {
        QFETCH(QStringList, devices);
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        // The foreign keypad's model is one this edition does not take.
        const QString foreignName = KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Vahem247"));
        // If this edition came to support the model, the row with the foreign keypad would no
        // longer test a refusal, so this is checked first.
        QVERIFY(!KXCoreConfiguration::isSupportThisDevice(foreignName));

        QTemporaryDir sysfs;
        QVERIFY(sysfs.isValid());
        // Made even for the row without devices, so that the monitor finds an empty folder there
        // rather than a missing one.
        QVERIFY(QDir().mkpath(sysfs.filePath(QStringLiteral("class/hidraw"))));
        for (const QString &device : devices) {
            // The uevent texts contain no bar, so this gives exactly two parts: the node name and
            // the file content.
            const QStringList parts = device.split(QLatin1Char('|'));
            KXTest::writeFile(sysfs.filePath(QStringLiteral("class/hidraw/%1/device/uevent").arg(parts.at(0))),
                              parts.at(1).toUtf8());
        }
        // The check ./run.sh makes before each start writes nothing into the user's home.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess monitor;
        startMonitor(monitor, {QStringLiteral("--keypads"), QStringLiteral("--sysfs"), sysfs.path()}, home.path());
        QVERIFY(monitor.waitForFinished(KXTest::waitLimitMs));
        const QString output = QString::fromLocal8Bit(monitor.readAllStandardOutput() + monitor.readAllStandardError());
        // The whole output is compared, including standard error, so one stray warning fails the
        // test.
        QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        QCOMPARE(monitor.exitCode(), exitCode);
        // Hidden entries count as well, since .config, .cache and .local would be the likely ones
        // to appear.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

KX_TEST(TestDeviceMonitorProcess)
#include "tst_devicemonitorprocess.moc"
