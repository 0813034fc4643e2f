#pragma once

#include <QString>

// What the knob value displays decide without widgets.
namespace KnobValueDisplay {

inline constexpr char brightnessAction[] = "com.brenwick.kexora.device.brightness";
inline constexpr char microphoneAction[] = "com.brenwick.kexora.quickcontrol.microphone";
inline constexpr char volumeAction[] = "com.brenwick.kexora.system.volume";
inline constexpr char multimediaAction[] = "com.brenwick.kexora.system.multimedia";

// The models whose knob cells draw their value themselves (a knob strip); they get no value text.
bool isKnobStripModel(const QString &modelKey);
// "40%" for 40; -1 (no value) reads "-1%".
QString valueText(int value);
// The container kinds whose current item decides what a knob shows.
bool isKnobItemContainer(const QString &actionUUID);

} // namespace KnobValueDisplay
