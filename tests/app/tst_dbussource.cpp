/*
 * Runs the D-Bus event source against a private bus, where the tests themselves play the login
 * manager and the screen saver. The bus address read in initTestCase is used for the connections
 * made later; makeBus sets up the services and the client on separate ones, and emitSignal sends
 * what the system would send. A sleep inhibitor is a pipe whose write end goes to the source while
 * the fake keeps the read end, so a release can be seen from outside. Replies and signals pass
 * through the event loop, which is why the tests wait for results with retrying checks.
 */
#include "kxtestenv.h"

#include "system/kxdbussystemeventsource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <poll.h>
#include <unistd.h>

// The D-Bus event source against a private bus of its own (a real dbus-daemon), on which this
// test plays logind and the screen saver.

namespace {

// Both session lookups of the fake answer with this path, so it is the source's own session;
// signals on another path belong to someone else.
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_3");

// The parts of logind's manager the source uses.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList inhibitArguments;
    int inhibitCalls = 0;
    int readEnd = -1; // our end of the last inhibitor handed out

    ~FakeLogind() override
    {
        if (readEnd >= 0)
            ::close(readEnd);
    }

    // Whether every holder of the last inhibitor has let it go.
    bool inhibitorReleased() const
    {
        // The pipe is not written to, so the hang-up flag is what counts: it appears once no copy
        // of the write end is open. A zero timeout makes this a plain query, and a readEnd of -1
        // is ignored by poll, giving false.
        pollfd entry{readEnd, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLHUP);
    }

public slots:
    // The slots are exported as D-Bus methods, so their names and parameter types are the
    // interface the source calls and cannot be changed freely.
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        ++inhibitCalls;
        inhibitArguments = {what, who, why, mode};
        int fds[2];
        if (::pipe(fds) != 0)
            return QDBusUnixFileDescriptor();
        // Only the newest inhibitor is watched; inhibitorReleased says nothing about earlier ones.
        if (readEnd >= 0)
            ::close(readEnd);
        readEnd = fds[0];
        // The descriptor object duplicates what it is given. Left open, the original write end in
        // this process would keep the hang-up from ever showing.
        QDBusUnixFileDescriptor handed(fds[1]); // a copy travels; ours is closed
        ::close(fds[1]);
        return handed;
    }

    QDBusObjectPath GetSessionByPID(uint pid)
    {
        Q_UNUSED(pid);
        return QDBusObjectPath(sessionPath);
    }

    QDBusObjectPath GetSession(const QString &id)
    {
        Q_UNUSED(id);
        return QDBusObjectPath(sessionPath);
    }
};

} // namespace

class TestDBusSource : public QObject
{
    Q_OBJECT

private:
    QProcess daemon;
    QString address;
    int connectionCount = 0;

    QDBusConnection connect(const QString &role)
    {
        // Qt hands back the existing connection when a name is used twice, so a running number
        // keeps them apart, as in "services1" and "client2".
        return QDBusConnection::connectToBus(address, role + QString::number(++connectionCount));
    }

    static void emitSignal(QDBusConnection &bus, const QString &path, const QString &interface, const QString &name,
                           const QVariantList &arguments = {})
    {
        // The signal needs no registered object behind it: path, interface and name are free, and
        // the connection it goes out on decides who the sender is.
        QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(arguments);
        QVERIFY(bus.send(message));
    }

    struct Bus
    {
        Bus(const QDBusConnection &servicesBus, const QDBusConnection &clientBus)
            : services(servicesBus)
            , client(clientBus)
        {
        }
        // Hands the names back, so that the next test can own them.
        ~Bus()
        {
            // Qt keeps named connections open until they are disconnected by name, so dropping the
            // members would not be enough. The object is unregistered while logind, a member,
            // still exists.
            QDBusConnection::disconnectFromBus(client.name());
            services.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
            QDBusConnection::disconnectFromBus(services.name());
        }
        QDBusConnection services;
        QDBusConnection client;
        FakeLogind logind;
    };

    // Services registered on their own connection, the source on another.
    std::unique_ptr<Bus> makeBus()
    {
        auto bus = std::make_unique<Bus>(connect(QStringLiteral("services")), connect(QStringLiteral("client")));
        // Exports the slots under the interface named in the Q_CLASSINFO of FakeLogind. The object
        // comes before the service name, so whoever sees the name finds it answering.
        bus->services.registerObject(QStringLiteral("/org/freedesktop/login1"), &bus->logind,
                                     QDBusConnection::ExportAllSlots);
        bus->services.registerService(QStringLiteral("org.freedesktop.login1"));
        // No object is registered for the screen saver; owning the name makes this connection the
        // sender of its signals.
        bus->services.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        return bus;
    }

private slots:
    void initTestCase()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // A skip in initTestCase skips all tests of the class.
        if (program.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // Without forking, the daemon stays the process that QProcess controls and can end. It
        // prints its address on standard output, from where it is read below.
        daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForStarted());
        // Waiting for a whole line keeps a half-written address from being read.
        QTRY_VERIFY(daemon.canReadLine());
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
    }

    void cleanupTestCase()
    {
        // The daemon was not started when the tests were skipped, so there may be nothing to end.
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished();
        }
    }

    // Sleep waits until the receiver has let it go; after wake-up a new delay is taken.
    void sleepWaitsForTheReceiver()
    {
        auto bus = makeBus();
        KXDBusSystemEventSource source(bus->client, bus->client);
        QSignalSpy willSleep(&source, &KXSystemEventSource::willSleep);
        QSignalSpy didWake(&source, &KXSystemEventSource::didWake);
        source.start();
        // The inhibitor comes in an asynchronous reply, so its arguments can be checked only once
        // the source holds it.
        QTRY_VERIFY(source.holdsSleepDelay());
        QCOMPARE(bus->logind.inhibitArguments.value(0), QStringLiteral("sleep"));
        QCOMPARE(bus->logind.inhibitArguments.value(3), QStringLiteral("delay"));
        QVERIFY(!bus->logind.inhibitorReleased());

        emitSignal(bus->services, QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), {true});
        QTRY_COMPARE(willSleep.count(), 1);
        // Handles what is still queued, so that a release made too early would show in the next
        // check.
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(!bus->logind.inhibitorReleased()); // still waiting for the receiver

        source.allowSleep();
        QTRY_VERIFY(bus->logind.inhibitorReleased());
        QVERIFY(!source.holdsSleepDelay());

        emitSignal(bus->services, QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), {false});
        QTRY_COMPARE(didWake.count(), 1);
        QTRY_VERIFY(source.holdsSleepDelay());
        // One call at the start and one after waking; allowSleep itself asks for no new delay.
        QCOMPARE(bus->logind.inhibitCalls, 2);
        QCOMPARE(willSleep.count(), 1);
    }

    // The session's Lock, Unlock and LockedHint and the screen saver report one lock state;
    // only its changes are passed on.
    void lockFromSessionAndScreenSaver()
    {
        auto bus = makeBus();
        KXDBusSystemEventSource source(bus->client, bus->client);
        QSignalSpy locked(&source, &KXSystemEventSource::screenLocked);
        QSignalSpy unlocked(&source, &KXSystemEventSource::screenUnlocked);
        source.start();
        // The session's path also comes in a reply, and signals sent for it below count on the
        // source knowing it.
        QTRY_COMPARE(source.sessionPath(), sessionPath);

        const QString session = QStringLiteral("org.freedesktop.login1.Session");
        emitSignal(bus->services, sessionPath, session, QStringLiteral("Lock"));
        QTRY_COMPARE(locked.count(), 1);
        // Already locked by the session, the source passes nothing on here. The false LockedHint
        // then unlocks it, the Unlock after that changes nothing, and the screen saver's second
        // report locks it again: two locks and one unlock in all.
        emitSignal(bus->services, QStringLiteral("/org/freedesktop/ScreenSaver"),
                   QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), {true});
        emitSignal(bus->services, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                   QStringLiteral("PropertiesChanged"),
                   {session, QVariantMap{{QStringLiteral("LockedHint"), false}}, QStringList()});
        QTRY_COMPARE(unlocked.count(), 1);
        // The screen saver's signal was sent before the hint on the same connection, so it has
        // been handled by now and a second lock would have been counted.
        QCOMPARE(locked.count(), 1);
        emitSignal(bus->services, sessionPath, session, QStringLiteral("Unlock"));
        emitSignal(bus->services, QStringLiteral("/org/freedesktop/ScreenSaver"),
                   QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), {true});
        QTRY_COMPARE(locked.count(), 2);
        QCOMPARE(unlocked.count(), 1);
        QVERIFY(source.isScreenLocked());
    }

    // Another user's session, or a program that merely claims to speak for logind, locks and
    // sleeps nothing.
    void othersAreNotListenedTo()
    {
        auto bus = makeBus();
        QDBusConnection stranger = connect(QStringLiteral("stranger"));
        // A failed check returns from the test early, and the guard closes the connection then
        // too.
        auto dropStranger = qScopeGuard([&stranger] { QDBusConnection::disconnectFromBus(stranger.name()); });
        KXDBusSystemEventSource source(bus->client, bus->client);
        QSignalSpy locked(&source, &KXSystemEventSource::screenLocked);
        QSignalSpy willSleep(&source, &KXSystemEventSource::willSleep);
        source.start();
        QTRY_COMPARE(source.sessionPath(), sessionPath);

        // First the right sender with the wrong session, then the right session with a sender that
        // owns no service name.
        emitSignal(bus->services, QStringLiteral("/org/freedesktop/login1/session/_9"),
                   QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
        emitSignal(stranger, sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
        emitSignal(stranger, QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), {true});
        // A real signal afterwards shows that the others have been delivered and dropped.
        emitSignal(bus->services, QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), {true});
        QTRY_COMPARE(willSleep.count(), 1);
        // And a second real one after it: whatever came before has been heard.
        QSignalSpy didWake(&source, &KXSystemEventSource::didWake);
        emitSignal(bus->services, QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), {false});
        QTRY_COMPARE(didWake.count(), 1);
        // Had the stranger's PrepareForSleep been accepted, this count would be 2.
        QCOMPARE(willSleep.count(), 1);
        QCOMPARE(locked.count(), 0);
    }

    void stopLetsSleepGoOn()
    {
        auto bus = makeBus();
        KXDBusSystemEventSource source(bus->client, bus->client);
        source.start();
        QTRY_VERIFY(source.holdsSleepDelay());
        // Stopping gives up the delay without a call to allowSleep, so a source that has stopped
        // does not hold up the system's sleep.
        source.stop();
        QTRY_VERIFY(bus->logind.inhibitorReleased());
    }

    // Without logind or a bus the source stays silent and harmless.
    void missingServiceOrBus()
    {
        QDBusConnection empty = connect(QStringLiteral("empty"));
        KXDBusSystemEventSource onEmptyBus(empty, empty);
        onEmptyBus.start();
        // The bus answers in turn: once it has answered a call made after the source's own,
        // the source has its answers too, and has heard them.
        QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus.Peer"),
                                                           QStringLiteral("Ping"));
        QCOMPARE(empty.call(ping, QDBus::Block, KXTest::waitLimitMs).type(), QDBusMessage::ReplyMessage);
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(!onEmptyBus.holdsSleepDelay());
        QVERIFY(onEmptyBus.sessionPath().isEmpty());

        // Nothing listens at this address, which gives a connection object that is not connected.
        QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("kx-none"));
        QVERIFY(!none.isConnected());
        KXDBusSystemEventSource withoutBus(none, none);
        QSignalSpy locked(&withoutBus, &KXSystemEventSource::screenLocked);
        // The three calls run in their usual order on the dead connection and must neither signal
        // a lock nor leave a delay held.
        withoutBus.start();
        withoutBus.allowSleep();
        withoutBus.stop();
        QCOMPARE(locked.count(), 0);
        QVERIFY(!withoutBus.holdsSleepDelay());
    }
};

KX_TEST(TestDBusSource)
#include "tst_dbussource.moc"
