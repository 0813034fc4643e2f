/*
 * Lets the user mark a rectangle or an ellipse on a frozen picture of the screen and then opens
 * the toolbar that goes with the marked region. Rectangle mode is left to the base class
 * RegionOverlay; the ellipse is painted, hit-tested and resized here. Painting also measures where
 * the pointer lies relative to the ellipse, and hitTest works with those stored values, so it
 * depends on the latest paint. Cells reach the tool through an opener that is registered during
 * static initialisation.
 */
#include "background/kxriqualcaptool.h"

#include "background/selectiongeometry.h"
#include "background/toolbarwindow.h"
#include "cell/regioncapturetool.h"
#include "device/kxdevicedisplaywidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

kxriqualCapTool::kxriqualCapTool(QWidget *deviceView)
    : RegionOverlay(deviceView)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void kxriqualCapTool::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintFrozenScreen(painter);
    if (rectangleMode) {
        paintRectangle(painter);
        return;
    }
    const QRect r = SelectionGeometry::normalised(selection);
    QPainterPath window;
    window.addRect(rect());
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(r.left(), r.top(), r.width(), r.height()));
    // An alpha of 1 leaves the inside practically unchanged, while 50 of 255 darkens the outside
    // by about a fifth.
    painter.fillPath(ellipse, QColor(0, 0, 0, 1));
    painter.fillPath(window.subtracted(ellipse), QColor(0, 0, 0, 50));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(showHandle ? QColor(71, 20, 148) : QColor(Qt::red)), 2.0, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    painter.drawEllipse(QRectF(r.left(), r.top(), r.width(), r.height()));
    // An eighth of the mean side, at most 60: a 400x240 selection gives 320 * 0.125 = 40. An empty
    // selection gives no handle.
    const int side = int(std::min(60.0, (r.width() + r.height()) * 0.5 * 0.125));
    if (showHandle && side > 0) {
        const QPixmap picture = QPixmap(QStringLiteral(":/images/XostolCap1.png"))
                                    .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(int(r.left() + r.width() * 0.5 - picture.width() * 0.5),
                           int(r.top() + r.height() * 0.5 - picture.height() * 0.5), picture);
    }
    const SelectionGeometry::Ring values = SelectionGeometry::ring(r, QPointF(mapFromGlobal(QCursor::pos())),
                                                                   handleMargin);
    pointerAngle = values.angle;
    ringDistance = values.ringDistance;
    pointerDistance = values.pointerDistance;
}

void kxriqualCapTool::hitTest(QPoint pointer)
{
    if (rectangleMode) {
        RegionOverlay::hitTest(pointer);
        return;
    }
    const SelectionGeometry::Ring values{pointerAngle, ringDistance, pointerDistance};
    // Without a hit, the handle and the cursor keep their previous values.
    if (const auto hit = SelectionGeometry::hitCircle(selection, pointer, values)) {
        handle = hit->handle;
        setCursor(hit->cursor);
    }
}

void kxriqualCapTool::mousePressEvent(QMouseEvent *event)
{
    // A selection drawn up or to the left has its edges swapped. They are put in order before the
    // base class handles the press, so that the corner numbers match the corners on screen.
    if (event->button() == Qt::LeftButton && canMove && !SelectionGeometry::isNull(selection))
        selection = SelectionGeometry::normalised(selection);
    RegionOverlay::mousePressEvent(event);
}

void kxriqualCapTool::mouseReleaseEvent(QMouseEvent *event)
{
    RegionOverlay::mouseReleaseEvent(event);
    // Makes the next drag measure its own distance to the corner.
    resizeStarted = false;
}

void kxriqualCapTool::dragCorner(QPoint p)
{
    if (rectangleMode) {
        RegionOverlay::dragCorner(p);
        return;
    }
    // Circle mode: the corner keeps the distance it had to the pointer when the drag began.
    const bool x2 = handle == 2 || handle == 3;
    // Handle 2 is the bottom right corner, 3 the top right, 4 the bottom left; any other value
    // moves the top left.
    const bool y2 = handle == 2 || handle == 4;
    const int cornerX = x2 ? selection.right() : selection.left();
    const int cornerY = y2 ? selection.bottom() : selection.top();
    // Measured on the first move alone: the corner moves with the pointer, so later moves need the
    // distance from the start.
    if (!resizeStarted) {
        cornerOffset = QPointF(std::abs(cornerX - p.x() + (x2 ? 1 : 0)), std::abs(cornerY - p.y() + (y2 ? 1 : 0)));
        resizeStarted = true;
    }
    const int nx = x2 ? int(p.x() + cornerOffset.x()) : int(p.x() - cornerOffset.x());
    const int ny = y2 ? int(p.y() + cornerOffset.y()) : int(p.y() - cornerOffset.y());
    if (x2)
        selection.setRight(nx);
    else
        selection.setLeft(nx);
    if (y2)
        selection.setBottom(ny);
    else
        selection.setTop(ny);
}

void kxriqualCapTool::stopRecording()
{
    if (m_toolbar)
        m_toolbar->StopRecordThread();
}

void kxriqualCapTool::onSelectionCompleted(const QRect &rect)
{
    // A new selection replaces the toolbar of the previous one, which is deleted once control is
    // back in the event loop.
    if (m_toolbar)
        m_toolbar->deleteLater();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect region = SelectionGeometry::normalised(rect);
    // The place is worked out in screen coordinates and shifted by the overlay's origin: with the
    // overlay at 100,50 a toolbar at 500,700 goes to 400,650.
    const QRect place =
        SelectionGeometry::toolbarGeometry(region, screenRect, QSize(360, 48)).translated(-geometry().topLeft());
    auto *view = qobject_cast<KXDeviceDisplayWidget *>(deviceView());
    // Without a device view the toolbar is given a null device.
    KXDevice *device = view ? view->getCurrentDevice().data() : nullptr;
    m_toolbar = new ToolbarWindow_Xostol(place, region, device, this);
    m_toolbar->GetWlabel()->setText(QStringLiteral("W:  ") + QString::number(region.width()) + QStringLiteral("PX"));
    m_toolbar->GetHlabel()->setText(QStringLiteral("H:  ") + QString::number(region.height()) + QStringLiteral("PX"));
    m_toolbar->SetIsTop(keyArea);
    m_toolbar->show();
    update();
    m_toolbar->update();
}

namespace {

void openCapTool(QWidget *deviceView, bool keyArea)
{
    auto *tool = new kxriqualCapTool(deviceView);
    // No pointer to the tool is kept here, so it deletes itself when it is closed.
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->selectionEnabled = false;
    tool->rectangularSelection = false;
    tool->keyArea = keyArea;
    tool->show();
}

// Cells open the tool from their motion settings; they reach it through this opener.
[[maybe_unused]] const bool capToolHandedOver = (RegionCaptureTool::setOpener(&openCapTool), true);

} // namespace
