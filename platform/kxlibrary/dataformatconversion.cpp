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
