/*
 * Reads and writes model flags under one mutex held per call, so assigning one Entry to another is
 * two separate locked steps, not one.
 */
#include "devicemodel/utilities_firmware.h"

#include <QMutexLocker>

namespace Utilities {

FirmwareFlags Dev_firmware_Ver;

bool FirmwareFlags::value(const QString &model) const
{
    QMutexLocker locker(&m_mutex);
    return m_flags.value(model, false);
}

void FirmwareFlags::setValue(const QString &model, bool value)
{
    QMutexLocker locker(&m_mutex);
    m_flags.insert(model, value);
}

void FirmwareFlags::clear()
{
    QMutexLocker locker(&m_mutex);
    m_flags.clear();
}

} // namespace Utilities
