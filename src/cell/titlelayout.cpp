#include "cell/titlelayout.h"

#include "cell/cellimagecompose.h"

#include <QCache>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <utility>

namespace TitleLayout {

namespace {

const QLatin1String kPageIndicator("com.brenwick.kexora.page.indicator");
const QLatin1String kPageGoto("com.brenwick.kexora.page.goto");

// Only targets 0 (both) and 1 (the software) show a plugin's title here.
bool titleHidden(const TitleInputs &inputs)
{
    return !inputs.showTitle || unsigned(inputs.target) > 1u;
}

// What the rasteriser gives one filled outline, cut to the pixels it touches: coverage 0-255
// per pixel of `box`, in the picture's coordinates.
struct CoverageMask
{
    QRect box;
    QByteArray coverage;
};

// Laid-out titles: a title is shaped once per text, font and picture rectangle, not at every
// composition. The font's key holds its family, size, weight, slant and underline, so a changed
// style lays the title out anew.
struct LaidOutTitles
{
    QMutex mutex;
    QCache<QString, QPainterPath> paths{512};
    QCache<QString, PreparedTitle> prepared{512};
    // Glyph outlines and their edges at the origin, by font and glyph: a new title is put together
    // from the glyphs of titles before it instead of being shaped into outlines and stroked anew.
    QCache<QString, PreparedTitle> glyphs{4096};
    // Costs in KiB of pixels.
    QCache<QString, QImage> titled{8 * 1024};
    // The coverage a placed glyph's outline or edge gives each pixel of a picture of one size,
    // by glyph, place, picture size and layer; costs in bytes.
    QCache<QString, CoverageMask> coverage{2 * 1024 * 1024};
};

// The edge pen of a title: 2 pixels wide, square caps, bevel joins (a QPen's defaults).
QPainterPath strokedEdge(const QPainterPath &glyphs)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    stroker.setMiterLimit(2);
    return stroker.createStroke(glyphs);
}

// What a cache of the titles keeps under `key`, or what `make` gives (a value and its cost),
// kept from now on. Made outside the lock: another thread may make the same one meanwhile.
template <typename Value, typename Make>
Value keptOrMade(LaidOutTitles &titles, QCache<QString, Value> &cache, const QString &key, Make make)
{
    {
        QMutexLocker lock(&titles.mutex);
        if (const Value *kept = cache.object(key))
            return *kept;
    }
    const auto [made, cost] = make();
    QMutexLocker lock(&titles.mutex);
    cache.insert(key, new Value(made), cost);
    return made;
}

LaidOutTitles &laidOutTitles()
{
    static LaidOutTitles titles;
    return titles;
}

QString laidOutKey(const QRect &rect, const QFont &font, const QString &text, const QString &alignment)
{
    return QStringLiteral("%1,%2,%3,%4|%5|%6|").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
               .arg(font.key(), alignment)
           + text;
}

// Where each line of a title starts on its baseline: centred across the picture, the lines placed
// by the alignment.
QList<QPointF> linePlaces(const QRect &rect, const QFont &font, const QStringList &lines, const QString &alignment)
{
    const QFontMetrics metrics(font);
    const QList<int> baselines = lineBaselines(alignment, metrics.height(), metrics.ascent(), rect.height(),
                                               int(lines.size()));
    QList<QPointF> places;
    for (int i = 0; i < lines.size(); ++i) {
        const int width = metrics.horizontalAdvance(lines.at(i));
        places.append(QPointF(rect.x() + (rect.width() - width) / 2, rect.y() + baselines.at(i)));
    }
    return places;
}

// A glyph's outline placed at `at`, to the very coordinates the font engine gives a glyph drawn
// there. Ends of segments are sixty-fourths of a pixel and move exactly. A curve's control points
// are thirds of such sums, worked out from the glyph's placed points: the sum is taken back from
// the control point at the origin (it lies on a fine grid), the place is added and the third
// taken once, as the engine does, so the title fills the same pixels as one shaped whole.
void placeGlyph(QPainterPath &into, const QPainterPath &outline, const QPointF &at)
{
    const auto control = [](qreal atOrigin, qreal offset) {
        constexpr qreal grid = 4096;
        const qreal thrice = std::round(atOrigin * 3 * grid) / grid;
        return (thrice + 3 * offset) / 3;
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (element.isMoveTo()) {
            into.moveTo(element.x + at.x(), element.y + at.y());
        } else if (element.isLineTo()) {
            into.lineTo(element.x + at.x(), element.y + at.y());
        } else if (element.isCurveTo() && i + 2 < outline.elementCount()) {
            const QPainterPath::Element second = outline.elementAt(i + 1);
            const QPainterPath::Element end = outline.elementAt(i + 2);
            into.cubicTo(QPointF(control(element.x, at.x()), control(element.y, at.y())),
                         QPointF(control(second.x, at.x()), control(second.y, at.y())),
                         QPointF(end.x + at.x(), end.y + at.y()));
            i += 2;
        }
    }
}

// One line of a title from kept glyphs, laid out as QPainterPath::addText lays it out (design
// metrics, one line, the baseline at `baseline`).
void addLineFromGlyphs(LaidOutTitles &titles, PreparedTitle &prepared, const QPointF &baseline,
                       const QFont &font, const QString &line)
{
    if (line.isEmpty())
        return;
    QTextLayout layout(line, font);
    layout.setCacheEnabled(true);
    QTextOption option = layout.textOption();
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return;
    const qreal ascent = textLine.ascent();
    const QString fontKey = font.key();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString rawKey = QStringLiteral("%1|%2|%3|%4|%5|%6|")
                                   .arg(fontKey, raw.familyName(), raw.styleName())
                                   .arg(raw.pixelSize())
                                   .arg(raw.weight())
                                   .arg(int(raw.style()));
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QString key = rawKey + QString::number(indexes.at(i));
            const PreparedTitle glyph = keptOrMade(titles, titles.glyphs, key, [&] {
                PreparedTitle made;
                made.glyphs = raw.pathForGlyph(indexes.at(i));
                made.edge = strokedEdge(made.glyphs);
                return std::make_pair(made, 1);
            });
            const QPointF at(baseline.x() + positions.at(i).x(), baseline.y() + positions.at(i).y() - ascent);
            PreparedGlyph piece;
            // The exact place: a glyph's coverage is the same only where it is drawn to the bit.
            piece.key = QStringLiteral("%1|%2|%3").arg(key, QString::number(at.x(), 'a', 13),
                                                    QString::number(at.y(), 'a', 13));
            placeGlyph(piece.glyphs, glyph.glyphs, at);
            piece.edge = glyph.edge.translated(at);
            piece.edge.setFillRule(Qt::WindingFill);
            // The same elements as placing the glyph into the whole title itself.
            prepared.glyphs.addPath(piece.glyphs);
            prepared.pieces.append(piece);
        }
    }
}

} // namespace

void forgetLaidOutTitles()
{
    LaidOutTitles &titles = laidOutTitles();
    QMutexLocker lock(&titles.mutex);
    titles.coverage.clear();
    titles.paths.clear();
    titles.prepared.clear();
    titles.glyphs.clear();
    titles.titled.clear();
}

bool findTitledPicture(const QString &key, QImage *picture)
{
    LaidOutTitles &titles = laidOutTitles();
    QMutexLocker lock(&titles.mutex);
    const QImage *known = titles.titled.object(key);
    if (!known)
        return false;
    *picture = *known;
    return true;
}

void keepTitledPicture(const QString &key, const QImage &picture)
{
    if (picture.isNull())
        return;
    LaidOutTitles &titles = laidOutTitles();
    QMutexLocker lock(&titles.mutex);
    titles.titled.insert(key, new QImage(picture), 1 + int(picture.sizeInBytes() / 1024));
}

// A line break just typed (Enter at the end of the title field) would only lift the lines above
// it over the picture, and a few of them push the first line out at the top.
QStringList titleLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

PreparedTitle preparedTitle(const QRect &rect, const QFont &font, const QString &text,
                            const QString &alignment)
{
    LaidOutTitles &titles = laidOutTitles();
    const QString key = laidOutKey(rect, font, text, alignment);
    {
        QMutexLocker lock(&titles.mutex);
        if (const PreparedTitle *known = titles.prepared.object(key))
            return *known;
    }
    PreparedTitle prepared;
    if (font.underline() || font.overline() || font.strikeOut()) {
        // Lines drawn through or under the text are shaped with it.
        prepared.glyphs = titlePath(rect, font, text, alignment);
        prepared.edge = strokedEdge(prepared.glyphs);
    } else {
        const QStringList lines = titleLines(text);
        const QList<QPointF> places = linePlaces(rect, font, lines, alignment);
        for (int i = 0; i < lines.size(); ++i)
            addLineFromGlyphs(titles, prepared, places.at(i), font, lines.at(i));
    }
    QMutexLocker lock(&titles.mutex);
    titles.prepared.insert(key, new PreparedTitle(prepared));
    return prepared;
}

QList<int> lineBaselines(const QString &alignment, int h, int a, int H, int n)
{
    QList<int> baselines;
    if (n <= 0)
        return baselines;
    int y0 = 0;
    const bool top = alignment == QLatin1String("top");
    const bool bottom = alignment == QLatin1String("bottom");
    if (top)
        y0 = h <= 13 ? h / 2 + 2 : h / 2 + h / 7;
    else if (bottom)
        y0 = H - h / 4 + h / 6;
    else
        y0 = a + (H - n * h) / 2;
    for (int i = 0; i < n; ++i)
        baselines.append(bottom ? (y0 - 5) - (n - 1 - i) * h : y0 + i * h);
    return baselines;
}

QPainterPath titlePath(const QRect &rect, const QFont &font, const QString &text,
                       const QString &alignment)
{
    LaidOutTitles &titles = laidOutTitles();
    const QString key = laidOutKey(rect, font, text, alignment);
    {
        QMutexLocker lock(&titles.mutex);
        if (const QPainterPath *known = titles.paths.object(key))
            return *known;
    }
    QPainterPath path;
    const QStringList lines = titleLines(text);
    const QList<QPointF> places = linePlaces(rect, font, lines, alignment);
    for (int i = 0; i < lines.size(); ++i)
        path.addText(places.at(i), font, lines.at(i));
    QMutexLocker lock(&titles.mutex);
    titles.paths.insert(key, new QPainterPath(path));
    return path;
}

QColor imageStrokeColour(const QColor &title)
{
    return QColor(255 - title.red(), 255 - title.green(), 255 - title.blue());
}

QColor pixmapStrokeColour(const QColor &title)
{
    const bool opaqueBlack = title == QColor(Qt::black);
    if (opaqueBlack || (title.red() <= 49 && title.green() <= 49 && title.blue() <= 49))
        return QColor(100, 100, 100);
    return QColor(Qt::black);
}

QString imageTitle(const TitleInputs &inputs)
{
    if (inputs.actionType == kPageIndicator)
        return inputs.pageIndicatorText;
    if (titleHidden(inputs))
        return QString();
    const QString title = inputs.userTitleEnabled ? inputs.stateTitle : QString();
    return title.isEmpty() ? inputs.pluginText : title;
}

QString imagePageNumber(const TitleInputs &inputs)
{
    if (inputs.actionType != kPageGoto || !inputs.pageNumberShown)
        return QString();
    return QString::number(inputs.pageIndex);
}

QString pixmapTitle(const TitleInputs &inputs)
{
    if (inputs.actionType == kPageIndicator)
        return inputs.pageIndicatorText;
    if (inputs.actionType == kPageGoto)
        return inputs.pageNumberShown ? QString::number(inputs.pageIndex) : QString();
    if (titleHidden(inputs))
        return QString();
    QString title = inputs.userTitleEnabled ? inputs.stateTitle : QString();
    if (!title.isEmpty() && !inputs.pluginText.isEmpty())
        title += QLatin1Char('\n');
    return title + inputs.pluginText;
}

QString pageIndicatorText(const QJsonObject &pagesObject)
{
    const QString current = pagesObject.value(QLatin1String("Current")).toString();
    if (current.isEmpty())
        return QStringLiteral("1");
    const QJsonArray pages = pagesObject.value(QLatin1String("Pages")).toArray();
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).toString() == current)
            return QString::number(i + 1);
    }
    return QString();
}

QFont titleFont(const QFont &base, const QString &family, int pointSize, bool bold, bool italic,
                bool underline)
{
    QFont font = base;
    font.setFamily(family);
    font.setPointSize(qMax(1, pointSize + 2));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(underline);
    return font;
}

int pageNumberPointSize(const QFont &base, const QString &family, int pointSize, bool bold, int keyHeight)
{
    // The band below the icon of the key pictures: about a quarter of the key.
    const int band = qMax(1, keyHeight / 4);
    int size = pointSize;
    while (size > 1 && QFontMetrics(titleFont(base, family, size, bold, false, false)).height() > band)
        --size;
    return size;
}

void paintOutline(QPainter &painter, const QPainterPath &path, const QColor &title,
                  const QColor &stroke)
{
    painter.setPen(QPen(title, 0));
    painter.strokePath(path, QPen(stroke, 2));
    painter.fillPath(path, QBrush(title));
    painter.drawPath(path);
}

namespace {

using CellImageCompose::scaledPixel;

// The pixels whose coverage an outline can change: the whole pixels its control points' box
// touches, with room for the rasteriser's rounding to its fixed-point grid. Right of them an
// outline leaves the cover of a row as it found it, so outlines in other pixels do not meet.
QRect touchedBox(const QPainterPath &path)
{
    if (path.isEmpty())
        return QRect();
    constexpr qreal slack = 1.0 / 64;
    const QRectF bounds = path.controlPointRect();
    return QRect(QPoint(int(std::floor(bounds.left() - slack)), int(std::floor(bounds.top() - slack))),
                 QPoint(int(std::floor(bounds.right() + slack)), int(std::floor(bounds.bottom() + slack))));
}

// Kept coverage may stand in for the painter's own fill only where the fill would be a plain
// source-over blend of an opaque colour, pixel for pixel, into a premultiplied picture.
QImage *keptCoverageTarget(QPainter &painter, const QColor &title, const QColor &stroke)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const bool plain = image->format() == QImage::Format_ARGB32_Premultiplied && image->devicePixelRatio() == 1.0
                       && painter.deviceTransform().isIdentity() && !painter.hasClipping()
                       && painter.compositionMode() == QPainter::CompositionMode_SourceOver
                       && painter.opacity() == 1.0 && painter.testRenderHint(QPainter::Antialiasing)
                       && title.alpha() == 255 && stroke.alpha() == 255;
    return plain ? image : nullptr;
}

// What filling `path` alone gives the pixels of `box` in a picture of `size`.
CoverageMask rasterisedCoverage(const QPainterPath &path, const QSize &size, const QRect &box)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.fillPath(path, QBrush(Qt::white));
    }
    CoverageMask mask;
    mask.box = box & canvas.rect();
    mask.coverage.resize(qsizetype(mask.box.width()) * mask.box.height());
    char *out = mask.coverage.data();
    for (int y = mask.box.top(); y <= mask.box.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = mask.box.left(); x <= mask.box.right(); ++x)
            *out++ = char(qAlpha(line[x]));
    }
    return mask;
}

// Lays one layer of a title (its edges or its glyphs) into the picture. A glyph clear of every other
// glyph of the layer takes its kept coverage; glyphs that share pixels are filled together, as
// the whole title would be, since where outlines meet their coverages do not simply add up.
void paintLayer(QPainter &painter, QImage &image, const PreparedTitle &prepared, bool edges, const QColor &colour)
{
    const QList<PreparedGlyph> &pieces = prepared.pieces;
    const auto pathOf = [edges](const PreparedGlyph &piece) -> const QPainterPath & {
        return edges ? piece.edge : piece.glyphs;
    };
    QList<QRect> boxes;
    boxes.reserve(pieces.size());
    for (const PreparedGlyph &piece : pieces)
        boxes.append(touchedBox(pathOf(piece)));
    QList<bool> crowded(pieces.size(), false);
    bool anyClear = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (boxes.at(i).isEmpty())
            continue;
        for (qsizetype j = 0; j < pieces.size() && !crowded.at(i); ++j)
            crowded[i] = j != i && !boxes.at(j).isEmpty() && boxes.at(i).intersects(boxes.at(j));
        anyClear = anyClear || !crowded.at(i);
    }
    if (!anyClear && !edges) {
        painter.fillPath(prepared.glyphs, QBrush(colour));
        return;
    }
    QPainterPath together;
    together.setFillRule(edges ? Qt::WindingFill : prepared.glyphs.fillRule());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (crowded.at(i) || !anyClear)
            together.addPath(pathOf(pieces.at(i)));
    }
    if (!anyClear) {
        painter.fillPath(together, QBrush(colour));
        return;
    }
    if (!together.isEmpty())
        painter.fillPath(together, QBrush(colour));

    LaidOutTitles &titles = laidOutTitles();
    const QString suffix = QStringLiteral("|%1|%2x%3").arg(edges ? QLatin1Char('e') : QLatin1Char('g'))
                               .arg(image.width()).arg(image.height());
    const uint pixel = colour.rgba();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (crowded.at(i) || boxes.at(i).isEmpty())
            continue;
        const QString key = pieces.at(i).key + suffix;
        const CoverageMask mask = keptOrMade(titles, titles.coverage, key, [&] {
            CoverageMask made = rasterisedCoverage(pathOf(pieces.at(i)), image.size(), boxes.at(i));
            const int cost = int(64 + made.coverage.size());
            return std::make_pair(made, cost);
        });
        const uchar *coverage = reinterpret_cast<const uchar *>(mask.coverage.constData());
        for (int y = mask.box.top(); y <= mask.box.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = mask.box.left(); x <= mask.box.right(); ++x) {
                const uint alpha = *coverage++;
                if (alpha == 255) {
                    line[x] = pixel;
                } else if (alpha != 0) {
                    const uint scaled = scaledPixel(pixel, alpha);
                    line[x] = scaled + scaledPixel(line[x], 255 - qAlpha(scaled));
                }
            }
        }
    }
}

} // namespace

void paintOutline(QPainter &painter, const PreparedTitle &prepared, const QColor &title,
                  const QColor &stroke)
{
    painter.setPen(QPen(title, 0));
    QImage *target = prepared.pieces.isEmpty() ? nullptr : keptCoverageTarget(painter, title, stroke);
    if (target) {
        paintLayer(painter, *target, prepared, true, stroke);
        paintLayer(painter, *target, prepared, false, title);
    } else if (!prepared.pieces.isEmpty()) {
        // Filling the stroked edge is what the painter does for a wide pen, without stroking anew.
        QPainterPath edge;
        edge.setFillRule(Qt::WindingFill);
        for (const PreparedGlyph &piece : prepared.pieces)
            edge.addPath(piece.edge);
        painter.fillPath(edge, QBrush(stroke));
        painter.fillPath(prepared.glyphs, QBrush(title));
    } else {
        painter.fillPath(prepared.edge, QBrush(stroke));
        painter.fillPath(prepared.glyphs, QBrush(title));
    }
    painter.drawPath(prepared.glyphs);
}

void paintPlain(QPainter &painter, const QRect &rect, const QFont &font, const QString &text,
                const QString &alignment, const QColor &title)
{
    painter.setFont(font);
    painter.setPen(QPen(title, 3));
    Qt::Alignment vertical = Qt::AlignVCenter;
    if (alignment == QLatin1String("top"))
        vertical = Qt::AlignTop;
    else if (alignment == QLatin1String("bottom"))
        vertical = Qt::AlignBottom;
    painter.drawText(rect, int(Qt::AlignHCenter | vertical), titleLines(text).join(QLatin1Char('\n')));
}

} // namespace TitleLayout
