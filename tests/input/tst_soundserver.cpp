/*
 * Checks volume, mute and bounded command runs by pointing the PULSE_SERVER variable at a
 * different socket for each sound test: one nobody listens on, a real PulseAudio process, and one
 * that stays silent. The controls then run as a caller would use them, and their effect is read
 * back through VolumeController or, independently, through pactl. All sockets lie in one temporary
 * folder that the tests share. Qt runs the slots in the order they are declared, and the server
 * choice stays in the process environment until the next test replaces it.
 */
#include "kxtestenv.h"

#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/volumecontroller.h"
#include "system/kxpulseaudio.h"
#include "system/kxsystemcommand.h"

#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Volumes and mute states against a real PulseAudio server of the test's own (a null output and
// a null microphone), and against no server or one that never answers.

namespace {

// The child inherits this process's environment, so it talks to the server last chosen with
// useServer. A program that cannot start or runs past the limit gives an empty array, which fails
// any comparison with expected output.
QByteArray pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(KXTest::waitLimitMs))
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

class TestSoundServer : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // A member rather than a local of realServer, because a failed check returns from that test at
    // once and cleanupTestCase must still be able to end the process. Declared after folder, it is
    // also destroyed before the directory holding its socket.
    QProcess server;

    void useServer(const QString &socket) { qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit()); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // pactl translates its output, and the comparisons with "Mute: yes" need the untranslated
        // words.
        qputenv("LC_ALL", "C");
    }

    void cleanupTestCase()
    {
        // When realServer was skipped, the process was never started and there is nothing to end.
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(KXTest::waitLimitMs);
        }
    }

    // The programs behind the sound and media controls run in the C locale, and one that hangs
    // is ended after its time instead of holding its caller.
    void commandsAreBounded()
    {
        const KXSystemCommand::Result answered = KXSystemCommand::run(
            QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $LC_ALL; exit 3")}, 10000);
        QVERIFY(answered.finished);
        QCOMPARE(answered.exitCode, 3);
        QCOMPARE(answered.output, QByteArray("C\n"));
        // Finishing is not enough to succeed: the shell ended by itself, but with exit code 3.
        QVERIFY(!answered.succeeded());

        // Left alone, sleep would take ten minutes, so an unfinished result comes from the time
        // limit.
        const KXSystemCommand::Result hung = KXSystemCommand::run(QStringLiteral("sleep"), {QStringLiteral("600")},
                                                                  200);
        QVERIFY(!hung.finished);
        QVERIFY(!hung.succeeded());

        // A program that cannot be started is reported like a hung one, as not finished.
        QVERIFY(!KXSystemCommand::run(QStringLiteral("kx-no-such-program"), {}, 1000).finished);
    }

    // Without a sound server the readers say "unavailable" and the writers change nothing.
    void noServer()
    {
        useServer(folder.filePath(QStringLiteral("nobody-listens")));
        VolumeController volume;
        // -1 lies outside 0 to 100, so it cannot be mistaken for silence. The mute readers have no
        // such spare value and answer false.
        QCOMPARE(volume.getLoudspeakerVolume(), -1);
        QCOMPARE(volume.getMicrophoneVolume(), -1);
        QCOMPARE(volume.isMicrophoneMute(), false);
        QCOMPARE(volume.isLoudspeakerMute(), false);
        volume.setLoudspeakerVolume(40);
        volume.toggleMicrophoneMute();
        volume.increaseMicrophoneVolume(2);
        // Read again after the writers, to show that the 40 set above was not remembered as if it
        // had been applied.
        QCOMPARE(volume.getLoudspeakerVolume(), -1);
        QVERIFY(!KXPulseAudio::changeSinkVolume(5));
        QVERIFY(!KXPulseAudio::toggleSourceMute());
    }

    void realServer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            QSKIP("pulseaudio and pactl are not installed");
        const QString socket = folder.filePath(QStringLiteral("native"));
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -n only the modules listed here are loaded. Staying in the foreground keeps the
        // server as this QProcess's own child, which cleanupTestCase can terminate, and the idle
        // time of -1 keeps it alive between short client connections.
        server.start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                      QStringLiteral("module-null-sink sink_name=kxspeaker"), QStringLiteral("-L"),
                      QStringLiteral("module-null-source source_name=kxmic"), QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        QVERIFY(server.waitForStarted());
        useServer(socket);
        VolumeController volume;
        // A started process may not have its socket open yet, so the volume is polled until it
        // stops being -1.
        QTRY_VERIFY_WITH_TIMEOUT(volume.getLoudspeakerVolume() >= 0, 20000);
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("kxspeaker")});
        // A null sink brings a monitor source of its own, so the microphone has to be named as the
        // default explicitly.
        pactl({QStringLiteral("set-default-source"), QStringLiteral("kxmic")});
        QCOMPARE(pactl({QStringLiteral("get-default-source")}).trimmed(), QByteArray("kxmic"));

        // Speaker volume, kept within 0 to 100.
        volume.setLoudspeakerVolume(30);
        QCOMPARE(volume.getLoudspeakerVolume(), 30);
        volume.setLoudspeakerVolume(130);
        QCOMPARE(volume.getLoudspeakerVolume(), 100);
        volume.setLoudspeakerVolume(-5);
        QCOMPARE(volume.getLoudspeakerVolume(), 0);

        // The volume keys and system functions step it by 5 and toggle its mute.
        volume.setLoudspeakerVolume(30);
        TouchBarControl().volumeUp();
        QCOMPARE(volume.getLoudspeakerVolume(), 35);
        // Each 174 lowers the volume by one step: 35 to 30 to 25.
        SimulatedKeyboardEvent().sendKey(174, false);
        SimulatedKeyboardEvent().sendKey(174, false);
        QCOMPARE(volume.getLoudspeakerVolume(), 25);
        volume.setLoudspeakerVolume(98);
        // A full step would give 103, so the result is held at 100.
        SimulatedKeyboardEvent().sendKey(175, false);
        QCOMPARE(volume.getLoudspeakerVolume(), 100);
        QVERIFY(!volume.isLoudspeakerMute());
        TouchBarControl().mute();
        QVERIFY(volume.isLoudspeakerMute());
        // Asks the server about the sink by name, so the check does not rest on VolumeController's
        // own reading.
        QCOMPARE(pactl({QStringLiteral("get-sink-mute"), QStringLiteral("kxspeaker")}).trimmed(),
                 QByteArray("Mute: yes"));
        SimulatedKeyboardEvent().sendKey(173, false);
        QVERIFY(!volume.isLoudspeakerMute());

        // The microphone: mute toggles, steps stay within 0 to 100.
        QVERIFY(!volume.isMicrophoneMute());
        volume.toggleMicrophoneMute();
        QVERIFY(volume.isMicrophoneMute());
        QCOMPARE(pactl({QStringLiteral("get-source-mute"), QStringLiteral("kxmic")}).trimmed(),
                 QByteArray("Mute: yes"));
        volume.toggleMicrophoneMute();
        QVERIFY(!volume.isMicrophoneMute());
        // Known starting points are set from outside the controller: 50 goes to 52 and then 48,
        // while 99 + 2 and 1 - 2 stop at 100 and 0.
        pactl({QStringLiteral("set-source-volume"), QStringLiteral("kxmic"), QStringLiteral("50%")});
        QCOMPARE(volume.getMicrophoneVolume(), 50);
        volume.increaseMicrophoneVolume(2);
        QCOMPARE(volume.getMicrophoneVolume(), 52);
        volume.decreaseMicrophoneVolume(2);
        volume.decreaseMicrophoneVolume(2);
        QCOMPARE(volume.getMicrophoneVolume(), 48);
        pactl({QStringLiteral("set-source-volume"), QStringLiteral("kxmic"), QStringLiteral("99%")});
        volume.increaseMicrophoneVolume(2);
        QCOMPARE(volume.getMicrophoneVolume(), 100);
        pactl({QStringLiteral("set-source-volume"), QStringLiteral("kxmic"), QStringLiteral("1%")});
        volume.decreaseMicrophoneVolume(2);
        QCOMPARE(volume.getMicrophoneVolume(), 0);
    }

    // A server that takes the connection and never answers costs one bounded wait; the calls
    // after it give up at once for a while. Last here, since that pause would outlive it.
    void serverThatNeverAnswers()
    {
        // Listening is enough for a client to connect, since the system completes the connection
        // before the program accepts it. Nothing here ever writes a reply.
        QLocalServer silent;
        const QString socket = folder.filePath(QStringLiteral("silent"));
        QVERIFY(silent.listen(socket));
        useServer(socket);
        VolumeController volume;
        QCOMPARE(volume.getLoudspeakerVolume(), -1);
        QCOMPARE(volume.getMicrophoneVolume(), -1);
        QCOMPARE(volume.isMicrophoneMute(), false);
        TouchBarControl().volumeDown();
        QVERIFY(!KXPulseAudio::setSinkVolume(20));
    }
};

KX_TEST(TestSoundServer)
#include "tst_soundserver.moc"
