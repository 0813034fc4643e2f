#pragma once

#include <QByteArray>
#include <QImage>

// Conversions of pictures into the bytes that devices and files take.
class DataFormatConversion
{
public:
    // Encodes the image in the named format ("JPG", "PNG", ...) at the quality (0 to 100, -1 for
    // the writer's default), after rotating it by the angle in degrees when asked (the result grows
    // to hold the whole turned picture) and then mirroring it left to right and top to bottom as
    // asked. Empty for a null image and whenever the encoding fails.
    static QByteArray QImageToQByteArray(const QImage &image, const QByteArray &format, int quality,
                                         bool rotate, double angle, bool horizontalMirror,
                                         bool verticalMirror);
};
