/*
 * Reads and writes the settings of a cell's action, falling back to a default when a value is
 * missing or has the wrong JSON type. Small helpers do the typed lookups; many getters go through
 * subjectSettings(), while the cycle, knob group and page getters read the action record's own
 * settings. Hotkeys exist in a flat form and in a combined form with an array of entries, and
 * hotkeyEntry() hides the difference from the code that reads them. The setters change a copy of
 * the settings and store it through the record, so unrelated keys survive.
 */
#include "cell/kxactioncanvaslabel.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"

namespace {

// Gives empty text for a missing key or a value that is not a string, so a port stored as the
// number 80 reads as empty.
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

// Only a JSON true or false counts: with a default of true, a stored 0 or the text "false" still
// reads as true.
bool boolSetting(const QJsonObject &settings, const char *key, bool whenMissing)
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : whenMissing;
}

// The hotkey entry of the combined form, or the settings themselves in the flat form; null when
// the combined form has no such entry.
bool hotkeyEntry(const QJsonObject &settings, int entry, QJsonObject *result)
{
    // In the flat form the entry number is ignored, so each entry, even one out of range, reads
    // the same settings.
    if (!settings.value(QLatin1String("Coalesce")).toBool(false)) {
        *result = settings;
        return true;
    }
    // A missing "Hotkeys" or one that is not an array becomes an empty array, and then no entry is
    // found. With three entries, 0 to 2 pass and 3 fails. On failure the result is left untouched,
    // so callers must test the return value.
    const QJsonArray hotkeys = settings.value(QLatin1String("Hotkeys")).toArray();
    if (entry < 0 || entry >= hotkeys.size())
        return false;
    *result = hotkeys.at(entry).toObject();
    return true;
}

// Settings key and display text of each modifier. The row order is the order in which
// getHotkeyActionDisplayString() lists them, and emptyHotkeyEntry() writes a false for each row,
// so a new row changes both.
const char *const kModifierFields[][2] = {
    {"KeyCmd", "L-Command"},    {"RKeyCmd", "R-Command"},   {"KeyCtrl", "L-Control"},
    {"RKeyCtrl", "R-Control"},  {"KeyOption", "L-Option"},  {"RKeyOption", "R-Option"},
    {"KeyShift", "L-Shift"},    {"RKeyShift", "R-Shift"},
};

} // namespace

QJsonObject KXActionCanvasLabel::emptyHotkeyEntry()
{
    QJsonObject entry;
    // The same value getHotkeyActionKeyModifiers() falls back to, so a blank entry and a missing
    // number agree.
    entry.insert(QStringLiteral("KeyModifiers"), 65536);
    for (const auto &field : kModifierFields)
        entry.insert(QLatin1String(field[0]), false);
    // A code of -1 means no key; the display string leaves the key name out when it finds it in
    // "VKeyCode".
    entry.insert(QStringLiteral("NativeCode"), -1);
    entry.insert(QStringLiteral("QTKeyCode"), -1);
    entry.insert(QStringLiteral("VKeyCode"), -1);
    return entry;
}

// Tells which kinds keep their hotkey under keys ending in "_Mac". It matches by prefix, so longer
// UUIDs count too; the hotkeySwitch kind does not, as its UUID has "system." before "hotkey".
bool KXActionCanvasLabel::isMacKeyedHotkeyKind(const QString &uuid)
{
    return uuid.startsWith(QLatin1String("com.brenwick.kexora.hotkey"))
           || uuid.startsWith(QLatin1String("com.velmora.kexora.knob.hotkey"))
           || uuid.startsWith(QLatin1String("com.brenwick.kexora.super.hotkey"));
}

QString KXActionCanvasLabel::getWebActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

bool KXActionCanvasLabel::getWebActionIsOpenInBrowser() const
{
    return boolSetting(subjectSettings(), "openInBrowser", true);
}

QString KXActionCanvasLabel::getOpenActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

QString KXActionCanvasLabel::getOpenActionArguments() const
{
    return textSetting(subjectSettings(), "appArguments");
}

QString KXActionCanvasLabel::getCloseActionUrl() const
{
    return textSetting(subjectSettings(), "path");
}

QString KXActionCanvasLabel::getTextActionText() const
{
    return textSetting(subjectSettings(), "pastedText");
}

bool KXActionCanvasLabel::getTextActionIsSendingEnter() const
{
    return boolSetting(subjectSettings(), "isSendingEnter", false);
}

bool KXActionCanvasLabel::getTextActionUseCopyAndPaste() const
{
    return boolSetting(subjectSettings(), "useCopyAndPaste", true);
}

int KXActionCanvasLabel::getKnobOperatingGroupActionIndex() const
{
    // The index belongs to the action itself, so it is read from the record and not through
    // subjectSettings(); the cycle getters below do the same.
    return intSetting(record().actionData.Settings, "Index", 0);
}

int KXActionCanvasLabel::getmultiactionCycleIndex() const
{
    return intSetting(record().actionData.Settings, "enablingCycle", 0);
}

int KXActionCanvasLabel::getmultiactionCycleNumberIndex() const
{
    return intSetting(record().actionData.Settings, "cycleNumber", 0);
}

int KXActionCanvasLabel::getmultiactionCycleDelayIndex() const
{
    return intSetting(record().actionData.Settings, "cycleDelay", 0);
}

int KXActionCanvasLabel::getmultiactionCycleModeIndex() const
{
    return intSetting(record().actionData.Settings, "cycleMode", 0);
}

int KXActionCanvasLabel::getMouseEventActionEventIndexKnob() const
{
    // The knob values have keys of their own, so one settings object can hold them beside the
    // values without the suffix.
    return intSetting(subjectSettings(), "mouseEventIndexKnob", -1);
}

int KXActionCanvasLabel::getMouseEventActionButtonIndexKnob() const
{
    return intSetting(subjectSettings(), "mouseButtonIndexKnob", -1);
}

int KXActionCanvasLabel::getMouseEventActionXCoordinateKnob() const
{
    // Defaults to 0, where getMouseEventActionXCoordinate() gives -1, so one test for "unset" does
    // not fit both.
    return intSetting(subjectSettings(), "xCoordinateKnob", 0);
}

int KXActionCanvasLabel::getMouseEventActionYCoordinateKnob() const
{
    return intSetting(subjectSettings(), "yCoordinateKnob", 0);
}

int KXActionCanvasLabel::getMouseEventActionAmountOfWheelMovementknob() const
{
    return intSetting(subjectSettings(), "amountOfWheelMovementknob", 0);
}

int KXActionCanvasLabel::getMouseEventActionOpenModifier() const
{
    return intSetting(subjectSettings(), "openModifier", 0);
}

int KXActionCanvasLabel::getSoundboardActionType() const
{
    return intSetting(subjectSettings(), "actionType", 0);
}

QString KXActionCanvasLabel::getSoundboardActionOutputType() const
{
    return textSetting(subjectSettings(), "outputType");
}

QString KXActionCanvasLabel::getSoundboardActionFileUrl() const
{
    return textSetting(subjectSettings(), "path");
}

int KXActionCanvasLabel::getSoundboardActionVolume() const
{
    // A stored whole number is returned as it is, with no clamping to a range.
    return intSetting(subjectSettings(), "volume", 50);
}

int KXActionCanvasLabel::getvMixShortcutActionIndex() const
{
    return intSetting(subjectSettings(), "shortcutIdx", 0);
}

QString KXActionCanvasLabel::getYouTubeChatMessage() const
{
    return textSetting(subjectSettings(), "chatmessage");
}

QString KXActionCanvasLabel::getNetworkIPAddress() const
{
    return textSetting(subjectSettings(), "networkIP");
}

QString KXActionCanvasLabel::getNetworkPort() const
{
    return textSetting(subjectSettings(), "networkPort");
}

QString KXActionCanvasLabel::getNetworkPacket() const
{
    return textSetting(subjectSettings(), "networkPacket");
}

QString KXActionCanvasLabel::getActionProfileUUID() const
{
    return textSetting(subjectSettings(), "ProfileUUID");
}

void KXActionCanvasLabel::setActionProfileUUID(const QString &uuid)
{
    QJsonObject settings = subjectSettings();
    // An unchanged UUID causes no write. A missing key reads as empty text, so setting an empty
    // UUID where there is none also ends here.
    if (settings.value(QLatin1String("ProfileUUID")).toString() == uuid)
        return;
    settings.insert(QStringLiteral("ProfileUUID"), uuid);
    record().setSettings(settings);
}

int KXActionCanvasLabel::getPageIndex() const
{
    const QJsonObject &settings = record().actionData.Settings;
    // Two fallbacks differ: a missing key gives 1, a key whose value is not a whole number gives
    // 0. The default of toInt() alone could not separate these cases.
    if (!settings.contains(QLatin1String("PageIndex")))
        return 1;
    return settings.value(QLatin1String("PageIndex")).toInt(0);
}

void KXActionCanvasLabel::setPageIndex(int index)
{
    QJsonObject settings = record().actionData.Settings;
    settings.insert(QStringLiteral("PageIndex"), index);
    record().setSettings(settings);
}

int KXActionCanvasLabel::getHotkeyActionKeyModifiers() const
{
    // There is no fallback from one key to the other: if only the other key is present, the result
    // is the default.
    const char *key = isMacKeyedHotkeyKind(record().actionData.UUID) ? "KeyModifiers_Mac" : "KeyModifiers";
    return intSetting(subjectSettings(), key, 65536);
}

// Takes the settings as an argument, so it also works on settings that are not this cell's own;
// getHotkeyActionModifierKey() passes in the cell's. An entry that cannot be found reads as a
// modifier not pressed.
bool KXActionCanvasLabel::getMultiactionItemHotkeyActionModifierKey(const QJsonObject &settings,
                                                                    const QString &field, int entry)
{
    QJsonObject source;
    if (!hotkeyEntry(settings, entry, &source))
        return false;
    return source.value(field).toBool(false);
}

int KXActionCanvasLabel::getMultiactionItemHotkeyActionCode(const QJsonObject &settings,
                                                            const QString &field, int entry)
{
    QJsonObject source;
    if (!hotkeyEntry(settings, entry, &source))
        return -1;
    // A missing field, a value of another type and a stored -1 all come out as -1, the value for
    // no key.
    const QJsonValue value = source.value(field);
    return value.isDouble() ? value.toInt(-1) : -1;
}

bool KXActionCanvasLabel::getHotkeyActionModifierKey(const QString &field, int entry) const
{
    return getMultiactionItemHotkeyActionModifierKey(subjectSettings(), field, entry);
}

int KXActionCanvasLabel::getHotkeyActionCode(const QString &field, int entry) const
{
    return getMultiactionItemHotkeyActionCode(subjectSettings(), field, entry);
}

void KXActionCanvasLabel::resetHotkeyActionSettings(int entry)
{
    QJsonObject settings = subjectSettings();
    settings.insert(QStringLiteral("Coalesce"), true);
    QJsonArray entries{emptyHotkeyEntry(), emptyHotkeyEntry(), emptyHotkeyEntry()};
    // Knobs and the switch kind keep their other hotkeys: with three stored and entry 1, entries 0
    // and 2 survive. An entry outside 0 to 2 blanks none of them. Other kinds ignore the entry
    // number and get three blank hotkeys.
    if (record().controller == QLatin1String("Knob")
        || getActionUUID() == QLatin1String("com.brenwick.kexora.system.hotkeySwitch")) {
        const QJsonArray existing = settings.value(QLatin1String("Hotkeys")).toArray();
        // Both bounds matter: a shorter stored list is padded with blanks, and anything after the
        // third entry is dropped.
        for (int i = 0; i < 3 && i < existing.size(); ++i)
            entries.replace(i, existing.at(i));
        if (entry >= 0 && entry <= 2)
            entries.replace(entry, emptyHotkeyEntry());
    }
    // Flat-form keys may stay in the settings, but with "Coalesce" now true hotkeyEntry() no
    // longer looks at them.
    settings.insert(QStringLiteral("Hotkeys"), entries);
    record().setSettings(settings);
}

QStringList KXActionCanvasLabel::getHotkeyActionDisplayString(int entry) const
{
    const bool mac = isMacKeyedHotkeyKind(record().actionData.UUID);
    const QString suffix = mac ? QStringLiteral("_Mac") : QString();
    // The "_Mac" kinds read entry 0 whatever entry was asked for.
    const int source = mac ? 0 : entry;
    QStringList parts;
    for (const auto &field : kModifierFields) {
        if (getHotkeyActionModifierKey(QLatin1String(field[0]) + suffix, source))
            parts.append(QLatin1String(field[1]));
    }
    const int code = getHotkeyActionCode(QStringLiteral("VKeyCode") + suffix, source);
    if (code == -1)
        return parts;
    // Only the low byte goes into the lookup, so a code of 0x141 is looked up as 0x41.
    const QString name = HotkeyKeyValueHandler::instance()->getKey(quint8(code & 0xFF));
    if (!name.isEmpty())
        parts.append(name);
    return parts;
}
