/*
 * Stores firmware flags in two maps behind one mutex: shared ones by text key, and one per model
 * and serial pair. On connection, recordTonfovFirmwareVersion turns the version text into a flag
 * and writes it to both; deviceFlag later reads them back. The mutex is not recursive, so no
 * method calls another while holding it.
 */
#include "devicemodel/utilities_firmwareflags.h"

#include <QMutexLocker>

namespace Utilities {

FirmwareFlags Dev_firmware_Ver;

bool FirmwareFlags::value(const QString &key, bool defaultValue) const
{
    QMutexLocker locker(&m_mutex);
    return m_flags.value(key, defaultValue);
}

bool FirmwareFlags::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_flags.contains(key);
}

void FirmwareFlags::insert(const QString &key, bool flag)
{
    QMutexLocker locker(&m_mutex);
    m_flags.insert(key, flag);
}

void FirmwareFlags::remove(const QString &key)
{
    QMutexLocker locker(&m_mutex);
    m_flags.remove(key);
}

void FirmwareFlags::clear()
{
    QMutexLocker locker(&m_mutex);
    m_flags.clear();
    m_deviceFlags.clear();
}

void FirmwareFlags::setDeviceFlag(const QString &model, const QString &serial, bool flag)
{
    QMutexLocker locker(&m_mutex);
    m_deviceFlags.insert(qMakePair(model, serial), flag);
}

bool FirmwareFlags::hasDeviceFlag(const QString &model, const QString &serial) const
{
    QMutexLocker locker(&m_mutex);
    return m_deviceFlags.contains(qMakePair(model, serial));
}

bool FirmwareFlags::deviceFlag(const QString &model, const QString &serial, const QString &sharedKey) const
{
    QMutexLocker locker(&m_mutex);
    const auto own = m_deviceFlags.constFind(qMakePair(model, serial));
    // A recorded false also ends the search, so a later device's true in the shared entry cannot
    // override it.
    if (own != m_deviceFlags.constEnd())
        return own.value();
    return m_flags.value(sharedKey, false);
}

QString tonfovFirmwareKey()
{
    return QStringLiteral("Kexora[Tonfov62D]");
}

bool isNewGenerationFirmware(const QString &version)
{
    // The match may sit anywhere in the text: "v3.1" gives true, "V2.5" gives false.
    return version.contains(QLatin1String("V25"), Qt::CaseInsensitive)
           || version.contains(QLatin1String("V3"), Qt::CaseInsensitive);
}

void recordTonfovFirmwareVersion(const QString &model, const QString &serial, const QString &version)
{
    const bool flag = isNewGenerationFirmware(version);
    // Each call locks separately, so a reader in between can see the new device flag beside the
    // old shared one.
    Dev_firmware_Ver.setDeviceFlag(model, serial, flag);
    Dev_firmware_Ver.insert(tonfovFirmwareKey(), flag);
}

} // namespace Utilities
