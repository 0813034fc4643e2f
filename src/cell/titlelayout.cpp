#include "cell/titlelayout.h"

#include <QCache>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

namespace TitleLayout {

namespace {

const QLatin1String kPageIndicator("com.brenwick.kexora.page.indicator");
const QLatin1String kPageGoto("com.brenwick.kexora.page.goto");

// Only targets 0 (both) and 1 (the software) show a plugin's title here.
bool titleHidden(const TitleInputs &inputs)
{
    return !inputs.showTitle || unsigned(inputs.target) > 1u;
}

// Laid-out titles: a title is shaped once per text, font and picture rectangle, not at every
// composition. The font's key holds its family, size, weight, slant and underline, so a changed
// style lays the title out anew.
struct LaidOutTitles
{
    QMutex mutex;
    QCache<QString, QPainterPath> paths{512};
    QCache<QString, PreparedTitle> prepared{512};
    // Costs in KiB of pixels.
    QCache<QString, QImage> titled{8 * 1024};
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

} // namespace

void forgetLaidOutTitles()
{
    LaidOutTitles &titles = laidOutTitles();
    QMutexLocker lock(&titles.mutex);
    titles.paths.clear();
    titles.prepared.clear();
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
    prepared.glyphs = titlePath(rect, font, text, alignment);
    prepared.edge = strokedEdge(prepared.glyphs);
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
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QList<int> baselines = lineBaselines(alignment, metrics.height(), metrics.ascent(),
                                               rect.height(), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const int width = metrics.horizontalAdvance(lines.at(i));
        const int x = rect.x() + (rect.width() - width) / 2;
        path.addText(QPointF(x, rect.y() + baselines.at(i)), font, lines.at(i));
    }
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

void paintOutline(QPainter &painter, const PreparedTitle &prepared, const QColor &title,
                  const QColor &stroke)
{
    painter.setPen(QPen(title, 0));
    // Filling the stroked edge is what the painter does for a wide pen, without stroking anew.
    painter.fillPath(prepared.edge, QBrush(stroke));
    painter.fillPath(prepared.glyphs, QBrush(title));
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
    painter.drawText(rect, int(Qt::AlignHCenter | vertical), text);
}

} // namespace TitleLayout
