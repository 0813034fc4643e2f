#pragma once

#include "edition/devicedatasheet.h"

#include <QMap>
#include <QStringList>

#include <functional>

// The models a bench runs on when asked for every family: the first model key, by name, of each
// device family among the models `wanted` accepts.
namespace BenchModels {

inline QStringList firstOfEachFamily(const std::function<bool(const VpidEntry &)> &wanted)
{
    QMap<int, QString> first;
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        if (!wanted(entry))
            continue;
        const int family = int(DeviceDatasheet::getOriginType(entry.uuid));
        if (!first.contains(family) || entry.uuid < first.value(family))
            first.insert(family, entry.uuid);
    }
    return first.values();
}

} // namespace BenchModels
