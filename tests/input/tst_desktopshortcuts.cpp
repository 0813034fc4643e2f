// GNOME Shell's functions behind its own shortcuts, pressed on an X server: runs under xvfb, on a private display of
// its own.
#include "desktopstandins.h"
#include "kxtestenv.h"

#include "kxlibrary/kxdesktopfunctions.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"
#include "kxlibrary/touchbarcontrol.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <X11/keysym.h>

namespace {

// A window that writes down the keys it receives as X names them: "press Super_L", "release a".
class KeyWindow : public QWidget
{
public:
    QStringList keys;

    KeyWindow() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *event) override { note(QStringLiteral("press"), event); }
    void keyReleaseEvent(QKeyEvent *event) override { note(QStringLiteral("release"), event); }
    bool focusNextPrevChild(bool) override { return false; }

private:
    void note(const QString &what, QKeyEvent *event)
    {
        if (event->isAutoRepeat())
            return;
        keys << what + QLatin1Char(' ') + keysymName(event->nativeVirtualKey());
    }

    static QString keysymName(quint32 keysym)
    {
        static const QHash<quint32, QString> names = {{XK_Super_L, QStringLiteral("Super_L")},
                                                      {XK_Control_L, QStringLiteral("Control_L")},
                                                      {XK_Alt_L, QStringLiteral("Alt_L")},
                                                      {XK_space, QStringLiteral("space")},
                                                      {XK_a, QStringLiteral("a")},
                                                      {XK_v, QStringLiteral("v")},
                                                      {XK_n, QStringLiteral("n")}};
        return names.value(keysym, QString::number(keysym, 16));
    }
};

QStringList tapped(const QStringList &held, const QString &key)
{
    QStringList keys;
    for (const QString &modifier : held)
        keys << QStringLiteral("press ") + modifier;
    keys << QStringLiteral("press ") + key << QStringLiteral("release ") + key;
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        keys << QStringLiteral("release ") + *it;
    return keys;
}

const QString kInputSources = QStringLiteral("org.gnome.desktop.input-sources");
const QString kShellKeybindings = QStringLiteral("org.gnome.shell.keybindings");

} // namespace

class TestDesktopShortcuts : public QObject
{
    Q_OBJECT

    QProcess busDaemon;
    QThread services;
    GnomeShellStandIn gnomeShell;
    KeyWindow *window = nullptr;
    QString noGnomeSettings;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        if (!DesktopStandIns::useGnomeSettings(&noGnomeSettings))
            QSKIP(qPrintable(noGnomeSettings));
        const QString address = DesktopStandIns::startBus(busDaemon);
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("kx-shell"));
        QVERIFY(bus.isConnected());
        // The shell answers on a thread of its own while the calls under test block this one.
        services.start();
        gnomeShell.moveToThread(&services);
        QVERIFY(bus.registerObject(QStringLiteral("/org/gnome/Shell"), &gnomeShell,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(bus.registerService(QStringLiteral("org.gnome.Shell")));

        window = new KeyWindow;
        window->setGeometry(100, 120, 300, 200);
        window->show();
        window->activateWindow();
        QVERIFY(KXTest::waitForActive(window));
        window->setFocus();
        QTRY_VERIFY(window->hasFocus());
    }

    void cleanupTestCase()
    {
        delete window;
        if (services.isRunning()) {
            QThread *main = thread();
            QMetaObject::invokeMethod(
                &gnomeShell, [this, main] { gnomeShell.moveToThread(main); }, Qt::BlockingQueuedConnection);
            services.quit();
            services.wait();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("kx-shell"));
        DesktopStandIns::stopBus(busDaemon);
    }

    void init()
    {
        KXPlatformRecorder::stop();
        KXDesktopFunctions::forgetDesktopForTesting();
        window->keys.clear();
        gnomeShell.calls.clear();
    }

    // The application grid: the shell refuses its own call to others, so its shortcut, as the
    // user has set it, is pressed.
    void launcherThroughTheShellsShortcut()
    {
        QVERIFY(DesktopStandIns::setGnomeSetting(kShellKeybindings, QStringLiteral("toggle-application-view"),
                                                 QStringLiteral("['<Super>a']")));
        QVERIFY(TouchBarControl::isAvailable(TouchBarControl::Function::Launchpad));
        QVERIFY(TouchBarControl().launchpad());
        QTRY_COMPARE(window->keys, tapped({"Super_L"}, "a"));
        QCOMPARE(gnomeShell.calls.list(), QStringList{"ShowApplications"});
    }

    // The notification list has only its shortcut; the first one of the setting that names a key.
    void notificationListThroughItsShortcut()
    {
        QVERIFY(DesktopStandIns::setGnomeSetting(kShellKeybindings, QStringLiteral("toggle-message-tray"),
                                                 QStringLiteral("['<Bogus>x', '<Primary><Alt>n', '<Super>v']")));
        QVERIFY(TouchBarControl::isAvailable(TouchBarControl::Function::NotificationCenter));
        QVERIFY(TouchBarControl().notificationCenter());
        QTRY_COMPARE(window->keys, tapped({"Control_L", "Alt_L"}, "n"));
    }

    // A shell whose shortcut the user has cleared does not offer the function.
    void clearedShortcutIsNotOffered()
    {
        QVERIFY(DesktopStandIns::setGnomeSetting(kShellKeybindings, QStringLiteral("toggle-message-tray"),
                                                 QStringLiteral("@as []")));
        QVERIFY(!TouchBarControl::isAvailable(TouchBarControl::Function::NotificationCenter));
        QVERIFY(!TouchBarControl().notificationCenter());
    }

    // The next input source through the desktop's switch shortcut, when there is another one.
    void nextInputSource()
    {
        QVERIFY(DesktopStandIns::setGnomeSetting(QStringLiteral("org.gnome.desktop.wm.keybindings"),
                                                 QStringLiteral("switch-input-source"),
                                                 QStringLiteral("['<Super>space']")));
        QVERIFY(DesktopStandIns::setGnomeSetting(kInputSources, QStringLiteral("sources"),
                                                 QStringLiteral("[('xkb', 'us')]")));
        QVERIFY(TouchBarControl::isAvailable(TouchBarControl::Function::InputMethod));
        KXTest::MessageLog log({QtInfoMsg});
        QVERIFY(!TouchBarControl().inputMethod());
        QCOMPARE(log.lines(), QStringList{"The desktop has no other input source to switch to"});

        QVERIFY(DesktopStandIns::setGnomeSetting(kInputSources, QStringLiteral("sources"),
                                                 QStringLiteral("[('xkb', 'us'), ('xkb', 'de+neo')]")));
        QVERIFY(TouchBarControl().inputMethod());
        QTRY_COMPARE(window->keys, tapped({"Super_L"}, "space"));
    }
};

KX_TEST(TestDesktopShortcuts)
#include "tst_desktopshortcuts.moc"
