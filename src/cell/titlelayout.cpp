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
#include <cstring>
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
// A glyph of a font, named as its run gives it.
struct GlyphOfFont
{
    QString font;
    quint32 glyph = 0;
    bool operator==(const GlyphOfFont &other) const { return glyph == other.glyph && font == other.font; }
};

size_t qHash(const GlyphOfFont &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.glyph);
}

// A glyph's outline and its edge at the origin, with the outline's elements as placing it needs
// them: the ends of segments as they are, a curve's control points as the sums the font engine
// takes the third of (three times the point, on the engine's fine grid), worked out once.
struct KeptGlyph
{
    struct Element
    {
        QPainterPath::ElementType type;
        qreal x;
        qreal y;
    };
    QPainterPath outline;
    QPainterPath edge;
    QList<Element> elements;
};

// The coverage of a placed glyph's outline or edge in a picture of one size.
struct CoverageKey
{
    GlyphPlace place;
    bool edges = false;
    int width = 0;
    int height = 0;
    bool operator==(const CoverageKey &other) const
    {
        return edges == other.edges && width == other.width && height == other.height && place == other.place;
    }
};

size_t qHash(const CoverageKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.place, key.edges, key.width, key.height);
}

struct LaidOutTitles
{
    QMutex mutex;
    QCache<QString, QPainterPath> paths{512};
    QCache<QString, PreparedTitle> prepared{512};
    // Glyph outlines and their edges at the origin, by font and glyph: a new title is put together
    // from the glyphs of titles before it instead of being shaped into outlines and stroked anew.
    QCache<GlyphOfFont, KeptGlyph> glyphs{4096};
    // Glyphs placed, by glyph and exact place: a title whose glyphs stay where they were (a count
    // that changes its digits, the same title on a new picture) places none of them again.
    QCache<GlyphPlace, PreparedGlyph> placed{4096};
    // Costs in KiB of pixels.
    QCache<TitledPicture, QImage> titled{8 * 1024};
    // The coverage a placed glyph's outline or edge gives each pixel of a picture of one size,
    // by glyph, place, picture size and layer; costs in bytes.
    QCache<CoverageKey, CoverageMask> coverage{2 * 1024 * 1024};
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
template <typename Key, typename Value, typename Make>
Value keptOrMade(LaidOutTitles &titles, QCache<Key, Value> &cache, const Key &key, Make make)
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

quint64 bitsOf(qreal value)
{
    quint64 bits = 0;
    static_assert(sizeof(bits) == sizeof(value), "a coordinate is a double");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The grid the font engine keeps a curve's control points on, as sums of three points.
constexpr qreal kControlGrid = 4096;

KeptGlyph keptGlyph(const QRawFont &raw, quint32 index)
{
    KeptGlyph glyph;
    glyph.outline = raw.pathForGlyph(index);
    glyph.edge = strokedEdge(glyph.outline);
    const int count = glyph.outline.elementCount();
    glyph.elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = glyph.outline.elementAt(i);
        // The elements of a curve after its first control point: the second one and the end.
        const bool control = element.isCurveTo()
                             || (element.type == QPainterPath::CurveToDataElement && i + 1 < count
                                 && glyph.outline.elementAt(i + 1).type == QPainterPath::CurveToDataElement);
        if (control)
            glyph.elements.append({element.type, std::round(element.x * 3 * kControlGrid) / kControlGrid,
                                   std::round(element.y * 3 * kControlGrid) / kControlGrid});
        else
            glyph.elements.append({element.type, element.x, element.y});
    }
    return glyph;
}

// A glyph's outline placed at `at`, to the very coordinates the font engine gives a glyph drawn
// there. Ends of segments are sixty-fourths of a pixel and move exactly. A curve's control points
// are thirds of such sums, worked out from the glyph's placed points: the sum kept for the control
// point at the origin (it lies on a fine grid) has the place added and its third taken once, as
// the engine does, so the title fills the same pixels as one shaped whole.
void placeGlyph(QPainterPath &into, const KeptGlyph &glyph, const QPointF &at)
{
    const auto control = [](qreal thrice, qreal offset) { return (thrice + 3 * offset) / 3; };
    const QList<KeptGlyph::Element> &elements = glyph.elements;
    into.reserve(into.elementCount() + int(elements.size()));
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const KeptGlyph::Element &element = elements.at(i);
        if (element.type == QPainterPath::MoveToElement) {
            into.moveTo(element.x + at.x(), element.y + at.y());
        } else if (element.type == QPainterPath::LineToElement) {
            into.lineTo(element.x + at.x(), element.y + at.y());
        } else if (element.type == QPainterPath::CurveToElement && i + 2 < elements.size()) {
            const KeptGlyph::Element &second = elements.at(i + 1);
            const KeptGlyph::Element &end = elements.at(i + 2);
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
        const QString runFont = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                    .arg(fontKey, raw.familyName(), raw.styleName())
                                    .arg(raw.pixelSize())
                                    .arg(raw.weight())
                                    .arg(int(raw.style()));
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QPointF at(baseline.x() + positions.at(i).x(), baseline.y() + positions.at(i).y() - ascent);
            // The exact place: a glyph's outline and coverage are the same only where it is drawn
            // to the bit.
            const GlyphPlace place{runFont, indexes.at(i), bitsOf(at.x()), bitsOf(at.y())};
            const PreparedGlyph piece = keptOrMade(titles, titles.placed, place, [&] {
                const GlyphOfFont key{runFont, indexes.at(i)};
                const KeptGlyph glyph = keptOrMade(titles, titles.glyphs, key, [&] {
                    return std::make_pair(keptGlyph(raw, indexes.at(i)), 1);
                });
                PreparedGlyph made;
                made.place = place;
                placeGlyph(made.glyphs, glyph, at);
                made.edge = glyph.edge.translated(at);
                made.edge.setFillRule(Qt::WindingFill);
                return std::make_pair(made, 1);
            });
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
    titles.placed.clear();
    titles.paths.clear();
    titles.prepared.clear();
    titles.glyphs.clear();
    titles.titled.clear();
}

bool findTitledPicture(const TitledPicture &key, QImage *picture)
{
    LaidOutTitles &titles = laidOutTitles();
    QMutexLocker lock(&titles.mutex);
    const QImage *known = titles.titled.object(key);
    if (!known)
        return false;
    *picture = *known;
    return true;
}

void keepTitledPicture(const TitledPicture &key, const QImage &picture)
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

// What filling `path` alone gives the pixels of `box` in a picture of `size`. The fill is made at
// the path's own place on a canvas of the picture's size, as the picture gets it (the rasteriser's
// results depend on where it works); the canvas is the thread's own and kept, and only the box,
// the pixels the path can touch, is cleared for each fill.
CoverageMask rasterisedCoverage(const QPainterPath &path, const QSize &size, const QRect &box)
{
    CoverageMask mask;
    mask.box = box & QRect(QPoint(0, 0), size);
    if (mask.box.isEmpty())
        return mask;
    thread_local QImage canvas;
    if (canvas.size() != size)
        canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = mask.box.top(); y <= mask.box.bottom(); ++y)
        std::memset(canvas.scanLine(y) + mask.box.left() * 4, 0, size_t(mask.box.width()) * 4);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipRect(mask.box);
        painter.fillPath(path, QBrush(Qt::white));
    }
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

    // The clear glyphs take their kept coverage, rasterised now when it is not kept yet.
    LaidOutTitles &titles = laidOutTitles();
    QList<CoverageMask> masks(pieces.size());
    QList<bool> laidDown(pieces.size(), false);
    bool anyLaidDown = false;
    for (qsizetype i = 0; i < pieces.size() && anyClear; ++i) {
        if (crowded.at(i) || boxes.at(i).isEmpty())
            continue;
        const CoverageKey key{pieces.at(i).place, edges, image.width(), image.height()};
        masks[i] = keptOrMade(titles, titles.coverage, key, [&] {
            CoverageMask made = rasterisedCoverage(pathOf(pieces.at(i)), image.size(), boxes.at(i));
            return std::make_pair(made, int(64 + made.coverage.size()));
        });
        laidDown[i] = true;
        anyLaidDown = true;
    }

    QPainterPath together;
    together.setFillRule(edges ? Qt::WindingFill : prepared.glyphs.fillRule());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!laidDown.at(i))
            together.addPath(pathOf(pieces.at(i)));
    }
    if (!anyLaidDown) {
        painter.fillPath(together, QBrush(colour));
        return;
    }
    if (!together.isEmpty())
        painter.fillPath(together, QBrush(colour));

    const uint pixel = colour.rgba();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!laidDown.at(i))
            continue;
        const CoverageMask &mask = masks.at(i);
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
