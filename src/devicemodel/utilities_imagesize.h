#pragma once

#include <QSize>
#include <QString>

namespace Utilities {

// Pixel size at which the image of one cell is composed, before it is encoded for the device.
// `controller` is the cell's controller type ("Keypad", "Knob", "TouchbarItem",
// "SecondaryScreen", "Information"), `size` the cell's own size on screen (read by a few models
// only) and `touchFlag` 1 for the items of a touch strip, else 0. Every input gives a size.
QSize getDeviceSize(const QString &model, const QString &controller, QSize size, int touchFlag);

// The large-icon setting ("KexoraIconMode/LargeIcon"), false when it was never stored.
bool useLargeIcon();

} // namespace Utilities
