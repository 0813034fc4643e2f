#pragma once

#include <QLatin1String>

// The UUIDs of the built-in kinds that other code names by itself (it compares a record's kind
// with one of them), so each is typed once. Their entries are in actionkinds_multiactions.cpp,
// the hotkeys' in actionkinds_toolbox.cpp.
namespace ActionKinds {

inline constexpr QLatin1String kHotkey("com.brenwick.kexora.system.hotkey");
inline constexpr QLatin1String kSuperHotkey("com.brenwick.kexora.system.super.hotkey");

inline constexpr QLatin1String kRoutine("com.brenwick.kexora.multiactions.routine");
inline constexpr QLatin1String kRandom("com.brenwick.kexora.multiactions.random");
inline constexpr QLatin1String kCarousel("com.brenwick.kexora.multiactions.LunBo");
inline constexpr QLatin1String kToggle("com.brenwick.kexora.multiactions.toggle");
inline constexpr QLatin1String kWheel("com.brenwick.kexora.multiactions.ActionWheel");
inline constexpr QLatin1String kTrigger("com.brenwick.kexora.multiactions.ActionTrigger");
inline constexpr QLatin1String kKnobGroup("com.brenwick.kexora.system.KnobOperatingGroup");
// The pause between a routine's steps: a step kind, never a key's own.
inline constexpr QLatin1String kDelay("com.brenwick.kexora.multiactions.delay");

} // namespace ActionKinds
