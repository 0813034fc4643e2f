/*
 * Carries out system functions such as screen lock, brightness, volume and screenshots, and tells
 * the caller whether each was started. Every operation first asks recorded(): while tests record,
 * the pretend desktop's answer is returned and nothing real happens. Otherwise the work goes to
 * the desktop's shell, the session, the media keys or X11, and some operations try several of
 * these in turn until one succeeds. Where an operation finds no way to act, notAvailable() logs
 * its name and gives false. Screenshots differ in that they may be finished later, on the GUI
 * thread.
 */
#include "kxlibrary/touchbarcontrol.h"

#include "kxlibrary/kxdesktopfunctions.h"
#include "kxlibrary/kxkeytranslation.h"
#include "kxlibrary/kxmediakeys.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "kxlibrary/kxx11input.h"
#include "system/kxsessioncontrol.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <optional>

#include <X11/XF86keysym.h>

namespace {

using KXKeyTranslation::MediaKey;
using Function = TouchBarControl::Function;
using Desktop = KXDesktopFunctions::Function;

// The name of each function's operation, as the log and the recorder write it.
const char *operationOf(Function function)
{
    // There is no default case, so a compiler can warn when a new function has no name here. The
    // recorder is also asked about availability under these names, so changing one affects what
    // tests must use.
    switch (function) {
    case Function::DispatchCenter: return "dispatchCenter";
    case Function::FocusOnSearch: return "focusOnSearch";
    case Function::Siri: return "siri";
    case Function::NotificationCenter: return "notificationCenter";
    case Function::DoNotDisturbMode: return "doNotDisturbMode";
    case Function::Screenshot: return "screenshot";
    case Function::Dictation: return "dictation";
    case Function::InputMethod: return "inputMethod";
    case Function::Launchpad: return "launchpad";
    case Function::ShowDesktop: return "showDesktop";
    case Function::DesktopSaver: return "desktopSaver";
    case Function::ScreenLock: return "screenLock";
    case Function::Sleep: return "sleep";
    case Function::IncreaseScreenBrightness: return "increaseScreenBrightness";
    case Function::DecreaseScreenBrightness: return "decreaseScreenBrightness";
    case Function::PreviousTrack: return "previousTrack";
    case Function::FastRewind: return "fastRewind";
    case Function::PlayPause: return "playpause";
    case Function::FastForward: return "fastForward";
    case Function::NextTrack: return "nextTrack";
    case Function::VolumeUp: return "volumeUp";
    case Function::VolumeDown: return "volumeDown";
    case Function::Mute: return "mute";
    }
    return "unknown";
}

// The functions only the desktop's own shell runs, and which of its functions each one is.
std::optional<Desktop> shellFunctionOf(Function function)
{
    switch (function) {
    case Function::DispatchCenter: return Desktop::WindowOverview;
    case Function::FocusOnSearch: return Desktop::Search;
    case Function::NotificationCenter: return Desktop::NotificationList;
    case Function::DoNotDisturbMode: return Desktop::DoNotDisturb;
    case Function::InputMethod: return Desktop::NextInputSource;
    case Function::Launchpad: return Desktop::ApplicationLauncher;
    // ShowDesktop ends up here although the shell has a function for it, because showDesktop()
    // tries the X window manager first and asks the shell itself.
    default: return std::nullopt;
    }
}

// While tests record, writes the call down and gives what the pretend desktop answers; nothing
// while they do not, for the caller to go on.
std::optional<bool> recorded(Function function)
{
    // An empty result and a contained false differ: empty means go on with the real work, false
    // means the call was recorded and the pretend desktop lacks the function.
    if (!KXPlatformRecorder::isRecording())
        return std::nullopt;
    const QString operation = QLatin1String(operationOf(function));
    KXPlatformRecorder::record(QStringLiteral("TouchBarControl::%1()").arg(operation));
    return KXPlatformRecorder::isSystemFunctionAvailable(operation);
}

// Returns false so that it can close a chain of || attempts: it is reached, and logs, only when
// all attempts before it failed.
bool notAvailable(Function function)
{
    qInfo("TouchBarControl::%s is not available on this system", operationOf(function));
    return false;
}

// A function of the desktop's own shell: it runs where the shell offers it; the others of
// these (voice assistant, dictation) nowhere.
bool runOnDesktop(Function function)
{
    // The condition tests whether there is an answer, not whether the answer is true; the value
    // itself is returned on the next line. The other operations use the same pattern.
    if (const std::optional<bool> answer = recorded(function))
        return *answer;
    // Siri and Dictation have no shell function, so they stop at the check below without the
    // desktop being asked.
    const std::optional<Desktop> shell = shellFunctionOf(function);
    if (!shell || !KXDesktopFunctions::offers(*shell))
        return notAvailable(function);
    return KXDesktopFunctions::run(*shell);
}

// One full stroke. The release is sent only if the press succeeded, and both must succeed for
// true.
bool tapKeysym(quint32 keysym)
{
    return KXX11Input::sendKeysym(keysym, true) && KXX11Input::sendKeysym(keysym, false);
}

// Grabs every screen into one picture of the desktop and saves it. GUI thread only.
void saveScreenshot()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        qWarning("No screen to take a picture of");
        return;
    }
    // Starts as a null rectangle, which leaves the first union equal to the first screen's area.
    // The result is the smallest rectangle around all screens.
    QRect desktop;
    for (QScreen *screen : screens)
        desktop |= screen->geometry();
    QImage picture(desktop.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and screens of different sizes or offsets can leave
    // parts of the rectangle uncovered; those parts come out black.
    picture.fill(Qt::black);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter painter(&picture);
        for (QScreen *screen : screens) {
            const QRect area = screen->geometry();
            // Screen positions may be negative, so they are shifted to start at the picture's
            // corner. With 1920 wide screens at x -1920 and x 0, the desktop starts at -1920 and
            // the second screen is drawn at 0 - (-1920) = 1920. The grab is scaled to the screen's
            // geometry, so a high-density screen takes up its logical size.
            painter.drawPixmap(QRect(area.topLeft() - desktop.topLeft(), area.size()), screen->grabWindow(0));
        }
    }
    // Asked for once and kept, since a later call could give another name as the time moves on or
    // the file appears.
    const QString path = TouchBarControl::screenshotPath();
    // The result is not needed here: if the folder cannot be made, the save below fails and is
    // logged.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture.save(path, "PNG"))
        qInfo().noquote() << "Screenshot saved to" << path;
    else
        qWarning().noquote() << "Could not save the screenshot to" << path;
}

} // namespace

TouchBarControl::TouchBarControl(QObject *parent)
    : QObject(parent)
{
}

bool TouchBarControl::isAvailable(Function function)
{
    // Asks the recorder without writing a call down, so a mere query leaves no trace in a
    // recording.
    if (KXPlatformRecorder::isRecording())
        return KXPlatformRecorder::isSystemFunctionAvailable(QLatin1String(operationOf(function)));
    // No desktop here has a voice assistant or dictation that others may start.
    if (function == Function::Siri || function == Function::Dictation)
        return false;
    if (const std::optional<Desktop> shell = shellFunctionOf(function))
        return KXDesktopFunctions::offers(*shell);
    // The remaining functions are reported as available without a probe; whether one really works
    // shows in the result of its own call.
    return true;
}

// Builds a name from the current second in the pictures folder, or in the home folder if there is
// none. The file is not created, so the name is only known to be free at the moment of the check.
QString TouchBarControl::screenshotPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString stem = QStringLiteral("Screenshot ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = QStringLiteral("%1/%2.png").arg(folder, stem);
    // A second picture within the same second gets " (2)" after the time, the next one " (3)", so
    // earlier pictures are not overwritten.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QStringLiteral("%1/%2 (%3).png").arg(folder, stem).arg(number);
    return path;
}

bool TouchBarControl::dispatchCenter()
{
    return runOnDesktop(Function::DispatchCenter);
}

bool TouchBarControl::focusOnSearch()
{
    return runOnDesktop(Function::FocusOnSearch);
}

bool TouchBarControl::siri()
{
    return runOnDesktop(Function::Siri);
}

bool TouchBarControl::notificationCenter()
{
    return runOnDesktop(Function::NotificationCenter);
}

bool TouchBarControl::doNotDisturbMode()
{
    return runOnDesktop(Function::DoNotDisturbMode);
}

bool TouchBarControl::screenshot()
{
    if (const std::optional<bool> answer = recorded(Function::Screenshot))
        return *answer;
    // The cast gives null when the application object is not a GUI one; without it there are no
    // screens to grab.
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui)
        return notAvailable(Function::Screenshot);
    // Screens are grabbed on the GUI thread; other threads hand the work over and go on.
    if (QThread::currentThread() == gui->thread())
        saveScreenshot();
    else
        QMetaObject::invokeMethod(gui, saveScreenshot, Qt::QueuedConnection);
    // True means the picture was taken up, not that it was saved: a queued grab may still be
    // waiting, and a failed save is only logged.
    return true;
}

bool TouchBarControl::dictation()
{
    return runOnDesktop(Function::Dictation);
}

bool TouchBarControl::inputMethod()
{
    return runOnDesktop(Function::InputMethod);
}

bool TouchBarControl::launchpad()
{
    return runOnDesktop(Function::Launchpad);
}

bool TouchBarControl::showDesktop()
{
    if (const std::optional<bool> answer = recorded(Function::ShowDesktop))
        return *answer;
    // Tried first and ends the call on success, so the desktop is not toggled a second time by the
    // shortcut below.
    if (KXX11Input::toggleShowingDesktop())
        return true;
    // Where no X window manager answers (a Wayland session), the window manager's own shortcut.
    if (KXDesktopFunctions::offers(Desktop::ShowDesktop))
        return KXDesktopFunctions::run(Desktop::ShowDesktop);
    return notAvailable(Function::ShowDesktop);
}

bool TouchBarControl::desktopSaver()
{
    if (const std::optional<bool> answer = recorded(Function::DesktopSaver))
        return *answer;
    // Stops at the first success: the session's screen saver, then the X server's own, then the
    // log entry and false.
    return KXSessionControl::activateScreenSaver() || KXX11Input::activateScreenSaver()
           || notAvailable(Function::DesktopSaver);
}

bool TouchBarControl::screenLock()
{
    if (const std::optional<bool> answer = recorded(Function::ScreenLock))
        return *answer;
    // There is no X11 fallback for locking: if the session refuses, the call fails.
    return KXSessionControl::lockScreen() || notAvailable(Function::ScreenLock);
}

bool TouchBarControl::sleep()
{
    if (const std::optional<bool> answer = recorded(Function::Sleep))
        return *answer;
    return KXSessionControl::suspend() || notAvailable(Function::Sleep);
}

bool TouchBarControl::increaseScreenBrightness()
{
    if (const std::optional<bool> answer = recorded(Function::IncreaseScreenBrightness))
        return *answer;
    // Without a backlight we may set, the desktop's own brightness key handler may have one.
    return KXSessionControl::stepBacklight(1) || tapKeysym(XF86XK_MonBrightnessUp)
           || notAvailable(Function::IncreaseScreenBrightness);
}

bool TouchBarControl::decreaseScreenBrightness()
{
    if (const std::optional<bool> answer = recorded(Function::DecreaseScreenBrightness))
        return *answer;
    // Same order as for raising the brightness: the backlight is stepped directly first, and the
    // key is tapped only if that fails, so one call does not dim twice.
    return KXSessionControl::stepBacklight(-1) || tapKeysym(XF86XK_MonBrightnessDown)
           || notAvailable(Function::DecreaseScreenBrightness);
}

bool TouchBarControl::previousTrack()
{
    if (const std::optional<bool> answer = recorded(Function::PreviousTrack))
        return *answer;
    // The result of the media key is passed on as it is, with no notAvailable() entry in the log
    // on failure; this holds for the other track and volume functions too.
    return KXMediaKeys::press(MediaKey::PreviousTrack);
}

bool TouchBarControl::fastRewind()
{
    if (const std::optional<bool> answer = recorded(Function::FastRewind))
        return *answer;
    // The sign sets the direction: fastForward() seeks by the same step with a positive value, so
    // the two cover equal distances.
    return KXMediaKeys::seek(-KXMediaKeys::kSeekStepSeconds);
}

bool TouchBarControl::playpause()
{
    if (const std::optional<bool> answer = recorded(Function::PlayPause))
        return *answer;
    return KXMediaKeys::press(MediaKey::PlayPause);
}

bool TouchBarControl::fastForward()
{
    if (const std::optional<bool> answer = recorded(Function::FastForward))
        return *answer;
    return KXMediaKeys::seek(KXMediaKeys::kSeekStepSeconds);
}

bool TouchBarControl::nextTrack()
{
    if (const std::optional<bool> answer = recorded(Function::NextTrack))
        return *answer;
    return KXMediaKeys::press(MediaKey::NextTrack);
}

bool TouchBarControl::volumeUp()
{
    if (const std::optional<bool> answer = recorded(Function::VolumeUp))
        return *answer;
    return KXMediaKeys::press(MediaKey::VolumeUp);
}

bool TouchBarControl::volumeDown()
{
    if (const std::optional<bool> answer = recorded(Function::VolumeDown))
        return *answer;
    return KXMediaKeys::press(MediaKey::VolumeDown);
}

bool TouchBarControl::mute()
{
    if (const std::optional<bool> answer = recorded(Function::Mute))
        return *answer;
    return KXMediaKeys::press(MediaKey::Mute);
}
