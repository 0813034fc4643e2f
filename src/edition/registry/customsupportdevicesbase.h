#pragma once

#include <QMultiHash>
#include <QSet>
#include <QSharedPointer>
#include <QString>

// One edition's supported-device set: USB (vendor id, product id) pairs and device display
// names. Names compare exactly: case and trailing blanks count.
class CustomSupportDevicesBase
{
public:
    virtual ~CustomSupportDevicesBase();

    // Replace the pairs and the names with the set's own; init() calls them in this order.
    virtual void createHashMap() = 0;
    virtual void createNameSet() = 0;
    // Contents that a class shares with the composite sets built on it; empty unless a class
    // keeps such a constant.
    virtual QMultiHash<int, int> sharedHashMap() const;
    virtual QSet<QString> sharedNamesSet() const;

    void init();

    // Vendor id to its supported product ids, for callers that walk the pairs.
    const QMultiHash<int, int> &deviceSupportedMap() const;
    // The supported display names, for callers that list them.
    const QSet<QString> &deviceNameSet() const;
    bool isSupported(int vendorId, int productId) const;
    bool isSupported(const QString &deviceName) const;
    // True when the set names no device; the pairs are not looked at.
    bool isEmpty() const;

protected:
    QMultiHash<int, int> m_deviceSupportedMap;
    QSet<QString> m_deviceNameSet;
};

// Makes filled sets of one class; every call gives a new set.
class CustomSupportDevicesFactoryBase
{
public:
    virtual ~CustomSupportDevicesFactoryBase();
    virtual QSharedPointer<CustomSupportDevicesBase> CreateInstance() = 0;
};
