#pragma once

// The UUIDs of the built-in kinds that other code names by itself (it compares a record's kind
// with one of them), so each is typed once. Their entries are in actionkinds_multiactions.cpp.
namespace ActionKinds {

inline constexpr char kRoutine[] = "com.brenwick.kexora.multiactions.routine";
inline constexpr char kRandom[] = "com.brenwick.kexora.multiactions.random";
inline constexpr char kCarousel[] = "com.brenwick.kexora.multiactions.LunBo";
inline constexpr char kToggle[] = "com.brenwick.kexora.multiactions.toggle";
inline constexpr char kWheel[] = "com.brenwick.kexora.multiactions.ActionWheel";
inline constexpr char kTrigger[] = "com.brenwick.kexora.multiactions.ActionTrigger";
inline constexpr char kKnobGroup[] = "com.brenwick.kexora.system.KnobOperatingGroup";
// The pause between a routine's steps: a step kind, never a key's own.
inline constexpr char kDelay[] = "com.brenwick.kexora.multiactions.delay";

} // namespace ActionKinds
