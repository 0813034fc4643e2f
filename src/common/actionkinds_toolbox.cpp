#include "common/actionkinds.h"

// The toolbox: websites, hotkeys, programs, text, media keys and the mouse, with the quick
// controls and tools and the browser keys that are hotkeys with a preset combination.

using namespace ActionKinds;

namespace {

QJsonObject websiteDefaults(const QJsonObject &)
{
    return {{"openInBrowser", true}, {"path", QString()}};
}
QJsonObject hotkeyDefaults(const QJsonObject &empty)
{
    return {{"Coalesce", true}, {"Hotkeys", threeHotkeys(empty)}, {"hotkeyRadioButtonIndex", -1}};
}
// A step starts as a plain click of its keys.
QJsonObject hotkeyStepDefaults(const QJsonObject &empty)
{
    return {{"Coalesce", true}, {"Hotkeys", threeHotkeys(empty)}, {"hotkeyRadioButtonIndex", 0}};
}
QJsonObject switchDefaults(const QJsonObject &empty)
{
    return {{"Coalesce", true}, {"Index", 0}, {"Hotkeys", threeHotkeys(empty)}};
}
QJsonObject pathDefaults(const QJsonObject &)
{
    return {{"path", QString()}};
}
QJsonObject closeStepDefaults(const QJsonObject &)
{
    return {{"path", QString()}, {"forceOut", false}};
}
QJsonObject textDefaults(const QJsonObject &)
{
    return {{"isSendingEnter", false}, {"pastedText", QString()}};
}
QJsonObject firstItem(const QJsonObject &)
{
    return {{"actionIdx", 0}};
}

// Kinds that type, open or move something on the computer: no widget is touched, so a step may
// run them on its own thread.
Kind tool(const char *name, const char *folder)
{
    return Kind(name, folder)
        .offeredOn(Offer::All)
        .in(Category::Toolbox)
        .editedBy(Form::Own)
        .runBy(Runner::Executor)
        .onAnyThread();
}

Kind hotkey(const char *name)
{
    return tool(name, "system.hotkey").startsWith(hotkeyDefaults).stepStartsWith(hotkeyStepDefaults).pressesAHotkey();
}

Kind text(const char *name, const char *folder)
{
    return tool(name, folder).startsWith(textDefaults).stepStartsWith(textDefaults);
}

Kind quick(const char *name, const char *folder)
{
    return Kind(name, folder).offeredOn(Offer::QuickControls).runBy(Runner::Executor).onAnyThread();
}

Kind browserKey(const char *name)
{
    return Kind(name, "browser").offeredOn(Offer::Browser).runBy(Runner::Executor).onAnyThread();
}

} // namespace

KX_REGISTER_ACTION_KINDS(
    toolboxKinds,
    {
        tool("system.website", "system.website").startsWith(websiteDefaults).stepStartsWith(websiteDefaults),
        hotkey("system.hotkey"),
        hotkey("hardware.system.hotkey"),
        // The keypad itself types these keys, through its own reports on the cell's thread.
        hotkey("system.super.hotkey").offeredOn(Offer::SuperHotkey).onCellThread(),
        // The switch and the media keys keep per-key state (the set in use, a held media key).
        tool("system.hotkeySwitch", "system.hotkeySwitch")
            .onCellThread()
            .startsWith(switchDefaults)
            .stepStartsWith(switchDefaults),
        tool("system.open", "system.open").startsWith(pathDefaults).stepStartsWith(pathDefaults),
        // The applications' list is gathered by the cell when the key is placed.
        tool("system.openApps", "system.open"),
        tool("system.close", "system.close").offeredOn(Offer::AllButFezud).stepStartsWith(closeStepDefaults),
        text("system.text", "system.text"),
        text("hardware.system.text", "system.text"),
        text("system.password", "system.password"),
        text("hardware.system.password", "system.password"),
        tool("system.multimedia", "system.multimedia")
            .editedBy(Form::Header)
            .onCellThread()
            .startsWith(firstItem)
            .stepStartsWith(firstItem),
        Kind("system.volume", "system.multimedia")
            .offeredOn(Offer::Krezek7)
            .in(Category::Toolbox)
            .editedBy(Form::Header)
            .runBy(Runner::Knob)
            .startsWith(firstItem)
            .stepStartsWith(firstItem),
        tool("mouse.event", "mouse.event"),
        // Families of hotkeys named below a stem (presets of older profiles and knob hotkeys).
        Kind("hotkey", "system.hotkey").offeredOn(Offer::All).runBy(Runner::Executor).onAnyThread().orAnyBelow(),
        Kind("super.hotkey", "system.hotkey").offeredOn(Offer::All).runBy(Runner::Executor).orAnyBelow(),
        Kind("com.velmora.kexora.knob.hotkey", "system.hotkey")
            .offeredOn(Offer::All)
            .runBy(Runner::Executor)
            .onAnyThread()
            .orAnyBelow(),

        quick("quickcontrol.sleep", "quickcontrol").onCellThread(),
        // These four type shortcuts of another desktop (display switch, dictation, the emoji panel,
        // the notification list) that desktops here share no counterpart of.
        quick("hotkey.quickcontrol.switchscreen", "quickcontrol").notListedHere(),
        quick("hotkey.quickcontrol.speechrecognition", "quickcontrol").notListedHere(),
        quick("hotkey.quickcontrol.displaydesktop", "quickcontrol").alsoWithDefaultProfiles(),
        quick("hotkey.quickcontrol.mute", "quickcontrol"),
        quick("hotkey.quickcontrol.volumedown", "quickcontrol"),
        quick("hotkey.quickcontrol.volumeup", "quickcontrol"),
        // The key shows whether the microphone is muted, so it runs beside its cell.
        quick("quickcontrol.microphone", "quickcontrol").editedBy(Form::Own).onCellThread(),
        quick("quicktool.calculator", "quicktool").alsoWithDefaultProfiles(),
        quick("hotkey.quicktool.emoticons", "quicktool").notListedHere(),
        quick("hotkey.quicktool.notification", "quicktool").notListedHere(),
        quick("hotkey.quicktool.taskmanager", "quicktool").alsoWithDefaultProfiles(),
        quick("quicktool.controlpanel", "quicktool").alsoWithDefaultProfiles(),
        quick("quicktool.mail", "quicktool").offeredOn(Offer::Never).alsoWithDefaultProfiles(),
        quick("quicktool.music", "quicktool").offeredOn(Offer::Never).alsoWithDefaultProfiles(),
        Kind("quicktool.homepage", "quicktool").notListedHere(),
        browserKey("hotkey.browser.back").alsoWithDefaultProfiles(),
        browserKey("hotkey.browser.forward").alsoWithDefaultProfiles(),
        browserKey("hotkey.browser.refresh").alsoWithDefaultProfiles(),
        browserKey("hotkey.browser.collect"),
    })
