#pragma once

#include <QSize>
#include <QString>

// Which models take a GIF boot logo or screensaver into their own memory, and in which form.
// Model keys are compared exactly.
namespace UploadModelGroups {

// Models whose current firmware takes the boot logo as an MJPEG movie.
bool isVideoLogoModel(const QString &model);
// Video-logo models whose movie must stay within 5,242,880 bytes and whose movie transfer is
// interrupted when the window closes during it.
bool isSizeLimitedVideoModel(const QString &model);
// The exact GIF size a frame-way logo must have; invalid when the model takes no frame logo.
// `newFirmware` is the device's firmware flag (video-logo models leave the frame way with it).
QSize frameLogoSize(const QString &model, bool newFirmware);
// Models whose screensaver button opens the three-slot still-picture window (the others of
// origin type 13 open the four-slot window with its movie slot).
bool usesStillScreensaverWindow(const QString &model);
// Origin-type-13 devices: four screensaver slots (a movie and three 320 x 480 stills).
bool isKepov373Family(const QString &model);

} // namespace UploadModelGroups
