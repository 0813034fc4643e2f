#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The rules behind the device modes of a device view, kept apart from the widgets so that they
// can be checked on their own: the three-way display mode (screen saver, GIF display, keys), the
// display modes and settings keys of the Mequal71 keypads, and the models whose cell animations
// pause while the device does not show its keys.
namespace DeviceModeRules {

// ---- Three-way display mode ---------------------------------------------------------------------

// The view's mode number.
enum ModeNumber {
    ModeNone = 0,
    ModeGif = 1,
    ModeScreenSaver = 2,
    ModeKeys = 3,
};

// The command code that tells the device a mode: GIF 51 ('3'), screen saver 49 ('1'), keys 50
// ('2'); -1 for anything else.
int commandCodeForMode(int modeNumber);

// The mode a device reports with a command code (the same codes); ModeNone for other codes.
int modeForCommandCode(int code);

// Models whose cell movies and carousels stop while the device leaves its keys: always the
// fixed set, and the models of the screen-mode family when their firmware is of the newer
// generation (`newFirmware`). An empty model key is never gated.
bool isAnimationGated(const QString &modelKey, bool newFirmware);
// The fixed part of that set.
const QSet<QString> &alwaysAnimationGatedModels();

// ---- Mequal71 keypads -----------------------------------------------------------------------------

// The display modes of the keypads: the keys with their pages, the calculator key caps, the
// digit key caps.
enum DisplayMode {
    DisplayKeys = 170,
    DisplayCalculatorCaps = 187,
    DisplayDigitCaps = 204,
};

// The twelve keypad models, in the order in which their settings keys are looked up.
const QStringList &mequal71Models();
bool isMequal71Model(const QString &modelKey);

// The settings-file key under which a model keeps its display mode ("Mequal71/actionLocation",
// ...); empty for other models.
QString displayModeSettingsKey(const QString &modelKey);

// The mode to tell the device: the requested mode, or the stored one when the request is not
// positive; then its "MOD" byte (170 gives 51, 187 gives 49, 204 gives 50, other modes their low
// byte).
int modeByteToSend(int requestedMode, int storedMode);

// The skin settings keys of a model: the do-not-ask-again flag ("Mequal71/checkbox", ...) and the
// pack stored in a slot ("Mequal71/diyStyle_<slot>", ...). Empty for other models and, for the
// slot key, for a slot outside 0..4.
QString doNotAskAgainKey(const QString &modelKey);
QString packSlotKey(const QString &modelKey, int slot);

constexpr int SlotCount = 5;

// The slot a keypad moves to while the slot it shows is being overwritten: the next one, the last
// wrapping to the first.
int nextSlot(int slot);

// The key-cap picture of display mode 187 or 204 for a slot (-1 counts as 0): the user skin's
// picture ("0.png" or "0_0.png" in "<keycap folder>/<skin folder>/Keycap Skin") when
// `userSkinExists`, else the built-in picture of the slot. `userSkinFolder` is the folder that
// holds the user skin's pictures (see KeycapPack::skinFolder). Empty for other display modes.
QString keycapPicturePath(int displayMode, int slot, const QString &userSkinFolder, bool userSkinExists);

} // namespace DeviceModeRules
