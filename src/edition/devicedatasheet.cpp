/*
 * Resolves USB vendor and product ids to model keys and back, and model keys to hardware families.
 * The constant rows are turned into Qt containers on first use and then shared by every later
 * call. An id lookup scans the rows in order, keeps to models the running edition supports, and
 * falls to the rule for special pairs only when no row qualifies. The family queries all rest on
 * one hash, where a missing key counts as Unmapped.
 */
#include "edition/devicedatasheet.h"

#include "common/utilities_paths.h"
#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"
#include "common/kxsettings.h"

namespace {

// A candidate model is taken when the running edition supports its display name.
bool editionSupportsModel(const QString &uuid)
{
    return KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(uuid));
}

} // namespace

const QList<VpidEntry> &VpidToUUID::datasheet()
{
    // Row order is kept because lookups in both directions stop at the first match.
    static const QList<VpidEntry> table = [] {
        QList<VpidEntry> rows;
        const auto source = KXDeviceTables::vpidRows();
        rows.reserve(source.size());
        for (const auto &row : source)
            rows.append(VpidEntry{row.uuid.toString(), row.vid, row.pid});
        return rows;
    }();
    return table;
}

QString VpidToUUID::getDeviceUUIDByVpid(quint32 vid, quint32 pid)
{
    // The ids are compared before the edition is asked, so a refusal, which can leave a diagnostic
    // file, arises only for rows with matching ids. A refused row doesn't end the search: a later
    // row with the same ids may still be supported.
    for (const VpidEntry &entry : datasheet()) {
        if (entry.vid == vid && entry.pid == pid && editionSupportsModel(entry.uuid))
            return entry.uuid;
    }
    return specialVpidProcess(vid, pid);
}

QString VpidToUUID::specialVpidProcess(quint32 vid, quint32 pid)
{
    // Unlike the pair below, this answer is returned without a support check.
    if (vid == 0x5548 && pid == 0x1025) {
        // One keyboard sold under two names; which one is a matter of the edition alone.
        return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Brenwick") ? QStringLiteral("Yiflan8ProUS")
                                                                                   : QStringLiteral("ZETOLYiflan8Pro");
    }
    if (vid == 0x0B00 && pid == 0x1001) {
        // The firmware generation decides; the device canvas records it when the device connects.
        const bool greaterThanV2 = KXSettings::instance().value(QStringLiteral("greaterThanV2"), false).toBool();
        const QString uuid = greaterThanV2 ? QStringLiteral("JITEM-TWOV25") : QStringLiteral("JITEM-TWO");
        return editionSupportsModel(uuid) ? uuid : QString();
    }
    return QString();
}

QPair<quint32, quint32> VpidToUUID::getDeviceVpidByUUID(const QString &uuid)
{
    for (const VpidEntry &entry : datasheet()) {
        if (entry.uuid == uuid)
            return qMakePair(entry.vid, entry.pid);
    }
    return qMakePair(quint32(0), quint32(0));
}

QHash<QString, DeviceOriginType> DeviceUUIDToOriginalInfoMap::_datasheet()
{
    // The rows are constant, so one hash serves every call; callers get a shared copy.
    static const QHash<QString, DeviceOriginType> hash = [] {
        QHash<QString, DeviceOriginType> rows;
        for (const auto &row : KXDeviceTables::familyRows())
            rows.insert(row.key.toString(), row.type);
        return rows;
    }();
    return hash;
}

DeviceOriginType DeviceUUIDToOriginalInfoMap::getOriginType(const QString &uuid)
{
    return _datasheet().value(uuid, DeviceOriginType::Unmapped);
}

QSet<QString> DeviceUUIDToOriginalInfoMap::getCustomUUIDsForType(DeviceOriginType type)
{
    QSet<QString> keys;
    // Unmapped also stands for every key absent from the table, so its members can't be listed.
    if (type == DeviceOriginType::Unmapped)
        return keys;
    // Both iterators must come from the same hash, hence the local copy.
    const auto hash = _datasheet();
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        if (it.value() == type)
            keys.insert(it.key());
    }
    return keys;
}

bool DeviceUUIDToOriginalInfoMap::isMappedToType(const QString &uuid, DeviceOriginType type)
{
    return getOriginType(uuid) == type;
}

// Equal keys match even when neither is in the table, but two different unmapped keys don't:
// sharing Unmapped isn't sharing a family.
bool DeviceUUIDToOriginalInfoMap::isSameOriginType(const QString &uuid1, const QString &uuid2)
{
    if (uuid1 == uuid2)
        return true;
    const auto hash = _datasheet();
    const DeviceOriginType second = hash.value(uuid2, DeviceOriginType::Unmapped);
    return second != DeviceOriginType::Unmapped && hash.value(uuid1, DeviceOriginType::Unmapped) == second;
}
