#include "desktopstandins.h"
#include "kxtestenv.h"

#include "kxlibrary/kxdesktopfunctions.h"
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

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

// The system functions against private buses of their own (real dbus-daemons), on which this
// test plays the screen saver, logind, a media player (spoken to through playerctl) and the
// desktops' shells, with GNOME's settings in a key file of the test's own.

namespace {

// GetSession() hands this path out and initTestCase() registers loginSession under it. The two
// have to agree, or a SetBrightness call sent to the returned path would find no object.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_7");

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Written on the services thread when a slot runs, and read by the test thread after the call
    // under test has returned.
    CallLog calls;
public slots:
    void Lock() { calls << QStringLiteral("Lock"); }
    bool SetActive(bool active)
    {
        // QString::arg() writes a bool as a number, so true is logged as "SetActive 1". The
        // expected lists rely on that form, as they do for Suspend below.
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
    // Answers any id with the same session and logs nothing, so looking up the session leaves no
    // trace in the expected lists of logind calls.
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
    // The parameter types are part of the contract: two strings and an unsigned integer form the
    // D-Bus signature "ssu", and QtDBus picks the slot by that signature. Changing uint to int
    // would stop a correct call from arriving.
    void SetBrightness(const QString &subsystem, const QString &name, uint value)
    {
        calls << QStringLiteral("SetBrightness %1 %2 %3").arg(subsystem, name).arg(value);
    }
};

// A media player as the MPRIS standard describes it: the root and player interfaces.
class MediaPlayerObject : public QObject
{
public:
    // Kept on the plain parent object and not on the adaptor, so that tests can read player.calls
    // while MprisPlayer does the D-Bus side.
    CallLog calls;
};

// An adaptor publishes its own slots and properties on its parent's object path when the parent is
// registered with ExportAdaptors. That is how two interfaces share one path. The parent owns it,
// and it follows the parent to another thread.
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
    explicit MprisRoot(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    QString identity() const { return QStringLiteral("Kexora test player"); }
    // One getter serves the three capability properties, because QtDBus reads a property through
    // whatever READ function it names.
    bool no() const { return false; }
    QStringList none() const { return {}; }
public slots:
    void Raise() {}
    void Quit() {}
};

// Reports fixed values: playing, with every capability granted. A client that checks the status or
// the Can... properties before acting therefore goes on to call the slot, and the slot writes to
// the parent's log. Position does not move after a Seek.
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
    explicit MprisPlayer(MediaPlayerObject *parent)
        : QDBusAbstractAdaptor(parent)
        , m_player(parent)
    {
    }
    QString status() const { return QStringLiteral("Playing"); }
    double one() const { return 1.0; }
    QVariantMap metadata() const
    {
        // MPRIS counts time in microseconds, so the length is 300 seconds and the position below
        // is 60 seconds. A seek of 10 seconds either way lands at 50 or 70 seconds, well inside
        // the track. The track id has to be an object path and not a plain string.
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
    // The offset is relative and signed, in microseconds: 10 seconds back is logged as "Seek
    // -10000000".
    void Seek(qlonglong offset) { m_player->calls << QStringLiteral("Seek %1").arg(offset); }
    // Logged in its own form so that a client which jumps to an absolute position, instead of
    // seeking by an offset, shows up as a difference in the compared list.
    void SetPosition(const QDBusObjectPath &track, qlonglong position)
    {
        m_player->calls << QStringLiteral("SetPosition %1 %2").arg(track.path()).arg(position);
    }
private:
    MediaPlayerObject *m_player;
};

// KDE Plasma's services, each at its published path and interface; all write to one log.
class KWinShortcutsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")
public:
    // Keeps a reference to the log, so the CallLog must be constructed before this object and
    // outlive it. The member order in TestSystemFunctions sees to that.
    explicit KWinShortcutsStandIn(CallLog &calls)
        : m_calls(calls)
    {
    }
    // Called directly from the test thread while shortcutNames() runs on the services thread,
    // hence the mutex around m_names in both.
    void setNames(const QStringList &names)
    {
        QMutexLocker locker(&m_mutex);
        m_names = names;
    }
public slots:
    // Not logged: asking which shortcuts exist is a question and not an action, and the Plasma
    // tests compare the log with exactly one expected action.
    QStringList shortcutNames()
    {
        QMutexLocker locker(&m_mutex);
        return m_names;
    }
    void invokeShortcut(const QString &name) { m_calls << QStringLiteral("invokeShortcut ") + name; }
private:
    CallLog &m_calls;
    QMutex m_mutex;
    QStringList m_names;
};

class PlasmaShellStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    explicit PlasmaShellStandIn(CallLog &calls)
        : m_calls(calls)
    {
    }
public slots:
    void activateLauncherMenu() { m_calls << QStringLiteral("activateLauncherMenu"); }
private:
    CallLog &m_calls;
};

class KRunnerStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner.App")
public:
    explicit KRunnerStandIn(CallLog &calls)
        : m_calls(calls)
    {
    }
public slots:
    void display() { m_calls << QStringLiteral("display"); }
private:
    CallLog &m_calls;
};

class KeyboardLayoutsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KeyboardLayouts")
public:
    explicit KeyboardLayoutsStandIn(CallLog &calls)
        : m_calls(calls)
    {
    }
public slots:
    void switchToNextLayout() { m_calls << QStringLiteral("switchToNextLayout"); }
private:
    CallLog &m_calls;
};

// A notification server that lets clients hold notifications back, each hold with a cookie.
class NotificationsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    explicit NotificationsStandIn(CallLog &calls)
        : m_calls(calls)
    {
    }
    // Atomic because the test thread reads and sets it directly while Inhibit(), UnInhibit() and
    // the property getter use it on the services thread.
    std::atomic<bool> held{false};
    bool inhibited() const { return held; }
public slots:
    // Hints are logged by their number alone, so an empty map ends the line with 0. The cookie is
    // a fixed 7, which lets the test recognise it when it comes back.
    uint Inhibit(const QString &desktopEntry, const QString &reason, const QVariantMap &hints)
    {
        m_calls << QStringLiteral("Inhibit %1 (%2) %3").arg(desktopEntry, reason).arg(hints.size());
        held = true;
        return 7;
    }
    // Accepts any cookie and lifts the hold. Whether the right one was returned is checked through
    // the log, where "UnInhibit 7" has to follow the Inhibit that gave out 7.
    void UnInhibit(uint cookie)
    {
        m_calls << QStringLiteral("UnInhibit %1").arg(cookie);
        held = false;
    }
private:
    CallLog &m_calls;
};

using Operation = bool (TouchBarControl::*)();
using Function = TouchBarControl::Function;

// Ties the three ways a function is referred to: the name used in data rows and log lines, the
// value given to isAvailable(), and the member to call. The name must spell the method exactly,
// because functionsWithoutCounterpart() builds the expected log line from it.
struct SystemFunction
{
    const char *name;
    Function function;
    Operation operation;
};

// The functions only the desktop's own shell runs, and the two no desktop offers others.
const QList<SystemFunction> kShellFunctions = {
    {"dispatchCenter", Function::DispatchCenter, &TouchBarControl::dispatchCenter},
    {"focusOnSearch", Function::FocusOnSearch, &TouchBarControl::focusOnSearch},
    {"siri", Function::Siri, &TouchBarControl::siri},
    {"notificationCenter", Function::NotificationCenter, &TouchBarControl::notificationCenter},
    {"doNotDisturbMode", Function::DoNotDisturbMode, &TouchBarControl::doNotDisturbMode},
    {"dictation", Function::Dictation, &TouchBarControl::dictation},
    {"inputMethod", Function::InputMethod, &TouchBarControl::inputMethod},
    {"launchpad", Function::Launchpad, &TouchBarControl::launchpad},
    {"showDesktop", Function::ShowDesktop, &TouchBarControl::showDesktop}};

// Turns the name in a data row into its table entry. A misspelt name aborts the whole test program
// through qFatal(), which does not return, so no value is needed after the loop.
SystemFunction shellFunction(const QString &name)
{
    for (const SystemFunction &entry : kShellFunctions) {
        if (name == QLatin1String(entry.name))
            return entry;
    }
    qFatal("no such system function");
}

} // namespace

class TestSystemFunctions : public QObject
{
    Q_OBJECT

    QProcess sessionDaemon;
    // Stands for the system bus, where logind lives; sessionDaemon carries the screen saver, the
    // player and the desktop shells.
    QProcess systemDaemon;
    FakeScreenSaver screenSaver;
    FakeLogind logind;
    FakeLoginSession loginSession;
    MediaPlayerObject player;
    GnomeShellStandIn gnomeShell;
    CallLog plasmaCalls;
    KWinShortcutsStandIn kwin{plasmaCalls};
    PlasmaShellStandIn plasmaShell{plasmaCalls};
    KRunnerStandIn krunner{plasmaCalls};
    KeyboardLayoutsStandIn keyboardLayouts{plasmaCalls};
    NotificationsStandIn notifications{plasmaCalls};
    QString backlight;
    QString noGnomeSettings; // why GNOME's settings cannot be played here; empty when they can
    // The stand-ins answer on a thread of their own while the calls under test block this one.
    QThread services;

    // Looks up a connection by the name it was opened under in initTestCase(). The strings there,
    // here and in cleanupTestCase() have to match; an unknown name gives a connection that is not
    // connected. These are the services' own connections, apart from the default buses.
    QDBusConnection sessionServices() { return QDBusConnection(QStringLiteral("kx-session-services")); }
    QDBusConnection systemServices() { return QDBusConnection(QStringLiteral("kx-system-services")); }

    // Clearing plasmaCalls empties the log of the four Plasma services and of the notification
    // server at once. The two flags are state and not logs, but a value left over from one test
    // would change what the first key press does in the next.
    void clearCalls()
    {
        screenSaver.calls.clear();
        logind.calls.clear();
        loginSession.calls.clear();
        player.calls.clear();
        gnomeShell.calls.clear();
        plasmaCalls.clear();
        gnomeShell.overview = false;
        notifications.held = false;
    }

    // A stand-in takes its desktop's name and path on the session bus, or gives them up.
    void offer(QObject *standIn, const char *service, const char *path)
    {
        // The object is registered before the name, so whoever sees the name appear finds the
        // object already there. ExportAllProperties is needed for state that is read as a
        // property, such as Inhibited. A failed QVERIFY returns from this helper only: the test is
        // marked as failed, and its remaining lines still run.
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerObject(QLatin1String(path), standIn,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(session.registerService(QLatin1String(service)));
    }

    // Goes in the opposite order to offer(), name first. The results are ignored on purpose, so it
    // can be called for something that was never offered, which cleanup() does after most tests.
    void withdraw(const char *service, const char *path)
    {
        QDBusConnection session = sessionServices();
        session.unregisterService(QLatin1String(service));
        session.unregisterObject(QLatin1String(path));
    }

    // The notification server is not part of this set; the test that needs it offers it alone.
    // withdrawPlasma() has to list the same four pairs.
    void offerPlasma()
    {
        offer(&kwin, "org.kde.kglobalaccel", "/component/kwin");
        offer(&plasmaShell, "org.kde.plasmashell", "/PlasmaShell");
        offer(&krunner, "org.kde.krunner", "/App");
        offer(&keyboardLayouts, "org.kde.keyboard", "/Layouts");
    }

    void withdrawPlasma()
    {
        withdraw("org.kde.kglobalaccel", "/component/kwin");
        withdraw("org.kde.plasmashell", "/PlasmaShell");
        withdraw("org.kde.krunner", "/App");
        withdraw("org.kde.keyboard", "/Layouts");
    }

    QList<QObject *> standIns()
    {
        return {&screenSaver, &logind,      &loginSession, &player,          &gnomeShell,
                &kwin,        &plasmaShell, &krunner,      &keyboardLayouts, &notifications};
    }

    // Mimics one sysfs backlight device: a folder named after the device with decimal numbers in
    // two files, each ending in a newline. The folder name kxpanel is what the expected
    // SetBrightness calls carry as the device.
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
        // An empty address means that the daemon did not start, which the checks below turn into a
        // failure of the whole run.
        const QString sessionAddress = DesktopStandIns::startBus(sessionDaemon);
        const QString systemAddress = DesktopStandIns::startBus(systemDaemon);
        QVERIFY(!sessionAddress.isEmpty());
        QVERIFY(!systemAddress.isEmpty());
        // Before anything here reaches a bus, and for playerctl, which runs as a program.
        qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress.toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemAddress.toUtf8());
        // lockAndSleepThroughLogind() expects the session id "auto". An id inherited from the
        // session the tests are started in must not take its place.
        qunsetenv("XDG_SESSION_ID");

        // Separate named connections for the services. The code under test reaches the same
        // daemons through the environment set above, so its calls really travel over the bus.
        QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("kx-session-services"));
        QDBusConnection system = QDBusConnection::connectToBus(systemAddress, QStringLiteral("kx-system-services"));
        QVERIFY(session.isConnected());
        QVERIFY(system.isConnected());
        QVERIFY(
            system.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
        QVERIFY(system.registerObject(kSessionPath, &loginSession, QDBusConnection::ExportAllSlots));
        QVERIFY(system.registerService(QStringLiteral("org.freedesktop.login1")));
        // Created before player changes threads, because a QObject cannot get a child from another
        // thread, and before the registration with ExportAdaptors below. No pointer is kept, as
        // player owns both adaptors.
        new MprisRoot(&player);
        new MprisPlayer(&player);
        services.start();
        for (QObject *standIn : standIns())
            standIn->moveToThread(&services);
        // Just the object is put in place here. The player's bus name is claimed by the tests that
        // want one, so in the others no player is there to be found.
        QVERIFY(session.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player,
                                       QDBusConnection::ExportAdaptors));

        backlight = KXTest::homeDir() + QStringLiteral("/backlight");
        // Brightness is read from files in the test's own folder instead of the machine's devices,
        // and writeBacklight() fills them.
        KXSessionControl::setBacklightFolderForTesting(backlight);
        // Receives the address of the reason text and may fill it. A test that needs the settings
        // skips itself when the text is not empty.
        DesktopStandIns::useGnomeSettings(&noGnomeSettings);
    }

    // The order matters: objects leave the thread while its event loop can still run the request,
    // then the thread ends, then the connections close, and the daemons stop last.
    void cleanupTestCase()
    {
        for (QObject *standIn : standIns()) {
            QThread *main = thread();
            QMetaObject::invokeMethod(
                standIn, [standIn, main] { standIn->moveToThread(main); }, Qt::BlockingQueuedConnection);
        }
        services.quit();
        services.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("kx-session-services"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kx-system-services"));
        DesktopStandIns::stopBus(sessionDaemon);
        DesktopStandIns::stopBus(systemDaemon);
    }

    // Runs before each test function and each data row. Recording is stopped here too, because a
    // failed check returns from a test before its own KXPlatformRecorder::stop() is reached.
    void init()
    {
        KXPlatformRecorder::stop();
        KXDesktopFunctions::forgetDesktopForTesting();
        clearCalls();
    }

    // Also after a failed check, so that the next test starts on a bus without desktops.
    void cleanup()
    {
        // Whether these were offered makes no difference, since withdraw() ignores names that are
        // not held.
        withdraw("org.gnome.Shell", "/org/gnome/Shell");
        withdrawPlasma();
        withdraw("org.freedesktop.Notifications", "/org/freedesktop/Notifications");
    }

    // The desktop's screen saver locks the screen and starts the saver.
    void lockAndSaverThroughTheScreenSaver()
    {
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(session.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        // Two separate operations on one service: locking becomes Lock, and starting the saver
        // becomes SetActive with true.
        TouchBarControl().screenLock();
        TouchBarControl().desktopSaver();
        QCOMPARE(screenSaver.calls.list(), (QStringList{"Lock", "SetActive 1"}));
        // With a screen saver present logind must stay out of it; otherwise one key press would
        // lock twice.
        QVERIFY(logind.calls.isEmpty());
        // cleanup() does not cover this service, so the test gives it up itself. The logind test
        // that follows depends on there being no screen saver on the bus.
        session.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        session.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    // Without a screen saver, logind locks this session; sleep always goes through logind.
    void lockAndSleepThroughLogind()
    {
        TouchBarControl().screenLock();
        TouchBarControl().sleep();
        // "Suspend 0" is the interactive flag set to false, which tells logind not to ask the user
        // for authorisation.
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
        // A sixteenth of 160 is 10, so 80 goes to 90 here and to 70 in the next row.
        QTest::newRow("up") << 80 << 160 << true << "SetBrightness backlight kxpanel 90";
        QTest::newRow("down") << 80 << 160 << false << "SetBrightness backlight kxpanel 70";
        // Held at the ends of the range: 155 + 10 would be 165 and becomes 160, and 3 - 10 in the
        // next row becomes 0 instead of a negative number.
        QTest::newRow("up at the top") << 155 << 160 << true << "SetBrightness backlight kxpanel 160";
        QTest::newRow("down at the bottom") << 3 << 160 << false << "SetBrightness backlight kxpanel 0";
        // A sixteenth of 7 is less than one whole step. The key must still have an effect, so the
        // level moves by 1, from 4 to 5.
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
        // Comparing the whole list also proves that a press sends exactly one call. The value sent
        // is the new level and not a difference.
        QCOMPARE(loginSession.calls.list(), QStringList{expected});
    }

    // The track keys go to the playing media player through playerctl.
    void trackKeysReachThePlayer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            QSKIP("playerctl is not installed");
        QDBusConnection session = sessionServices();
        // The object has been registered since initTestCase(). Claiming a name with the
        // org.mpris.MediaPlayer2 prefix is what makes it discoverable as a player.
        QVERIFY(session.registerService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer")));
        TouchBarControl().nextTrack();
        TouchBarControl().previousTrack();
        TouchBarControl().playpause();
        TouchBarControl().fastForward();
        TouchBarControl().fastRewind();
        // Media keys sent as key codes end at the same player: the expected list ties 178 to Stop
        // and 179 to PlayPause.
        SimulatedKeyboardEvent().sendKey(178, false);
        SimulatedKeyboardEvent().sendKey(179, false);
        // Compared at once, without waiting, so each operation has to have finished its request by
        // the time it returns. A fire-and-forget call would make this list short or unstable.
        QCOMPARE(player.calls.list(), (QStringList{"Next", "Previous", "PlayPause", "Seek 10000000", "Seek -10000000",
                                                   "Stop", "PlayPause"}));
        session.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer"));
    }

    // Functions this desktop has no counterpart for are not offered; they say so in the log and
    // do nothing else. A bus with no desktop's shell on it is such a desktop, GNOME's settings
    // present or not.
    void functionsWithoutCounterpart_data()
    {
        // showDesktop is in kShellFunctions but has no row here; plasmaFunctions_data() covers it.
        QTest::addColumn<QString>("name");
        for (const char *name : {"dispatchCenter", "focusOnSearch", "siri", "notificationCenter", "doNotDisturbMode",
                                 "dictation", "inputMethod", "launchpad"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void functionsWithoutCounterpart()
    {
        QFETCH(QString, name);
        const SystemFunction entry = shellFunction(name);
        QVERIFY(!TouchBarControl::isAvailable(entry.function));
        // Started after the availability question, so the lines compared below come from the
        // operation alone.
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg});
        TouchBarControl control;
        // The caller learns that nothing happened, so that the key can show it.
        QVERIFY(!(control.*entry.operation)());
        // The whole list is compared, so a second message or a different wording fails as well.
        // Other messages on this path have to be neither info nor warning.
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("TouchBarControl::%1 is not available on this system").arg(name)});
        QVERIFY(screenSaver.calls.isEmpty() && logind.calls.isEmpty() && player.calls.isEmpty());
        QVERIFY(gnomeShell.calls.isEmpty() && plasmaCalls.isEmpty());
    }

    // GNOME Shell shows and hides its overview for anyone; its search falls back on the overview,
    // which takes what is typed, where the shell keeps its own call for itself.
    void gnomeShellOverviewAndSearch()
    {
        offer(&gnomeShell, "org.gnome.Shell", "/org/gnome/Shell");
        QVERIFY(TouchBarControl::isAvailable(Function::DispatchCenter));
        QVERIFY(TouchBarControl::isAvailable(Function::FocusOnSearch));
        TouchBarControl control;
        // The first press opens the overview and the second closes it, so the operation has to
        // find out the current state and send its opposite.
        QVERIFY(control.dispatchCenter());
        QVERIFY(gnomeShell.overview);
        QVERIFY(control.dispatchCenter());
        QVERIFY(!gnomeShell.overview);
        QVERIFY(control.focusOnSearch());
        QVERIFY(gnomeShell.overview);
        // The last two entries belong to one press of the search key: FocusSearch is tried first,
        // and OverviewActive 1 follows as the fallback.
        QCOMPARE(gnomeShell.calls.list(),
                 (QStringList{"OverviewActive 1", "OverviewActive 0", "FocusSearch", "OverviewActive 1"}));

        // What the shell keeps behind its shortcuts needs keys pressed, which this session
        // cannot do: not offered, and nothing is asked of the shell.
        gnomeShell.calls.clear();
        // Both answers are checked for each name, since isAvailable() and the operation have to
        // agree: a key that is not offered must also report false when it is pressed anyway.
        for (const char *name : {"launchpad", "notificationCenter", "inputMethod"}) {
            const SystemFunction entry = shellFunction(QLatin1String(name));
            QVERIFY2(!TouchBarControl::isAvailable(entry.function), name);
            QVERIFY2(!(control.*entry.operation)(), name);
        }
        QVERIFY(gnomeShell.calls.isEmpty());
    }

    // Do Not Disturb under GNOME Shell is its setting that hides the notification banners.
    void gnomeDoNotDisturbHidesTheBanners()
    {
        if (!noGnomeSettings.isEmpty())
            QSKIP(qPrintable(noGnomeSettings));
        const QString schema = QStringLiteral("org.gnome.desktop.notifications");
        const QString key = QStringLiteral("show-banners");
        // A known starting point. The setting is the reverse of the mode: the first press turns Do
        // Not Disturb on and banners to false, the second turns it off and banners back to true.
        QVERIFY(DesktopStandIns::setGnomeSetting(schema, key, QStringLiteral("true")));
        offer(&gnomeShell, "org.gnome.Shell", "/org/gnome/Shell");
        QVERIFY(TouchBarControl::isAvailable(Function::DoNotDisturbMode));
        TouchBarControl control;
        QVERIFY(control.doNotDisturbMode());
        QCOMPARE(DesktopStandIns::gnomeSetting(schema, key), QStringLiteral("false"));
        QVERIFY(control.doNotDisturbMode());
        QCOMPARE(DesktopStandIns::gnomeSetting(schema, key), QStringLiteral("true"));
    }

    // KDE Plasma: KWin's shortcuts by name (whichever name this KWin has), the shell's launcher,
    // KRunner and the next keyboard layout.
    void plasmaFunctions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("kwinShortcuts");
        QTest::addColumn<QString>("expected");
        // "Window Close" stands for the shortcuts that do not matter here, so the right one has to
        // be found by name and not by being first in the list.
        const QStringList current{"Window Close", "Overview", "Show Desktop"};
        QTest::newRow("overview") << "dispatchCenter" << current << "invokeShortcut Overview";
        // No "Overview" in this list, so the same function has to settle for ExposeAll.
        QTest::newRow("overview of an older KWin")
            << "dispatchCenter" << QStringList{"ExposeAll", "Show Desktop"} << "invokeShortcut ExposeAll";
        QTest::newRow("search") << "focusOnSearch" << current << "display";
        QTest::newRow("launcher") << "launchpad" << current << "activateLauncherMenu";
        QTest::newRow("input source") << "inputMethod" << current << "switchToNextLayout";
        // Without an X window manager to ask, as in a Wayland session.
        QTest::newRow("show desktop") << "showDesktop" << current << "invokeShortcut Show Desktop";
    }

    void plasmaFunctions()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, kwinShortcuts);
        QFETCH(QString, expected);
        const SystemFunction entry = shellFunction(name);
        // Set before the services are offered and before isAvailable() is asked, because the
        // answer is remembered and later changes to the list might not be seen.
        kwin.setNames(kwinShortcuts);
        offerPlasma();
        QVERIFY(TouchBarControl::isAvailable(entry.function));
        TouchBarControl control;
        QVERIFY((control.*entry.operation)());
        // The four services share this log, so one matching entry also shows that none of the
        // others was asked to act.
        QCOMPARE(plasmaCalls.list(), QStringList{expected});
    }

    // A KWin with neither overview shortcut offers no overview; Plasma keeps no notification list
    // that others may open.
    void plasmaWithoutTheFunction()
    {
        // KWin is present and answers, but has neither Overview nor ExposeAll. Finding the service
        // is therefore not enough to offer the function.
        kwin.setNames({QStringLiteral("Window Close")});
        offerPlasma();
        QVERIFY(!TouchBarControl::isAvailable(Function::DispatchCenter));
        QVERIFY(!TouchBarControl::isAvailable(Function::NotificationCenter));
        TouchBarControl control;
        QVERIFY(!control.dispatchCenter());
        QVERIFY(!control.notificationCenter());
        QVERIFY(plasmaCalls.isEmpty());
    }

    // Plasma's search and layout services installed under another desktop are not its own.
    void plasmaServicesWithoutPlasma()
    {
        // Only two of the four Plasma services are put up. Without the shell itself their presence
        // must not count as Plasma, although calls to them would succeed.
        offer(&krunner, "org.kde.krunner", "/App");
        offer(&keyboardLayouts, "org.kde.keyboard", "/Layouts");
        QVERIFY(!TouchBarControl::isAvailable(Function::FocusOnSearch));
        QVERIFY(!TouchBarControl::isAvailable(Function::InputMethod));
        QVERIFY(!TouchBarControl().focusOnSearch());
        QVERIFY(!TouchBarControl().inputMethod());
        QVERIFY(plasmaCalls.isEmpty());
    }

    // Do Not Disturb where the notification server lets clients hold notifications back: our
    // hold is taken and given back in turn; a hold of someone else's is not ours to lift.
    void doNotDisturbHoldsNotificationsBack()
    {
        offer(&notifications, "org.freedesktop.Notifications", "/org/freedesktop/Notifications");
        QVERIFY(TouchBarControl::isAvailable(Function::DoNotDisturbMode));
        TouchBarControl control;
        // One press takes the hold and receives cookie 7; the next press on the same control gives
        // exactly that cookie back.
        QVERIFY(control.doNotDisturbMode());
        QVERIFY(notifications.held);
        QVERIFY(control.doNotDisturbMode());
        QVERIFY(!notifications.held);
        QCOMPARE(plasmaCalls.list(), (QStringList{"Inhibit kexora (Do Not Disturb from a key) 0", "UnInhibit 7"}));

        // Setting the flag directly, without an Inhibit call, plays a hold that another client
        // took. The operation then has to return false and send neither Inhibit nor UnInhibit.
        notifications.held = true;
        plasmaCalls.clear();
        QVERIFY(!control.doNotDisturbMode());
        QVERIFY(plasmaCalls.isEmpty());
        notifications.held = false;
    }

    // What the desktop offers is asked once; a service that has gone since then makes the key
    // report that nothing ran, with the reason in the log.
    void serviceGoneAfterTheQuestion()
    {
        offerPlasma();
        QVERIFY(TouchBarControl::isAvailable(Function::InputMethod));
        // Withdrawn between two questions. The second isAvailable() still says yes from the
        // remembered answer, so the failure has to be noticed by the call itself.
        withdraw("org.kde.keyboard", "/Layouts");
        QVERIFY(TouchBarControl::isAvailable(Function::InputMethod));
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg});
        QVERIFY(!TouchBarControl().inputMethod());
        // One press gives one line, and it has to be the warning about the failed call, not the
        // message that the function is unavailable.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.has(QtWarningMsg, QStringLiteral("The desktop did not take the layout switch")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(plasmaCalls.isEmpty());
    }

    // GNOME's shortcuts as its settings write them become the keys to press, modifiers first.
    void shortcutKeys_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QList<quint32>>("keysyms");
        QTest::newRow("super space") << "<Super>space" << QList<quint32>{XK_Super_L, XK_space};
        QTest::newRow("two modifiers") << "<Primary><Alt>t" << QList<quint32>{XK_Control_L, XK_Alt_L, XK_t};
        // Ctrl, Control and Primary all mean the left Control key, and a key that is already in
        // the list is not added again: two modifiers and Delete give two keysyms, not three.
        QTest::newRow("same modifier twice") << "<Ctrl><Control>Delete" << QList<quint32>{XK_Control_L, XK_Delete};
        QTest::newRow("modifier case") << "<SHIFT><super>m" << QList<quint32>{XK_Shift_L, XK_Super_L, XK_m};
        QTest::newRow("no modifier") << "XF86Keyboard" << QList<quint32>{XF86XK_Keyboard};
        // From here on the text cannot be pressed as a shortcut, and the result is an empty list,
        // never a partial one. "<Super>nokeylikethis" does not leave Super alone, which would
        // press a modifier with no key.
        QTest::newRow("empty") << "" << QList<quint32>{};
        QTest::newRow("modifier only") << "<Super>" << QList<quint32>{};
        QTest::newRow("unknown modifier") << "<Wobble>a" << QList<quint32>{};
        QTest::newRow("unknown key") << "<Super>nokeylikethis" << QList<quint32>{};
        QTest::newRow("unclosed") << "<Super space" << QList<quint32>{};
    }

    void shortcutKeys()
    {
        QFETCH(QString, shortcut);
        QFETCH(QList<quint32>, keysyms);
        QCOMPARE(KXDesktopFunctions::shortcutKeysyms(shortcut), keysyms);
    }

    // While tests record, the pretend desktop has every function unless a test takes one away;
    // a function taken away is still written down but reports that it did not run.
    void recordingAnswersForThePretendDesktop()
    {
        KXPlatformRecorder::start();
        // Walks the enumeration by number with both ends included, so DispatchCenter has to stay
        // first, Mute last, and the values between them without gaps.
        for (int function = int(Function::DispatchCenter); function <= int(Function::Mute); ++function)
            QVERIFY(TouchBarControl::isAvailable(Function(function)));
        KXPlatformRecorder::setSystemFunctionAvailable(QStringLiteral("launchpad"), false);
        QVERIFY(!TouchBarControl::isAvailable(Function::Launchpad));
        TouchBarControl control;
        // The return value and the record are independent: launchpad() reports false and still
        // appears in calls() below, ahead of siri(), which reports true.
        QVERIFY(!control.launchpad());
        QVERIFY(control.siri());
        QCOMPARE(KXPlatformRecorder::calls(), (QStringList{"TouchBarControl::launchpad()", "TouchBarControl::siri()"}));
        // Starting again brings back the function that was taken away, so one test's choice does
        // not carry over into the next recording.
        KXPlatformRecorder::start();
        QVERIFY(TouchBarControl::isAvailable(Function::Launchpad));
        KXPlatformRecorder::stop();
    }

    // While tests record, every operation is written down and none reaches the system.
    void recordingReachesNothing()
    {
        // The backlight files and the player's name are put in place so that an operation slipping
        // past the recorder would have something to reach and would show up in a log at the end.
        writeBacklight(80, 160);
        QDBusConnection session = sessionServices();
        QVERIFY(session.registerService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer")));
        // Wider than kShellFunctions: it adds screenshot, lock, sleep, brightness, media and
        // volume operations. The text must equal the method name, as the expected record is built
        // from it.
        const QList<QPair<const char *, Operation>> operations = {
            {"dispatchCenter", &TouchBarControl::dispatchCenter},
            {"focusOnSearch", &TouchBarControl::focusOnSearch},
            {"siri", &TouchBarControl::siri},
            {"notificationCenter", &TouchBarControl::notificationCenter},
            {"doNotDisturbMode", &TouchBarControl::doNotDisturbMode},
            {"screenshot", &TouchBarControl::screenshot},
            {"dictation", &TouchBarControl::dictation},
            {"inputMethod", &TouchBarControl::inputMethod},
            {"launchpad", &TouchBarControl::launchpad},
            {"showDesktop", &TouchBarControl::showDesktop},
            {"desktopSaver", &TouchBarControl::desktopSaver},
            {"screenLock", &TouchBarControl::screenLock},
            {"sleep", &TouchBarControl::sleep},
            {"increaseScreenBrightness", &TouchBarControl::increaseScreenBrightness},
            {"decreaseScreenBrightness", &TouchBarControl::decreaseScreenBrightness},
            {"previousTrack", &TouchBarControl::previousTrack},
            {"fastRewind", &TouchBarControl::fastRewind},
            {"playpause", &TouchBarControl::playpause},
            {"fastForward", &TouchBarControl::fastForward},
            {"nextTrack", &TouchBarControl::nextTrack},
            {"volumeUp", &TouchBarControl::volumeUp},
            {"volumeDown", &TouchBarControl::volumeDown},
            {"mute", &TouchBarControl::mute}};
        KXPlatformRecorder::start();
        QStringList expected;
        for (const auto &operation : operations) {
            TouchBarControl control;
            (control.*operation.second)();
            expected << QStringLiteral("TouchBarControl::%1()").arg(QLatin1String(operation.first));
        }
        // Arguments are recorded too, separated by a comma without a space, and in the exact text
        // the expected lines below use.
        SimulatedKeyboardEvent().sendKey(176, false);
        WinClipboard::copy(QStringLiteral("secret text"));
        VolumeController volume;
        volume.setLoudspeakerVolume(70);
        volume.toggleMicrophoneMute();
        volume.decreaseMicrophoneVolume(2);
        expected << "SimulatedKeyboardEvent::sendKey(176,false)"
                 << "WinClipboard::copy(secret text)"
                 << "VolumeController::setLoudspeakerVolume(70)"
                 << "VolumeController::toggleMicrophoneMute()"
                 << "VolumeController::decreaseMicrophoneVolume(2)";
        // Order counts as well as content: 23 operations from the table, followed by the five
        // calls made after it.
        QCOMPARE(KXPlatformRecorder::calls(), expected);
        // The fake sound state follows its setters.
        QCOMPARE(volume.getLoudspeakerVolume(), 70);
        // One toggle has left the microphone muted, so the fake state began unmuted.
        QVERIFY(volume.isMicrophoneMute());
        // The fake microphone starts at 50, and lowering it by 2 leaves 48. These readings are
        // taken before stop(), while the fake state is still in charge.
        QCOMPARE(volume.getMicrophoneVolume(), 48);
        KXPlatformRecorder::stop();

        // The logs of the real routes are still empty: what was recorded was not carried out as
        // well.
        QVERIFY(screenSaver.calls.isEmpty());
        QVERIFY(logind.calls.isEmpty());
        QVERIFY(loginSession.calls.isEmpty());
        QVERIFY(player.calls.isEmpty());
        session.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.kxplayer"));
    }
};

// The .moc include after this line is needed because the Q_OBJECT classes are defined in a source
// file and not in a header. It has to come after them, since the generated code refers to their
// full definitions.
KX_TEST(TestSystemFunctions)
#include "tst_systemfunctions.moc"
