#include "kxtestenv.h"

#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/volumecontroller.h"
#include "kxlibrary/winclipboard.h"
#include "system/kxsessioncontrol.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMutex>
#include <QThread>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The system functions against private buses of their own (real dbus-daemons), on which this
// test plays the screen saver, logind and a media player (spoken to through playerctl).

namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_7");

// The calls a stand-in answered; written on the services' thread, read by the test.
class CallLog
{
public:
    void operator<<(const QString &call)
    {
        QMutexLocker locker(&m_mutex);
        m_calls << call;
    }
    QStringList list() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    bool isEmpty() const { return list().isEmpty(); }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_calls.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    CallLog calls;
public slots:
    void Lock() { calls << QStringLiteral("Lock"); }
    bool SetActive(bool active)
    {
        calls << QStringLiteral("SetActive %1").arg(active);
        return true;
    }
};

class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    CallLog calls;
public slots:
    void LockSession(const QString &id) { calls << QStringLiteral("LockSession %1").arg(id); }
    void Suspend(bool interactive) { calls << QStringLiteral("Suspend %1").arg(interactive); }
    QDBusObjectPath GetSession(const QString &id)
    {
        Q_UNUSED(id);
        return QDBusObjectPath(kSessionPath);
    }
};

class FakeLoginSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    CallLog calls;
public slots:
    void SetBrightness(const QString &subsystem, const QString &name, uint value)
    {
        calls << QStringLiteral("SetBrightness %1 %2 %3").arg(subsystem, name).arg(value);
    }
};

// A media player as the MPRIS standard describes it: the root and player interfaces.
class MediaPlayerObject : public QObject
{
public:
    CallLog calls;
};

class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    explicit MprisRoot(QObject *parent) : QDBusAbstractAdaptor(parent) {}
    QString identity() const { return QStringLiteral("Kexora test player"); }
    bool no() const { return false; }
    QStringList none() const { return {}; }
public slots:
    void Raise() {}
    void Quit() {}
};

class MprisPlayer : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ status)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ yes)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit MprisPlayer(MediaPlayerObject *parent) : QDBusAbstractAdaptor(parent), m_player(parent) {}
    QString status() const { return QStringLiteral("Playing"); }
    double one() const { return 1.0; }
    QVariantMap metadata() const
    {
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/kx/track/1")))},
                {QStringLiteral("mpris:length"), qlonglong(300000000)}};
    }
    qlonglong position() const { return 60000000; }
    bool yes() const { return true; }
public slots:
    void Next() { m_player->calls << QStringLiteral("Next"); }
    void Previous() { m_player->calls << QStringLiteral("Previous"); }
    void PlayPause() { m_player->calls << QStringLiteral("PlayPause"); }
    void Play() { m_player->calls << QStringLiteral("Play"); }
    void Pause() { m_player->calls << QStringLiteral("Pause"); }
    void Stop() { m_player->calls << QStringLiteral("Stop"); }
    void Seek(qlonglong offset) { m_player->calls << QStringLiteral("Seek %1").arg(offset); }
    void SetPosition(const QDBusObjectPath &track, qlonglong position)
    {
        m_player->calls << QStringLiteral("SetPosition %1 %2").arg(track.path()).arg(position);
    }
private:
    MediaPlayerObject *m_player;
};

QString startBus(QProcess &daemon)
{
    daemon.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
        return QString();
    return QString::fromUtf8(daemon.readLine()).trimmed();
}

void stopBus(QProcess &daemon)
{
    if (daemon.state() != QProcess::NotRunning) {
        daemon.terminate();
        daemon.waitForFinished();
    }
}

using Operation = bool (TouchBarControl::*)();

} // namespace

class TestSystemFunctions : public QObject
{
    Q_OBJECT

    QProcess sessionDaemon;
    QProcess systemDaemon;
    FakeScreenSaver screenSaver;
    FakeLogind logind;
    FakeLoginSession loginSession;
    MediaPlayerObject player;
    QString backlight;
    // The stand-ins answer on a thread of their own while the calls under test block this one.
    QThread services;

    QDBusConnection sessionServices() { return QDBusConnection(QStringLiteral("kx-session-services")); }
    QDBusConnection systemServices() { return QDBusConnection(QStringLiteral("kx-system-services")); }

    void clearCalls()
    {
        screenSaver.calls.clear();
        logind.calls.clear();
        loginSession.calls.clear();
        player.calls.clear();
    }

    void writeBacklight(int brightness, int maximum)
    {
        KXTest::writeFile(backlight + QStringLiteral("/kxpanel/brightness"), QByteArray::number(brightness) + '\n');
        KXTest::writeFile(backlight + QStringLiteral("/kxpanel/max_brightness"), QByteArray::number(maximum) + '\n');
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        const QString sessionAddress = startBus(sessionDaemon);
        const QString systemAddress = startBus(systemDaemon);
        QVERIFY(!sessionAddress.isEmpty());
        QVERIFY(!systemAddress.isEmpty());
        // Before anything here reaches a bus, and for playerctl, which runs as a program.
        qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress.toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemAddress.toUtf8());
        qunsetenv("XDG_SESSION_ID");

        QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("kx-session-services"));
        QDBusConnection system = QDBusConnection::connectToBus(systemAddress, QStringLiteral("kx-system-services"));
        QVERIFY(session.isConnected());
        QVERIFY(system.isConnected());
        QVERIFY(system.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
        QVERIFY(system.registerObject(kSessionPath, &loginSession, QDBusConnection::ExportAllSlots));
        QVERIFY(system.registerService(QStringLiteral("org.freedesktop.login1")));
        new MprisRoot(&player);
        new MprisPlayer(&player);
        services.start();
        for (QObject *standIn : std::initializer_list<QObject *>{&screenSaver, &logind, &loginSession, &player})
            standIn->moveToThread(&services);
        QVERIFY(session.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player, QDBusConnection::ExportAdaptors));

        backlight = KXTest::homeDir() + QStringLiteral("/backlight");
        KXSessionControl::setBacklightFolderForTesting(backlight);
    }

    void cleanupTestCase()
    {
        for (QObject *standIn : std::initializer_list<QObject *>{&screenSaver, &logind, &loginSession, &player}) {
            QThread *main = thread();
            QMetaObject::invokeMethod(standIn, [standIn, main] { standIn->moveToThread(main); },
                                      Qt::BlockingQueuedConnection);
        }
        services.quit();
        services.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("kx-session-services"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kx-system-services"));
        stopBus(sessionDaemon);
        stopBus(systemDaemon);
    }

    void init()
    {
        KXPlatformRecorder::stop();
        clearCalls();
    }

    // The desktop's screen saver locks the screen and starts the saver.
    void lockAndSaverThroughTheScreenSaver()
    {
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(session.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        TouchBarControl().screenLock();
        TouchBarControl().desktopSaver();
        QCOMPARE(screenSaver.calls.list(), (QStringList{"Lock", "SetActive 1"}));
        QVERIFY(logind.calls.isEmpty());
        session.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        session.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    // Without a screen saver, logind locks this session; sleep always goes through logind.
    void lockAndSleepThroughLogind()
    {
        TouchBarControl().screenLock();
        TouchBarControl().sleep();
        QCOMPARE(logind.calls.list(), (QStringList{"LockSession auto", "Suspend 0"}));
        QVERIFY(screenSaver.calls.isEmpty());
    }

    // The backlight moves by a sixteenth of its range within it, set through logind, which lets
    // the session's user do it.
    void brightnessThroughLogind_data()
    {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up") << 80 << 160 << true << "SetBrightness backlight kxpanel 90";
        QTest::newRow("down") << 80 << 160 << false << "SetBrightness backlight kxpanel 70";
        QTest::newRow("up at the top") << 155 << 160 << true << "SetBrightness backlight kxpanel 160";
        QTest::newRow("down at the bottom") << 3 << 160 << false << "SetBrightness backlight kxpanel 0";
        QTest::newRow("small range") << 4 << 7 << true << "SetBrightness backlight kxpanel 5";
    }

    void brightnessThroughLogind()
    {
        QFETCH(int, brightness);
        QFETCH(int, maximum);
        QFETCH(bool, increase);
        QFETCH(QString, expected);
        writeBacklight(brightness, maximum);
        if (increase)
            TouchBarControl().increaseScreenBrightness();
        else
            TouchBarControl().decreaseScreenBrightness();
        QCOMPARE(loginSession.calls.list(), QStringList{expected});
    }

    // The track keys go to the playing media player through playerctl.
    void trackKeysReachThePlayer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            QSKIP("playerctl is not installed");
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer")));
        TouchBarControl().nextTrack();
        TouchBarControl().previousTrack();
        TouchBarControl().playpause();
        TouchBarControl().fastForward();
        TouchBarControl().fastRewind();
        SimulatedKeyboardEvent().sendKey(178, false);
        SimulatedKeyboardEvent().sendKey(179, false);
        QCOMPARE(player.calls.list(), (QStringList{"Next", "Previous", "PlayPause", "Seek 10000000", "Seek -10000000",
                                            "Stop", "PlayPause"}));
        session.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer"));
    }

    // Functions this desktop has no counterpart for say so in the log and do nothing else.
    void functionsWithoutCounterpart_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"dispatchCenter", "focusOnSearch", "siri", "notificationCenter", "doNotDisturbMode",
                                 "dictation", "inputMethod", "launchpad"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void functionsWithoutCounterpart()
    {
        QFETCH(QString, name);
        const QHash<QString, Operation> operations = {
            {"dispatchCenter", &TouchBarControl::dispatchCenter}, {"focusOnSearch", &TouchBarControl::focusOnSearch},
            {"siri", &TouchBarControl::siri}, {"notificationCenter", &TouchBarControl::notificationCenter},
            {"doNotDisturbMode", &TouchBarControl::doNotDisturbMode}, {"dictation", &TouchBarControl::dictation},
            {"inputMethod", &TouchBarControl::inputMethod}, {"launchpad", &TouchBarControl::launchpad}};
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg});
        TouchBarControl control;
        // The caller learns that nothing happened, so that the key can show it.
        QVERIFY(!(control.*operations.value(name))());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("TouchBarControl::%1 is not available on this system").arg(name)});
        QVERIFY(screenSaver.calls.isEmpty() && logind.calls.isEmpty() && player.calls.isEmpty());
    }

    // While tests record, every operation is written down and none reaches the system.
    void recordingReachesNothing()
    {
        writeBacklight(80, 160);
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer")));
        const QList<QPair<const char *, Operation>> operations = {
            {"dispatchCenter", &TouchBarControl::dispatchCenter}, {"focusOnSearch", &TouchBarControl::focusOnSearch},
            {"siri", &TouchBarControl::siri}, {"notificationCenter", &TouchBarControl::notificationCenter},
            {"doNotDisturbMode", &TouchBarControl::doNotDisturbMode}, {"screenshot", &TouchBarControl::screenshot},
            {"dictation", &TouchBarControl::dictation}, {"inputMethod", &TouchBarControl::inputMethod},
            {"launchpad", &TouchBarControl::launchpad}, {"showDesktop", &TouchBarControl::showDesktop},
            {"desktopSaver", &TouchBarControl::desktopSaver}, {"screenLock", &TouchBarControl::screenLock},
            {"sleep", &TouchBarControl::sleep}, {"increaseScreenBrightness", &TouchBarControl::increaseScreenBrightness},
            {"decreaseScreenBrightness", &TouchBarControl::decreaseScreenBrightness},
            {"previousTrack", &TouchBarControl::previousTrack}, {"fastRewind", &TouchBarControl::fastRewind},
            {"playpause", &TouchBarControl::playpause}, {"fastForward", &TouchBarControl::fastForward},
            {"nextTrack", &TouchBarControl::nextTrack}, {"volumeUp", &TouchBarControl::volumeUp},
            {"volumeDown", &TouchBarControl::volumeDown}, {"mute", &TouchBarControl::mute}};
        KXPlatformRecorder::start();
        QStringList expected;
        for (const auto &operation : operations) {
            TouchBarControl control;
            (control.*operation.second)();
            expected << QStringLiteral("TouchBarControl::%1()").arg(QLatin1String(operation.first));
        }
        SimulatedKeyboardEvent().sendKey(176, false);
        WinClipboard::copy(QStringLiteral("secret text"));
        VolumeController volume;
        volume.setLoudspeakerVolume(70);
        volume.toggleMicrophoneMute();
        volume.decreaseMicrophoneVolume(2);
        expected << "SimulatedKeyboardEvent::sendKey(176,false)" << "WinClipboard::copy(secret text)"
                 << "VolumeController::setLoudspeakerVolume(70)" << "VolumeController::toggleMicrophoneMute()"
                 << "VolumeController::decreaseMicrophoneVolume(2)";
        QCOMPARE(KXPlatformRecorder::calls(), expected);
        // The fake sound state follows its setters.
        QCOMPARE(volume.getLoudspeakerVolume(), 70);
        QVERIFY(volume.isMicrophoneMute());
        QCOMPARE(volume.getMicrophoneVolume(), 48);
        KXPlatformRecorder::stop();

        QVERIFY(screenSaver.calls.isEmpty());
        QVERIFY(logind.calls.isEmpty());
        QVERIFY(loginSession.calls.isEmpty());
        QVERIFY(player.calls.isEmpty());
        session.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer"));
    }
};

KX_TEST(TestSystemFunctions)
#include "tst_systemfunctions.moc"
