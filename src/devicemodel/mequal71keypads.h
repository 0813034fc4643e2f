#pragma once

#include <QString>

// The settings keys of the Mequal71 keypads. Each model keeps its display mode, its
// do-not-ask-again flag and its key-cap packs under groups of its own; the groups do not always
// match ("ZETOL" against "ZETOLMequal71").
namespace Mequal71Keypads {

constexpr int SlotCount = 5;

// Whether the model is one of the keypads (exact, case-sensitive model key).
bool isKeypad(const QString &modelKey);

// "Mequal71/actionLocation", ...; empty for other models.
QString displayModeSettingsKey(const QString &modelKey);
// "Mequal71/checkbox", ...; empty for other models.
QString doNotAskAgainKey(const QString &modelKey);
// "Mequal71/diyStyle_<slot>", ...; empty for other models and for a slot outside 0..4.
QString packSlotKey(const QString &modelKey, int slot);

// "Mequal71/uploaded_<slot>_<serial>", ...: what the program last wrote into that slot of that
// keypad; empty for other models, a slot outside 0..4 and an empty serial.
QString uploadedStyleKey(const QString &modelKey, const QString &serial, int slot);

// Whether the keypad ships built-in key-cap styles in its slots (all but "Povok53S1").
bool hasBuiltInStyles(const QString &modelKey);
// The name a slot's built-in style is listed by, in the interface language ("Style 1" for slot 0).
QString builtInStyleName(int slot);

} // namespace Mequal71Keypads
