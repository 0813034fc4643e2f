#pragma once

#include <QString>

// The model groups the device canvas branches on. Model keys are compared exactly and
// case-sensitively (some keys end in a blank on purpose); the device family comes from the
// device datasheet.
namespace CanvasDeviceGroups {

// What a view does with its left/right page-switch buttons.
enum class LeftRightSwitch { Leave, Show, Hide };

// How the view of a model is laid out; `supported` false means the model gets no view.
struct ViewLayout
{
    bool supported = false;
    int orientation = -1;   // the view's display direction: 2, 0 or 3
    LeftRightSwitch leftRight = LeftRightSwitch::Leave;
};

// The layout of a new view of the model (families 10 and 13 are accepted beside the lists).
ViewLayout viewLayout(const QString &modelKey);
// The switch rule applied each time a view becomes the current one.
LeftRightSwitch leftRightSwitch(const QString &modelKey);

// Keyboards with a web settings page.
bool isKeyboardFamily(const QString &modelKey);
// The models with a screen-saver mode of their own; they keep their screen on at a lock.
bool isScreenSaverFamily(const QString &modelKey);
// Models that resend their stored background when the device becomes ready (family 10 too).
bool isReadyBackgroundModel(const QString &modelKey);
// Models that resend their stored background when an open device is taken over.
bool isTakeOverBackgroundModel(const QString &modelKey);
// Models whose stored display mode is told to the device after connecting.
bool isModeModel(const QString &modelKey);
// The two model keys one device answers to, decided by its firmware.
bool isTwoFirmwareModel(const QString &modelKey);
// Devices whose firmware generation is read on connection, by USB ids.
bool isFirmwareCheckDevice(int vendorId, int productId);

// The two-firmware models: the firmware is the newer one unless its text holds "V2."; the model
// key that fits a firmware generation.
bool isNewerTwoFirmware(const QString &firmwareVersion);
QString twoFirmwareModelKey(bool newer);

// The style sheet of the canvas for an edition key.
QString styleSheetResource(const QString &editionKey);

} // namespace CanvasDeviceGroups
