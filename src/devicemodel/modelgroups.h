#pragma once

#include <QString>

// The named groups of model keys that the application's behaviour branches on, each defined once.
// Every test compares the whole model key exactly: letter case, trailing blanks ("Kvasal-Krezek7 "
// is a key of its own) and the en dash in "DAQUO–Horxek32" count. An empty key (no device)
// belongs to no group. Groups that also take a whole device family say so.
namespace ModelGroups {

// ---- Families shared by the key cell, the device view, the canvas and the main window ----------

// The screen-behind-keys models: one screen under all keys, a screen saver of their own.
bool isFeflev961Family(const QString &modelKey);
// The 32-key models, and every model of device family 10.
bool isBajem90Family(const QString &modelKey);
// The 32-key models named by key, without the family test.
bool isBajem90Model(const QString &modelKey);
// The keypads with one knob and display modes (their settings keys: Mequal71Keypads).
bool isMequal71Family(const QString &modelKey);
// The keyboards.
bool isYiflan8ProFamily(const QString &modelKey);
// Keys, knob screens that double as a touch strip, knobs.
bool isZatrek77Family(const QString &modelKey);
// Three key rows beside a large and two small knobs.
bool isKrezek7Family(const QString &modelKey);
bool isKvegev534Family(const QString &modelKey);
// Keypads with a secondary screen.
bool isSorzu9Family(const QString &modelKey);
// The Krezek7 models with two key rows and three scene buttons under them.
bool isKrezek7SceneModel(const QString &modelKey);
// The Krezek7 models, the scene models and Vubril233: the four-by-three grid with three knobs.
bool isKrezek7LayoutModel(const QString &modelKey);
// Three columns of five keys.
bool isNuvram142Family(const QString &modelKey);

// ---- Smaller groups -----------------------------------------------------------------------------

// The Zatrek77 models with a light ring on each knob (device family 8).
bool isZatrek77ProModel(const QString &modelKey);
// The Zatrek77 models without knob lights.
bool isZatrek77PlainModel(const QString &modelKey);
// The plain Zatrek77 models whose knob cells show images: all but "Povok53S3".
bool isZatrek77KnobImageModel(const QString &modelKey);

// The Vipel107 screen keypads: full-screen touch; group A of a new connection (orientation).
bool isVipel107ScreenModel(const QString &modelKey);
// The two controller models: group C of a new connection (firmware generation, orientation).
bool isTonfov62Controller(const QString &modelKey);
// The controllers, the screen keypads and "FovkerLikye12": group B of a new connection
// (firmware flag and mode 50). Group D is the Yiflan8Pro family.
bool isVipel107Model(const QString &modelKey);
// The models named by key that have separate key, screen-saver and GIF pages, and the same with
// every model of family 13.
bool isScreenModeModel(const QString &modelKey);
bool isThreeModeModel(const QString &modelKey);
// Three-mode models that always count as the older firmware in the input dispatch.
bool isAlwaysOlderFirmwareModel(const QString &modelKey);
// Views whose left/right page switch is shown, and those where it is hidden.
bool isLeftRightSwitchShownModel(const QString &modelKey);
bool isLeftRightSwitchHiddenModel(const QString &modelKey);
// Models that refuse streaming key images.
bool isStreamingRestrictedModel(const QString &modelKey);
// Models that are told to sleep and wake with the computer.
bool isSleepWakeModel(const QString &modelKey);
// Models whose cell movies and carousels always stop while the device leaves its keys.
bool isAlwaysAnimationGatedModel(const QString &modelKey);

// Models whose view refreshes only its first six cells.
bool isSixKeyModel(const QString &modelKey);
// Models whose view always commits the display after a refresh, whether or not it sent a key
// image (families 10 and 13 too).
bool isAlwaysCommitModel(const QString &modelKey);
// Models on which a knob's page change is copied to every page of the profile.
bool isPageChangeFanOutModel(const QString &modelKey);
// Models whose key images are kept while the profile changes.
bool isNoClearModel(const QString &modelKey);
// Models whose background video and picture restart after a profile change: the
// screen-behind-keys models and the 32-key models.
bool isBackgroundVideoModel(const QString &modelKey);
// Models that resend their stored background when the device becomes ready (family 10 too),
// and those that do when an open device is taken over.
bool isReadyBackgroundModel(const QString &modelKey);
bool isTakeOverBackgroundModel(const QString &modelKey);
// Models whose new profiles are themes.
bool isThemeModel(const QString &modelKey);
// The model whose new profiles hold their page list from the start (its page bar expects one).
bool isPageListModel(const QString &modelKey);
// The model that keeps a profile in its own memory.
bool isProfileMemoryModel(const QString &modelKey);
// The touch-strip models whose replica knobs are light controls: family 8 but "Fetriv730".
bool isKnobLightModel(const QString &modelKey);
// The edition's own keypad that redraws its keys once connected.
bool isRefreshOnConnectModel(const QString &editionKey, const QString &modelKey);
// The two model keys one device answers to, decided by its firmware: the newer one unless the
// firmware version holds "V2.".
bool isTwoFirmwareModel(const QString &modelKey);
bool isNewerTwoFirmware(const QString &firmwareVersion);
QString twoFirmwareModelKey(bool newer);
// Devices whose firmware generation is read on connection, by USB ids.
bool isFirmwareCheckDevice(int vendorId, int productId);

// ---- Knob execution ------------------------------------------------------------------------------

// The models whose key brightness the knob and the keys step without limits.
bool isFezud317Family(const QString &modelKey);
// The knob models whose media knob answers fast turning with direct volume changes.
bool isKnobVolumeCycleModel(const QString &modelKey);

// ---- Key picture composition --------------------------------------------------------------------

// Models whose key at column 3, row 0 is composed at 140 x 140 with its title at twice the size.
bool isDoubledTitleKeyModel(const QString &modelKey);
// The same models but "Yiflan8Pro", for pictures a plugin hands over whole.
bool isDoubledTmpImageKeyModel(const QString &modelKey);
// Models whose keys at locations 16 to 18 are composed at 80 x 80.
bool isSmallKeys16To18Model(const QString &modelKey);
// The Zatrek77 models with knob art of their own, and those whose built-in pictures have a
// "_png" variant.
bool isZatrek77ArtModel(const QString &modelKey);
bool isZatrek77PngModel(const QString &modelKey);
// The knob-art models whose volume knob and whose profile knob show that art.
bool isZatrek77VolumeKnobArtModel(const QString &modelKey);
bool isZatrek77ProfileKnobArtModel(const QString &modelKey);
// Models on which a key's page change shows the same picture on every page.
bool isPageKeyModel(const QString &modelKey);

// ---- Key image sources --------------------------------------------------------------------------

// Models whose knob pictures are wide (the icon well of a knob is 119 x 76 there).
bool isWideKnobModel(const QString &modelKey);
// Models on which a page-change knob shows the same picture on every page.
bool isPageKnobModel(const QString &modelKey);

} // namespace ModelGroups
