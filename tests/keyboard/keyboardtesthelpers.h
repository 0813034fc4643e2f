#pragma once

#include "kxpadarrival.h"
#include "kxtestenv.h"

#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>

// A virtual keyboard or keypad, a connection to it, and what it received.
namespace KeyboardTest {

struct VirtualBoard
{
    std::shared_ptr<KXVirtualDevice> pad;
    std::unique_ptr<KXDevice> device = std::make_unique<KXDevice>();

    explicit VirtualBoard(const QString &modelKey, const QString &serial = QStringLiteral("KB1"))
    {
        QString error;
        pad = KXVirtualDevices::add(modelKey, serial, &error, false);
        if (!pad) {
            qWarning("virtual %s: %s", qPrintable(modelKey), qPrintable(error));
            return;
        }
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
        device->setCurrentDeviceUUID(modelKey);
        device->openBySerialNumber(qint32(ids.first), qint32(ids.second), serial);
    }
    ~VirtualBoard()
    {
        device.reset();
        if (pad)
            KXVirtualDevices::remove(pad->serialNumber());
    }

    // The command records received, in order (the device's queue runs on its own thread: wait
    // for `count` of them first when given).
    QList<ImageStruct> records(int count = -1) const
    {
        if (count >= 0)
            (void)KXTest::waitFor([&] { return int(commandRecords().size()) >= count; });
        return commandRecords();
    }

    QList<ImageStruct> commandRecords() const
    {
        QList<ImageStruct> found;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            if (entry.record.kind == ImageStruct::CommandPacket && !KXTest::isArrivalMarker(entry))
                found << entry.record;
        }
        return found;
    }

    // Everything handed to the connection so far has reached the keyboard.
    bool arrived() const { return KXTest::recordsArrived(QPointer<KXDevice>(device.get()), *pad); }
};

// A small picture file of a colour.
inline void writePicture(const QString &path, const char *format, const QColor &colour, QSize size = QSize(20, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    KXTest::writeFile(path, QByteArray());
    image.save(path, format);
}

} // namespace KeyboardTest
