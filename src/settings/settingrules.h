#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QSize>
#include <QString>
#include <QStringList>

// The settings dialog's rules that need no widget: language lists, rotation and screen-off
// conversions, firmware gates, boot-logo resolutions, the store-cache edit of the OBS Studio
// switch and the profile folders of one device. Pure functions, so they are tested directly.
namespace SettingRules {

// ---- Language --------------------------------------------------------------------------------
// The entries the language box shows for an edition (each in its own language), after the
// device rule: editions that follow it offer only Chinese while the current model is exactly
// "Yiflan8Pro".
QStringList languageEntries(const QString &editionId, const QString &currentModel);
// The index to select for a stored index: an index beyond the list is replaced by the edition's
// replacement (some editions have none and keep it); the device rule gives 0.
int clampLanguageIndex(const QString &editionId, const QString &currentModel, int storedIndex);
// The entries the language box is refilled with when the profile panel asks: only the edition
// "Q-Vreplal" refills (every other gets none); the model "Hirvil61Mequal71V25" keeps Korean
// beside English, any other model is offered English alone.
QStringList refilledLanguageEntries(const QString &editionId, const QString &currentModel);
// The position of a shown entry in the edition's whole list (what the stored index counts);
// -1 when the list has no such entry.
int languageIndexOfEntry(const QString &editionId, const QString &currentModel, const QString &entry);
// Folder name of the default profiles of a language code: "en" and "zh", others unchanged.
QString langNameToPathName(const QString &code);
// Keyboard picture layout (0 US, 1 Japanese, 2 European) from the model and the language index.
int keyboardLayout(const QString &model, int languageIndex);

// ---- Rotation --------------------------------------------------------------------------------
int rotateIndexForAngle(int angle); // 90 -> 1, 180 -> 2, 270 -> 3, else 0
int rotateAngleForIndex(int index); // 1..3 -> index * 90, else 0

// ---- Screen-off time -------------------------------------------------------------------------
constexpr qint64 ScreenOffNever = 0;
constexpr qint64 ScreenOffFollowSystem = -10087;
// Milliseconds of a list index for a model; the model's family decides, not the list.
qint64 screenOffTimeForIndex(const QString &model, int index);
// The eight-choice (or, for the keyboard family, three-choice) index of a stored time.
int screenOffIndexForTime(const QString &model, qint64 time);
bool isKeyboardFamily(const QString &model);

// ---- Firmware --------------------------------------------------------------------------------
// First run of ASCII digits as a number; -1 when there is none or it does not fit an int.
int extractNumber(const QString &text);
// Whether the model's firmware is new enough for an online update (true for models without a
// threshold). Third dotted parts compared first, then fourth.
bool canUpdateFirmwareVersion(const QString &model, const QString &version);
// Whether the firmware row is shown for a model.
bool showsFirmwareRow(const QString &model);
// The refusal key of the update button ("UnKnowDevice", "NotOnlineDevice", "NotSupportDevice")
// or an empty text when the update may go on.
QString firmwareUpdateRefusal(bool hasDevice, const QString &toolName, bool onlineModel, bool versionOk);

// ---- Boot logo -------------------------------------------------------------------------------
// The logo picture size of a model (width, height as the caption shows them); invalid when the
// model has no boot logo.
QSize bootLogoResolution(const QString &model);
// Keyboards whose "logo" is a key picture: the caption names the key logo, numbers swapped.
bool isKeyLogoKeyboard(const QString &model);
bool isOsKeyboard(const QString &model);
// Models whose logo row depends on firmware (third part > 2 or fourth part > 11).
bool isFirmwareGatedLogoModel(const QString &model);
bool firmwareAllowsLogo(const QString &firmware);

// ---- Model rows ------------------------------------------------------------------------------
bool isPluginTabModel(const QString &model);
bool isTouchModel(const QString &model);
bool isLightStripModel(const QString &model);
bool isBrightnessWordingModel(const QString &model);
bool isToggleSwitchModel(const QString &model);
bool isSensitivityModel(const QString &model);
// Models that take the lighting-control / vibration command.
bool isLightingCommandModel(const QString &model);

// ---- OBS Studio switch -----------------------------------------------------------------------
extern const char *const ObsPluginTitle;    // "OBS Studio"
extern const char *const ObsPluginFileName; // "com.brenwick.kexora.obsstudio.kxPlugin"
// The store cache with the model added to (enabled) or removed from the OBS Studio entry's
// "device" list; an entry left without devices goes. Other members are kept.
QJsonDocument switchObsPlugin(const QJsonDocument &storeCache, const QString &model, bool enabled);
bool isObsPluginEnabled(const QJsonDocument &storeCache, const QString &model);

// ---- Reset -----------------------------------------------------------------------------------
// The profile folders directly inside `profilesFolder` whose "manifest.json" names the device
// ("DeviceUUID" and "DeviceSerialNumber", exactly). Deletes nothing.
QStringList deviceProfileFolders(const QString &profilesFolder, const QString &model, const QString &serial);

// ---- Plugin import ---------------------------------------------------------------------------
// The plugin name of a path that may be imported ("X.kxPlugin.zip" -> "X.kxPlugin", a folder
// "X.kxPlugin" or "X.takivPlugin" -> its name); empty for anything else.
QString importedPluginName(const QString &path, bool *isArchive = nullptr);

} // namespace SettingRules
