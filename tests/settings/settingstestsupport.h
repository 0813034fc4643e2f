#pragma once

#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "edition/kxedition.h"
#include "settings/kxsetting.h"

#include <QTest>

#include <memory>

namespace SettingsTest {

// A fresh start as one edition (an empty key keeps the built one), with the current device
// recorded in the settings file, and the dialog built on it.
struct Dialog
{
    explicit Dialog(const QString &editionKey = QString(), const QString &model = QString(),
                    const QString &serial = QString())
    {
        KXTest::resetUserData();
        if (!editionKey.isEmpty())
            edition = std::make_unique<KXEdition::EditionKeyOverride>(editionKey);
        if (!model.isEmpty()) {
            Utilities::saveCurrentDevice(model);
            Utilities::saveCurrentSerialNumber(serial);
        }
        dialog = std::make_unique<KXSetting>();
    }
    ~Dialog()
    {
        dialog.reset();
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }
    KXSetting *operator->() const { return dialog.get(); }

    std::unique_ptr<KXEdition::EditionKeyOverride> edition;
    std::unique_ptr<KXSetting> dialog;
};

} // namespace SettingsTest

#include "kxpadarrival.h"

#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

namespace SettingsTest {

// A virtual keypad and an open connection to it.
struct Pad
{
    Pad(const QString &model, const QString &serial)
    {
        QString error;
        pad = KXVirtualDevices::add(model, serial, &error, false);
        if (!pad) {
            qWarning("virtual %s: %s", qPrintable(model), qPrintable(error));
            return;
        }
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
        device.setCurrentDeviceUUID(model);
        opened = device.openBySerialNumber(qint32(ids.first), qint32(ids.second), serial);
        // Opening applies the brightness on the writer thread; the log starts after it.
        if (opened)
            static_cast<void>(KXTest::waitFor([this] { return pad->recordCount() > 0; }));
        pad->clearLog();
    }
    ~Pad()
    {
        device.closeHidDevice();
        if (pad)
            KXVirtualDevices::remove(pad->serialNumber());
    }

    // The command packets received whose name follows "CRT", 0, 0.
    QList<QByteArray> packets(const QByteArray &name) const
    {
        QList<QByteArray> found;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data.mid(5).startsWith(name))
                found << entry.record.data;
        }
        return found;
    }

    // Everything handed to the connection so far has reached the keypad.
    bool arrived() const { return KXTest::recordsArrived(QPointer<KXDevice>(const_cast<KXDevice *>(&device)), *pad); }
    // The records received, the test's arrival markers left out.
    int records() const
    {
        int count = 0;
        for (const KXVirtualLogEntry &entry : pad->log())
            count += KXTest::isArrivalMarker(entry) ? 0 : 1;
        return count;
    }

    std::shared_ptr<KXVirtualDevice> pad;
    KXDevice device;
    bool opened = false;
};

// The packet a command of that name and size carries with the given bytes from offset 10.
inline QByteArray packet(const QByteArray &name, int size, const QByteArray &fromTen)
{
    QByteArray bytes("CRT\0\0", 5);
    bytes += name;
    bytes.resize(10, '\0');
    bytes += fromTen;
    bytes.resize(size, '\0');
    return bytes;
}

} // namespace SettingsTest
