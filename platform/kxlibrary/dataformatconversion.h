#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Conversions of pictures into the bytes that devices and files take.
class DataFormatConversion
{
public:
    // Encodes the image in the named format ("JPG", "PNG", ...) at the quality (0 to 100, -1 for
    // the writer's default), after rotating it by the angle in degrees when asked (the result grows
    // to hold the whole turned picture) and then mirroring it left to right and top to bottom as
    // asked. Empty for a null image and whenever the encoding fails.
    static QByteArray QImageToQByteArray(const QImage &image, const QByteArray &format, int quality, bool rotate,
                                         double angle, bool horizontalMirror, bool verticalMirror);

    // A picture with an alpha channel as PNG, written for speed: rows unfiltered and a light
    // deflate, in a fraction of the standard writer's time. The PNG decodes to exactly the pixels
    // the standard writer's PNG gives; its bytes may be more. Empty for
    // a null picture, a format it does not write (then the standard writer is the one to use) and
    // when writing fails.
    static QByteArray quickPng(const QImage &image);

    // The raw pixels a device screen takes: the picture turned by `angle` degrees clockwise when
    // `rotate` is set, mirrored as asked, converted to `format` and written row after row with
    // no padding. RGB16 pixels are 5-6-5 little-endian, RGB888 pixels R, G, B and BGR888 pixels
    // B, G, R. Empty for a null or unreadable picture.
    static QByteArray imageToBin(const QImage &image, QImage::Format format, bool rotate, double angle,
                                 bool horizontalMirror, bool verticalMirror);
    static QByteArray imageToBin(const QString &path, QImage::Format format, bool rotate, double angle,
                                 bool horizontalMirror, bool verticalMirror);
    // The raw pixels of at most `count` frames one after the other. `count` comes back as the
    // number of frames written (null frames end the list). With `fitToFirst` every frame is
    // scaled to the first frame's size, so the device can step through equal blocks.
    static QByteArray gifToBin(const QList<QImage> &frames, int &count, QImage::Format format, bool fitToFirst,
                               bool rotate, double angle, bool horizontalMirror, bool verticalMirror);
};
