/*
 * Maps a model key to a group and derives from it the sizes, key outlines and cuts for a
 * background picture. The group and the area flags choose a canvas size and a device size;
 * keyLayout fits square keys into the canvas area and keyRects places them. applyGeometry then
 * relates three scales: the picture as shown, its full-resolution source and the device's pixels.
 * Nothing is stored between calls.
 */
#include "background/screenbackgroundgeometry.h"

#include "devicemodel/modelgroups.h"

#include <cmath>

namespace ScreenBackgroundGeometry {

Group groupOf(const QString &modelKey)
{
    if (ModelGroups::isFeflev961Family(modelKey))
        return Group::SingleScreen;
    if (ModelGroups::isBajem90Family(modelKey))
        return Group::ThirtyTwoKey;
    return Group::KeysAndKnob;
}

QStringList areaKeys(Group group)
{
    if (group == Group::KeysAndKnob)
        return {QStringLiteral("SetKeys"), QStringLiteral("SetKnob"), QStringLiteral("SetWhole")};
    return {QStringLiteral("SetWhole")};
}

QSize canvasAreaSize(Group group, bool isTop, bool isFullScreen)
{
    // isFullScreen wins over isTop. The part sizes, 400 x 144 and 400 x 65, are also what
    // ToolbarWindow's auto-size button gives a recorded region.
    if (isFullScreen)
        return group == Group::ThirtyTwoKey ? QSize(532, 312) : QSize(532, 320);
    return isTop ? QSize(400, 144) : QSize(400, 65);
}

QSize deviceAreaSize(Group group, bool isTop, bool isFullScreen)
{
    // The first two groups have one size whatever the flags say; isTop and isFullScreen matter
    // only for KeysAndKnob.
    if (group == Group::SingleScreen)
        return QSize(854, 480);
    if (group == Group::ThirtyTwoKey)
        return QSize(1024, 600);
    if (isFullScreen)
        return QSize(800, 480);
    return isTop ? QSize(800, 300) : QSize(800, 150);
}

KeyLayout keyLayout(Group group, bool isFullScreen, QSize area)
{
    const int W = area.width();
    const int H = area.height();
    KeyLayout layout;
    if (!isFullScreen) {
        // The key side is the largest square that leaves gaps of at least 10 pixels, and the gaps
        // then share the remainder. For 400 x 144: min(340 / 5, 114 / 2) = 57, gapX = 115 / 6 =
        // 19, gapY = 30 / 3 = 10. The default 5 x 2 grid applies here for every group.
        layout.side = std::min((W - 60) / 5, (H - 30) / 2);
        layout.gapX = (W - 5 * layout.side) / 6;
        layout.gapY = (H - 2 * layout.side) / 3;
    } else if (group == Group::SingleScreen) {
        layout.rows = 3;
        layout.side = std::min((W - 20 * 6) / 5, (H - 20 * 4) / 3);
        layout.gapX = (W - 5 * layout.side) / 6;
        layout.gapY = (H - 3 * layout.side) / 4;
    } else if (group == Group::ThirtyTwoKey) {
        layout.columns = 8;
        layout.rows = 4;
        // Same fit with 20-pixel minimum gaps: 532 x 312 gives min(352 / 8, 212 / 4) = 44, then
        // gaps of 20 and 27.
        layout.side = std::min((W - 20 * 9) / 8, (H - 20 * 5) / 4);
        layout.gapX = (W - 8 * layout.side) / 9;
        layout.gapY = (H - 4 * layout.side) / 5;
    } else {
        layout.side = std::min((W - 20 * 6) / 5, (H - 20 * 3) / 2);
        layout.gapX = (W - 5 * layout.side) / 6;
        // A fixed row gap leaves the rest of the height to the knob strip instead of spreading it
        // between the rows.
        layout.gapY = 15;
        layout.knobStrip = true;
    }
    return layout;
}

QList<QRect> keyRects(Group group, bool isFullScreen, const QRect &area)
{
    const KeyLayout layout = keyLayout(group, isFullScreen, area.size());
    QList<QRect> rects;
    // Row by row from the top left; the knob strip, if there is one, comes last.
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            rects << QRect(area.x() + layout.gapX + column * (layout.gapX + layout.side),
                           area.y() + layout.gapY + row * (layout.gapY + layout.side), layout.side, layout.side);
        }
    }
    if (layout.knobStrip) {
        // As wide as five keys with the four gaps between them. At 532 x 320 the side is 82 and
        // gapX 20, so the strip is 490 wide and starts at y = 15 + 2 * 97 + 5 = 214.
        rects << QRect(area.x() + layout.gapX, area.y() + layout.gapY + 2 * (layout.gapY + layout.side) + 5,
                       layout.side + 4 * (layout.gapX + layout.side), layout.side);
    }
    return rects;
}

int even(int value)
{
    // Masking a negative number directly would move it away from zero: -5 & ~1 is -6, while this
    // gives -4.
    return value >= 0 ? (value & ~1) : -((-value) & ~1);
}

ApplyGeometry applyGeometry(const QImage &shown, const QImage &source, QPointF imagePos, const QRectF &area,
                            QSize deviceArea, bool keysArea)
{
    ApplyGeometry g;
    const int W = int(area.width());
    const int H = int(area.height());
    // Offset of the area inside the shown picture: an area at x = 100 over a picture at x = 40
    // starts 60 pixels into it. It is negative when the picture starts further right. W and H are
    // divisors below, so the area must be at least 1 x 1.
    const int ox = int(std::trunc(area.left() - imagePos.x()));
    const int oy = int(std::trunc(area.top() - imagePos.y()));
    // The whole area, pixel for pixel: what the user saw inside the frame is what the device gets.
    g.visible = shown.copy(QRect(ox, oy, W, H));
    if (shown.isNull() || source.isNull())
        return g;
    // Source pixels per shown pixel. With a 1600-wide source shown at 800 the factor is 2, so an
    // offset of 60 and a width of 400 become 120 and 800.
    const double fx = double(source.width()) / shown.width();
    const double fy = double(source.height()) / shown.height();
    g.sourceCrop = source.copy(
        QRect(int(std::trunc(ox * fx)), int(std::trunc(oy * fy)), int(std::trunc(W * fx)), int(std::trunc(H * fy))));
    const double devW = deviceArea.width();
    const double devH = deviceArea.height();
    g.deviceImage = g.sourceCrop.scaled(int(std::lround(g.visible.width() * devW / W)),
                                        int(std::lround(g.visible.height() * devH / H)), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    int dx = int(std::trunc(devW - g.visible.width() * devW / W));
    int dy = int(std::trunc(devH - g.visible.height() * devH / H));
    if (keysArea)
        dy += 185;
    g.devicePos = QPoint(dx, dy);
    // Rounded, where sourceCrop truncates, and then made even: a width of 533.3 becomes 533 and
    // then 532.
    g.clipping = QRect(int(std::lround(ox * fx)), int(std::lround(oy * fy)), even(int(std::lround(W * fx))),
                       even(int(std::lround(H * fy))));
    g.scale = QSize(even(deviceArea.width()), even(deviceArea.height()));
    return g;
}

} // namespace ScreenBackgroundGeometry
