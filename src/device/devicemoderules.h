#pragma once

#include "devicemodel/mequal71keypads.h"

#include <QString>

// The rules behind the device modes of a device view, kept apart from the widgets so that they
// can be checked on their own: the three-way display mode (screen saver, GIF display, keys), the
// display modes of the Mequal71 keypads (their settings keys are Mequal71Keypads'), and when cell
// animations pause while the device does not show its keys.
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

// Models whose cell movies and carousels stop while the device leaves its keys: always those of
// ModelGroups::isAlwaysAnimationGatedModel, and the models of the screen-mode family when their
// firmware is of the newer generation (`newFirmware`). An empty model key is never gated.
bool isAnimationGated(const QString &modelKey, bool newFirmware);

// ---- Mequal71 keypads -----------------------------------------------------------------------------

// The display modes of the keypads: the keys with their pages, the calculator key caps, the
// digit key caps.
enum DisplayMode {
    DisplayKeys = 170,
    DisplayCalculatorCaps = 187,
    DisplayDigitCaps = 204,
};

// The mode to tell the device: the requested mode, or the stored one when the request is not
// positive; then its "MOD" byte (170 gives 51, 187 gives 49, 204 gives 50, other modes their low
// byte).
int modeByteToSend(int requestedMode, int storedMode);

constexpr int SlotCount = Mequal71Keypads::SlotCount;

// The slot a keypad moves to while the slot it shows is being overwritten: the next one, the last
// wrapping to the first.
int nextSlot(int slot);

// The key-cap picture of display mode 187 or 204 for a slot (-1 counts as 0): the user skin's
// picture ("0.png" or "0_0.png" in "<keycap folder>/<skin folder>/Keycap Skin") when
// `userSkinExists`, else the built-in picture of the slot. `userSkinFolder` is the folder that
// holds the user skin's pictures (see KeycapPack::skinFolder). Empty for other display modes.
QString keycapPicturePath(int displayMode, int slot, const QString &userSkinFolder, bool userSkinExists);

} // namespace DeviceModeRules
