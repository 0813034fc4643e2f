/*
 * Sizes, loads and paints the pictures shown on keys and knobs: it picks pixel sizes and corner
 * radii per device model, decodes picture files and data, fits them to a size, rounds corners, and
 * draws borders, strip backgrounds and the value column of a knob. Decoding and fitting share one
 * process-wide cache guarded by a mutex, and the corner masks have a second cache with its own
 * mutex. Failed decodes come back as null images, which the functions taking a picture accept and
 * mostly pass through unchanged. Functions taking a QImage reference change it in place, the
 * others return a new image.
 */
#include "cell/cellimagecompose.h"
#include "cell/titlelayout.h"

#include "common/filestamp.h"
#include "common/utilities_files.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace CellImageCompose {

namespace {

bool isSmallKeyLocation(int location)
{
    // Both ends count: 16, 17 and 18 are small keys. The number means this only on certain models,
    // so callers test the model group first.
    return location >= 16 && location <= 18;
}

// Painting needs a format QPainter can draw on; the rest of the pipeline keeps alpha.
QImage paintable(const QImage &image)
{
    // A deep copy, so that drawing on the result leaves the caller's pixels alone.
    if (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_RGB32)
        return image.copy();
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// Image extensions tried for a picture named without one, the common ones first.
const QStringList &pictureExtensions()
{
    // Built once, on first use, and then shared. The listed names that the installed image plugins
    // can read come first, followed by the other supported formats, each name once.
    static const QStringList extensions = [] {
        QStringList list = {QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp"),
                            QStringLiteral("svg")};
        const QList<QByteArray> supported = QImageReader::supportedImageFormats();
        QStringList available;
        for (const QString &extension : std::as_const(list)) {
            if (supported.contains(extension.toLatin1()))
                available.append(extension);
        }
        for (const QByteArray &format : supported) {
            const QString extension = QString::fromLatin1(format).toLower();
            if (!available.contains(extension))
                available.append(extension);
        }
        return available;
    }();
    return extensions;
}

// Declared early because fixedProportion calls it before its definition, which stands in the
// reopened unnamed namespace.
QImage fittedPicture(const QImage &image, QSize size, const QImage &background);

// Decoded pictures, so that a key picture is decoded once and not at every composition. A file is
// known by its path, modification time and size: a picture changed on disk is decoded again.
// Compiled-in resources never change. Costs are in KiB of decoded pixels.
class DecodedPictures
{
public:
    // The one cache shared by all callers; its methods take the lock themselves.
    static DecodedPictures &instance()
    {
        static DecodedPictures pictures;
        return pictures;
    }

    // False for an unknown key and for a stamp that no longer matches, in both cases leaving
    // *image untouched. A stale entry stays until keep replaces it under the same key. A true
    // result may still carry a null image, since failed decodes are kept too.
    bool find(const QString &key, qint64 modified, qint64 size, QImage *image)
    {
        // Needed even for a lookup: QCache::object reorders the entries by use, and an insert from
        // another thread could delete the entry while it is being copied.
        QMutexLocker lock(&mutex);
        const Entry *entry = files.object(key);
        if (!entry || entry->modified != modified || entry->size != size)
            return false;
        *image = entry->image;
        return true;
    }

    // QCache owns the new entry and may delete it during the insert if its cost exceeds the whole
    // budget, so the entry must not be touched afterwards. The caller goes on with its own image.
    void keep(const QString &key, qint64 modified, qint64 size, const QImage &image)
    {
        QMutexLocker lock(&mutex);
        files.insert(key, new Entry{modified, size, image}, cost(image));
    }

    bool findData(const QByteArray &bytes, QImage *image)
    {
        QMutexLocker lock(&mutex);
        const QImage *found = data.object(bytes);
        if (!found)
            return false;
        *image = *found;
        return true;
    }

    // The encoded bytes are the key and stay in memory with the entry, so their size is added to
    // the cost.
    void keepData(const QByteArray &bytes, const QImage &image)
    {
        QMutexLocker lock(&mutex);
        data.insert(bytes, new QImage(image), cost(image) + int(bytes.size() / 1024));
    }

private:
    // The two numbers are compared for equality only. readPicture mixes more than a time into
    // `modified`, and fitted pictures and resources use 0 for both.
    struct Entry
    {
        qint64 modified;
        qint64 size;
        QImage image;
    };

    // The added 1 keeps null and tiny images from being free, which would let them pile up without
    // limit. A 140x140 picture at 4 bytes a pixel has 78400 bytes and costs 1 + 76 = 77.
    static int cost(const QImage &image) { return 1 + int(image.sizeInBytes() / 1024); }

    // Guards both caches below.
    QMutex mutex;
    QCache<QString, Entry> files{24 * 1024};
    // Pictures a plugin hands over as data are sent again with every title of their key.
    QCache<QByteArray, QImage> data{8 * 1024};
};

} // namespace

// The small-key test comes second and overrides the first: a location that meets both conditions
// gets 80x80. Anything that meets neither keeps the device's own size.
QSize keyImageSize(const QString &modelKey, int location, int doubledLocation, QSize deviceSize)
{
    QSize size = deviceSize;
    if (ModelGroups::isDoubledTitleKeyModel(modelKey) && location == doubledLocation)
        size = QSize(140, 140);
    if (ModelGroups::isSmallKeys16To18Model(modelKey) && isSmallKeyLocation(location))
        size = QSize(80, 80);
    return size;
}

// Asks a different model group than keyImageSize and has no small-key case, so the two sizes can
// differ for the same key.
QSize tmpImageSize(const QString &modelKey, int location, int doubledLocation, QSize deviceSize)
{
    if (ModelGroups::isDoubledTmpImageKeyModel(modelKey) && location == doubledLocation)
        return QSize(140, 140);
    return deviceSize;
}

// The tests run from general to specific and a later one overrides an earlier one, so their order
// matters. The arithmetic is in whole pixels although a double is returned: a key 100 high gets
// 200 / 9 = 22.
double screenCornerRadius(const QString &modelKey, const QString &controller, int location, int width, int height)
{
    int r = 0;
    // Knobs of the excluded family fall to the other branch and get the key formula, which is
    // based on height.
    if (controller == QLatin1String("Knob") && !ModelGroups::isMequal71Family(modelKey))
        r = ModelGroups::isZatrek77Family(modelKey) ? 10 : width / 2;
    else
        r = (2 * height) / 9;
    if (ModelGroups::isKrezek7Family(modelKey) && location >= 10 && location <= 12)
        r = width / 2;
    if (ModelGroups::isKvegev534Family(modelKey) && isSmallKeyLocation(location))
        r = width / 2;
    // Wins over every radius worked out above, whatever the controller or location.
    if (ModelGroups::isBajem90Family(modelKey))
        return 6.0;
    return r;
}

// Unlike screenCornerRadius this goes by width, and it has a single model exception. A key item
// 126 wide gets 252 / 9 = 28, a knob item of that width 63.
int itemCornerRadius(const QString &modelKey, const QString &controller, int width)
{
    if (controller != QLatin1String("Knob"))
        return (2 * width) / 9;
    if (ModelGroups::isZatrek77Family(modelKey))
        return 10;
    return width / 2;
}

// Only fits over no background are kept, because the background is not part of the cache key. Null
// pictures are not kept either.
QImage fixedProportion(const QImage &image, QSize size, const QImage &background)
{
    // A kept picture fitted to a key's size is fitted once.
    const bool keep = background.isNull() && !image.isNull();
    // cacheKey identifies the pixel data: copies of one kept picture share it, and a changed or
    // newly decoded picture has another. That is why the stamps passed with this key can be plain
    // zeros.
    const QString key = keep ? QStringLiteral("fit|%1|%2x%3").arg(image.cacheKey()).arg(size.width()).arg(size.height())
                             : QString();
    QImage fitted;
    if (keep && DecodedPictures::instance().find(key, 0, 0, &fitted))
        return fitted;
    fitted = fittedPicture(image, size, background);
    if (keep)
        DecodedPictures::instance().keep(key, 0, 0, fitted);
    return fitted;
}

namespace {

// Scales the picture to fit inside `size` with its proportions kept and centres it: 200x100 into
// 100x100 becomes 100x50, drawn at (0, 25). A background is taken at its own size, not scaled,
// while the centring goes by `size`.
QImage fittedPicture(const QImage &image, QSize size, const QImage &background)
{
    const QImage scaled = image.isNull() ? QImage() : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas;
    if (background.isNull()) {
        canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // Shows wherever the picture does not reach: transparent for a picture with an alpha
        // channel, black for an opaque one. A null picture has no alpha channel and so yields a
        // black canvas.
        canvas.fill(image.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
    } else {
        canvas = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (scaled.isNull() || canvas.isNull())
        return canvas;
    if (background.isNull() && scaled.size() == size) {
        // The picture covers the whole canvas: laid over transparency or black, each pixel is the
        // picture's own, premultiplied. Copied so, without a painter.
        const QImage pixels = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images are 32-bit premultiplied, hence 4 bytes a pixel.
        const qsizetype row = qsizetype(size.width()) * 4;
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(canvas.scanLine(y), pixels.constScanLine(y), size_t(row));
        return canvas;
    }
    QPainter painter(&canvas);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    return canvas;
}

} // namespace

namespace {

// A picture clipped to the rounded rectangle by the painter itself.
void paintRoundCorners(QImage &image, double rx, double ry)
{
    // Starts fully transparent, so whatever the clip leaves out stays transparent. The result is
    // premultiplied ARGB whatever format came in.
    QImage target(image.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(target.rect()), rx, ry, Qt::AbsoluteSize);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.drawImage(target.rect(), image);
    painter.end();
    image = target;
}

// How much of each pixel of a picture of that size the rounded rectangle keeps, 0-255, as the
// painter's clip gives it: taken once per size and radii from a white picture clipped the same way.
struct RoundedCoverage
{
    // Guards bySize, which roundCorners may reach from several threads.
    QMutex mutex;
    QCache<QString, QByteArray> bySize{4 * 1024 * 1024}; // costs in bytes
};

// Returns one byte per pixel, row after row without padding, which is the order roundCorners walks
// it in. It is returned by value because the cached array may be evicted as soon as the lock is
// released.
QByteArray roundedCoverage(const QSize &size, double rx, double ry)
{
    static RoundedCoverage kept;
    const QString key = QStringLiteral("%1x%2|%3|%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(QString::number(rx, 'a', 13), QString::number(ry, 'a', 13));
    {
        // Held for the lookup only, not while painting. Two threads may therefore work out the
        // same mask at once; the later insert replaces the earlier with equal data.
        QMutexLocker lock(&kept.mutex);
        if (const QByteArray *known = kept.bySize.object(key))
            return *known;
    }
    QImage probe(size, QImage::Format_ARGB32_Premultiplied);
    // Opaque white has alpha 255 everywhere, so after the clip the alpha of each pixel is exactly
    // the share the clip kept.
    probe.fill(0xffffffffu);
    paintRoundCorners(probe, rx, ry);
    QByteArray coverage(qsizetype(size.width()) * size.height(), Qt::Uninitialized);
    char *out = coverage.data();
    for (int y = 0; y < size.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            *out++ = char(qAlpha(line[x]));
    }
    QMutexLocker lock(&kept.mutex);
    kept.bySize.insert(key, new QByteArray(coverage), int(coverage.size() + 64));
    return coverage;
}

} // namespace

// Leaves a null image as it is; any other comes back as premultiplied ARGB, whichever path it
// takes.
void roundCorners(QImage &image, double rx, double ry)
{
    if (image.isNull())
        return;
    const QImage::Format format = image.format();
    // Other formats and pictures above 1024 * 1024 pixels are left to the painter. That limit also
    // keeps a single mask at about 1 MiB, well inside the 4 MiB cache. The 64-bit product cannot
    // overflow for large sides.
    if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32
         && format != QImage::Format_RGB32)
        || image.width() * qint64(image.height()) > 1024 * 1024) {
        paintRoundCorners(image, rx, ry);
        return;
    }
    // The painter's clipped draw scales each (premultiplied) pixel by the clip's coverage there:
    // the same scaling from the coverage kept for the size, without painting.
    const QByteArray coverage = roundedCoverage(image.size(), rx, ry);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage target(image.size(), QImage::Format_ARGB32_Premultiplied);
    const uchar *kept = reinterpret_cast<const uchar *>(coverage.constData());
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 0; x < width;) {
            // Away from the corners whole runs of pixels are kept as they are.
            quint64 run = 0;
            // With fewer than 8 pixels left in the row, run stays 0 and they are handled singly,
            // so neither the row nor the mask is read past its end. memcpy is used because `kept`
            // may be at an unaligned address.
            if (x + 8 <= width)
                std::memcpy(&run, kept, sizeof run);
            // All 64 bits set means eight coverage bytes of 255, so eight pixels can be copied
            // untouched.
            if (run == ~quint64(0)) {
                std::memcpy(out + x, in + x, 8 * sizeof(QRgb));
                x += 8;
                kept += 8;
                continue;
            }
            // `kept` moves in step with x and is not reset per row; the mask has no padding, so it
            // stands at the next row's first byte when x reaches the width. The two extremes skip
            // the multiplication.
            const uint alpha = *kept++;
            out[x] = alpha == 255 ? in[x] : alpha == 0 ? 0u : scaledPixel(in[x], alpha);
            ++x;
        }
    }
    image = target;
}

void roundCorners(QPixmap &pixmap, double rx, double ry)
{
    if (pixmap.isNull())
        return;
    QImage image = pixmap.toImage();
    roundCorners(image, rx, ry);
    pixmap = QPixmap::fromImage(image);
}

// Draws on a copy and returns it; a null image or a width of zero or less returns the input. `a`
// is the pen width, and lines are inset by half of it to keep the stroke on the picture. With a =
// 6 on 100 pixels the lines run at 3 and 96, so the strokes cover 0 to 99.
QImage addBorder(const QImage &image, int a, const QColor &c, int style)
{
    if (image.isNull() || a <= 0)
        return image;
    QImage out = paintable(image);
    const int w = out.width();
    const int hgt = out.height();
    const int t = std::max(a / 3, 1);
    const int h = a / 2;
    const int left = h;
    const int top = h;
    const int right = w - 1 - h;
    const int bottom = hgt - 1 - h;

    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    Qt::PenStyle penStyle = Qt::SolidLine;
    if (style == BorderDash)
        penStyle = Qt::DashLine;
    else if (style == BorderDotLine)
        penStyle = Qt::DotLine;
    const QPen pen(QBrush(c), a, penStyle, Qt::RoundCap, Qt::RoundJoin);

    // The bottom and right edges are drawn last, so their colour lies on top in the two corners
    // where the colours meet.
    auto edges = [&](const QColor &topLeft, const QColor &bottomRight) {
        QPen edge = pen;
        edge.setColor(topLeft);
        painter.setPen(edge);
        painter.drawLine(QPointF(left, top), QPointF(right, top));
        painter.drawLine(QPointF(left, top), QPointF(left, bottom));
        edge.setColor(bottomRight);
        painter.setPen(edge);
        painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
        painter.drawLine(QPointF(right, top), QPointF(right, bottom));
    };

    switch (style) {
    case BorderNone: break;
    case BorderDots: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        QPainterPath path;
        path.addRoundedRect(QRectF(left + 1, top + 1, (right - left + 1) - 2, (bottom - top + 1) - 2), 5, 5,
                            Qt::AbsoluteSize);
        const qreal length = path.length();
        if (length <= 0)
            break;
        const qreal d = std::max(1.5 * a, 1.0);
        // Fits an even number of dots, at least two, evenly around the path. With a = 6, d is 9; a
        // path 360 long gives n = 360 / 18 = 20 and a spacing of 18. Since n cannot be zero, the
        // division below is defined.
        int n = int(length / (2 * d));
        if (n < 3)
            n = 2;
        n -= n % 2;
        // Normally just length / n. The minimum gap of 1 matters only on a path so short that n
        // was raised to 2.
        const qreal spacing = std::max(length / n - d, 1.0) + d;
        for (qreal p = 0; p < length; p += spacing)
            painter.drawEllipse(path.pointAtPercent(p / length), d / 3, d / 3);
        break;
    }
    case BorderDouble: {
        painter.setPen(QPen(c, t, Qt::SolidLine));
        // t / 3 is a whole-number division and is 0 for t below 3. The inner rectangle lies 2 * t
        // further in; with strokes t wide that leaves a gap of t between them.
        const QRectF r1(QPointF(t / 3, t / 3), QPointF(w - 1 - t / 3, hgt - 1 - t / 3));
        const QRectF r2 = r1.adjusted(2 * t, 2 * t, -2 * t, -2 * t);
        painter.drawRect(r1);
        painter.drawRect(r2);
        break;
    }
    case BorderRaised:
    case BorderRaisedAlt: edges(c.lighter(150), c.darker(150)); break;
    case BorderSunken:
    case BorderSunkenAlt: edges(c.darker(150), c.lighter(150)); break;
    // Dashed and dotted lines come here too, told apart by the pen style set above. An unknown
    // style draws a solid frame.
    default:
        painter.setPen(pen);
        painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        break;
    }
    painter.end();
    return out;
}

// Colour and picture are first painted together at full strength, then faded as one layer. Fading
// them separately would let the colour show through the picture.
QImage stripBackgroundLayer(QSize size, const QColor &colour, int transparency, const QImage &picture)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(colour);
    QImage g = picture;
    // Only the width decides: a narrower picture is stretched to the whole strip without keeping
    // its proportions, while a wider one is centred and cut off at the edges.
    if (!g.isNull() && g.width() < size.width())
        g = g.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&canvas);
        if (!g.isNull())
            painter.drawImage(QPoint((size.width() - g.width()) / 2, (size.height() - g.height()) / 2), g);
    }
    const int t = std::clamp(transparency, 0, 100);
    QImage layer(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    // Transparency 30 gives an opacity of 0.7; 100 leaves the layer fully transparent.
    painter.setOpacity((100 - t) / 100.0);
    painter.drawImage(0, 0, canvas);
    return layer;
}

// Multiplies before dividing and rounds down: 55 on a track of 60 gives 3300 / 100 = 33, and 1
// gives 0.
int progressBarWidth(int value, int track)
{
    return std::clamp(value, 0, 100) * track / 100;
}

// A negative value stands for unknown.
QString knobValueText(int value)
{
    return value < 0 ? QStringLiteral("?") : QString::number(value) + QLatin1Char('%');
}

namespace {

// The part of a picture that differs from its top-left corner (its background).
QRect contentBox(const QImage &image)
{
    // Needs a non-null image, which paintProgressOverlay checks beforehand.
    const QColor corner = image.pixelColor(0, 0);
    const auto differs = [&corner](const QColor &colour) {
        return std::abs(colour.red() - corner.red()) > 24 || std::abs(colour.green() - corner.green()) > 24
               || std::abs(colour.blue() - corner.blue()) > 24 || std::abs(colour.alpha() - corner.alpha()) > 24;
    };
    // Starts empty and grows by each differing pixel. A picture of one colour leaves it invalid,
    // which the caller has to test for.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (differs(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

namespace {

constexpr int kValueMargin = 4;

QFont knobValueFont()
{
    QFont font;
    font.setFamilies(TitleLayout::drawnFamilies(QStringLiteral("Arial")));
    font.setPixelSize(24);
    return font;
}

} // namespace

// Wide enough for "100%", so the column does not shift as the value changes, but at most half the
// picture. If the text measures 60 on a picture 200 wide, the column starts at 200 - 4 - 60 = 136.
QRect knobValueColumn(QSize size)
{
    const int room = std::min(QFontMetrics(knobValueFont()).horizontalAdvance(knobValueText(100)), size.width() / 2);
    return QRect(size.width() - kValueMargin - room, 0, room, size.height());
}

// Paints into the image itself. The rows used are fixed numbers and do not scale with the height;
// the bar ends at row 88.
void paintProgressOverlay(QImage &image, int value, const QString &unknown)
{
    if (image.isNull())
        return;
    constexpr int margin = kValueMargin;
    const QFont font = knobValueFont();
    const QRect valueColumn = knobValueColumn(image.size());

    QPainter painter(&image);
    const QRect box = contentBox(image);
    // A picture that already keeps clear of the column by the margin stays where it is.
    if (box.isValid() && box.right() >= valueColumn.left() - margin) {
        // The picture and its title, moved (and if need be shrunk) into the room left of the value.
        const QSize pictureRoom(valueColumn.left() - 2 * margin, image.height());
        // Must be taken before the fill below wipes the image.
        QImage content = image.copy(box);
        if (content.width() > pictureRoom.width())
            content = content.scaled(pictureRoom, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Source mode replaces pixels instead of blending. With a transparent corner colour the
        // normal mode would leave the old picture standing. It is switched back before the content
        // is drawn.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), image.pixelColor(0, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(margin, box.top() + (box.height() - content.height()) / 2), content);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(132, 132, 132));
    painter.drawRoundedRect(QRectF(valueColumn.left(), 83, valueColumn.width(), 5), 3, 3, Qt::AbsoluteSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF textPlace(valueColumn.left(), 45, valueColumn.width(), 32);
    if (value < 0) {
        // No bar: nothing is known to fill it with. What is missing is said in the value's
        // column, over as many lines and in letters as small as it needs.
        if (unknown.isEmpty()) {
            painter.drawText(textPlace, Qt::AlignRight | Qt::AlignBottom, knobValueText(value));
            return;
        }
        const QRect wordsPlace(valueColumn.left(), 30, valueColumn.width(), 50);
        const int flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap;
        QFont words = font;
        // Takes the largest size whose wrapped text fits. If none does, the letters stay at 8 and
        // the text may reach beyond its place.
        for (int size = 14; size >= 8; --size) {
            words.setPixelSize(size);
            if (wordsPlace.contains(QFontMetrics(words).boundingRect(wordsPlace, flags, unknown)))
                break;
        }
        painter.setFont(words);
        painter.drawText(wordsPlace, flags, unknown);
        return;
    }
    // Text and bar use the same limited value, so 130 shows as "100%" with a full bar.
    const int shown = std::clamp(value, 0, 100);
    painter.drawText(textPlace, Qt::AlignRight | Qt::AlignBottom, knobValueText(shown));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // One pixel lower and two thinner than the grey track, which stays visible above and below the
    // white.
    painter.drawRoundedRect(QRectF(valueColumn.left(), 84, progressBarWidth(shown, valueColumn.width()), 3), 2, 2,
                            Qt::AbsoluteSize);
}

// Resource paths are accepted unless they contain two dots in a row, even within a name. Other
// paths must be absolute and lie in one of the allowed folders.
bool isReadableLocation(const QString &path, const QStringList &allowedFolders)
{
    if (path.startsWith(QLatin1String(":/")))
        return !path.contains(QLatin1String(".."));
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return false;
    // The folders on the way are resolved there; what is left is the file itself.
    return Utilities::someFolderHolds(path, allowedFolders, [&info](const QString &folder) {
        // A link inside the folder must not lead out of it.
        if (!info.isSymLink())
            return true;
        // Empty when the link's target does not exist, so a dangling link is refused.
        const QString target = info.canonicalFilePath();
        return !target.isEmpty() && Utilities::isPathInsideFolder(target, folder);
    });
}

// Null for an empty path, a missing file, anything that is not a regular file, or content that
// does not decode. A file's stamp is taken on every call, even when the picture is already kept.
QImage readPicture(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    const bool resource = path.startsWith(QLatin1String(":/"));
    qint64 modified = 0;
    qint64 size = 0;
    if (resource) {
        if (!QFileInfo(path).isFile())
            return QImage();
    } else {
        // One look at the file; its times as dates would ask for the time zone on every picture.
        // A file replaced whole (written beside and renamed) is another file even when its
        // modification time was carried over.
        const FileStamp stamp = FileStamp::of(path);
        if (!stamp.regularFile)
            return QImage();
        // Folds change time, inode and device into one number that serves only to tell files
        // apart; it cannot be read as a time.
        modified = stamp.changedNs ^ qint64(stamp.inode * 1000003ULL) ^ qint64(stamp.device << 40);
        size = stamp.size;
    }
    QImage image;
    if (DecodedPictures::instance().find(path, modified, size, &image))
        return image;
    // The file is read in one go: a reader on the file itself reads and seeks it again for
    // every format it tries.
    QFile file(path);
    QBuffer bytes;
    if (!resource && file.open(QIODevice::ReadOnly)) {
        bytes.setData(file.readAll());
        file.close();
    }
    QImageReader reader;
    if (resource) {
        reader.setFileName(path);
    } else {
        bytes.open(QIODevice::ReadOnly);
        reader.setDevice(&bytes);
    }
    // The content decides, not the extension: a JPEG named .png is still read.
    reader.setDecideFormatFromContent(true);
    image = reader.read();
    if (image.isNull())
        qWarning().noquote() << "Key picture not readable:" << path << "-" << reader.errorString();
    // A "@2x" file is read as a double-density picture; key pictures are sized in pixels.
    image.setDevicePixelRatio(1.0);
    // Null results are kept as well, so a broken file is decoded and logged once, not at every
    // composition, until its stamp changes or the entry is evicted.
    DecodedPictures::instance().keep(path, modified, size, image);
    return image;
}

// The path as given goes first, then with each extension appended: "back" leads to "back.png",
// then "back.jpg". A candidate that exists but does not decode does not end the search.
QImage readPictureTryingExtensions(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImage image = readPicture(path);
    if (!image.isNull())
        return image;
    for (const QString &extension : pictureExtensions()) {
        const QString candidate = path + QLatin1Char('.') + extension;
        if (!QFileInfo(candidate).isFile())
            continue;
        image = readPicture(candidate);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

// The bytes are their own cache key, so no stamp is needed: changed data is simply another key.
QImage decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage image;
    if (DecodedPictures::instance().findData(bytes, &image))
        return image;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    image = reader.read();
    if (image.isNull())
        qWarning().noquote() << "Key picture data not readable:" << reader.errorString();
    // Undecodable data is kept as a null image, so sending it again neither decodes nor logs it
    // while the entry lasts.
    DecodedPictures::instance().keepData(bytes, image);
    return image;
}

QImage missingPluginPicture()
{
    return readPicture(QStringLiteral(":/images/pluginRemoved.png"));
}

QImage defaultActionPicture()
{
    return readPicture(QStringLiteral(":/images/defaultActionImage.png"));
}

} // namespace CellImageCompose
