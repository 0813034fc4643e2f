/*
 * Answers whether a device belongs to a set by exact lookup of a vendor and product pair or of a
 * name. Both containers start empty, so a lookup finds nothing until the derived class's fill
 * methods have run, normally through init().
 */
#include "edition/registry/customsupportdevicesbase.h"

CustomSupportDevicesBase::~CustomSupportDevicesBase() = default;

QMultiHash<int, int> CustomSupportDevicesBase::sharedHashMap() const
{
    return QMultiHash<int, int>();
}

QSet<QString> CustomSupportDevicesBase::sharedNamesSet() const
{
    return QSet<QString>();
}

// Calls pure virtual methods, so it needs the complete derived object and cannot run from this
// class's constructor.
void CustomSupportDevicesBase::init()
{
    createHashMap();
    createNameSet();
}

const QMultiHash<int, int> &CustomSupportDevicesBase::deviceSupportedMap() const
{
    return m_deviceSupportedMap;
}

const QSet<QString> &CustomSupportDevicesBase::deviceNameSet() const
{
    return m_deviceNameSet;
}

bool CustomSupportDevicesBase::isSupported(int vendorId, int productId) const
{
    return m_deviceSupportedMap.contains(vendorId, productId);
}

bool CustomSupportDevicesBase::isSupported(const QString &deviceName) const
{
    return m_deviceNameSet.contains(deviceName);
}

bool CustomSupportDevicesBase::isEmpty() const
{
    return m_deviceNameSet.isEmpty();
}

CustomSupportDevicesFactoryBase::~CustomSupportDevicesFactoryBase() = default;
