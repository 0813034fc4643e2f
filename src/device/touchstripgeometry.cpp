/*
 * Computes where the strip's items sit, maps scrolling and touches onto them, and paints the
 * picture for the device. The functions share no state, so each result follows from the arguments
 * alone. Layout, hit testing and reordering use on-screen pixels, while touch input and painting
 * use device pixels, which is why factors of two appear where the scales meet. A picture passes
 * through renderRow, deviceImageFromRow and turnForDevice in that order; the turn comes last
 * because the margins are laid out for the unturned image.
 */
#include "device/touchstripgeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace TouchStripGeometry {

const QList<int> &itemWidthList()
{
    // With 10-pixel gaps, 10, 8, 5, 4, 2 or 1 equal items of these widths fill the row exactly.
    static const QList<int> widths = {66, 85, 116, 142, 180, 370, 750};
    // The width 116 is the exception: six such items with five gaps take 746 of the 750 pixels.
    return widths;
}

int itemDeviceWidth(const QJsonObject &settings)
{
    const QJsonValue value = settings.value(QLatin1String("touchbarWidth"));
    if (value.isUndefined())
        return itemWidthList().at(DefaultWidthIndex);
    // Text, null or a fraction also gives 142; a whole number is returned even when the list does
    // not hold it.
    return value.toInt(itemWidthList().at(DefaultWidthIndex));
}

QList<int> layoutPositions(int scrollX, const QList<int> &widths)
{
    QList<int> positions;
    positions.reserve(widths.size());
    int x = scrollX;
    for (int width : widths) {
        positions.append(x);
        // Widths 71 and 71 from scrollX -10 give the positions -10 and 66.
        x += width + ItemSpacing;
    }
    return positions;
}

int itemTop(int containerHeight, int itemHeight)
{
    return (containerHeight - itemHeight) / 2;
}

int scrolledOffset(int currentX, int delta)
{
    // Device pixels to UI pixels: the larger half, away from zero (delta - trunc(delta / 2)).
    const int step = delta - delta / 2;
    // Deltas of 5 and -5 move the row by 3 and -3; a delta of 1 still moves it by 1.
    return qBound(ScrollMin, currentX + step, ScrollMax);
}

int hitTest(int deviceX, const QList<ItemSpan> &items)
{
    // An item at x 0 with width 71 has the bounds 28.4 and 113.6 below, so device x 53 to 137 hits
    // it.
    const double x = deviceX - 2 * ImageMargin;
    for (int i = 0; i < items.size(); ++i) {
        const ItemSpan &item = items.at(i);
        const double left = 2.0 * (item.x + 0.2 * item.width);
        const double right = 2.0 * (item.x + 0.8 * item.width);
        if (left < x && x < right)
            return i;
    }
    return -1;
}

int reorderTarget(int movedIndex, const ItemSpan &moved, const QList<ItemSpan> &row)
{
    const int movedCentre = moved.x + moved.width / 2;
    for (int i = 0; i < row.size(); ++i) {
        if (i == movedIndex)
            continue;
        const ItemSpan &other = row.at(i);
        const int centre = other.x + other.width / 2;
        // The comparisons are strict, so a centre exactly on the other item's centre or edge
        // matches neither half. With 71-wide items at 0 and 76, dragging the first to x 45 puts
        // its centre at 80, between 76 and 111, and index 1 is returned.
        const bool inRightHalf = centre < movedCentre && movedCentre < other.x + other.width;
        const bool inLeftHalf = other.x < movedCentre && movedCentre < centre;
        if (inRightHalf || inLeftHalf)
            return i;
    }
    return -1;
}

int gatheringTouchValue(int deviceX)
{
    return deviceX <= 100 ? 0 : deviceX - 100;
}

QImage roundedItemImage(const QImage &source)
{
    QImage rounded(source.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    // A null source makes `rounded` null too, and a QPainter cannot paint on a null image.
    if (source.isNull())
        return rounded;
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rounded.rect()), ItemCornerRadius, ItemCornerRadius, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, source);
    return rounded;
}

QImage pressedItemImage(const QImage &image)
{
    QImage pressed(image.size(), QImage::Format_ARGB32);
    pressed.fill(Qt::transparent);
    if (image.isNull())
        return pressed;
    const int w = image.width();
    const int h = image.height();
    // Sizes and offsets truncate: a 142 x 66 image becomes 113 x 52, drawn at (14, 6).
    const QImage shrunk = image.scaled(int(w * 0.8), int(h * 0.8), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pressed);
    painter.drawImage(int(w * 0.1), int(h * 0.1), shrunk);
    return pressed;
}

QImage renderRow(const QList<RowItem> &items, int scrollX)
{
    QImage row(RowWidth, RowHeight, QImage::Format_ARGB32);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    painter.setRenderHint(QPainter::Antialiasing);
    int x = 2 * scrollX;
    for (const RowItem &item : items) {
        const int width = item.image.width();
        if (x < RowWidth && x + width > 0) {
            // Rounding comes before shrinking, so the corners of a pressed item shrink with it.
            QImage drawn = roundedItemImage(item.image);
            if (item.pressed)
                drawn = pressedItemImage(drawn);
            painter.drawImage(x, (RowHeight - drawn.height()) / 2, drawn);
        }
        // Skipped items still advance x. At scrollX -380 the row starts at -760; a 750-wide first
        // item ends at -10 and is skipped, and the next one starts at 0.
        x += width + 2 * ItemSpacing;
    }
    return row;
}

QImage deviceImageFromRow(const QImage &row)
{
    QImage image(DeviceImageWidth, DeviceImageHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The row's top 10 pixels fall outside; the bottom 10 pixels of the result stay transparent.
    painter.drawImage(QPoint(2 * ImageMargin, (DeviceImageHeight - RowHeight) / 2 - 10), row,
                      QRect(0, 0, StripWidth, row.height()));
    return image;
}

QImage turnForDevice(const QImage &image)
{
    // A half turn keeps the size and maps pixels one to one, so no smoothing is needed.
    QTransform turn;
    turn.rotate(180, Qt::ZAxis);
    return image.transformed(turn, Qt::FastTransformation);
}

} // namespace TouchStripGeometry
