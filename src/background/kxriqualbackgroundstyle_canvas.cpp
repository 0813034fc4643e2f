// The screen background editor's canvas: painting the picture over the target area with its key
// layout, dragging with snapping, zooming and the fit buttons; and bringing a file in.
#include "background/kxriqualbackgroundstyle.h"

#include "common/languageutilities.h"

#include <QFileDialog>
#include <QPainter>
#include <QPainterPath>

namespace {

QPen outlinePen(const QColor &colour, int width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

void KXRiqualBackGroundStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (isFullScreen)
        FullScreenPaint(painter);
    else
        NormalPaint(painter);
}

void KXRiqualBackGroundStyle::FullScreenPaint(QPainter &painter)
{
    paintCanvas(painter);
}

void KXRiqualBackGroundStyle::NormalPaint(QPainter &painter)
{
    paintCanvas(painter);
}

void KXRiqualBackGroundStyle::paintCanvas(QPainter &painter)
{
    const QColor band(42, 42, 42);
    const QColor canvasColour(18, 18, 18);
    // A QRect built from two points includes both, so the canvas covers rows 45 to 594 for a
    // picture and 45 to 550 for a video. It is filled after the band beneath it, so row 550, which
    // both cover, ends in the canvas colour.
    const int canvasBottom = isVideo ? 550 : 594;
    painter.fillRect(QRect(QPoint(0, 0), QPoint(799, 44)), band);
    if (isVideo)
        painter.fillRect(QRect(QPoint(0, 550), QPoint(799, 594)), band);
    const QRect canvas(QPoint(0, 45), QPoint(799, canvasBottom));
    painter.fillRect(canvas, canvasColour);
    painter.fillRect(QRect(QPoint(0, 595), QPoint(799, 639)), band);

    const QPoint centre(400, 320);
    painter.save();
    // The picture can reach past the canvas; the clip keeps it off the bands, and the restore
    // below lifts the clip again for the overlays.
    painter.setClipRect(canvas);
    if (core.hasImage()) {
        painter.drawImage(core.imagePos, core.shownImage);
    } else {
        paintDropHint(painter, canvas,
                      isFullScreen ? QRect(centre.x() - 157, centre.y() - 120, 315, 240)
                                   : QRect(centre.x() - 290, centre.y() - 175, 580, 350));
    }
    painter.restore();
    if (!core.hasImage())
        return;

    const QRectF areaF = core.areaRect();
    // The fractional area is cut to whole pixels once, and this one rectangle goes to the key
    // layout, the dimming and the snapped edges, so that they line up.
    const QRect area(int(areaF.left()), int(areaF.top()), int(areaF.width()), int(areaF.height()));
    QPainterPath keysShape;
    painter.save();
    painter.setPen(outlinePen(QColor(107, 107, 107), 3));
    painter.setBrush(Qt::transparent);
    for (const QRect &key : ScreenBackgroundGeometry::keyRects(modelGroup, isFullScreen, area)) {
        // The key shapes are collected even with the grid off, because the dimming below takes
        // them either way.
        keysShape.addRoundedRect(key, 10, 10);
        if (showKeyGrid)
            painter.drawRoundedRect(key, 10, 10);
    }
    painter.restore();

    dimAroundArea(painter, canvas, area, keysShape);

    if (showKeyGrid) {
        QPainterPath areaPath;
        areaPath.addRect(area);
        painter.save();
        // The clip leaves the gaps between the keys, so the tint darkens those and not the picture
        // on the keys. It also halves the 4 pixel border: the 2 pixels inside the area remain.
        painter.setClipPath(areaPath.subtracted(keysShape));
        painter.setBrush(QColor(18, 18, 18, isFullScreen ? 100 : 150));
        painter.setPen(outlinePen(QColor(107, 107, 107), 4));
        painter.drawRect(area);
        painter.restore();
    }

    paintSnappedEdges(painter, area);
}

void KXRiqualBackGroundStyle::onSelectFileClicked()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString filter = QStringLiteral(
                               "%1 (*.*) ;;%2 (*.png *.jpg *.bmp *.jpeg *.gif);; %3 (*.mp4 *.avi *.mkv *.mov) ")
                               .arg(language->getTranslation(QStringLiteral("AllFile"), QStringLiteral("所有文件")),
                                    language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像")),
                                    language->getTranslation(QStringLiteral("Video"), QStringLiteral("Video")));
    const QString path = QFileDialog::getOpenFileName(
        this, language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件")), QString(), filter);
    // A cancelled dialog gives an empty path, and the canvas then stays as it is.
    if (!path.isEmpty())
        InitImage(path);
}

void KXRiqualBackGroundStyle::openFile(const QString &path)
{
    // A path that is already known takes the same way in as one chosen in the dialog.
    InitImage(path);
}
