#pragma once

#include <QByteArray>
#include <QString>

// Finds out whether this session lets the application watch and simulate keyboard and mouse
// input, and logs a line when it does not. Holds nothing.
class MacInputMonitor
{
public:
    // Probes the session once and logs when input simulation is unavailable.
    static void setupMacInputMonitor();
    // True when the X display has the XTEST extension, or the uinput device can be written.
    // An empty display name means $DISPLAY; an empty uinput path means /dev/uinput.
    static bool inputSimulationAvailable(const QByteArray &displayName = QByteArray(),
                                         const QString &uinputPath = QString());
    // Receives watched events; nothing is watched on this platform, so it hands the event back.
    static void *eventTapCallback(void *proxy, int type, void *event, void *userInfo);
};
