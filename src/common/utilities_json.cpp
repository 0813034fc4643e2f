/*
 * Decodes data URIs, draws random texts and ports, and helps with labels, icons, pictures and JSON
 * numbers. The two data URI readers work on a copy of the text and eat known prefixes from its
 * front with takePrefix; for images the strict standard parser runs when that yields no bytes. The
 * random functions build on one another: port and salt ask for a random text, whose characters
 * come from KXAuthDigest, as do the digest and its check.
 */
#include "common/utilities_json.h"

#include "kxlibrary/kxauthdigest.h"
#include "system/desktopentry.h"

#include <cmath>
#include <limits>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QSizePolicy>
#include <QStringList>
#include <QSysInfo>

namespace Utilities {

namespace {

// Removes at most one prefix, the first in list order that matches by exact case, and returns it.
// A text with no match stays as it is and the result is empty, which is how callers tell the two
// apart.
QString takePrefix(QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        const QLatin1String p(prefix);
        if (text.startsWith(p)) {
            text.remove(0, p.size());
            return p;
        }
    }
    return QString();
}

QByteArray percentDecoded(const QByteArray &bytes)
{
    return QByteArray::fromPercentEncoding(bytes);
}

// The standard form "data:[<media type>][;<parameter>]*[;base64],<data>". Empty when there is
// no data part.
QByteArray decodeStandardDataUri(const QString &uri)
{
    // The first comma ends the header; later ones belong to the data. In
    // "data:image/png;base64,AAAA" it is at 21, so the header is the 16 characters after "data:".
    // The caller has checked that the text starts with "data:", so the length is not negative.
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QByteArray();
    const QStringList header = uri.mid(5, comma - 5).split(QLatin1Char(';'));
    const QString data = uri.mid(comma + 1);
    // The first part is the media type's place, so "base64" counts when it is the last of at least
    // two parts.
    const bool base64 = header.size() > 1
                        && header.last().trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0;
    // Percent decoding comes first, because "+", "/" and "=" may arrive as %2B, %2F and %3D.
    if (base64)
        return QByteArray::fromBase64(percentDecoded(data.toLatin1()));
    bool latin1 = false;
    for (qsizetype i = 1; i < header.size(); ++i) {
        const QString parameter = header.at(i).trimmed();
        if (parameter.compare(QLatin1String("charset=US-ASCII"), Qt::CaseInsensitive) == 0
            || parameter.compare(QLatin1String("US-ASCII"), Qt::CaseInsensitive) == 0) {
            latin1 = true;
        }
    }
    return percentDecoded(latin1 ? data.toLatin1() : data.toUtf8());
}

} // namespace

QByteArray getImageFromDataURIScheme(const QString &dataUri)
{
    if (dataUri.isEmpty())
        return QByteArray();

    // The forms plugins have always sent: a known image type, then an optional character set,
    // then the encoding.
    QString rest = dataUri;
    takePrefix(rest, {"data:image/png;", "data:image/jpg;", "data:image/jpeg;", "data:image/bmp;",
                      "data:image/svg+xml;", "data:image/webp;", "data:image/gif;", "data:image/x-icon;"});
    QByteArray result;
    // Each later match overwrites the result. "data:image/png;charset=utf8;base64,QUJD" first
    // gives the bytes of "base64,QUJD", then, once "base64," is taken too, the final "ABC".
    const QString charset = takePrefix(rest, {"charset=US-ASCII,", "charset=utf8,", "charset=utf-8,", "charset=utf8;"});
    if (charset == QLatin1String("charset=US-ASCII,"))
        result = percentDecoded(rest.toLatin1());
    else if (!charset.isEmpty())
        result = percentDecoded(rest.toUtf8());
    // "charset=utf8;" leaves its further parameters for this step.
    const QString encoding = takePrefix(rest, {"US-ASCII,", "base64,"});
    if (encoding == QLatin1String("US-ASCII,"))
        result = percentDecoded(rest.toLatin1());
    else if (!encoding.isEmpty())
        result = QByteArray::fromBase64(rest.toLatin1()); // skips line breaks and blanks
    // No bytes means that no known form matched or that its data was empty; the standard parser
    // then starts again from the untouched text.
    if (!result.isEmpty())
        return result;

    // Any other data URI in its standard form (no parameters, other media types, parameters
    // in another order).
    if (dataUri.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return decodeStandardDataUri(dataUri);
    return percentDecoded(dataUri.mid(1).toUtf8());
}

QString getTextFromDataURIScheme(const QString &dataUri)
{
    QString rest = dataUri;
    takePrefix(rest, {"data:,", "data:text/plain,", "data:text/html,", "data:text/css,", "data:text/javascript,"});
    takePrefix(rest, {"charset=US-ASCII,", "charset=utf8,", "charset=utf-8,"});
    takePrefix(rest, {"US-ASCII,", "base64,"});
    return rest;
}

QString getRandomString(quint32 length, bool upper, bool lower, bool base64Symbols)
{
    return KXAuthDigest::randomText(length, upper, lower, base64Symbols);
}

QString getRandomString(quint32 minLength, quint32 maxLength, bool upper, bool lower, bool base64Symbols)
{
    quint32 length = maxLength;
    if (minLength <= maxLength) {
        // bounded() excludes its limit, hence the added 1: for 4 to 5 the span is 1 and bounded(2)
        // adds 0 or 1. With the full 32-bit span that sum would wrap to 0, so a plain draw is used
        // there.
        const quint32 span = maxLength - minLength;
        QRandomGenerator *random = QRandomGenerator::system();
        length = minLength + (span == 0xffffffffu ? random->generate() : random->bounded(span + 1));
    }
    return getRandomString(length, upper, lower, base64Symbols);
}

quint16 getsARandomServerPort()
{
    // Draws four or five digits until they form a usable port: "0080" is 80 and too low, "70000"
    // is too high and set to 0, and both lead to another round.
    uint port = 0;
    while (port < 1024) {
        bool ok = false;
        port = getRandomString(4, 5, false, false, false).toUInt(&ok);
        if (!ok || port > 65535)
            port = 0;
    }
    return quint16(port);
}

QString generateSalt()
{
    return getRandomString(32, true, true);
}

QString generateSecret(const QString &password, const QString &salt)
{
    return KXAuthDigest::base64Sha256(password, salt);
}

bool checkAuthenticationString(const QString &secret, const QString &challenge, const QString &authentication)
{
    return KXAuthDigest::matches(secret, challenge, authentication);
}

QString getSysInfo()
{
    return QStringLiteral("%1 %2").arg(QSysInfo::productType(), QSysInfo::productVersion());
}

bool QLabelDisplaysTextAdaptively(QLabel *label)
{
    if (!label)
        return false;
    // Starting from the label's own policy keeps the traits that are not set here.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    label->setSizePolicy(policy);
    label->setWordWrap(true);
    return true;
}

QString getApplicationFileName(const QString &path)
{
    // An entry without a name is treated like a plain file: "player.tar.gz" would show as
    // "player.tar".
    if (DesktopEntry::isDesktopFile(path)) {
        const QString name = DesktopEntry::fromFile(path, QLocale::system().name()).name();
        if (!name.isEmpty())
            return name;
    }
    return QFileInfo(path).completeBaseName();
}

QPixmap getApplicationIcon(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone needs the second test to get past
    // this point.
    if (!info.exists() && !info.isSymLink())
        return QPixmap();
    if (DesktopEntry::isDesktopFile(path)) {
        const QImage icon = DesktopEntry::fromFile(path, QLocale::system().name()).iconImage(256);
        if (!icon.isNull())
            return QPixmap::fromImage(icon);
    }
    return QFileIconProvider().icon(info).pixmap(QSize(256, 256), QIcon::Normal, QIcon::Off);
}

bool pixmapIsOnly48Bit(const QPixmap &pixmap)
{
    if (pixmap.width() < 130 || pixmap.height() < 130)
        return true;
    // In this format each pixel is one QRgb, which the cast of the line below relies on. A picture
    // of 130 x 130 has a single pixel to test, at 129, 129.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 129; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 129; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return false;
        }
    }
    return true;
}

QImage resizeImage(const QImage &image, int width, int height, const QColor &color)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage::Format format = image.format();
    // Indexed and one-bit pictures cannot be painted on; their canvas is full colour.
    if (format == QImage::Format_Invalid || format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8) {
        format = QImage::Format_ARGB32;
    }
    QImage canvas(width, height, format);
    canvas.fill(color);
    QPainter painter(&canvas);
    // The offsets turn negative for a larger image: 100 pixels on a canvas of 256 start at 78, 300
    // pixels start at -22. An image without pixels leaves just the filled canvas.
    painter.drawImage(QPoint((width - image.width()) / 2, (height - image.height()) / 2), image);
    painter.end();
    return canvas;
}

int wholeNumberOrZero(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is tested before the cast, as converting a double that does not fit an int is
    // undefined. 3.0 gives 3, while 3.5 and 3e9 give 0, which a caller cannot tell from a real 0.
    if (std::floor(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 0;
    return int(number);
}

} // namespace Utilities
