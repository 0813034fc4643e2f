#pragma once

#include "kxtestenv.h"

#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QTest>

#include <memory>

namespace DeviceTest {

// A virtual keypad of a model and a connection to it, open once `open` succeeded.
struct VirtualPad
{
    std::shared_ptr<KXVirtualDevice> pad;

    static VirtualPad add(const QString &modelKey, const QString &serial)
    {
        VirtualPad v;
        QString error;
        v.pad = KXVirtualDevices::add(modelKey, serial, &error, false);
        if (!v.pad)
            qWarning("virtual %s: %s", qPrintable(modelKey), qPrintable(error));
        return v;
    }

    bool open(KXDevice &device) const
    {
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(pad->modelKey());
        device.setCurrentDeviceUUID(pad->modelKey());
        return device.openBySerialNumber(qint32(ids.first), qint32(ids.second), pad->serialNumber());
    }

    // The command packets the device received whose name follows "CRT", 0, 0.
    QList<QByteArray> packets(const QByteArray &name) const
    {
        QList<QByteArray> found;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data.mid(5).startsWith(name))
                found << entry.record.data;
        }
        return found;
    }
};

} // namespace DeviceTest
