#include "devicemodel/cataloguemodels.h"

#include "devicemodel/cataloguemodels_tables.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/devicedatasheet.h"

#include <QHash>

namespace CatalogueModels {

namespace {

QString full(const char *shortType)
{
    const QString type = QString::fromUtf8(shortType);
    return type.startsWith(QLatin1String("com.")) ? type : QStringLiteral("com.brenwick.kexora.") + type;
}

enum class Offer {
    All, AllButFezud, AllButFujum, Vmix, Obs, YouTube, SuperHotkey, Network, PlainText,
    Brightness, DevSleep, Led, QuickControls, Browser, Krezek7
};

const QHash<QString, Offer> &offerTable()
{
    static const QHash<QString, Offer> table = [] {
        QHash<QString, Offer> t;
        const auto add = [&t](Offer offer, std::initializer_list<const char *> types) {
            for (const char *type : types)
                t.insert(full(type), offer);
        };
        add(Offer::All, {"profile.openchild", "profile.rotate", "system.website", "system.hotkey",
                         "super.hotkey", "hotkey", "com.velmora.kexora.knob.hotkey", "system.open",
                         "system.openApps", "system.text", "system.password", "system.multimedia",
                         "mouse.event", "hardware.system.hotkey", "hardware.system.text",
                         "hardware.system.password", "touchbar.dispatchcenter", "touchbar.focusonsearch",
                         "touchbar.siri", "touchbar.notificationcenter", "touchbar.dndmode",
                         "touchbar.screenshot", "touchbar.dictation", "touchbar.inputmethod",
                         "touchbar.launchpad", "touchbar.showdesktop", "touchbar.desktopsaver",
                         "touchbar.screenlock", "touchbar.sleep", "touchbar.increasescreenbrightness",
                         "touchbar.decreasescreenbrightness", "touchbar.previoustrack",
                         "touchbar.fastrewind", "touchbar.playpause", "touchbar.fastforward",
                         "touchbar.nexttrack", "touchbar.volumeup", "touchbar.volumedown",
                         "touchbar.mute", "touchbar.volume", "touchbar.screen.brightness",
                         "multiactions.routine", "multiactions.random", "multiactions.LunBo",
                         "multiactions.toggle", "multiactions.ActionWheel", "multiactions.ActionTrigger",
                         "page.previous", "page.next", "page.change", "page.goto", "page.indicator",
                         "system.hotkeySwitch", "discord.mute", "discord.deaf", "discord.voicechannel",
                         "discord.textchannel", "discord.notice", "discord.userVolumeControl",
                         "discord.action1", "discord.setDevices", "com.brenwick.stream.memory",
                         "com.brenwick.stream.cpu", "com.brenwick.stream.cpu.temperature",
                         "com.brenwick.stream.Cpu_Clock", "com.brenwick.stream.Cpu_Package_Power",
                         "com.brenwick.stream.NetWork", "com.brenwick.stream.PhysicalDisk",
                         "com.brenwick.stream.Gpu_Temperature", "com.brenwick.stream.Gpu_Core_Clock",
                         "com.brenwick.stream.Gpu_Core_Usage", "com.brenwick.stream.Gpu_Memory_Clock",
                         "com.brenwick.stream.Gpu_Memory_Usage"});
        add(Offer::AllButFezud, {"system.close"});
        add(Offer::AllButFujum, {"soundboard.playaudio", "soundboard.stopaudioplay"});
        add(Offer::Vmix, {"vmix.shortcut"});
        add(Offer::Obs, {"obsstudio.record", "obsstudio.stream", "obsstudio.virtualcamera",
                         "obsstudio.scene", "obsstudio.source", "obsstudio.mixeraudio",
                         "obsstudio.studiomode", "obsstudio.screenshot", "obsstudio.transition",
                         "obsstudio.shortcutup", "obsstudio.shortcutdn"});
        add(Offer::YouTube, {"youtube.chatmessage", "youtube.viewers"});
        add(Offer::SuperHotkey, {"system.super.hotkey"});
        add(Offer::Network, {"network.udp"});
        add(Offer::PlainText, {"plain.text"});
        add(Offer::Brightness, {"device.brightness"});
        add(Offer::DevSleep, {"device.devsleep"});
        add(Offer::Led, {"device.yiflan8proLED+", "device.yiflan8proLED-", "device.yiflan8proLEDSPEED+",
                         "device.yiflan8proLEDSPEED-", "device.yiflan8proLEDMODECHANGE",
                         "device.yiflan8proWinqMac"});
        add(Offer::QuickControls, {"quickcontrol.sleep", "hotkey.quickcontrol.switchscreen",
                                   "hotkey.quickcontrol.speechrecognition",
                                   "hotkey.quickcontrol.displaydesktop", "hotkey.quickcontrol.mute",
                                   "hotkey.quickcontrol.volumedown", "hotkey.quickcontrol.volumeup",
                                   "quickcontrol.microphone", "quicktool.calculator",
                                   "hotkey.quicktool.emoticons", "hotkey.quicktool.notification",
                                   "hotkey.quicktool.taskmanager", "quicktool.controlpanel"});
        add(Offer::Browser, {"hotkey.browser.back", "hotkey.browser.forward", "hotkey.browser.refresh",
                             "hotkey.browser.collect"});
        add(Offer::Krezek7, {"system.KnobOperatingGroup", "system.volume"});
        return t;
    }();
    return table;
}

const QStringList &mequal71Keys()
{
    return mequal71TabModels();
}

} // namespace

const QStringList &allModels()
{
    static const QStringList list = xustor338Models() + nuvram142Models() + tonfov62DModels() + krezek7Models();
    return list;
}

QStringList without(const QStringList &list, const QStringList &keys)
{
    QStringList result;
    for (const QString &key : list) {
        if (!keys.contains(key))
            result.append(key);
    }
    return result;
}

std::optional<QStringList> offeredModels(const QString &actionUUID, const QString &editionKey)
{
    const auto found = offerTable().constFind(actionUUID);
    if (found == offerTable().constEnd())
        return std::nullopt;
    switch (found.value()) {
    case Offer::All:
        return allModels();
    case Offer::AllButFezud:
        return without(allModels(), {"Fezud317", "Fezud317-Pro", "Fezud317D"});
    case Offer::AllButFujum:
        return without(allModels(), {"Fujum583"});
    case Offer::Vmix:
        return without(allModels(), {"JITEM-ONE", "Fujum583", "Vavral471", "Flajok-81"});
    case Offer::Obs:
        return without(allModels(),
                       {"Fujum583", "Vavral471", "Flajok-81", "Kexora[Tonfov62D]", "KexoraTonfov62DCHDevice",
                        "Vipel107V3", "Vipel107V3-E", "Vipel107Pro", "Vipel107Pro-E", "ZETOLVipel107V3",
                        "GukvonVipel107V3", QString::fromUtf8("DAQUO–Horxek32"), "Jobram72E", "FovkerLikye12",
                        "Kepov373", "Feflev961", "Givram562E", "ZETOLGivram562"});
    case Offer::YouTube:
        return without(allModels(), youtubeRemovedModels());
    case Offer::SuperHotkey: {
        QStringList list = superHotkeyModels();
        if (editionKey == QLatin1String("Sadriv"))
            list.append(QStringLiteral("Brukvo436V3"));
        return list;
    }
    case Offer::Network:
        return QStringList{QStringLiteral("Kexora[Beprav205]")};
    case Offer::PlainText:
        return jubun170Models();
    case Offer::Brightness:
        return Utilities::getSupportAdjustBrightnessDevices();
    case Offer::DevSleep:
        return without(Utilities::getSupportAdjustBrightnessDevices(),
                       {"GukvonVipel107V3", QString::fromUtf8("DAQUO–Horxek32"), "Jobram72E"});
    case Offer::Led:
        return Utilities::getSupportAdjustLED();
    case Offer::QuickControls:
        return without(nuvram142Models() + tonfov62DModels(), {"Drazuk639"});
    case Offer::Browser:
        return nuvram142Models();
    case Offer::Krezek7:
        return krezek7Models();
    }
    return std::nullopt;
}

bool isMequal71Group(const QString &modelKey)
{
    return mequal71Keys().contains(modelKey);
}

bool isYiflan8ProGroup(const QString &modelKey)
{
    static const QStringList keys = {"Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"};
    return keys.contains(modelKey);
}

TabGroup tabGroup(const QString &modelKey)
{
    if (modelKey.isEmpty())
        return TabGroup::None;
    const int family = static_cast<int>(DeviceDatasheet::getOriginType(modelKey));
    if (keypadTabModels().contains(modelKey) || family == 10 || family == 13)
        return TabGroup::KeypadOnly;
    if (informationTabModels().contains(modelKey))
        return TabGroup::KeypadAndInformation;
    if (knobTabModels().contains(modelKey))
        return TabGroup::KeypadAndKnob;
    if (secondaryScreenTabModels().contains(modelKey))
        return TabGroup::SecondaryScreenOnly;
    if (mequal71TabModels().contains(modelKey))
        return TabGroup::Mequal71;
    return TabGroup::None;
}

} // namespace CatalogueModels
