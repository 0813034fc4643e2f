// Simulates keys and pointer on an X server: runs under xvfb, on a private display of its own.
#include "kxtestenv.h"

#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"
#include "kxlibrary/quartzmouse.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/winclipboard.h"
#include "x11standinwm.h"

#include <QClipboard>
#include <QDir>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace {

// A window that writes down every key and pointer event it receives, in a form tests compare.
class InputWindow : public QWidget
{
public:
    QStringList keys;  // "press Ctrl+Shift+K", "release K", ...
    QString text;      // the text of the key presses, in order
    QStringList mouse; // "press Left 40,50", "move Left 90,60", ...
    QPoint wheel;      // the wheel turns added up

    InputWindow()
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
    }

    void clear()
    {
        keys.clear();
        text.clear();
        mouse.clear();
        wheel = QPoint();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        note(QStringLiteral("press"), event);
        text += event->text();
    }
    void keyReleaseEvent(QKeyEvent *event) override { note(QStringLiteral("release"), event); }
    bool focusNextPrevChild(bool) override { return false; }
    void mousePressEvent(QMouseEvent *event) override { noteMouse(QStringLiteral("press"), event, event->button()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        noteMouse(QStringLiteral("release"), event, event->button());
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        noteMouse(QStringLiteral("double"), event, event->button());
    }
    void mouseMoveEvent(QMouseEvent *event) override { noteMouse(QStringLiteral("move"), event, event->buttons()); }
    void wheelEvent(QWheelEvent *event) override { wheel += event->angleDelta() / 120; }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(30, 160, 90)); }

private:
    void note(const QString &what, QKeyEvent *event)
    {
        if (event->isAutoRepeat())
            return;
        // A modifier key's own event carries the modifier state around it; only the other keys'
        // modifiers say what the chord was.
        const bool isModifier = event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift
                                || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
        const int combined = isModifier ? event->key() : event->keyCombination().toCombined();
        keys.append(what + QLatin1Char(' ') + QKeySequence(combined).toString(QKeySequence::PortableText));
    }

    void noteMouse(const QString &what, QMouseEvent *event, Qt::MouseButtons buttons)
    {
        static const QList<QPair<Qt::MouseButton, QString>> names = {{Qt::LeftButton, QStringLiteral("Left")},
                                                                     {Qt::RightButton, QStringLiteral("Right")},
                                                                     {Qt::MiddleButton, QStringLiteral("Middle")},
                                                                     {Qt::BackButton, QStringLiteral("Back")},
                                                                     {Qt::ForwardButton, QStringLiteral("Forward")}};
        QStringList pressed;
        for (const auto &name : names) {
            if (buttons & name.first)
                pressed.append(name.second);
        }
        const QPoint at = event->position().toPoint();
        mouse.append(QStringLiteral("%1 %2 %3,%4").arg(what, pressed.join(QLatin1Char('+'))).arg(at.x()).arg(at.y()));
    }
};

} // namespace

class TestSimulatedInput : public QObject
{
    Q_OBJECT

    InputWindow *window = nullptr;

    QPoint global(int x, int y) const { return window->mapToGlobal(QPoint(x, y)); }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(KXX11Input::isAvailable());
        window = new InputWindow;
        window->setGeometry(100, 120, 400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(KXTest::waitForActive(window));
        window->setFocus();
        QTRY_VERIFY(window->hasFocus());
    }

    void cleanupTestCase() { delete window; }

    void init()
    {
        KXPlatformRecorder::stop();
        // Parks the pointer outside the window so no test starts with it inside.
        KXX11Input::movePointer(5, 5);
        QTRY_VERIFY(!window->underMouse());
        window->clear();
    }

    // Stored chords type as this desktop names them: Command as Control, Option as Alt. Keys go
    // down in order and come up in reverse order.
    void chordArrivesTranslated_data()
    {
        QTest::addColumn<QList<unsigned short>>("codes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Command+Shift+K") << QList<unsigned short>{55, 56, 40}
                                         << QStringList{"press Control",        "press Shift",   "press Ctrl+Shift+K",
                                                        "release Ctrl+Shift+K", "release Shift", "release Control"};
        QTest::newRow("Option+F5") << QList<unsigned short>{58, 96}
                                   << QStringList{"press Alt", "press Alt+F5", "release Alt+F5", "release Alt"};
        QTest::newRow("R-Command+Z") << QList<unsigned short>{54, 6}
                                     << QStringList{"press Control", "press Ctrl+Z", "release Ctrl+Z",
                                                    "release Control"};
        QTest::newRow("Control+Left") << QList<unsigned short>{59, 123}
                                      << QStringList{"press Control", "press Ctrl+Left", "release Ctrl+Left",
                                                     "release Control"};
    }

    void chordArrivesTranslated()
    {
        QFETCH(QList<unsigned short>, codes);
        QFETCH(QStringList, expected);
        SimulatedKeyboardEvent().implementSimulateKeyboardInput(codes, false);
        QTRY_COMPARE(window->keys, expected);
    }

    // The paste combination comes as key names.
    void chordOfKeyNames()
    {
        SimulatedKeyboardEvent().implementSimulateKeyboardInput(QStringList{"Ctrl", "V"}, true);
        QTRY_COMPARE(window->keys, (QStringList{"press Control", "press Ctrl+V", "release Ctrl+V", "release Control"}));
    }

    // Held keys stay down until released one by one.
    void keyDownAndUp()
    {
        SimulatedKeyboardEvent keyboard;
        keyboard.sendKeyDown(56);
        keyboard.sendKeyDown(11);
        QTRY_COMPARE(window->keys, (QStringList{"press Shift", "press Shift+B"}));
        keyboard.sendKeyUp(11);
        keyboard.sendKeyUp(56);
        QTRY_COMPARE(window->keys.size(), 4);
        QCOMPARE(window->keys.mid(2), (QStringList{"release Shift+B", "release Shift"}));
        QCOMPARE(window->text, QStringLiteral("B"));
    }

    // Text arrives as written, upper case, punctuation and characters this keyboard layout has
    // no key for included, with the layout left as it was.
    // Typed from another thread, as a multi-action does: a key lent for a character is read by
    // the window only while its thread is free to handle the key map's change.
    void stringArrivesAsText()
    {
        const QString text = QStringLiteral("Kexora 1.0, \"key\" #3: é € 中 ß?");
        QFuture<void> typing = QtConcurrent::run([text] { SimulatedKeyboardEvent().sendString(text); });
        QTRY_COMPARE(window->text, text);
        QTRY_VERIFY(typing.isFinished());

        // The keys lent are given back: plain keys still type what they did.
        window->clear();
        SimulatedKeyboardEvent().sendString(QStringLiteral("aZ9"));
        QTRY_COMPARE(window->text, QStringLiteral("aZ9"));
    }

    // Return after a text, as text actions send it.
    void returnKey()
    {
        SimulatedKeyboardEvent().sendKey(36, true);
        QTRY_COMPARE(window->keys, (QStringList{"press Return", "release Return"}));
    }

    void clickLandsAtThePoint_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("press");
        QTest::addColumn<bool>("release");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("left") << 0 << true << true << QStringList{"press Left 40,50", "release Left 40,50"};
        QTest::newRow("right") << 1 << true << true << QStringList{"press Right 40,50", "release Right 40,50"};
        QTest::newRow("vertical wheel: middle")
            << 2 << true << true << QStringList{"press Middle 40,50", "release Middle 40,50"};
        QTest::newRow("side 1") << 4 << true << true << QStringList{"press Back 40,50", "release Back 40,50"};
        QTest::newRow("side 2") << 5 << true << true << QStringList{"press Forward 40,50", "release Forward 40,50"};
        QTest::newRow("press only") << 0 << true << false << QStringList{"press Left 40,50"};
    }

    void clickLandsAtThePoint()
    {
        QFETCH(int, button);
        QFETCH(bool, press);
        QFETCH(bool, release);
        QFETCH(QStringList, expected);
        const QPoint at = global(40, 50);
        SimulatedMouseEvent().simulateMouseClick(SimulatedMouseEvent::MouseButton(button), at.x(), at.y(), press,
                                                 release, false);
        QTRY_COMPARE(window->mouse, expected);
        if (!release) {
            // A press alone leaves the button down until a release-only click.
            SimulatedMouseEvent().simulateMouseClick(SimulatedMouseEvent::MouseButton(button), at.x(), at.y(), false,
                                                     true, false);
            QTRY_COMPARE(window->mouse.size(), 2);
        }
    }

    void doubleClick()
    {
        const QPoint at = global(60, 70);
        SimulatedMouseEvent().simulateMouseDoubleClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), false);
        QTRY_COMPARE(window->mouse.size(), 4);
        QCOMPARE(window->mouse.value(2), QStringLiteral("double Left 60,70"));
    }

    // Positive amounts scroll up and left, one wheel step each.
    void wheelTurns()
    {
        const QPoint at = global(100, 100);
        SimulatedMouseEvent().simulateMouseMove(at.x(), at.y(), true);
        QTRY_VERIFY(window->underMouse());
        SimulatedMouseEvent().simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, 3);
        QTRY_COMPARE(window->wheel, QPoint(0, 3));
        SimulatedMouseEvent().simulateMouseWheelMovement(SimulatedMouseEvent::HorizontalWheel, -2);
        QTRY_COMPARE(window->wheel, QPoint(-2, 3));
        SimulatedMouseEvent().simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, -1);
        QTRY_COMPARE(window->wheel, QPoint(-2, 2));
    }

    // A drag: left button down at the start, moved with it held, up at the destination.
    void dragWithTheLeftButton()
    {
        QuartzMouse::press(global(30, 40));
        QuartzMouse::move(global(200, 150));
        QuartzMouse::release(global(200, 150));
        QTRY_VERIFY(window->mouse.contains(QStringLiteral("release Left 200,150")));
        QCOMPARE(window->mouse.first(), QStringLiteral("press Left 30,40"));
        QVERIFY(window->mouse.contains(QStringLiteral("move Left 200,150")));
    }

    // While tests record, nothing reaches the display: a key sent after recording stops is the
    // first thing the window sees.
    void recordingSendsNothing()
    {
        KXPlatformRecorder::start();
        SimulatedKeyboardEvent keyboard;
        keyboard.implementSimulateKeyboardInput(QList<unsigned short>{55, 0}, false);
        keyboard.sendString(QStringLiteral("xy"));
        const QPoint at = global(40, 50);
        SimulatedMouseEvent().simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), true, true, false);
        QuartzMouse::press(at);
        QCOMPARE(KXPlatformRecorder::calls(),
                 (QStringList{"SimulatedKeyboardEvent::implementSimulateKeyboardInput(55,0,false)",
                              "SimulatedKeyboardEvent::sendString(xy)",
                              QStringLiteral("SimulatedMouseEvent::simulateMouseClick(0,%1,%2,true,true,false)")
                                  .arg(at.x())
                                  .arg(at.y()),
                              QStringLiteral("QuartzMouse::press(%1,%2)").arg(at.x()).arg(at.y())}));
        KXPlatformRecorder::stop();

        SimulatedKeyboardEvent().sendString(QStringLiteral("q"));
        QTRY_COMPARE(window->text, QStringLiteral("q"));
        // The release comes after the typed letter; a test that ended before it would leave it
        // to the next one.
        QTRY_COMPARE(window->keys, (QStringList{"press Q", "release Q"}));
        QVERIFY(window->mouse.isEmpty());
    }

    // Without a media player or a sound server the media keys are typed as the desktop's own
    // media keys, for whatever handles them there.
    void mediaKeysWithoutPlayersOrSoundServer()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray sound = qgetenv("PULSE_SERVER");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + KXTest::homeDir().toUtf8() + "/no-bus");
        qputenv("PULSE_SERVER", "unix:" + KXTest::homeDir().toUtf8() + "/no-sound-server");
        TouchBarControl().nextTrack();
        SimulatedKeyboardEvent().sendKey(179, false);
        TouchBarControl().volumeUp();
        SimulatedKeyboardEvent().sendKey(173, false);
        TouchBarControl().fastForward();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        qputenv("PULSE_SERVER", sound);
        QTRY_COMPARE(window->keys,
                     (QStringList{"press Media Next", "release Media Next", "press Media Play", "release Media Play",
                                  "press Volume Up", "release Volume Up", "press Volume Mute", "release Volume Mute",
                                  "press Media Fast Forward", "release Media Fast Forward"}));
    }

    // Showing the desktop asks the window manager for the opposite of what it shows now.
    void showDesktopAsksTheWindowManager()
    {
        QVERIFY(X11StandInWindowManager::start(true));
        TouchBarControl().showDesktop();
        QTRY_COMPARE(X11StandInWindowManager::showingDesktopRequests(), QList<long>{1});
        X11StandInWindowManager::setShowingDesktop(1);
        TouchBarControl().showDesktop();
        QTRY_COMPARE(X11StandInWindowManager::showingDesktopRequests(), (QList<long>{1, 0}));
        X11StandInWindowManager::stop();

        // A window manager that does not offer it gets no request; the log says so.
        QVERIFY(X11StandInWindowManager::start(false));
        KXTest::MessageLog log({QtInfoMsg});
        TouchBarControl().showDesktop();
        QCOMPARE(log.lines(), QStringList{"TouchBarControl::showDesktop is not available on this system"});
        QVERIFY(X11StandInWindowManager::showingDesktopRequests().isEmpty());
        X11StandInWindowManager::stop();
    }

    // The text goes onto the clipboard and the selection, from the GUI thread or another one.
    void clipboardTakesTheText()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        WinClipboard::copy(QStringLiteral("first text"));
        QCOMPARE(clipboard->text(QClipboard::Clipboard), QStringLiteral("first text"));
        QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("first text"));
        QFuture<void> copying = QtConcurrent::run([] { WinClipboard::copy(QStringLiteral("from a worker, é")); });
        QTRY_VERIFY(copying.isFinished());
        QCOMPARE(clipboard->text(QClipboard::Clipboard), QStringLiteral("from a worker, é"));
        QCOMPARE(WinClipboard::getPasteCommand(), (QStringList{"Ctrl", "V"}));
    }

    // A screenshot is a picture of the whole desktop in the Pictures folder.
    void screenshotIntoPictures()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QDir(pictures).removeRecursively();
        TouchBarControl().screenshot();
        const QStringList saved = QDir(pictures).entryList({QStringLiteral("Screenshot *.png")}, QDir::Files);
        QCOMPARE(saved.size(), 1);
        const QImage picture(pictures + QLatin1Char('/') + saved.first());
        QCOMPARE(picture.size(), QGuiApplication::primaryScreen()->geometry().size());
        const QPoint inside = global(200, 150);
        QCOMPARE(picture.pixelColor(inside), QColor(30, 160, 90));
        QVERIFY(picture.pixelColor(window->geometry().topLeft() - QPoint(20, 20)) != QColor(30, 160, 90));

        // A second one in the same second does not replace the first.
        TouchBarControl().screenshot();
        QTRY_COMPARE(QDir(pictures).entryList({QStringLiteral("Screenshot *.png")}, QDir::Files).size(), 2);
    }
};

KX_TEST(TestSimulatedInput)
#include "tst_simulatedinput.moc"
