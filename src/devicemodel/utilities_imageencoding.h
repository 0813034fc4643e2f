#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Utilities {

// The bytes of a cell image as the device takes them: turned by the model's fixed angle and by the
// rotation the user chose for the device, encoded as JPEG (or PNG for transparent images of a few
// models), at the highest quality whose bytes fit `limit` (callers pass 9000 for a still image,
// 3000 for a frame of an animation).
// The result never exceeds its limit: when no quality fits, the picture loses resolution (keeping
// its pixel size) until it does. An empty result means failure: the image could not be encoded
// within its limit, and nothing must be sent.
QByteArray getImageByteArrayData(const QString &model, const QString &serial, const QImage &image, int limit);

// The global key-image rotation in degrees ("RotationAngle/angle"), 0 when not stored.
int getRotationAngle();
// The rotation in degrees the user chose for one device, 0 when not stored.
qint64 getRotationAngleDevice(const QString &model, const QString &serial);

// The JPEG quality and the turn in degrees of a background picture sent to the device: 270 on the
// screen-behind-keys models and 180 elsewhere; quality 40 for "Fetriv730", 60 elsewhere.
int backgroundPictureQuality(const QString &model);
double backgroundPictureAngle(const QString &model);

// JPEG bytes for the "XUDRAK" model (empty for any other), turned by 270 degrees when `rotate` is
// 1, at the highest quality that fits `limit`; empty when nothing fits.
QByteArray getImageByteArrayDataFormat(const QString &model, const QImage &image, int rotate, int limit);

} // namespace Utilities

// The image in `format` at `quality` when that fits `limit` bytes, else empty.
QByteArray tryCompressWithFormat(const QImage &image, const char *format, int quality, int limit);

// Replaces the content of the file at `path` with `data`; failures are logged.
void writeByteArrayToFile(const QString &path, const QByteArray &data);
