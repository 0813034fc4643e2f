#pragma once

#include "common/actionkindnames.h"

#include <QByteArray>
#include <QString>

// The rules behind the keyboard functions of a device view (the Yiflan8Pro keyboards: web
// settings mode, Windows/Mac layout, key-cap skin keys, tool tips), kept apart from the widgets.
namespace KeyboardRules {

// The action kind of the Windows/Mac cell: state 0 Windows, state 1 Mac.
inline QString winMacActionUUID()
{
    return ActionKinds::kYiflan8ProWinOrMac;
}

// The OS choice of the settings dialog's keyboard system box.
enum class OsChoice { None, Windows, Mac };
OsChoice osChoiceFromText(const QString &text);
QString osChoiceText(bool windows);

// What decides the web mode when a profile becomes current.
struct WebModeInput
{
    QString typeText;                      // the profile entry's type text (its display name)
    bool entryIsKeyboardProfile = false;   // the entry's manifest has "IsKeyBoard"
    bool currentProfileKnown = false;      // a page bar gives a current main profile path
    bool currentIsKeyboardProfile = false; // that profile's manifest has "IsKeyBoard"
    bool previous = false;                 // the flag as it stands
};

// A type text decides on its own: "Keyboard" with a keyboard manifest turns web mode on, any
// other text off. Without a type text the current profile decides, when it is known; otherwise
// the flag keeps its value.
bool decideWebMode(const WebModeInput &input);

// The skin keys a key-cap skin fills: the macOS key code of skin key n (0 to 5) is 114, 115,
// 116, 117, 119, 121. -1 beyond the sixth: a keyboard has six skin keys, further cells get none.
constexpr int SkinKeyCount = 6;
int skinKeyCode(int skinKey);
// The legend of the key skin key n types, as a keyboard prints it: "Ins", "Home", "PgUp", "Del",
// "End", "PgDn"; empty beyond the sixth.
QString skinKeyLegend(int skinKey);

// The reported keyboard values packed in one integer: lighting brightness in the low byte, mode
// in the middle byte, speed in the high byte.
struct LightingValues
{
    int brightness = 0;
    int mode = 0;
    int speed = 0;
};
LightingValues unpackLightingValues(int packed);

// The tool tip of one action in the JSON text of a plugin's language file: the string member
// "Tooltip" of the object member named by the action kind; empty when either is missing or not of
// that type, or the text is not a JSON object.
QString tooltipFromLanguageFile(const QByteArray &json, const QString &actionUUID);

} // namespace KeyboardRules
