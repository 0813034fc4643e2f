#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The hardware family of a device model. Other parts of the program key tables by these
// numbers, so they never change.
enum class DeviceOriginType : int {
    Unmapped = 0,
    Xustor338Family = 1,
    Xustor338SFamily = 2,
    Vipel107Family = 3,
    Krezek7Family = 4,
    Mequal71Family = 5,
    Zatrek77Family = 6,
    Kvegev534Family = 7,
    Zatrek77ProFamily = 8,
    Yiflan8Family = 9,
    Bajem90Family = 10,
    Feflev961Family = 11,
    Bajem90MiniFamily = 12,
    Kepov373Family = 13,
};

// One row of the USB id table.
struct VpidEntry
{
    QString uuid; // model key
    quint32 vid;
    quint32 pid;
};

// USB vendor and product ids <-> model keys.
class VpidToUUID
{
public:
    // The table in its fixed order (made on first use, never changed).
    static const QList<VpidEntry> &datasheet();
    // The first model with these ids that the running edition supports, else the rule for the
    // two pairs resolved by rule, else "".
    static QString getDeviceUUIDByVpid(quint32 vid, quint32 pid);
    static QString specialVpidProcess(quint32 vid, quint32 pid);
    // Ids of the first row holding the key; (0, 0) when none does.
    static QPair<quint32, quint32> getDeviceVpidByUUID(const QString &uuid);
};

// Model key -> hardware family.
class DeviceUUIDToOriginalInfoMap
{
public:
    static QHash<QString, DeviceOriginType> _datasheet();
    static DeviceOriginType getOriginType(const QString &uuid);
    static QSet<QString> getCustomUUIDsForType(DeviceOriginType type);
    static bool isMappedToType(const QString &uuid, DeviceOriginType type);
    static bool isSameOriginType(const QString &uuid1, const QString &uuid2);
};

// The one door to both identity tables.
class DeviceDatasheet
{
public:
    static QString getDeviceUUIDByVpid(quint32 vid, quint32 pid) { return VpidToUUID::getDeviceUUIDByVpid(vid, pid); }
    static QPair<quint32, quint32> getDeviceVpidByUUID(const QString &uuid)
    {
        return VpidToUUID::getDeviceVpidByUUID(uuid);
    }
    static const QList<VpidEntry> &Vpid2UUID_Datasheet() { return VpidToUUID::datasheet(); }
    static DeviceOriginType getOriginType(const QString &uuid)
    {
        return DeviceUUIDToOriginalInfoMap::getOriginType(uuid);
    }
    static QSet<QString> getCustomUUIDsForType(DeviceOriginType type)
    {
        return DeviceUUIDToOriginalInfoMap::getCustomUUIDsForType(type);
    }
    static bool isMappedToType(const QString &uuid, DeviceOriginType type)
    {
        return DeviceUUIDToOriginalInfoMap::isMappedToType(uuid, type);
    }
    static bool isSameOriginType(const QString &uuid1, const QString &uuid2)
    {
        return DeviceUUIDToOriginalInfoMap::isSameOriginType(uuid1, uuid2);
    }
};
