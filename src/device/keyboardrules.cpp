/*
 * Makes the keyboard decisions and conversions from the arguments alone, with no shared state and
 * no order of calls to keep. The lookups by text, key number or action kind answer unknown input
 * with a neutral value: None, -1 or an empty string.
 */
#include "device/keyboardrules.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KeyboardRules {

OsChoice osChoiceFromText(const QString &text)
{
    // The match is exact and case-sensitive: "windows" gives None.
    if (text == QLatin1String("Windows"))
        return OsChoice::Windows;
    if (text == QLatin1String("Mac"))
        return OsChoice::Mac;
    return OsChoice::None;
}

QString osChoiceText(bool windows)
{
    return windows ? QStringLiteral("Windows") : QStringLiteral("Mac");
}

bool decideWebMode(const WebModeInput &input)
{
    // "Keyboard" on an entry without a keyboard manifest gives false; the current profile is not
    // asked then.
    if (!input.typeText.isEmpty())
        return input.typeText == QLatin1String("Keyboard") && input.entryIsKeyboardProfile;
    if (input.currentProfileKnown)
        return input.currentIsKeyboardProfile;
    return input.previous;
}

int skinKeyCode(int skinKey)
{
    static const int codes[SkinKeyCount] = {114, 115, 116, 117, 119, 121};
    // The range test comes first, so a bad number never reaches the table.
    return skinKey >= 0 && skinKey < SkinKeyCount ? codes[skinKey] : -1;
}

QString skinKeyLegend(int skinKey)
{
    static const char *const legends[SkinKeyCount] = {"Ins", "Home", "PgUp", "Del", "End", "PgDn"};
    return skinKey >= 0 && skinKey < SkinKeyCount ? QString::fromLatin1(legends[skinKey]) : QString();
}

LightingValues unpackLightingValues(int packed)
{
    LightingValues values;
    // Example: 0x030264 gives brightness 100, mode 2 and speed 3; bits above the third byte are
    // dropped.
    values.brightness = packed & 0xFF;
    values.mode = (packed >> 8) & 0xFF;
    values.speed = (packed >> 16) & 0xFF;
    return values;
}

QString tooltipFromLanguageFile(const QByteArray &json, const QString &actionUUID)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return QString();
    const QJsonValue entry = document.object().value(actionUUID);
    // A missing member reads as an undefined value, so this test covers it too.
    if (!entry.isObject())
        return QString();
    const QJsonValue tooltip = entry.toObject().value(QStringLiteral("Tooltip"));
    return tooltip.isString() ? tooltip.toString() : QString();
}

} // namespace KeyboardRules
