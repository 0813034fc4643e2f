#include "cell/cellrecord.h"

#include "common/actionkindnames.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

namespace {

QString textSetting(const QJsonObject &settings, const char *key)
{
    return settings.value(QLatin1String(key)).toString();
}

// A missing key or a value of another JSON type gives the default; a number that is not whole
// gives the default as well.
int intSetting(const QJsonObject &settings, const char *key, int whenMissing)
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(whenMissing) : whenMissing;
}

bool boolSetting(const QJsonObject &settings, const char *key, bool whenMissing)
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : whenMissing;
}

// The hotkey entry of the combined form, or the settings themselves in the flat form; null when
// the combined form has no such entry.
bool hotkeyEntry(const QJsonObject &settings, int entry, QJsonObject *result)
{
    if (!settings.value(QLatin1String("Coalesce")).toBool(false)) {
        *result = settings;
        return true;
    }
    const QJsonArray hotkeys = settings.value(QLatin1String("Hotkeys")).toArray();
    if (entry < 0 || entry >= hotkeys.size())
        return false;
    *result = hotkeys.at(entry).toObject();
    return true;
}

const char *const kModifierFields[][2] = {
    {"KeyCmd", "L-Command"},   {"RKeyCmd", "R-Command"},   {"KeyCtrl", "L-Control"}, {"RKeyCtrl", "R-Control"},
    {"KeyOption", "L-Option"}, {"RKeyOption", "R-Option"}, {"KeyShift", "L-Shift"},  {"RKeyShift", "R-Shift"},
};

} // namespace

QJsonObject KXCellRecord::emptyHotkeyEntry()
{
    QJsonObject entry;
    entry.insert(QStringLiteral("KeyModifiers"), 65536);
    for (const auto &field : kModifierFields)
        entry.insert(QLatin1String(field[0]), false);
    entry.insert(QStringLiteral("NativeCode"), -1);
    entry.insert(QStringLiteral("QTKeyCode"), -1);
    entry.insert(QStringLiteral("VKeyCode"), -1);
    return entry;
}

QJsonObject KXCellRecord::hotkeyItem(int keyCode)
{
    QJsonObject item = emptyHotkeyEntry();
    item.insert(QStringLiteral("VKeyCode"), keyCode);
    return item;
}

bool KXCellRecord::isMacKeyedHotkeyKind(const QString &uuid)
{
    return uuid.startsWith(ActionKinds::kHotkeyFamily) || uuid.startsWith(ActionKinds::kKnobHotkeyFamily)
           || uuid.startsWith(ActionKinds::kSuperHotkeyFamily);
}

QString KXCellRecord::getWebActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

bool KXCellRecord::getWebActionIsOpenInBrowser() const
{
    return boolSetting(subjectSettings(), "openInBrowser", true);
}

QString KXCellRecord::getOpenActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

QString KXCellRecord::getOpenActionArguments() const
{
    return textSetting(subjectSettings(), "appArguments");
}

QString KXCellRecord::getCloseActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

QString KXCellRecord::getTextActionText() const
{
    return textSetting(subjectSettings(), "pastedText");
}

bool KXCellRecord::getTextActionIsSendingEnter() const
{
    return boolSetting(subjectSettings(), "isSendingEnter", false);
}

bool KXCellRecord::getTextActionUseCopyAndPaste() const
{
    return boolSetting(subjectSettings(), "useCopyAndPaste", true);
}

int KXCellRecord::getKnobOperatingGroupActionIndex() const
{
    return intSetting(actionData.Settings, "Index", 0);
}

int KXCellRecord::getmultiactionCycleIndex() const
{
    return intSetting(actionData.Settings, "enablingCycle", 0);
}

int KXCellRecord::getmultiactionCycleNumberIndex() const
{
    return intSetting(actionData.Settings, "cycleNumber", 0);
}

int KXCellRecord::getmultiactionCycleDelayIndex() const
{
    return intSetting(actionData.Settings, "cycleDelay", 0);
}

int KXCellRecord::getmultiactionCycleModeIndex() const
{
    return intSetting(actionData.Settings, "cycleMode", 0);
}

int KXCellRecord::getMouseEventActionEventIndexKnob() const
{
    return intSetting(subjectSettings(), "mouseEventIndexKnob", -1);
}

int KXCellRecord::getMouseEventActionButtonIndexKnob() const
{
    return intSetting(subjectSettings(), "mouseButtonIndexKnob", -1);
}

int KXCellRecord::getMouseEventActionXCoordinateKnob() const
{
    return intSetting(subjectSettings(), "xCoordinateKnob", 0);
}

int KXCellRecord::getMouseEventActionYCoordinateKnob() const
{
    return intSetting(subjectSettings(), "yCoordinateKnob", 0);
}

int KXCellRecord::getMouseEventActionAmountOfWheelMovementknob() const
{
    return intSetting(subjectSettings(), "amountOfWheelMovementknob", 0);
}

int KXCellRecord::getMouseEventActionOpenModifier() const
{
    return intSetting(subjectSettings(), "openModifier", 0);
}

int KXCellRecord::getSoundboardActionType() const
{
    return intSetting(subjectSettings(), "actionType", 0);
}

QString KXCellRecord::getSoundboardActionOutputType() const
{
    return textSetting(subjectSettings(), "outputType");
}

QString KXCellRecord::getSoundboardActionFileUrl() const
{
    return textSetting(subjectSettings(), "path");
}

int KXCellRecord::getSoundboardActionVolume() const
{
    return intSetting(subjectSettings(), "volume", 50);
}

int KXCellRecord::getvMixShortcutActionIndex() const
{
    return intSetting(subjectSettings(), "shortcutIdx", 0);
}

QString KXCellRecord::getYouTubeChatMessage() const
{
    return textSetting(subjectSettings(), "chatmessage");
}

QString KXCellRecord::getNetworkIPAddress() const
{
    return textSetting(subjectSettings(), "networkIP");
}

QString KXCellRecord::getNetworkPort() const
{
    return textSetting(subjectSettings(), "networkPort");
}

QString KXCellRecord::getNetworkPacket() const
{
    return textSetting(subjectSettings(), "networkPacket");
}

QString KXCellRecord::getActionProfileUUID() const
{
    return textSetting(subjectSettings(), "ProfileUUID");
}

void KXCellRecord::setActionProfileUUID(const QString &uuid)
{
    QJsonObject settings = subjectSettings();
    if (settings.value(QLatin1String("ProfileUUID")).toString() == uuid)
        return;
    settings.insert(QStringLiteral("ProfileUUID"), uuid);
    setSettings(settings);
}

int KXCellRecord::getPageIndex() const
{
    const QJsonObject &settings = actionData.Settings;
    if (!settings.contains(QLatin1String("PageIndex")))
        return 1;
    return settings.value(QLatin1String("PageIndex")).toInt(0);
}

void KXCellRecord::setPageIndex(int index)
{
    QJsonObject settings = actionData.Settings;
    settings.insert(QStringLiteral("PageIndex"), index);
    setSettings(settings);
}

int KXCellRecord::getHotkeyActionKeyModifiers() const
{
    const char *key = isMacKeyedHotkeyKind(actionData.UUID) ? "KeyModifiers_Mac" : "KeyModifiers";
    return intSetting(subjectSettings(), key, 65536);
}

bool KXCellRecord::getMultiactionItemHotkeyActionModifierKey(const QJsonObject &settings, const QString &field,
                                                             int entry)
{
    QJsonObject source;
    if (!hotkeyEntry(settings, entry, &source))
        return false;
    return source.value(field).toBool(false);
}

int KXCellRecord::getMultiactionItemHotkeyActionCode(const QJsonObject &settings, const QString &field, int entry)
{
    QJsonObject source;
    if (!hotkeyEntry(settings, entry, &source))
        return -1;
    const QJsonValue value = source.value(field);
    return value.isDouble() ? value.toInt(-1) : -1;
}

bool KXCellRecord::getHotkeyActionModifierKey(const QString &field, int entry) const
{
    return getMultiactionItemHotkeyActionModifierKey(subjectSettings(), field, entry);
}

int KXCellRecord::getHotkeyActionCode(const QString &field, int entry) const
{
    return getMultiactionItemHotkeyActionCode(subjectSettings(), field, entry);
}

void KXCellRecord::resetHotkeyActionSettings(int entry)
{
    QJsonObject settings = subjectSettings();
    settings.insert(QStringLiteral("Coalesce"), true);
    QJsonArray entries{emptyHotkeyEntry(), emptyHotkeyEntry(), emptyHotkeyEntry()};
    if (controller == QLatin1String("Knob") || getActionUUID() == ActionKinds::kHotkeySwitch) {
        const QJsonArray existing = settings.value(QLatin1String("Hotkeys")).toArray();
        for (int i = 0; i < 3 && i < existing.size(); ++i)
            entries.replace(i, existing.at(i));
        if (entry >= 0 && entry <= 2)
            entries.replace(entry, emptyHotkeyEntry());
    }
    settings.insert(QStringLiteral("Hotkeys"), entries);
    setSettings(settings);
}

QStringList KXCellRecord::getHotkeyActionDisplayString(int entry) const
{
    const bool mac = isMacKeyedHotkeyKind(actionData.UUID);
    const QString suffix = mac ? QStringLiteral("_Mac") : QString();
    const int source = mac ? 0 : entry;
    QStringList parts;
    for (const auto &field : kModifierFields) {
        if (getHotkeyActionModifierKey(QLatin1String(field[0]) + suffix, source))
            parts.append(QLatin1String(field[1]));
    }
    const int code = getHotkeyActionCode(QStringLiteral("VKeyCode") + suffix, source);
    if (code == -1)
        return parts;
    const QString name = HotkeyKeyValueHandler::instance()->getKey(quint8(code & 0xFF));
    if (!name.isEmpty())
        parts.append(name);
    return parts;
}
