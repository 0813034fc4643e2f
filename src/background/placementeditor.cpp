/*
 * Turns mouse, wheel, drop and button events into calls on one PlacementCore and paints what
 * surrounds the picture. The wheel and a new picture go through the slider, whose valueChanged
 * signal runs onProgressChanged() and so zoomTo(). The fit buttons go the other way: the core
 * resizes first, then the silenced slider shows the value. addPlacementTools() creates the slider
 * and snapping box the other methods use, so it has to run before a picture is placed or input
 * arrives.
 */
#include "background/placementeditor.h"

#include "background/placementtools.h"
#include "background/riqualslider.h"
#include "common/languageutilities.h"
#include "common/windowplacement.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

// The core keeps its default 800 x 640 window, so area and picture are centred for that size.
PlacementEditor::PlacementEditor(PlacementCore::Calibration calibration, bool showKeyGrid)
    : QWidget(nullptr)
    , core(calibration)
    , showKeyGrid(showKeyGrid)
{
    // The editors are windows of their own; Escape leaves them as it leaves a dialog.
    WindowPlacement::closeOnEscape(this);
}

void PlacementEditor::addPlacementTools(QHBoxLayout *row, QPushButton *gridButton)
{
    snapBox = PlacementTools::makeSnapBox(this);
    row->addWidget(snapBox);
    if (gridButton) {
        row->addWidget(gridButton);
        connect(gridButton, &QPushButton::clicked, this, &PlacementEditor::onCenterShow);
    }
    const PlacementTools::ZoomTools zoom = PlacementTools::addZoomTools(row, this);
    slider = zoom.slider;
    connect(zoom.widthFit, &QPushButton::clicked, this, &PlacementEditor::onWidthAlignClicked);
    connect(zoom.heightFit, &QPushButton::clicked, this, &PlacementEditor::onHeightAlignClicked);
    connect(zoom.defaultFit, &QPushButton::clicked, this, &PlacementEditor::onDefaultAlign);
    connect(slider, &QSlider::valueChanged, this, &PlacementEditor::onProgressChanged);
}

void PlacementEditor::placePicture(const QImage &picture)
{
    // The fit inside load() raises flags but does not lower old ones.
    core.clearSnapFlags();
    const PlacementCore::Range range = core.load(picture);
    // The range goes first because setValue() clamps to it. Either call may run zoomTo(), which
    // places the picture by the previous anchor, so centre() has to come last.
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(range.value);
    core.centre();
}

void PlacementEditor::paintSnappedEdges(QPainter &painter, const QRect &area) const
{
    painter.save();
    painter.setClipRect(area);
    // The 4 pixel pen is centred on the border and the clip cuts its outer half, leaving 2 pixels
    // inside. QRect::right() and bottom() are the last pixels within, hence the + 1 below.
    painter.setPen(QPen(QBrush(QColor(171, 171, 171)), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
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

void PlacementEditor::mousePressEvent(QMouseEvent *event)
{
    // A press beside the picture starts no drag, so the moves after it do nothing.
    core.press(event->position().toPoint());
}

void PlacementEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (!core.dragging)
        return;
    core.move(event->position().toPoint(), snapBox->isChecked());
    update();
}

void PlacementEditor::mouseReleaseEvent(QMouseEvent *)
{
    core.release();
}

void PlacementEditor::wheelEvent(QWheelEvent *event)
{
    // One unit an event, however large the delta; the slider's signal does the zooming and
    // repainting.
    if (event->angleDelta().y() > 0)
        slider->setValue(std::min(slider->value() + 1, slider->maximum()));
    else
        slider->setValue(std::max(slider->value() - 1, slider->minimum()));
    event->accept();
}

bool PlacementEditor::isValidImageOrGif(QString &path)
{
    static const QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tiff")};
    // The name alone decides, by what follows the last dot in either case; the file is not opened.
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void PlacementEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty()) {
        // The first URL alone counts. One that is not a local file gives an empty path, which has
        // no suffix and is turned down.
        QString path = data->urls().first().toLocalFile();
        if (isValidImageOrGif(path)) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void PlacementEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    openFile(data->urls().first().toLocalFile());
    // Placing a picture repaints only through a slider change, and a slider already at the new
    // value emits none.
    update();
}

void PlacementEditor::onProgressChanged(int value)
{
    core.zoomTo(value);
    update();
}

void PlacementEditor::onCenterShow()
{
    showKeyGrid = !showKeyGrid;
    update();
}

void PlacementEditor::onWidthAlignClicked()
{
    showFit(core.widthFit());
}

void PlacementEditor::onHeightAlignClicked()
{
    showFit(core.heightFit());
}

void PlacementEditor::onDefaultAlign()
{
    showFit(core.defaultFit());
}

void PlacementEditor::showFit(int value)
{
    // A negative value: nothing to fit, the slider stays.
    if (value >= 0) {
        // The value is cut to a whole unit, so zooming by it would spoil the fit: a height fit of
        // 144 pixels may show as 38, for which zoomTo() gives 143.
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
    update();
}

void PlacementEditor::paintDropHint(QPainter &painter, const QRect &canvas, const QRect &box) const
{
    painter.fillRect(canvas, QColor(0x2d, 0x2d, 0x2d));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawRoundedRect(box, 5, 5);
    QFont font = painter.font();
    font.setPixelSize(16);
    // The painter keeps this font, and the brush and pen set here, after the call.
    painter.setFont(font);
    // The hint is secondary text of the look, legible on the dark box.
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(box, Qt::AlignCenter,
                     LanguageUtilities::instance()->getTranslation(QStringLiteral("BackgroundTips"),
                                                                   QStringLiteral("将图像拖放到此处")));
}

void PlacementEditor::dimAroundArea(QPainter &painter, const QRect &canvas, const QRect &area,
                                    const QPainterPath &keys) const
{
    QPainterPath canvasPath;
    canvasPath.addRect(canvas);
    QPainterPath bright;
    if (showKeyGrid)
        bright = keys;
    else
        bright.addRect(area);
    // Filling one subtracted path darkens each pixel once. With the grid shown, empty keys leave
    // the whole canvas dimmed.
    painter.fillPath(canvasPath.subtracted(bright), QColor(0, 0, 0, 120));
}
