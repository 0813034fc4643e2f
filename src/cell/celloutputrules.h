#pragma once

#include <QImage>
#include <QString>

// The pure rules of a cell's device pictures: byte limits, the pressed-key and overlay drawings,
// the hold picture's place. The cell calls them; tests call them without a cell or a device.
namespace CellOutput {

// Encoded size limits: a still picture may take more than a frame of an animation.
constexpr int kStillByteLimit = 9000;
constexpr int kFrameByteLimit = 3000;
// The key index that addresses the whole screen.
constexpr int kFullScreenKeyIndex = 170;
// The keyboards' hold pictures are this many pixels square.
constexpr int kHoldPictureSize = 55;

// The pressed look: the picture shrunk to 80 % (60 % on the screen-behind-keys models), ignoring
// its aspect ratio, centred on a transparent canvas of the picture's size.
QImage pressedKeyImage(const QImage &picture, bool screenBehindKeys);

// The picture with an alert or OK mark stretched over it; scaled shows the marked picture at
// 80 % inside the key, like the pressed look.
QImage markedImage(const QImage &picture, const QImage &mark, bool scaled);

// The hold picture of a state picture name: "<plugin folder>/<name>_hold.jpg" when that file
// exists inside the plugin folder; empty otherwise (names leading out of the folder included).
QString holdPicturePath(const QString &pluginFolder, const QString &imageName);
// The hold picture at that path, kHoldPictureSize pixels square; null (and a log line) when the
// file cannot be read. Read once per file as it is and kept: a key pressed again takes it.
QImage holdPicture(const QString &path);

} // namespace CellOutput
