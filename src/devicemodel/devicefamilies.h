#pragma once

#include "edition/devicedatasheet.h"

#include <QString>

// The hardware family of a model key, by name rather than by number. Families come from the
// device datasheet; an empty or unknown key has none.
namespace DeviceFamilies {

DeviceOriginType familyOf(const QString &modelKey);

bool isVipel107(const QString &modelKey);    // 3: screen keypads and their controllers
bool isZatrek77Pro(const QString &modelKey); // 8: knob lights and a touch strip
bool isKvegev534(const QString &modelKey);   // 7
bool isYiflan8(const QString &modelKey);     // 9: keyboards
bool isBajem90(const QString &modelKey);     // 10: 32 keys over one screen
bool isFeflev961(const QString &modelKey);   // 11: screen behind the keys, magnetic knobs
bool isKepov373(const QString &modelKey);    // 13: screen keyboards

} // namespace DeviceFamilies
