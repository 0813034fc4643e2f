#include "kxlibrary/dataformatconversion.h"

#include <QBuffer>
#include <QTransform>
#include <QtDebug>

#include <cmath>

#include <png.h>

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
        qCritical().noquote() << "QImageToQByteArray"
                              << "Can't convert QImage to" << QString::fromLatin1(format);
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

// ---- Quick PNG ----------------------------------------------------------------------------------

namespace {

// Light enough to cost little more than copying, strong enough for flat art and soft edges.
constexpr int kQuickPngLevel = 3;

void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushPngBytes(png_structp) {}

void stopPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so the jump back from libpng's error handler leaves
// nothing half destroyed; the bytes are owned by the caller.
bool writePngRows(png_structp png, png_infop info, const QImage &rgba, QByteArray *bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, bytes, appendPngBytes, flushPngBytes);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kQuickPngLevel);
    // The resolution travels as the standard writer sends it.
    if (rgba.dotsPerMeterX() > 0 || rgba.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(rgba.dotsPerMeterX()), png_uint_32(rgba.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.constScanLine(y)));
    png_write_end(png, info);
    return true;
}

} // namespace

QByteArray DataFormatConversion::quickPng(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: break;
    default: return QByteArray();
    }
    // Straight (not premultiplied) red, green, blue, alpha bytes: what the standard writer
    // writes for these formats, converted the same way.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return QByteArray();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopPng, ignorePngWarning);
    if (!png)
        return QByteArray();
    png_infop info = png_create_info_struct(png);
    QByteArray bytes;
    const bool written = info && writePngRows(png, info, rgba, &bytes);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written ? bytes : QByteArray();
}
