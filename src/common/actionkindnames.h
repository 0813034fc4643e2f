#pragma once

#include <QLatin1String>

// The UUIDs of the built-in kinds that other code names by itself (it compares a record's kind
// with one of them, or makes a record of the kind), so each is typed once beside its entry in
// actionkinds_*.cpp.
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

// The toolbox's kinds, and the stems of the hotkey families named below them (presets of older
// profiles, knob hotkeys): a kind below a stem starts with the stem.
inline constexpr QLatin1String kHotkeyFamily("com.brenwick.kexora.hotkey");
inline constexpr QLatin1String kSuperHotkeyFamily("com.brenwick.kexora.super.hotkey");
inline constexpr QLatin1String kKnobHotkeyFamily("com.velmora.kexora.knob.hotkey");
inline constexpr QLatin1String kHardwareHotkey("com.brenwick.kexora.hardware.system.hotkey");
inline constexpr QLatin1String kHotkeySwitch("com.brenwick.kexora.system.hotkeySwitch");
inline constexpr QLatin1String kWebsite("com.brenwick.kexora.system.website");
inline constexpr QLatin1String kOpen("com.brenwick.kexora.system.open");
inline constexpr QLatin1String kOpenApps("com.brenwick.kexora.system.openApps");
inline constexpr QLatin1String kClose("com.brenwick.kexora.system.close");
inline constexpr QLatin1String kText("com.brenwick.kexora.system.text");
inline constexpr QLatin1String kHardwareText("com.brenwick.kexora.hardware.system.text");
inline constexpr QLatin1String kPassword("com.brenwick.kexora.system.password");
inline constexpr QLatin1String kHardwarePassword("com.brenwick.kexora.hardware.system.password");
inline constexpr QLatin1String kMultimedia("com.brenwick.kexora.system.multimedia");
inline constexpr QLatin1String kVolume("com.brenwick.kexora.system.volume");
inline constexpr QLatin1String kMouseEvent("com.brenwick.kexora.mouse.event");
inline constexpr QLatin1String kMicrophone("com.brenwick.kexora.quickcontrol.microphone");
inline constexpr QLatin1String kNetworkUdp("com.brenwick.kexora.network.udp");

// Profiles, pages and the device.
inline constexpr QLatin1String kProfileBackToParent("com.brenwick.kexora.profile.backtoparent");
inline constexpr QLatin1String kProfileOpenChild("com.brenwick.kexora.profile.openchild");
inline constexpr QLatin1String kProfileRotate("com.brenwick.kexora.profile.rotate");
inline constexpr QLatin1String kPagePrevious("com.brenwick.kexora.page.previous");
inline constexpr QLatin1String kPageNext("com.brenwick.kexora.page.next");
inline constexpr QLatin1String kPageGoto("com.brenwick.kexora.page.goto");
inline constexpr QLatin1String kPageIndicator("com.brenwick.kexora.page.indicator");
inline constexpr QLatin1String kPageChange("com.brenwick.kexora.page.change");
inline constexpr QLatin1String kBrightness("com.brenwick.kexora.device.brightness");
inline constexpr QLatin1String kYiflan8ProWinOrMac("com.brenwick.kexora.device.yiflan8proWinqMac");

// The soundboard, streaming and the touch strip.
inline constexpr QLatin1String kPlayAudio("com.brenwick.kexora.soundboard.playaudio");
inline constexpr QLatin1String kStopAudio("com.brenwick.kexora.soundboard.stopaudioplay");
inline constexpr QLatin1String kObsScene("com.brenwick.kexora.obsstudio.scene");
inline constexpr QLatin1String kObsSource("com.brenwick.kexora.obsstudio.source");
inline constexpr QLatin1String kObsMixerAudio("com.brenwick.kexora.obsstudio.mixeraudio");
inline constexpr QLatin1String kObsStream("com.brenwick.kexora.obsstudio.stream");
inline constexpr QLatin1String kObsRecord("com.brenwick.kexora.obsstudio.record");
inline constexpr QLatin1String kObsScreenshot("com.brenwick.kexora.obsstudio.screenshot");
inline constexpr QLatin1String kObsStudioMode("com.brenwick.kexora.obsstudio.studiomode");
inline constexpr QLatin1String kObsTransition("com.brenwick.kexora.obsstudio.transition");
inline constexpr QLatin1String kObsVirtualCamera("com.brenwick.kexora.obsstudio.virtualcamera");
inline constexpr QLatin1String kObsShortcutUp("com.brenwick.kexora.obsstudio.shortcutup");
inline constexpr QLatin1String kObsShortcutDown("com.brenwick.kexora.obsstudio.shortcutdn");
inline constexpr QLatin1String kYouTubeChatMessage("com.brenwick.kexora.youtube.chatmessage");
inline constexpr QLatin1String kYouTubeViewers("com.brenwick.kexora.youtube.viewers");
inline constexpr QLatin1String kTouchBarVolume("com.brenwick.kexora.touchbar.volume");
inline constexpr QLatin1String kTouchBarScreenBrightness("com.brenwick.kexora.touchbar.screen.brightness");
inline constexpr QLatin1String kTouchBarScreenLock("com.brenwick.kexora.touchbar.screenlock");
inline constexpr QLatin1String kTouchBarShowDesktop("com.brenwick.kexora.touchbar.showdesktop");
inline constexpr QLatin1String kTouchBarNotificationCenter("com.brenwick.kexora.touchbar.notificationcenter");
inline constexpr QLatin1String kTouchBarInputMethod("com.brenwick.kexora.touchbar.inputmethod");
inline constexpr QLatin1String kTouchBarFocusOnSearch("com.brenwick.kexora.touchbar.focusonsearch");
inline constexpr QLatin1String kTouchBarDndMode("com.brenwick.kexora.touchbar.dndmode");
inline constexpr QLatin1String kTouchBarDictation("com.brenwick.kexora.touchbar.dictation");

} // namespace ActionKinds
