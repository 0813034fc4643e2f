#pragma once

#include <QString>
#include <QStringList>

// Which device models have a capability. Model keys are compared whole and exactly.
namespace Utilities {

// Lists of model keys, in a fixed order, built anew on every call. Callers test membership
// with an exact comparison.
QStringList getSupportAdjustLED();               // keyboard key lights
QStringList getSupportAdjustBrightnessDevices(); // screen brightness
QStringList getSupportGetDeviceVersionDevices(); // firmware version can be read
QStringList getSupportPagesDevices();            // pages

// The highest brightness, in percent, the model's keys and its light strip take: 100 unless
// the model is one that shines less. The settings' sliders and the brightness keys stop there.
int maximumKeyBrightness(const QString &model);
int maximumLedBrightness(const QString &model);

// Whether the device shows the uploaded logo right after an upload.
bool isSupportDisplayLogoAfterUpload(const QString &model);

// Whether the device can play animated key images. `firmwareVersion` is the version the
// connected device reports (empty when none is connected). Some models decide by the newer-
// firmware flag of the Tonfov62D family: with `serial` that device's own flag is used when one
// was recorded, otherwise the flag of the family's device that connected last.
bool isSupportMotionGraphDevices(const QString &model, const QString &firmwareVersion,
                                 const QString &serial = QString());

} // namespace Utilities
