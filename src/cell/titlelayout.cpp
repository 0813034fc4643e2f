#include "cell/titlelayout.h"

#include "cell/cellimagecompose.h"
#include "common/actionkindnames.h"
#include "edition/kxcoreconfiguration.h"

#include <QCache>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QFontInfo>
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

// The coverage of the glyphs of a layer whose touched boxes reach into `box`, filled together
// there, in a picture of one size.
struct JointCoverageKey
{
    QList<GlyphPlace> places;
    QRect box;
    bool edges = false;
    int width = 0;
    int height = 0;
    bool operator==(const JointCoverageKey &other) const
    {
        return edges == other.edges && width == other.width && height == other.height && box == other.box
               && places == other.places;
    }
};

size_t qHash(const JointCoverageKey &key, size_t seed = 0)
{
    return qHashRange(key.places.cbegin(), key.places.cend(),
                      qHashMulti(seed, key.box.x(), key.box.y(), key.box.width(), key.box.height(), key.edges,
                                 key.width, key.height));
}

// A title laid out in a picture's rectangle: the rectangle, the font's key, the alignment and the
// text.
struct LaidOutKey
{
    QRect rect;
    QString font;
    QString alignment;
    QString text;
    bool operator==(const LaidOutKey &other) const
    {
        return rect == other.rect && text == other.text && font == other.font && alignment == other.alignment;
    }
};

size_t qHash(const LaidOutKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.rect.x(), key.rect.y(), key.rect.width(), key.rect.height(), key.font, key.alignment,
                      key.text);
}

struct LaidOutTitles
{
    QMutex mutex;
    QCache<LaidOutKey, QPainterPath> paths{512};
    QCache<LaidOutKey, PreparedTitle> prepared{512};
    // One font of each key shapes every title of that font: a font made anew for each title would
    // find its font engines anew.
    QHash<QString, QFont> fonts;
    // The face the font database gives each family asked for: every title asks for one, and
    // finding it matches the family against the whole database.
    QHash<QString, QString> faces;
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
    QCache<JointCoverageKey, CoverageMask> joints{1024 * 1024};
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

// The font of `key` that shapes titles, `font` itself the first time.
QFont shapingFont(LaidOutTitles &titles, const QString &key, const QFont &font)
{
    QMutexLocker lock(&titles.mutex);
    auto found = titles.fonts.constFind(key);
    if (found != titles.fonts.constEnd())
        return found.value();
    // A user tries only so many styles; past that the fonts are found again.
    if (titles.fonts.size() >= 256)
        titles.fonts.clear();
    titles.fonts.insert(key, font);
    return font;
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
void addLineFromGlyphs(LaidOutTitles &titles, PreparedTitle &prepared, const QPointF &baseline, const QFont &font,
                       const QString &fontKey, const QString &line)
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
                const KeptGlyph glyph = keptOrMade(titles, titles.glyphs, key,
                                                   [&] { return std::make_pair(keptGlyph(raw, indexes.at(i)), 1); });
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
    titles.fonts.clear();
    titles.faces.clear();
    titles.coverage.clear();
    titles.joints.clear();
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

PreparedTitle preparedTitle(const QRect &rect, const QFont &font, const QString &text, const QString &alignment)
{
    LaidOutTitles &titles = laidOutTitles();
    const LaidOutKey key{rect, font.key(), alignment, text};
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
        const QFont shaping = shapingFont(titles, key.font, font);
        const QList<QPointF> places = linePlaces(rect, shaping, lines, alignment);
        for (int i = 0; i < lines.size(); ++i)
            addLineFromGlyphs(titles, prepared, places.at(i), shaping, key.font, lines.at(i));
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

QPainterPath titlePath(const QRect &rect, const QFont &font, const QString &text, const QString &alignment)
{
    LaidOutTitles &titles = laidOutTitles();
    const LaidOutKey key{rect, font.key(), alignment, text};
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
    if (inputs.actionType == ActionKinds::kPageIndicator)
        return inputs.pageIndicatorText;
    if (titleHidden(inputs))
        return QString();
    const QString title = inputs.userTitleEnabled ? inputs.stateTitle : QString();
    return title.isEmpty() ? inputs.pluginText : title;
}

QString imagePageNumber(const TitleInputs &inputs)
{
    if (inputs.actionType != ActionKinds::kPageGoto || !inputs.pageNumberShown)
        return QString();
    return QString::number(inputs.pageIndex);
}

QString pixmapTitle(const TitleInputs &inputs)
{
    if (inputs.actionType == ActionKinds::kPageIndicator)
        return inputs.pageIndicatorText;
    if (inputs.actionType == ActionKinds::kPageGoto)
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

QString defaultFamily(const QString &editionKey)
{
    return editionKey == QLatin1String("VRIHO") ? QStringLiteral("Noto Sans CJK JP")
                                                : QStringLiteral("Noto Sans CJK SC");
}

QStringList drawnFamilies(const QString &family)
{
    static const QString fallback = defaultFamily(KXCoreConfiguration::getSoftwareUUID());
    LaidOutTitles &titles = laidOutTitles();
    {
        QMutexLocker lock(&titles.mutex);
        const auto found = titles.faces.constFind(family);
        if (found != titles.faces.constEnd())
            return {found.value(), fallback};
    }
    const QString face = QFontInfo(QFont(family)).family();
    QMutexLocker lock(&titles.mutex);
    // A user tries only so many families; past that the faces are found again.
    if (titles.faces.size() >= 256)
        titles.faces.clear();
    titles.faces.insert(family, face);
    return {face, fallback};
}

QFont titleFont(const QFont &base, const QString &family, int pointSize, bool bold, bool italic, bool underline)
{
    QFont font = base;
    font.setFamilies(drawnFamilies(family));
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

void paintOutline(QPainter &painter, const QPainterPath &path, const QColor &title, const QColor &stroke)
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
                       && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0
                       && painter.testRenderHint(QPainter::Antialiasing) && title.alpha() == 255
                       && stroke.alpha() == 255;
    return plain ? image : nullptr;
}

// The thread's own canvas of a picture's size, kept, on which outlines are filled at their own
// place, as the picture gets them (the rasteriser's results depend on where it works). One painter
// serves a title's fills; only the pixels a fill can touch are cleared for it.
class CoverageCanvas
{
public:
    explicit CoverageCanvas(const QSize &size)
        : m_canvas(canvasOf(size))
    {
        m_painter.begin(&m_canvas);
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    }
    CoverageCanvas(const CoverageCanvas &) = delete;
    CoverageCanvas &operator=(const CoverageCanvas &) = delete;

    // What filling `path` alone gives the pixels of `box` (those of it inside the picture).
    CoverageMask fill(const QPainterPath &path, const QRect &box)
    {
        CoverageMask mask;
        mask.box = box & m_canvas.rect();
        if (mask.box.isEmpty())
            return mask;
        uchar *bits = m_canvas.bits();
        const qsizetype stride = m_canvas.bytesPerLine();
        for (int y = mask.box.top(); y <= mask.box.bottom(); ++y)
            std::memset(bits + y * stride + mask.box.left() * 4, 0, size_t(mask.box.width()) * 4);
        m_painter.setClipRect(mask.box);
        m_painter.fillPath(path, QBrush(Qt::white));
        mask.coverage.resize(qsizetype(mask.box.width()) * mask.box.height());
        char *out = mask.coverage.data();
        for (int y = mask.box.top(); y <= mask.box.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(bits + y * stride);
            for (int x = mask.box.left(); x <= mask.box.right(); ++x)
                *out++ = char(qAlpha(line[x]));
        }
        return mask;
    }

private:
    static QImage &canvasOf(const QSize &size)
    {
        thread_local QImage canvas;
        if (canvas.size() != size)
            canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return canvas;
    }

    QImage &m_canvas;
    QPainter m_painter;
};

// Lays one layer of a title (its edges or its glyphs) into the picture. A pixel inside the touched
// box of one glyph alone takes that glyph's kept coverage; where the boxes of glyphs meet, their
// coverages do not simply add up: there the coverage kept is that of every glyph whose box reaches
// in, filled together (a glyph whose box misses a pixel leaves it as it found it). What is not kept
// yet is filled once and kept from then on. Every pixel is laid down once, with the coverage the
// painter gives the whole layer there.
void paintLayer(QImage &image, const PreparedTitle &prepared, bool edges, const QColor &colour)
{
    const QList<PreparedGlyph> &pieces = prepared.pieces;
    const auto pathOf = [edges](const PreparedGlyph &piece) -> const QPainterPath & {
        return edges ? piece.edge : piece.glyphs;
    };
    const QRect area = image.rect();
    QList<QRect> boxes;
    boxes.reserve(pieces.size());
    QRect bounds;
    for (const PreparedGlyph &piece : pieces) {
        boxes.append(touchedBox(pathOf(piece)));
        bounds |= boxes.last() & area;
    }
    if (bounds.isEmpty())
        return;

    // How many boxes hold each pixel of the bounds (two is many).
    const auto at = [&bounds](int x, int y) {
        return qsizetype(y - bounds.top()) * bounds.width() + (x - bounds.left());
    };
    QByteArray owners(qsizetype(bounds.width()) * bounds.height(), 0);
    for (const QRect &box : std::as_const(boxes)) {
        const QRect inside = box & bounds;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                char &count = owners[at(x, y)];
                if (count < 2)
                    ++count;
            }
    }

    struct Own
    {
        CoverageKey key;
        CoverageMask mask;
        bool kept = false;
    };
    struct Joint
    {
        JointCoverageKey key;
        QList<qsizetype> members;
        CoverageMask mask;
        bool kept = false;
    };
    QList<Own> owns(pieces.size());
    QList<Joint> joints;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        owns[i].key = CoverageKey{pieces.at(i).place, edges, image.width(), image.height()};
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            const QRect region = boxes.at(i) & boxes.at(j) & area;
            if (region.isEmpty())
                continue;
            Joint joint;
            joint.key = JointCoverageKey{{}, region, edges, image.width(), image.height()};
            for (qsizetype k = 0; k < pieces.size(); ++k) {
                if (boxes.at(k).intersects(region)) {
                    joint.members.append(k);
                    joint.key.places.append(pieces.at(k).place);
                }
            }
            joints.append(joint);
        }
    }
    LaidOutTitles &titles = laidOutTitles();
    bool allKept = true;
    {
        QMutexLocker lock(&titles.mutex);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if ((boxes.at(i) & area).isEmpty())
                continue;
            if (const CoverageMask *kept = titles.coverage.object(owns.at(i).key)) {
                owns[i].mask = *kept;
                owns[i].kept = true;
            } else {
                allKept = false;
            }
        }
        for (Joint &joint : joints) {
            if (const CoverageMask *kept = titles.joints.object(joint.key)) {
                joint.mask = *kept;
                joint.kept = true;
            } else {
                allKept = false;
            }
        }
    }

    if (!allKept) {
        // What is not kept yet is filled now: each glyph alone, and the glyphs of the regions where
        // boxes meet all together, once, over those regions.
        CoverageCanvas canvas(image.size());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!owns.at(i).kept && !(boxes.at(i) & area).isEmpty())
                owns[i].mask = canvas.fill(pathOf(pieces.at(i)), boxes.at(i));
        }
        QList<bool> member(pieces.size(), false);
        QRect regions;
        for (const Joint &joint : std::as_const(joints)) {
            if (joint.kept)
                continue;
            regions |= joint.key.box;
            for (const qsizetype k : joint.members)
                member[k] = true;
        }
        if (!regions.isEmpty()) {
            QPainterPath together;
            together.setFillRule(edges ? Qt::WindingFill : prepared.glyphs.fillRule());
            for (qsizetype k = 0; k < pieces.size(); ++k) {
                if (member.at(k))
                    together.addPath(pathOf(pieces.at(k)));
            }
            const CoverageMask filled = canvas.fill(together, regions);
            for (Joint &joint : joints) {
                if (joint.kept)
                    continue;
                const QRect &region = joint.key.box;
                joint.mask.box = region;
                joint.mask.coverage.resize(qsizetype(region.width()) * region.height());
                char *out = joint.mask.coverage.data();
                for (int y = region.top(); y <= region.bottom(); ++y) {
                    const char *row = filled.coverage.constData() + qsizetype(y - filled.box.top()) * filled.box.width()
                                      + (region.left() - filled.box.left());
                    std::memcpy(out, row, size_t(region.width()));
                    out += region.width();
                }
            }
        }
        QMutexLocker lock(&titles.mutex);
        for (const Own &own : std::as_const(owns)) {
            if (!own.kept && !own.mask.box.isEmpty())
                titles.coverage.insert(own.key, new CoverageMask(own.mask), int(64 + own.mask.coverage.size()));
        }
        for (const Joint &joint : std::as_const(joints)) {
            if (!joint.kept)
                titles.joints.insert(joint.key, new CoverageMask(joint.mask), int(64 + joint.mask.coverage.size()));
        }
    }

    QByteArray coverage(owners.size(), 0);
    for (const Own &own : std::as_const(owns)) {
        const char *kept = own.mask.coverage.constData();
        for (int y = own.mask.box.top(); y <= own.mask.box.bottom(); ++y)
            for (int x = own.mask.box.left(); x <= own.mask.box.right(); ++x, ++kept) {
                if (owners.at(at(x, y)) == 1)
                    coverage[at(x, y)] = *kept;
            }
    }
    for (const Joint &joint : std::as_const(joints)) {
        const char *kept = joint.mask.coverage.constData();
        for (int y = joint.mask.box.top(); y <= joint.mask.box.bottom(); ++y)
            for (int x = joint.mask.box.left(); x <= joint.mask.box.right(); ++x)
                coverage[at(x, y)] = *kept++;
    }

    const uint pixel = colour.rgba();
    const uchar *alphas = reinterpret_cast<const uchar *>(coverage.constData());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            const uint alpha = *alphas++;
            if (alpha == 255) {
                line[x] = pixel;
            } else if (alpha != 0) {
                const uint scaled = scaledPixel(pixel, alpha);
                line[x] = scaled + scaledPixel(line[x], 255 - qAlpha(scaled));
            }
        }
    }
}

} // namespace

void paintOutline(QPainter &painter, const PreparedTitle &prepared, const QColor &title, const QColor &stroke)
{
    painter.setPen(QPen(title, 0));
    QImage *target = prepared.pieces.isEmpty() ? nullptr : keptCoverageTarget(painter, title, stroke);
    if (target) {
        paintLayer(*target, prepared, true, stroke);
        paintLayer(*target, prepared, false, title);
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

void paintPlain(QPainter &painter, const QRect &rect, const QFont &font, const QString &text, const QString &alignment,
                const QColor &title)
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
