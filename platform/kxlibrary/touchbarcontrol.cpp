#include "kxlibrary/touchbarcontrol.h"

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

#include <X11/XF86keysym.h>

namespace {

using KXKeyTranslation::MediaKey;

// Records the call while tests record; true when the caller is to stop there.
bool recorded(const char *operation)
{
    if (!KXPlatformRecorder::isRecording())
        return false;
    KXPlatformRecorder::record(QStringLiteral("TouchBarControl::%1()").arg(QLatin1String(operation)));
    return true;
}

bool notAvailable(const char *operation)
{
    qInfo("TouchBarControl::%s is not available on this system", operation);
    return false;
}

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
    QRect desktop;
    for (QScreen *screen : screens)
        desktop |= screen->geometry();
    QImage picture(desktop.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        for (QScreen *screen : screens) {
            const QRect area = screen->geometry();
            painter.drawPixmap(QRect(area.topLeft() - desktop.topLeft(), area.size()), screen->grabWindow(0));
        }
    }
    const QString path = TouchBarControl::screenshotPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture.save(path, "PNG"))
        qInfo().noquote() << "Screenshot saved to" << path;
    else
        qWarning().noquote() << "Could not save the screenshot to" << path;
}

} // namespace

TouchBarControl::TouchBarControl(QObject *parent) : QObject(parent) {}

bool TouchBarControl::isAvailable(Function function)
{
    switch (function) {
    case Function::DispatchCenter:
    case Function::FocusOnSearch:
    case Function::Siri:
    case Function::NotificationCenter:
    case Function::DoNotDisturbMode:
    case Function::Dictation:
    case Function::InputMethod:
    case Function::Launchpad:
        return false;
    default:
        return true;
    }
}

QString TouchBarControl::screenshotPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString stem = QStringLiteral("Screenshot ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = QStringLiteral("%1/%2.png").arg(folder, stem);
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QStringLiteral("%1/%2 (%3).png").arg(folder, stem).arg(number);
    return path;
}

bool TouchBarControl::dispatchCenter()
{
    return recorded("dispatchCenter") || notAvailable("dispatchCenter");
}

bool TouchBarControl::focusOnSearch()
{
    return recorded("focusOnSearch") || notAvailable("focusOnSearch");
}

bool TouchBarControl::siri()
{
    return recorded("siri") || notAvailable("siri");
}

bool TouchBarControl::notificationCenter()
{
    return recorded("notificationCenter") || notAvailable("notificationCenter");
}

bool TouchBarControl::doNotDisturbMode()
{
    return recorded("doNotDisturbMode") || notAvailable("doNotDisturbMode");
}

bool TouchBarControl::screenshot()
{
    if (recorded("screenshot"))
        return true;
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui)
        return notAvailable("screenshot");
    // Screens are grabbed on the GUI thread; other threads hand the work over and go on.
    if (QThread::currentThread() == gui->thread())
        saveScreenshot();
    else
        QMetaObject::invokeMethod(gui, saveScreenshot, Qt::QueuedConnection);
    return true;
}

bool TouchBarControl::dictation()
{
    return recorded("dictation") || notAvailable("dictation");
}

bool TouchBarControl::inputMethod()
{
    return recorded("inputMethod") || notAvailable("inputMethod");
}

bool TouchBarControl::launchpad()
{
    return recorded("launchpad") || notAvailable("launchpad");
}

bool TouchBarControl::showDesktop()
{
    if (recorded("showDesktop"))
        return true;
    return KXX11Input::toggleShowingDesktop() || notAvailable("showDesktop");
}

bool TouchBarControl::desktopSaver()
{
    if (recorded("desktopSaver"))
        return true;
    return KXSessionControl::activateScreenSaver() || KXX11Input::activateScreenSaver() || notAvailable("desktopSaver");
}

bool TouchBarControl::screenLock()
{
    if (recorded("screenLock"))
        return true;
    return KXSessionControl::lockScreen() || notAvailable("screenLock");
}

bool TouchBarControl::sleep()
{
    if (recorded("sleep"))
        return true;
    return KXSessionControl::suspend() || notAvailable("sleep");
}

bool TouchBarControl::increaseScreenBrightness()
{
    if (recorded("increaseScreenBrightness"))
        return true;
    // Without a backlight we may set, the desktop's own brightness key handler may have one.
    return KXSessionControl::stepBacklight(1) || tapKeysym(XF86XK_MonBrightnessUp)
           || notAvailable("increaseScreenBrightness");
}

bool TouchBarControl::decreaseScreenBrightness()
{
    if (recorded("decreaseScreenBrightness"))
        return true;
    return KXSessionControl::stepBacklight(-1) || tapKeysym(XF86XK_MonBrightnessDown)
           || notAvailable("decreaseScreenBrightness");
}

bool TouchBarControl::previousTrack()
{
    return recorded("previousTrack") || KXMediaKeys::press(MediaKey::PreviousTrack);
}

bool TouchBarControl::fastRewind()
{
    return recorded("fastRewind") || KXMediaKeys::seek(-KXMediaKeys::kSeekStepSeconds);
}

bool TouchBarControl::playpause()
{
    return recorded("playpause") || KXMediaKeys::press(MediaKey::PlayPause);
}

bool TouchBarControl::fastForward()
{
    return recorded("fastForward") || KXMediaKeys::seek(KXMediaKeys::kSeekStepSeconds);
}

bool TouchBarControl::nextTrack()
{
    return recorded("nextTrack") || KXMediaKeys::press(MediaKey::NextTrack);
}

bool TouchBarControl::volumeUp()
{
    return recorded("volumeUp") || KXMediaKeys::press(MediaKey::VolumeUp);
}

bool TouchBarControl::volumeDown()
{
    return recorded("volumeDown") || KXMediaKeys::press(MediaKey::VolumeDown);
}

bool TouchBarControl::mute()
{
    return recorded("mute") || KXMediaKeys::press(MediaKey::Mute);
}
