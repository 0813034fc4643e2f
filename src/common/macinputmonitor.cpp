/*
 * Tells whether this process could simulate input, through the XTest extension of an X display or
 * else through a writable uinput device. Setup only logs a line when neither is there, and the
 * event callback hands events on untouched.
 */
#include "common/macinputmonitor.h"
#include "common/languageutilities.h"

#include <QFile>
#include <QtDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {

bool displayHasXTest(const QByteArray &displayName)
{
    const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    if (name.isEmpty())
        return false;
    // A connection of its own, opened for the question and closed again; null means the display
    // could not be reached.
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    const bool present = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != False;
    XCloseDisplay(display);
    return present;
}

} // namespace

bool MacInputMonitor::inputSimulationAvailable(const QByteArray &displayName, const QString &uinputPath)
{
    if (displayHasXTest(displayName))
        return true;
    const QString device = uinputPath.isEmpty() ? QStringLiteral("/dev/uinput") : uinputPath;
    // Only the permission is asked, for the real user id; the device is not opened. A missing file
    // counts as not available.
    return ::access(QFile::encodeName(device).constData(), W_OK) == 0;
}

void MacInputMonitor::setupMacInputMonitor()
{
    if (!inputSimulationAvailable())
        qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("CGEventTapCreate returned NULL (可能已经被拒绝或调用失败)。"),
            QStringLiteral("CGEventTapCreate returned NULL (access refused or the call failed)."));
}

void *MacInputMonitor::eventTapCallback(void *proxy, int type, void *event, void *userInfo)
{
    Q_UNUSED(proxy)
    Q_UNUSED(type)
    Q_UNUSED(userInfo)
    return event;
}
