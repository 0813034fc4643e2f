#pragma once

// The canvas with virtual keypads of real models: connecting them as the main window does, and
// recorders in place of the plugin server and the later neighbours.

#include "kxpadarrival.h"
#include "kxqueuedspy.h"
#include "kxwindowservicesquiet.h"
#include "kxtestenv.h"

#include "canvas/canvaswindowservices.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevicetransport.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/pluginserverservices.h"

#include <QRegularExpression>
#include <QStringList>

namespace CanvasCoreTest {

// Every plugin server call the canvas makes, as "<call> <arguments...>".
struct PluginRecorder : PluginConnectionServices
{
    QStringList calls;

    void install() { KXServices::provide<PluginConnectionServices>(this); }
    static void uninstall() { KXWindowServicesQuiet::provideInstead<PluginConnectionServices>(); }
    QStringList matching(const QString &prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }

    void onKeyBoardDeviceConnect(int pid, int vid) override
    {
        calls << QStringLiteral("keyboard %1 %2").arg(pid, 0, 16).arg(vid, 0, 16);
    }
    void deviceDidConnect(const QString &model, const QString &, const QString &serial) override
    {
        calls << QStringLiteral("connect %1 %2").arg(model, serial);
    }
    void deviceDidDisconnect(const QString &model, const QString &serial) override
    {
        calls << QStringLiteral("disconnect %1 %2").arg(model, serial);
    }
    void lockScreen(const QString &model, const QString &serial) override
    {
        calls << QStringLiteral("lock %1 %2").arg(model, serial);
    }
    void unLockScreen(const QString &model, const QString &serial) override
    {
        calls << QStringLiteral("unlock %1 %2").arg(model, serial);
    }
};

// The window as the connection life asks it: default profiles installed ("<model> <serial>"),
// the profile panel's entry (its position and clicks on it) and the backgrounds shown.
struct WindowRecorder : CanvasWindowServices
{
    QStringList defaultProfileImports;
    int profileEntryPosition = -1;
    int entryClicks = 0;
    QStringList backgrounds; // "picture" or "video", in order

    bool isScreenLock() const override { return false; }
    void importDefaultProfiles(const QString &model, const QString &serial) override
    {
        defaultProfileImports << model + QLatin1Char(' ') + serial;
    }
    int currentProfileEntryPosition() override { return profileEntryPosition; }
    void clickCurrentProfileEntry() override { ++entryClicks; }
    void upDateBackGroundUI(KXDeviceDisplayWidget *) override { backgrounds << QStringLiteral("picture"); }
    void upDateBackGroundVedio(KXDeviceDisplayWidget *) override { backgrounds << QStringLiteral("video"); }
    void restartBackgroundVideo(KXDeviceDisplayWidget *) override {}
};

// The main window's report of a device that is present: its ids and HID usage by model.
inline QPointer<KXDevice> reportDevice(KXActionCanvasWidget &canvas, const QString &modelKey, const QString &serial)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    return canvas.onDeviceConnected(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage,
                                    quint8(hid.reportId));
}

inline bool reportGone(KXActionCanvasWidget &canvas, const QString &modelKey, const QString &serial)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    return canvas.onDeviceDisconnected(qint32(ids.first), qint32(ids.second), serial);
}

inline int operationCount(const KXVirtualDevice &pad, KXDeviceOperation::Code code)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (KXDeviceOperation::isOperation(entry.record, code))
            ++count;
    }
    return count;
}

// Command packets ("CRT" ...) whose name starts with `name`.
inline int commandCount(const KXVirtualDevice &pad, const QByteArray &name)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data.startsWith(QByteArray("CRT\0\0", 5))
            && entry.record.data.mid(5).startsWith(name))
            ++count;
    }
    return count;
}

using KXTest::QueuedSpy;

} // namespace CanvasCoreTest
