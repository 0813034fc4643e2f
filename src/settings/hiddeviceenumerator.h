#pragma once

#include <hidapi.h>

#include <QList>
#include <QString>

#include <optional>
#include <string>

// An owning copy of one hidapi device record: its strings live as long as the copy, and the
// link to the next record is not kept.
class HidDeviceInfoRAII
{
public:
    explicit HidDeviceInfoRAII(const hid_device_info &info);

    // A plain record with freshly allocated copies of the non-empty strings (null for empty
    // ones) and no next record. The caller owns the strings: release them with
    // freePureHidDeviceInfo.
    hid_device_info toPureHidDeviceInfo() const;
    static void freePureHidDeviceInfo(hid_device_info &info);

    std::string path;
    std::wstring serialNumber;
    std::wstring manufacturer;
    std::wstring product;
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    unsigned short releaseNumber = 0;
    unsigned short usagePage = 0;
    unsigned short usage = 0;
    int interfaceNumber = 0;
    int busType = 0;
};

// Snapshot of the machine's HID devices. Each enumerate() appends what hidapi lists now; when
// hidapi lists nothing (no keypad attached, no permission), the virtual keypads of this process
// are listed in its place so that a machine without hardware still sees its devices.
class DeviceEnumerator
{
public:
    static DeviceEnumerator &instance();

    void enumerate();
    // Not settled what it should match; it never finds anything.
    std::optional<HidDeviceInfoRAII> findHidDevice(const QString &key, unsigned short vendorId,
                                                   unsigned short productId) const;

    const QList<HidDeviceInfoRAII> &devices() const { return m_devices; }
    void clear() { m_devices.clear(); }

    // Appends copies of a hidapi list as enumerate() does; true when the list had any record.
    bool appendList(const hid_device_info *list);

private:
    DeviceEnumerator() = default;
    QList<HidDeviceInfoRAII> m_devices;
};
