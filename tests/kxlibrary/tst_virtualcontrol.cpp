#include "kxtestenv.h"

#include "kxlibrarytestsupport.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualcontrol.h"
#include "kxlibrary/kxvirtualcontrolprotocol.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace KXLibraryTest;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QJsonObject answerOf(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

// Leaves a socket file nobody listens on, as a crashed run does.
bool makeStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= int(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestVirtualControl : public QObject
{
    Q_OBJECT

    // Runs the command-line client as a second process. The server answers on this thread,
    // so the wait keeps the event loop turning.
    Run runClient(const QStringList &arguments, const QByteArray &input = {})
    {
        Run run;
#ifdef KX_VIRTUALCTL_PATH
        QProcess process;
        process.setProgram(QStringLiteral(KX_VIRTUALCTL_PATH));
        process.setArguments(arguments);
        process.start();
        if (!process.waitForStarted(KXTest::waitLimitMs))
            return run;
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        // The control socket is served by this process's event loop meanwhile.
        (void)KXTest::waitFor([&process] { return process.state() == QProcess::NotRunning; });
        run.exitCode = process.state() == QProcess::NotRunning ? process.exitCode() : -2;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
#else
        Q_UNUSED(arguments)
        Q_UNUSED(input)
#endif
        return run;
    }

private slots:
    void init()
    {
        installModelFacts();
        KXVirtualDevices::clear();
    }

    void cleanup()
    {
        KXVirtualDevices::clear();
    }

    void faultyRequestsGetReasons_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << 1 << QByteArray("press code=5") << "malformed JSON";
        QTest::newRow("cut short") << 1 << QByteArray(R"({"cmd":"press","code":)") << "malformed JSON";
        QTest::newRow("not an object") << 1 << QByteArray("[1,2]") << "must be a JSON object";
        QTest::newRow("no command") << 1 << QByteArray("{}") << "\"cmd\" is missing";
        QTest::newRow("unknown command") << 1 << QByteArray(R"({"cmd":"fly"})") << "unknown command \"fly\"";
        QTest::newRow("no key") << 1 << QByteArray(R"({"cmd":"press"})") << "name the key";
        QTest::newRow("two key names") << 1 << QByteArray(R"({"cmd":"click","code":5,"location":3})") << "not several";
        QTest::newRow("not a knob") << 1 << QByteArray(R"({"cmd":"press","knob":7})") << "TestPad15 has knobs 1..2";
        QTest::newRow("code out of range") << 1 << QByteArray(R"({"cmd":"press","code":300})") << "must lie in 0..255";
        QTest::newRow("code as text") << 1 << QByteArray(R"({"cmd":"press","code":"5"})") << "must be an integer";
        QTest::newRow("code with a fraction")
            << 1 << QByteArray(R"({"cmd":"press","code":1.5})") << "must be an integer";
        QTest::newRow("key without value") << 1 << QByteArray(R"({"cmd":"key","code":5})") << "\"value\" is missing";
        QTest::newRow("device not open") << 1 << QByteArray(R"({"cmd":"press","code":5})") << "is not open";
        QTest::newRow("unknown serial") << 1 << QByteArray(R"({"cmd":"press","serial":"ZZ","code":5})")
                                        << "no virtual device with serial \"ZZ\"";
        QTest::newRow("serial as a number") << 1 << QByteArray(R"({"cmd":"state","serial":5})") << "must be text";
        QTest::newRow("no device at all") << 0 << QByteArray(R"({"cmd":"state"})") << "there is no virtual device";
        QTest::newRow("device not named") << 2 << QByteArray(R"({"cmd":"state"})") << "name one with \"serial\"";
        QTest::newRow("odd hex") << 1 << QByteArray(R"({"cmd":"report","hex":"abc"})") << "even number";
        QTest::newRow("not hex") << 1 << QByteArray(R"({"cmd":"report","hex":"zz"})") << "not a hex digit";
        QTest::newRow("not Base64") << 1 << QByteArray(R"({"cmd":"report","base64":"*$*"})") << "not valid Base64";
        QTest::newRow("report without bytes") << 1 << QByteArray(R"({"cmd":"report"})") << "\"hex\" or \"base64\"";
        QTest::newRow("unknown model") << 1 << QByteArray(R"({"cmd":"add","model":"Nope"})")
                                       << "unknown model key \"Nope\"";
        QTest::newRow("unknown knob") << 1 << QByteArray(R"({"cmd":"turn","knob":99})") << "TestPad15 has knobs 1..2";
        QTest::newRow("unknown press code")
            << 1 << QByteArray(R"({"cmd":"turn","code":99})") << "no knob reports press code 99";
        QTest::newRow("knob named twice")
            << 1 << QByteArray(R"({"cmd":"turn","knob":1,"code":55})") << "\"knob\" (its number) or \"code\"";
        QTest::newRow("no turn") << 1 << QByteArray(R"({"cmd":"turn","code":55,"steps":0})") << "steps must be";
        QTest::newRow("no swipes") << 1 << QByteArray(R"({"cmd":"slide","direction":"left"})") << "reports no swipes";
        QTest::newRow("dump without folder") << 1 << QByteArray(R"({"cmd":"dump"})") << "\"dir\" must name a folder";
        QTest::newRow("flag as text") << 1 << QByteArray(R"({"cmd":"set","unsupported":"yes"})")
                                      << "must be true or false";
        QTest::newRow("log length") << 1 << QByteArray(R"({"cmd":"log","last":0})") << "must lie in 1..1000";
        QTest::newRow("remove unknown") << 1 << QByteArray(R"({"cmd":"remove","serial":"ZZ"})") << "no virtual device";
        // A location the model has no key at, and a member the command does not take.
        QTest::newRow("no such location") << 1 << QByteArray(R"({"cmd":"click","location":99})")
                                          << "TestPad15 has no key at location 99 (its locations: 1..15)";
        QTest::newRow("location 0") << 1 << QByteArray(R"({"cmd":"press","location":0})") << "no key at location 0";
        QTest::newRow("unknown argument")
            << 1 << QByteArray(R"({"cmd":"click","code":5,"colour":"red"})")
            << "\"click\" does not take \"colour\"; it takes code, location, knob, serial";
        QTest::newRow("value on a release")
            << 1 << QByteArray(R"({"cmd":"release","code":5,"value":3})") << "does not take \"value\"";
        QTest::newRow("serial on list") << 1 << QByteArray(R"({"cmd":"list","serial":"ZZ"})")
                                        << "\"list\" takes no arguments, not \"serial\"";
        QTest::newRow("unknown argument of add")
            << 1 << QByteArray(R"({"cmd":"add","model":"TestPad15","colour":"red"})") << "does not take \"colour\"";
    }

    // The client explains every command the server takes, with its arguments, and needs no
    // keypad for it.
    void helpExplainsEveryCommand()
    {
        const Run run = runClient({QStringLiteral("help")});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject usage = KXVirtualControl::execute({{"cmd", "help"}}).value("usage").toObject();
        const QJsonArray commands = KXVirtualControl::execute({{"cmd", "help"}}).value("commands").toArray();
        QVERIFY(commands.size() > 10);
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        for (const QJsonValue &value : commands) {
            const QString name = value.toString();
            // The server knows it: anything but "unknown command".
            QVERIFY(!KXVirtualControl::execute({{"cmd", name}}).value("error").toString().contains("unknown command"));
            const int at = lines.indexOf(QRegularExpression(QStringLiteral("^  %1( .*)?$").arg(name)));
            QVERIFY2(at >= 0 && at + 1 < lines.size() && lines.at(at + 1).trimmed().size() > 10, qPrintable(name));
            const QString arguments = usage.value(name).toString().section(QLatin1Char(':'), 0, 0);
            QVERIFY2(lines.at(at).trimmed() == arguments.trimmed(), qPrintable(lines.at(at) + " / " + arguments));
        }
    }

    void faultyRequestsGetReasons()
    {
        QFETCH(int, devices);
        QFETCH(QByteArray, line);
        QFETCH(QString, error);
        for (int i = 0; i < devices; ++i)
            QVERIFY(KXVirtualDevices::add(QStringLiteral("TestPad15"), QString(), nullptr, false));
        const QJsonObject answer = answerOf(KXVirtualControl::executeLine(line));
        QCOMPARE(answer.value("ok").toBool(true), false);
        QVERIFY2(answer.value("error").toString().contains(error), qPrintable(answer.value("error").toString()));
    }

    void argumentsBecomeRequests()
    {
        QString error;
        const QJsonObject request = KXVirtualControlProtocol::requestFromArguments(
            {"press", "code=5", "serial=0007", "value=-1", "unsupported=true", "dir=/tmp/x"}, &error);
        QCOMPARE(request, (QJsonObject{{"cmd", "press"},
                                       {"code", 5},
                                       {"serial", "0007"},
                                       {"value", -1},
                                       {"unsupported", true},
                                       {"dir", "/tmp/x"}}));
        QVERIFY(KXVirtualControlProtocol::requestFromArguments({"press", "code"}, &error).isEmpty());
        QVERIFY(error.contains(QLatin1String("name=value")));
    }

    void socketIsPrivateAndOnlyStaleSocketsAreReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("control"));
        {
            KXVirtualControlServer first;
            QVERIFY(first.listen(path));
            struct stat info
            {};
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            QCOMPARE(info.st_mode & 0077, mode_t(0));
            // A second server does not take a socket that is in use.
            KXVirtualControlServer second;
            QString error;
            QVERIFY(!second.listen(path, &error));
            QVERIFY(error.contains(QLatin1String("already listens")));
        }
        // The socket file a crashed run leaves behind is replaced.
        QVERIFY(!QFile::exists(path));
        QVERIFY(makeStaleSocket(path));
        KXVirtualControlServer again;
        QVERIFY(again.listen(path));
        again.close();

        // A file that is not a socket is never removed.
        const QString plain = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        KXVirtualControlServer refused;
        QString error;
        QVERIFY(!refused.listen(plain, &error));
        QVERIFY(error.contains(QLatin1String("not a socket")));
        QVERIFY(QFile::exists(plain));

        // A bare name lies in the user's runtime folder.
        KXVirtualControlServer named;
        QVERIFY(named.listen(QStringLiteral("kexora-test-control")));
        QCOMPARE(named.socketPath(),
                 KXVirtualControlProtocol::resolveSocketPath(QStringLiteral("kexora-test-control")));
        QVERIFY(named.socketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    }

    void clientDrivesADeviceFromAnotherProcess()
    {
#ifndef KX_VIRTUALCTL_PATH
        QSKIP("the command-line client is not built");
#endif
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("control"));
        KXVirtualControlServer server;
        QVERIFY(server.listen(socket));
        const auto pad = KXVirtualDevices::add(QStringLiteral("TestPad15"), QStringLiteral("C1"), nullptr, false);
        KXDevice device;
        QList<QPair<int, int>> keys;
        QList<QByteArray> reports;
        connect(&device, &KXDevice::sigHandleKeyEvents, this, [&](int code, int value) { keys.append({code, value}); });
        connect(&device, &KXDevice::sigReadData, this, [&](const QByteArray &report) { reports.append(report); });
        QueuedSpy lost(&device, &KXDevice::sigClosedHidDeviceConnectionOnError);
        QVERIFY(device.openBySerialNumber(kVendor, kPad15Product, QStringLiteral("C1")));
        QVERIFY(device.sendRecordNow(ImageStruct::keyImage(3, pngBytes(Qt::red))));
        QVERIFY(device.sendRecordNow(ImageStruct::keyImage(5, pngBytes(Qt::blue))));
        const QStringList to{QStringLiteral("--socket"), socket};

        Run run = runClient(to + QStringList{"press", "code=7"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(answerOf(run.out.trimmed()).value("ok").toBool(), true);
        run = runClient(to + QStringList{"click", "location=1"}); // location 1 is code 15 on this model
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(answerOf(run.out.trimmed()).value("code").toInt(), 15);
        run = runClient(to + QStringList{"turn", "knob=2", "steps=-2"}); // knob 2 presses with code 53
        QCOMPARE(run.exitCode, 0);
        run = runClient(to + QStringList{"click", "knob=2"});
        QCOMPARE(run.exitCode, 0);
        // A key the keypad does not have and an argument the command does not take are refused
        // with the reason, and nothing reaches the keypad (the report after them comes last).
        run = runClient(to + QStringList{"click", "location=99"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(answerOf(run.out.trimmed()).value("error").toString().contains(QLatin1String("no key at location 99")));
        run = runClient(to + QStringList{"click", "code=7", "colour=red"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(answerOf(run.out.trimmed()).value("error").toString().contains(QLatin1String("\"colour\"")));
        run = runClient(to + QStringList{"report", "hex=41 43 4b"});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(keys, (QList<QPair<int, int>>{{7, 1}, {15, 1}, {15, 0}, {80, 1}, {80, 1}, {53, 1}, {53, 0}}));
        QCOMPARE(reports.first(), QByteArray("ACK"));

        // Key images come out as PNG files.
        const QString keysDir = dir.filePath(QStringLiteral("keys"));
        run = runClient(to + QStringList{"dump", "dir=" + keysDir});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(answerOf(run.out.trimmed()).value("files").toArray().size(), 2);
        QCOMPARE(QImage(keysDir + "/key_3.png").pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(QImage(keysDir + "/key_5.png").pixelColor(5, 5), QColor(Qt::blue));

        // Only the last folder of a dump is made: a path whose parent is missing is refused.
        const QString stray = dir.filePath(QStringLiteral("no/such/folders"));
        run = runClient(to + QStringList{"dump", "dir=" + stray});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(answerOf(run.out.trimmed()).value("error").toString().contains(QLatin1String("does not exist")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));

        // Several requests on standard input, one answer line each; a bad one fails the run.
        run = runClient(to + QStringList{"-"}, "{\"cmd\":\"state\"}\nnot json\n{\"cmd\":\"log\",\"last\":2}\n");
        QCOMPARE(run.exitCode, 1);
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(answerOf(lines.at(0)).value("keys").toArray().size(), 2);
        QVERIFY(answerOf(lines.at(1)).value("error").toString().contains(QLatin1String("malformed JSON")));
        QCOMPARE(answerOf(lines.at(2)).value("entries").toArray().size(), 2);

        run = runClient(to + QStringList{"unplug"});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!device.isHidDeviceOpen());
        run = runClient(to + QStringList{"press", "code=7"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(answerOf(run.out.trimmed()).value("error").toString().contains(QLatin1String("unplugged")));

        // Usage and connection faults: usage on standard error, nothing sent.
        const QList<QStringList> misuses{{"press", "code"},
                                         {"--timeout", "abc", "list"},
                                         {"--timeout", "0", "list"},
                                         {"--frobnicate", "list"},
                                         {"--socket"}};
        for (const QStringList &misuse : misuses) {
            run = runClient(to + misuse);
            QVERIFY2(run.exitCode == 2, qPrintable(misuse.join(' ')));
            QVERIFY2(run.out.isEmpty(), qPrintable(misuse.join(' ')));
            QVERIFY2(!run.err.isEmpty(), qPrintable(misuse.join(' ')));
        }
        QCOMPARE(runClient({"--socket", dir.filePath("nothing-here"), "list"}).exitCode, 2);
    }
};

KX_TEST(TestVirtualControl)
#include "tst_virtualcontrol.moc"
