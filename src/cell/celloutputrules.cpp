/*
 * Draws the variants of a key picture that a device shows (pressed, marked, held) and finds the
 * hold picture's file. Each drawing works on a new canvas and leaves the caller's picture
 * untouched; a null picture comes back as a null image. Pressed looks and shrunk hold pictures are
 * kept in two process-wide locked caches, both keyed by the source image's cache key, so changed
 * pixels lead to a new entry. For a hold picture, the path is resolved first and then handed to
 * the reader, which does not check the folder again.
 */
#include "cell/celloutputrules.h"

#include "cell/cellimagecompose.h"
#include "common/lockedcache.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace CellOutput {

namespace {

// Pressed looks made lately, by the picture's cache key (new with every change to its pixels) and
// the kind of key: a key pressed again shows the look made the first time.
LockedCache<QPair<qint64, bool>, QImage> &pressedLooks()
{
    static LockedCache<QPair<qint64, bool>, QImage> looks(4 * 1024);
    return looks;
}

QImage drawPressedLook(const QImage &picture, bool screenBehindKeys);

} // namespace

QImage pressedKeyImage(const QImage &picture, bool screenBehindKeys)
{
    if (picture.isNull())
        return QImage();
    // The flag is part of the key because one picture has two looks, one for each shrink factor.
    const QPair<qint64, bool> key(picture.cacheKey(), screenBehindKeys);
    QImage look;
    if (pressedLooks().find(key, &look))
        return look;
    // No lock spans the lookup and the store, so two threads may both draw the same look; the
    // results are equal.
    look = drawPressedLook(picture, screenBehindKeys);
    pressedLooks().keep(key, look, look.sizeInBytes());
    return look;
}

namespace {

QImage drawPressedLook(const QImage &picture, bool screenBehindKeys)
{
    // Twice the margin plus the factor makes 1, which centres the picture. Sizes are cut to whole
    // pixels: at 72 pixels and 0.8 the picture is 57 wide and starts at 7, leaving 8 on the right.
    const double factor = screenBehindKeys ? 0.6 : 0.8;
    const double margin = screenBehindKeys ? 0.2 : 0.1;
    QImage canvas(picture.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    const QImage shrunk = picture.scaled(int(picture.width() * factor), int(picture.height() * factor),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage(int(canvas.width() * margin), int(canvas.height() * margin), shrunk);
    painter.end();
    return canvas;
}

} // namespace

QImage markedImage(const QImage &picture, const QImage &mark, bool scaled)
{
    if (picture.isNull())
        return QImage();
    // A picture without alpha gets a format that has it, or the border around the shrunk picture
    // could not be transparent.
    const QImage::Format format = picture.hasAlphaChannel() ? picture.format() : QImage::Format_ARGB32;
    if (scaled) {
        const int width = picture.width();
        const int height = picture.height();
        // Enlarging the canvas and then scaling it back shrinks picture and mark together: a 100
        // pixel picture sits at 12 on a 125 pixel canvas, which scaled to 100 shows it at 80.
        QImage canvas(int(1.25 * width), int(1.25 * height), format);
        canvas.fill(Qt::transparent);
        const int dx = (canvas.width() - width) / 2;
        const int dy = (canvas.height() - height) / 2;
        QPainter painter(&canvas);
        painter.drawImage(dx, dy, picture);
        if (!mark.isNull())
            painter.drawImage(QRect(dx, dy, width, height), mark);
        // Painting must end before the canvas is read for scaling.
        painter.end();
        return canvas.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage canvas(picture.size(), format);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(canvas.rect(), picture);
    if (!mark.isNull())
        painter.drawImage(canvas.rect(), mark);
    painter.end();
    return canvas;
}

QString holdPicturePath(const QString &pluginFolder, const QString &imageName)
{
    if (pluginFolder.isEmpty() || imageName.isEmpty())
        return QString();
    // The canonical path resolves links and ".." and is empty when the folder does not exist.
    const QString folder = QFileInfo(pluginFolder).canonicalFilePath();
    const QFileInfo file(
        QDir::toNativeSeparators(pluginFolder + QLatin1Char('/') + imageName + QStringLiteral("_hold.jpg")));
    if (folder.isEmpty() || !file.isFile())
        return QString();
    const QString canonical = file.canonicalFilePath();
    // The added slash keeps out neighbours that share a prefix: "/p/clock" does not admit
    // "/p/clock2/a_hold.jpg".
    if (!canonical.startsWith(folder + QLatin1Char('/')))
        return QString();
    return canonical;
}

QImage holdPicture(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    // The file's picture as read now (kept while the file stays as it is), and its shrunk form
    // by that picture.
    const QImage read = CellImageCompose::readPicture(path);
    if (read.isNull()) {
        qWarning().noquote() << QStringLiteral("Unreadable hold picture") << path;
        return QImage();
    }
    static LockedCache<qint64, QImage> shrunk(1024);
    QImage hold;
    // This finds an entry only while the reader returns the same kept image; a fresh decode has a
    // new cache key and is scaled anew.
    if (shrunk.find(read.cacheKey(), &hold))
        return hold;
    hold = read.scaled(kHoldPictureSize, kHoldPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shrunk.keep(read.cacheKey(), hold, hold.sizeInBytes());
    return hold;
}

} // namespace CellOutput
