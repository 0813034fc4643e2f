// The screen background editor's canvas: painting the picture over the target area with its key
// layout, dragging with snapping, zooming and the fit buttons; and bringing a file in.
#include "background/kxriqualbackgroundstyle.h"

#include "background/placementtools.h"
#include "background/riqualslider.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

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
    const int canvasBottom = isVideo ? 550 : 594;
    painter.fillRect(QRect(QPoint(0, 0), QPoint(799, 44)), band);
    if (isVideo)
        painter.fillRect(QRect(QPoint(0, 550), QPoint(799, 594)), band);
    const QRect canvas(QPoint(0, 45), QPoint(799, canvasBottom));
    painter.fillRect(canvas, canvasColour);
    painter.fillRect(QRect(QPoint(0, 595), QPoint(799, 639)), band);

    const QPoint centre(400, 320);
    painter.save();
    painter.setClipRect(canvas);
    if (core.hasImage()) {
        painter.drawImage(core.imagePos, core.shownImage);
    } else {
        painter.fillRect(canvas, QColor(45, 45, 45));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(32, 32, 32));
        const QRect box = isFullScreen ? QRect(centre.x() - 157, centre.y() - 120, 315, 240)
                                       : QRect(centre.x() - 290, centre.y() - 175, 580, 350);
        painter.drawRoundedRect(box, 5, 5);
        QFont font = painter.font();
        font.setPixelSize(16);
        painter.setFont(font);
        // The hint is secondary text of the look, legible on the dark box.
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(box, Qt::AlignCenter,
                         LanguageUtilities::instance()->getTranslation(QStringLiteral("BackgroundTips"),
                                                                       QStringLiteral("将图像拖放到此处")));
    }
    painter.restore();
    if (!core.hasImage())
        return;

    const QRectF areaF = core.areaRect();
    const QRect area(int(areaF.left()), int(areaF.top()), int(areaF.width()), int(areaF.height()));
    QPainterPath keysShape;
    painter.save();
    painter.setPen(outlinePen(QColor(107, 107, 107), 3));
    painter.setBrush(Qt::transparent);
    for (const QRect &key : ScreenBackgroundGeometry::keyRects(modelGroup, isFullScreen, area)) {
        keysShape.addRoundedRect(key, 10, 10);
        if (showKeyGrid)
            painter.drawRoundedRect(key, 10, 10);
    }
    painter.restore();

    // Everything but the keys (grid shown) or the area (grid hidden) is dimmed.
    QPainterPath canvasPath;
    canvasPath.addRect(canvas);
    QPainterPath bright;
    if (showKeyGrid)
        bright = keysShape;
    else
        bright.addRect(area);
    painter.fillPath(canvasPath.subtracted(bright), QColor(0, 0, 0, 120));

    if (showKeyGrid) {
        QPainterPath areaPath;
        areaPath.addRect(area);
        painter.save();
        painter.setClipPath(areaPath.subtracted(keysShape));
        painter.setBrush(QColor(18, 18, 18, isFullScreen ? 100 : 150));
        painter.setPen(outlinePen(QColor(107, 107, 107), 4));
        painter.drawRect(area);
        painter.restore();
    }

    painter.save();
    painter.setClipRect(area);
    painter.setPen(outlinePen(QColor(171, 171, 171), 4));
    const int x1 = area.left();
    const int y1 = area.top();
    const int x2 = area.right();
    const int y2 = area.bottom();
    if (core.snapLeft)
        painter.drawLine(x1, y1, x1, y2 + 1);
    if (core.snapRight)
        painter.drawLine(x2 + 1, y1, x2 + 1, y2 + 1);
    if (core.snapTop)
        painter.drawLine(x1, y1, x2 + 1, y1);
    if (core.snapBottom)
        painter.drawLine(x1, y2 + 1, x2 + 1, y2 + 1);
    painter.restore();
}

void KXRiqualBackGroundStyle::mousePressEvent(QMouseEvent *event)
{
    core.press(event->position().toPoint());
}

void KXRiqualBackGroundStyle::mouseMoveEvent(QMouseEvent *event)
{
    if (!core.dragging)
        return;
    core.move(event->position().toPoint(), snapBox->isChecked());
    update();
}

void KXRiqualBackGroundStyle::mouseReleaseEvent(QMouseEvent *)
{
    core.release();
}

void KXRiqualBackGroundStyle::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        slider->setValue(std::min(slider->value() + 1, slider->maximum()));
    else
        slider->setValue(std::max(slider->value() - 1, slider->minimum()));
    event->accept();
}

void KXRiqualBackGroundStyle::onProgressChanged(int value)
{
    core.zoomTo(value);
    update();
}

void KXRiqualBackGroundStyle::onCenterShow()
{
    showKeyGrid = !showKeyGrid;
    update();
}

void KXRiqualBackGroundStyle::onWidthAlignClicked()
{
    const int value = core.widthFit();
    PlacementTools::showFit(slider, value);
    update();
}

void KXRiqualBackGroundStyle::onHeightAlignClicked()
{
    const int value = core.heightFit();
    PlacementTools::showFit(slider, value);
    update();
}

void KXRiqualBackGroundStyle::onDefaultAlign()
{
    const int value = core.defaultFit();
    PlacementTools::showFit(slider, value);
    update();
}

bool KXRiqualBackGroundStyle::isValidImageOrGif(QString &path)
{
    static const QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tiff")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void KXRiqualBackGroundStyle::onSelectFileClicked()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString filter = QStringLiteral("%1 (*.*) ;;%2 (*.png *.jpg *.bmp *.jpeg *.gif);; %3 (*.mp4 *.avi *.mkv *.mov) ")
                               .arg(language->getTranslation(QStringLiteral("AllFile"), QStringLiteral("所有文件")),
                                    language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像")),
                                    language->getTranslation(QStringLiteral("Video"), QStringLiteral("Video")));
    const QString path = QFileDialog::getOpenFileName(
        this, language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件")), QString(), filter);
    if (!path.isEmpty())
        InitImage(path);
}

void KXRiqualBackGroundStyle::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty()) {
        QString path = data->urls().first().toLocalFile();
        if (isValidImageOrGif(path)) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void KXRiqualBackGroundStyle::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    InitImage(data->urls().first().toLocalFile());
    update();
}
