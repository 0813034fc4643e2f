// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QJsonArray>
#include <QNetworkDatagram>
#include <QSettings>
#include <QUdpSocket>

// The built-in UDP message action as a user meets it: the application starts the action's
// plugin with every built-in plugin, and a press of the key on the keypad sends the key's packet
// to the address and port entered, through that plugin.
class TestUdpMessage : public QObject
{
    Q_OBJECT

    static QString profileId() { return QStringLiteral("UDPM0001-AA11-BB22-CC33-DDDDDD000001.kxProfile"); }

    // A profile of the keypad whose first key sends `packet` to the port.
    static void seedProfile(const BlackBox::Home &home, const QString &model, const QString &serial, quint16 port,
                            const QString &packet)
    {
        const QJsonObject state{{"Image", ""},
                                {"ShowTitle", true},
                                {"Title", "UDP"},
                                {"TitleAlignment", "bottom"},
                                {"TitleColor", "#ffffff"},
                                {"FontSize", "8"}};
        const QJsonObject action{{"ActionID", "bbbbbbbb-0000-0000-0000-000000000001"},
                                 {"Controller", "Keypad"},
                                 {"Name", "UDP Message"},
                                 {"Settings", QJsonObject{{"networkIP", "127.0.0.1"},
                                                          {"networkPort", QString::number(port)},
                                                          {"networkPacket", packet}}},
                                 {"State", 0},
                                 {"States", QJsonArray{state}},
                                 {"UUID", "com.brenwick.kexora.network.udp"}};
        const QJsonObject manifest{{"Actions", QJsonObject{{"0,0", action}}},
                                   {"DeviceModel", model},
                                   {"DeviceSerialNumber", serial},
                                   {"DeviceUUID", model},
                                   {"Name", "UDP"},
                                   {"Pages", QJsonObject{{"Current", profileId()}, {"Pages", QJsonArray{profileId()}}}},
                                   {"Version", "1.0"}};
        home.write(QStringLiteral("profiles/") + profileId() + QStringLiteral("/manifest.json"),
                   QJsonDocument(manifest).toJson());
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        const QString group = model + serial + QStringLiteral("DeviceConfig");
        settings.setValue(group + QStringLiteral("/DeviceUUID"), model);
        settings.setValue(group + QStringLiteral("/kxProfileName"), profileId());
        settings.setValue(group + QStringLiteral("/kxProfilePath"), QStringLiteral("profiles/") + profileId());
        settings.setValue(QStringLiteral("KexoraCurrentDevice/Device"), model);
    }

    // Whether the process is the root or lies below it.
    static bool descendsFrom(qint64 pid, qint64 root)
    {
        for (int depth = 0; pid > 1 && depth < 64; ++depth) {
            if (pid == root)
                return true;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            pid = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        }
        return false;
    }

    // The processes of this run whose command line holds the text.
    static QList<qint64> runsProcessesWith(const BlackBox::Run &run, const QByteArray &text)
    {
        QList<qint64> found;
        for (qint64 pid : BlackBox::processesWith(text)) {
            if (descendsFrom(pid, run.pid()))
                found << pid;
        }
        return found;
    }

private slots:
    void aKeyPressSendsThePacket()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        const QString serial = QStringLiteral("UDPM0001");
        BlackBox::Home home;
        seedProfile(home, QStringLiteral("Xamon49E"), serial, receiver.localPort(), QStringLiteral("de ad be ef"));
        BlackBox::Run run(home, QStringLiteral("Xamon49E:") + serial);
        QVERIFY(run.startAndWait());
        // The key shows its picture once its page is on the keypad.
        QJsonArray keys;
        QTRY_VERIFY_WITH_TIMEOUT(
            (keys = run.control({{"cmd", "state"}, {"serial", serial}}).value("keys").toArray()).size() == 1, 30000);
        const int location = keys.first().toObject().value("location").toInt();

        // The plugin may still be on its way up: a press before it registered reaches nobody.
        QByteArray received;
        QDeadlineTimer deadline(30000);
        while (received.isEmpty() && !deadline.hasExpired()) {
            QVERIFY(run.control({{"cmd", "click"}, {"serial", serial}, {"location", location}}).value("ok").toBool());
            if (QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 1000))
                received = receiver.receiveDatagram().data();
        }
        QVERIFY2(!received.isEmpty(), qPrintable(run.log().right(3000)));
        QCOMPARE(received, QByteArray::fromHex("deadbeef"));

        // The packet came from the plugin's own small program, not from a script engine.
        const QList<qint64> programs = runsProcessesWith(run, "kxudpmessage");
        QCOMPARE(programs.size(), 1);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(programs.first()));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        QVERIFY(commandLine.readAll().contains("com.brenwick.kexora.network.kxPlugin/kxudpmessage"));
        QVERIFY(runsProcessesWith(run, "com.brenwick.kexora.network.kxPlugin").size() == 1);
    }
};

KX_TEST(TestUdpMessage)
#include "tst_udpmessage.moc"
