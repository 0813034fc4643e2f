#include "kxlibrary/dataformatconversion.h"

#include <QBuffer>
#include <QTransform>
#include <QtDebug>

#include <cmath>

QByteArray DataFormatConversion::QImageToQByteArray(const QImage &image, const QByteArray &format, int quality,
                                                    bool rotate, double angle, bool horizontalMirror,
                                                    bool verticalMirror)
{
    if (image.isNull())
        return QByteArray();

    QImage picture = image;
    if (rotate) {
        // Quarter turns move pixels exactly, so filtering would only blur them; 24-bit pictures are
        // always turned fast.
        const bool quarterTurn = std::llround(std::fabs(angle)) % 90 == 0;
        const bool fast = quarterTurn || picture.format() == QImage::Format_RGB888;
        picture = picture.transformed(QTransform().rotate(angle),
                                      fast ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    if (horizontalMirror)
        picture = picture.mirrored(true, false);
    if (verticalMirror)
        picture = picture.mirrored(false, true);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format.constData(), quality)) {
        qCritical().noquote() << "QImageToQByteArray" << "Can't convert QImage to" << QString::fromLatin1(format);
        // A partly written file is of no use to anyone: callers treat empty bytes as failure.
        return QByteArray();
    }
    return bytes;
}

namespace {

QImage turned(const QImage &image, bool rotate, double angle, bool horizontalMirror, bool verticalMirror)
{
    QImage picture = image;
    if (rotate && std::fmod(angle, 360.0) != 0.0)
        picture = picture.transformed(QTransform().rotate(angle), Qt::FastTransformation);
    if (horizontalMirror || verticalMirror)
        picture = picture.mirrored(horizontalMirror, verticalMirror);
    return picture;
}

QByteArray rawPixels(const QImage &picture, QImage::Format format)
{
    if (picture.isNull())
        return QByteArray();
    const QImage converted = picture.convertToFormat(format);
    const int rowBytes = converted.width() * converted.depth() / 8;
    QByteArray bytes;
    bytes.reserve(rowBytes * converted.height());
    for (int y = 0; y < converted.height(); ++y) {
        const uchar *row = converted.constScanLine(y);
        if (format == QImage::Format_RGB16) {
            // QImage keeps 16-bit pixels in host order; the device reads little-endian.
            const auto *pixels = reinterpret_cast<const quint16 *>(row);
            for (int x = 0; x < converted.width(); ++x) {
                bytes.append(char(pixels[x] & 0xFF));
                bytes.append(char(pixels[x] >> 8));
            }
        } else {
            bytes.append(reinterpret_cast<const char *>(row), rowBytes);
        }
    }
    return bytes;
}

} // namespace

QByteArray DataFormatConversion::imageToBin(const QImage &image, QImage::Format format, bool rotate, double angle,
                                            bool horizontalMirror, bool verticalMirror)
{
    return rawPixels(turned(image, rotate, angle, horizontalMirror, verticalMirror), format);
}

QByteArray DataFormatConversion::imageToBin(const QString &path, QImage::Format format, bool rotate, double angle,
                                            bool horizontalMirror, bool verticalMirror)
{
    const QImage image(path);
    if (image.isNull())
        qWarning().noquote() << "imageToBin: cannot read" << path;
    return imageToBin(image, format, rotate, angle, horizontalMirror, verticalMirror);
}

QByteArray DataFormatConversion::gifToBin(const QList<QImage> &frames, int &count, QImage::Format format,
                                          bool fitToFirst, bool rotate, double angle, bool horizontalMirror,
                                          bool verticalMirror)
{
    QByteArray bytes;
    const int wanted = qMin(qMax(count, 0), int(frames.size()));
    int written = 0;
    const QSize first = frames.isEmpty() ? QSize() : frames.first().size();
    for (int i = 0; i < wanted; ++i) {
        QImage frame = frames.at(i);
        if (frame.isNull())
            break;
        if (fitToFirst && frame.size() != first)
            frame = frame.scaled(first, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        bytes += rawPixels(turned(frame, rotate, angle, horizontalMirror, verticalMirror), format);
        ++written;
    }
    count = written;
    return bytes;
}
