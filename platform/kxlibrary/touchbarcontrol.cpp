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

void notAvailable(const char *operation)
{
    qInfo("TouchBarControl::%s is not available on this system", operation);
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

void TouchBarControl::dispatchCenter()
{
    if (!recorded("dispatchCenter"))
        notAvailable("dispatchCenter");
}

void TouchBarControl::focusOnSearch()
{
    if (!recorded("focusOnSearch"))
        notAvailable("focusOnSearch");
}

void TouchBarControl::siri()
{
    if (!recorded("siri"))
        notAvailable("siri");
}

void TouchBarControl::notificationCenter()
{
    if (!recorded("notificationCenter"))
        notAvailable("notificationCenter");
}

void TouchBarControl::doNotDisturbMode()
{
    if (!recorded("doNotDisturbMode"))
        notAvailable("doNotDisturbMode");
}

void TouchBarControl::screenshot()
{
    if (recorded("screenshot"))
        return;
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui) {
        notAvailable("screenshot");
        return;
    }
    // Screens are grabbed on the GUI thread; other threads hand the work over and go on.
    if (QThread::currentThread() == gui->thread())
        saveScreenshot();
    else
        QMetaObject::invokeMethod(gui, saveScreenshot, Qt::QueuedConnection);
}

void TouchBarControl::dictation()
{
    if (!recorded("dictation"))
        notAvailable("dictation");
}

void TouchBarControl::inputMethod()
{
    if (!recorded("inputMethod"))
        notAvailable("inputMethod");
}

void TouchBarControl::launchpad()
{
    if (!recorded("launchpad"))
        notAvailable("launchpad");
}

void TouchBarControl::showDesktop()
{
    if (recorded("showDesktop"))
        return;
    if (!KXX11Input::toggleShowingDesktop())
        notAvailable("showDesktop");
}

void TouchBarControl::desktopSaver()
{
    if (recorded("desktopSaver"))
        return;
    if (!KXSessionControl::activateScreenSaver() && !KXX11Input::activateScreenSaver())
        notAvailable("desktopSaver");
}

void TouchBarControl::screenLock()
{
    if (recorded("screenLock"))
        return;
    if (!KXSessionControl::lockScreen())
        notAvailable("screenLock");
}

void TouchBarControl::sleep()
{
    if (recorded("sleep"))
        return;
    if (!KXSessionControl::suspend())
        notAvailable("sleep");
}

void TouchBarControl::increaseScreenBrightness()
{
    if (recorded("increaseScreenBrightness"))
        return;
    // Without a backlight we may set, the desktop's own brightness key handler may have one.
    if (!KXSessionControl::stepBacklight(1) && !tapKeysym(XF86XK_MonBrightnessUp))
        notAvailable("increaseScreenBrightness");
}

void TouchBarControl::decreaseScreenBrightness()
{
    if (recorded("decreaseScreenBrightness"))
        return;
    if (!KXSessionControl::stepBacklight(-1) && !tapKeysym(XF86XK_MonBrightnessDown))
        notAvailable("decreaseScreenBrightness");
}

void TouchBarControl::previousTrack()
{
    if (!recorded("previousTrack"))
        KXMediaKeys::press(MediaKey::PreviousTrack);
}

void TouchBarControl::fastRewind()
{
    if (!recorded("fastRewind"))
        KXMediaKeys::seek(-KXMediaKeys::kSeekStepSeconds);
}

void TouchBarControl::playpause()
{
    if (!recorded("playpause"))
        KXMediaKeys::press(MediaKey::PlayPause);
}

void TouchBarControl::fastForward()
{
    if (!recorded("fastForward"))
        KXMediaKeys::seek(KXMediaKeys::kSeekStepSeconds);
}

void TouchBarControl::nextTrack()
{
    if (!recorded("nextTrack"))
        KXMediaKeys::press(MediaKey::NextTrack);
}

void TouchBarControl::volumeUp()
{
    if (!recorded("volumeUp"))
        KXMediaKeys::press(MediaKey::VolumeUp);
}

void TouchBarControl::volumeDown()
{
    if (!recorded("volumeDown"))
        KXMediaKeys::press(MediaKey::VolumeDown);
}

void TouchBarControl::mute()
{
    if (!recorded("mute"))
        KXMediaKeys::press(MediaKey::Mute);
}
