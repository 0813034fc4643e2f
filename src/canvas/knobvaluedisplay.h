#pragma once

#include "common/actionkindnames.h"

#include <QString>

// What the knob value displays decide without widgets.
namespace KnobValueDisplay {

inline constexpr QLatin1String brightnessAction = ActionKinds::kBrightness;
inline constexpr QLatin1String microphoneAction = ActionKinds::kMicrophone;
inline constexpr QLatin1String volumeAction = ActionKinds::kVolume;
inline constexpr QLatin1String multimediaAction = ActionKinds::kMultimedia;

// The models whose knob cells draw their value themselves (a knob strip); they get no value text.
bool isKnobStripModel(const QString &modelKey);
// "40%" for 40; -1 (no value) reads "-1%".
QString valueText(int value);
// The container kinds whose current item decides what a knob shows.
bool isKnobItemContainer(const QString &actionUUID);

} // namespace KnobValueDisplay
