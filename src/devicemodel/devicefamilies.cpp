#include "devicemodel/devicefamilies.h"

namespace DeviceFamilies {

DeviceOriginType familyOf(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey);
}

bool isVipel107(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Vipel107Family;
}

bool isZatrek77Pro(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Zatrek77ProFamily;
}

bool isKvegev534(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Kvegev534Family;
}

bool isYiflan8(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Yiflan8Family;
}

bool isBajem90(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Bajem90Family;
}

bool isFeflev961(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Feflev961Family;
}

bool isKepov373(const QString &modelKey)
{
    return familyOf(modelKey) == DeviceOriginType::Kepov373Family;
}

} // namespace DeviceFamilies
