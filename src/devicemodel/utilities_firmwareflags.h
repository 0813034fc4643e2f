#pragma once

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

namespace Utilities {

// Whether a device's firmware is of the newer generation, as its connection handlers found it.
// Written by the main thread when a device connects and read by the image and capability tables,
// some of which run on worker threads: every access is locked.
//
// The shared entries work like a map from a string to a flag; a missing entry reads as false.
// Only the entry under `tonfovFirmwareKey()` is used: it holds the flag of the device of that
// family that connected last. Because two such devices may carry different firmware, each device
// also keeps its own flag, which `deviceFlag` prefers.
class FirmwareFlags
{
public:
    bool value(const QString &key, bool defaultValue = false) const;
    bool contains(const QString &key) const;
    void insert(const QString &key, bool flag);
    void remove(const QString &key);
    void clear();

    // The flag of one physical device.
    void setDeviceFlag(const QString &model, const QString &serial, bool flag);
    bool hasDeviceFlag(const QString &model, const QString &serial) const;
    // The device's own flag when one was recorded, else the shared entry under `sharedKey`.
    bool deviceFlag(const QString &model, const QString &serial, const QString &sharedKey) const;

private:
    mutable QMutex m_mutex;
    QMap<QString, bool> m_flags;
    QHash<QPair<QString, QString>, bool> m_deviceFlags;
};

// The process-wide flags, empty at start.
extern FirmwareFlags Dev_firmware_Ver;

// The one shared entry that is read: "Kexora[Tonfov62D]".
QString tonfovFirmwareKey();

// True when a firmware version text marks the newer generation: it contains "V25" or "V3",
// letter case ignored.
bool isNewGenerationFirmware(const QString &version);

// What a connection handler does when a device of the Tonfov62D family connects: records the
// flag of its version for the device itself and under the shared entry.
void recordTonfovFirmwareVersion(const QString &model, const QString &serial, const QString &version);

} // namespace Utilities
