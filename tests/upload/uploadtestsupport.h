#pragma once

#include "kxpadarrival.h"
#include "kxqueuedspy.h"
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QImage>
#include <QList>
#include <QTest>

#include <memory>

namespace UploadTest {

// A virtual keypad of a real model and an open connection to it.
struct Keypad
{
    std::shared_ptr<KXVirtualDevice> pad;
    std::unique_ptr<KXDevice> device;

    static std::unique_ptr<Keypad> open(const QString &model, const QString &serial)
    {
        auto keypad = std::make_unique<Keypad>();
        QString error;
        keypad->pad = KXVirtualDevices::add(model, serial, &error, false);
        if (!keypad->pad) {
            qWarning("virtual %s: %s", qPrintable(model), qPrintable(error));
            return nullptr;
        }
        keypad->device = std::make_unique<KXDevice>();
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
        keypad->device->setCurrentDeviceUUID(model);
        if (!keypad->device->openBySerialNumber(qint32(ids.first), qint32(ids.second), serial))
            return nullptr;
        return keypad;
    }

    // Everything handed to the connection so far has reached the keypad.
    bool arrived() const { return KXTest::recordsArrived(QPointer<KXDevice>(device.get()), *pad); }

    ~Keypad()
    {
        device.reset();
        if (pad)
            KXVirtualDevices::remove(pad->serialNumber());
    }

    // The records of the media kinds and commands an upload sends, oldest first (library
    // operations other than the follow-up and cancel, and the test's arrival markers, are left
    // out).
    QList<KXVirtualLogEntry> uploadLog() const
    {
        QList<KXVirtualLogEntry> found;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            const ImageStruct &r = entry.record;
            if (KXTest::isArrivalMarker(entry))
                continue;
            if (r.isUploadPayload() || r.kind == ImageStruct::CommandPacket
                || KXDeviceOperation::isOperation(r, KXDeviceOperation::UploadFinished)
                || KXDeviceOperation::isOperation(r, KXDeviceOperation::CancelTransfer))
                found << entry;
        }
        return found;
    }

    // The same as short names: "kind/index" for media, "cmd:<first bytes hex>", "finish", "cancel".
    QStringList uploadSequence() const
    {
        QStringList names;
        for (const KXVirtualLogEntry &entry : uploadLog()) {
            const ImageStruct &r = entry.record;
            if (KXDeviceOperation::isOperation(r, KXDeviceOperation::UploadFinished))
                names << QStringLiteral("finish");
            else if (KXDeviceOperation::isOperation(r, KXDeviceOperation::CancelTransfer))
                names << QStringLiteral("cancel");
            else if (r.kind == ImageStruct::CommandPacket)
                names << QStringLiteral("cmd:") + QString::fromLatin1(r.data.left(4).toHex());
            else
                names << QStringLiteral("%1/%2").arg(r.kind).arg(r.index);
        }
        return names;
    }
};

// English texts, and no prompt that a test did not script ever waits for a person: it is
// dismissed and the test fails.
inline void prepareWindows()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (language->languageList().isEmpty())
        language->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    language->setLanguageString(QStringLiteral("en"));
    UiPrompts::setResponder([](const UiPrompts::Request &request) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + request.text), __FILE__, __LINE__);
        return UiPrompts::Answer::dismiss();
    });
}

inline QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace UploadTest
