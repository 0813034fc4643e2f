#pragma once

// The canvas with virtual keypads of real models: connecting them as the main window does, and
// recorders in place of the plugin server and the later neighbours.

#include "kxqueuedspy.h"
#include "kxtestenv.h"

#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevicetransport.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QRegularExpression>
#include <QStringList>

namespace CanvasCoreTest {

// Every plugin server call the canvas makes, as "<call> <arguments...>".
struct PluginRecorder
{
    QStringList calls;

    void install()
    {
        KXActionCanvasWidget::ConnectionPluginCalls table;
        table.onKeyBoardDeviceConnect = [this](int pid, int vid) {
            calls << QStringLiteral("keyboard %1 %2").arg(pid, 0, 16).arg(vid, 0, 16);
        };
        table.deviceDidConnect = [this](const QString &model, const QString &, const QString &serial) {
            calls << QStringLiteral("connect %1 %2").arg(model, serial);
        };
        table.deviceDidDisconnect = [this](const QString &model, const QString &serial) {
            calls << QStringLiteral("disconnect %1 %2").arg(model, serial);
        };
        table.lockScreen = [this](const QString &model, const QString &serial) {
            calls << QStringLiteral("lock %1 %2").arg(model, serial);
        };
        table.unLockScreen = [this](const QString &model, const QString &serial) {
            calls << QStringLiteral("unlock %1 %2").arg(model, serial);
        };
        KXActionCanvasWidget::setConnectionPluginCalls(table);
    }
    QStringList matching(const QString &prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }
};

// The main window's report of a device that is present: its ids and HID usage by model.
inline QPointer<KXDevice> reportDevice(KXActionCanvasWidget &canvas, const QString &modelKey,
                                       const QString &serial)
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
