/*
 * Turns mouse input on a full-screen window into one stored rectangle. Hovering runs hitTest,
 * which picks the handle under the pointer; a press fixes the starting point, moves edit selection
 * according to that handle, and a release emits selectionCompleted and hit-tests again. canMove
 * blocks new presses, which freezes the region. The stored corners may cross while an edge or
 * corner is dragged, so drawing goes through SelectionGeometry::normalised.
 */
#include "background/regionoverlay.h"

#include "background/selectiongeometry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

RegionOverlay::RegionOverlay(QWidget *deviceView)
    : QWidget(nullptr)
    , m_deviceView(deviceView)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setMouseTracking(true);
}

QPoint RegionOverlay::rounded(const QPointF &position)
{
    return QPoint(int(std::round(position.x())), int(std::round(position.y())));
}

void RegionOverlay::onSetCanMov(bool tf)
{
    canMove = tf;
}

void RegionOverlay::showEvent(QShowEvent *event)
{
    // Qt sends this event just before the window appears, so the overlay is not in its own
    // picture. The null check keeps the first picture when the window is hidden and shown again,
    // as a change of window flags requires.
    if (m_frozen.isNull() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_frozen = screen->grabWindow(0);
    }
    QWidget::showEvent(event);
}

void RegionOverlay::paintFrozenScreen(QPainter &painter)
{
    if (!m_frozen.isNull())
        painter.drawPixmap(rect(), m_frozen);
}

void RegionOverlay::paintRectangle(QPainter &painter)
{
    const QRect r = SelectionGeometry::normalised(selection);
    QPainterPath window;
    window.addRect(rect());
    QPainterPath region;
    region.addRect(r);
    painter.fillPath(window.subtracted(region), QColor(0, 0, 0, 50));
    // Alpha 1 is invisible but not fully transparent; some platforms pass clicks through fully
    // transparent pixels of a translucent window.
    painter.fillRect(r, QColor(0, 0, 0, 1));
    painter.save();
    // The clip keeps the outline off the pixels of the region itself.
    painter.setClipPath(window.subtracted(region));
    painter.setPen(
        QPen(QBrush(canMove ? QColor(92, 229, 0) : QColor(Qt::red)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(r.left() - 1, r.top() - 1), QPoint(r.right() + 1, r.bottom() + 1)));
    painter.restore();
}

void RegionOverlay::hitTest(QPoint pointer)
{
    // A null selection gives no hit and leaves handle alone; it starts at 0, so the first press
    // draws a new region.
    if (const auto hit = SelectionGeometry::hitRectangle(selection, pointer)) {
        handle = hit->handle;
        setCursor(hit->cursor);
    }
}

void RegionOverlay::dragCorner(QPoint p)
{
    // Only the named corner moves, the opposite one stays. Dragging corner 1 of (10, 10)-(50, 50)
    // to (70, 20) stores (70, 20)-(50, 50), which normalises to (50, 20)-(70, 50).
    switch (handle) {
    case 1: selection.setTopLeft(p); break;
    case 2: selection.setBottomRight(p); break;
    case 3:
        selection.setTop(p.y());
        selection.setRight(p.x());
        break;
    case 4:
        selection.setLeft(p.x());
        selection.setBottom(p.y());
        break;
    default: break;
    }
}

void RegionOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !canMove)
        return;
    const QPoint p = rounded(event->position());
    if (handle == -1) {
        pressPos = p;
    } else if (handle == 0) {
        pressPos = p;
        selection = QRect();
    }
    pressing = true;
}

void RegionOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = rounded(event->position());
    if (!pressing) {
        hitTest(p);
        update();
        return;
    }
    switch (handle) {
    case -1:
        // The shift since the last move is applied, so pressPos has to follow the pointer or the
        // region would run ahead of it.
        selection.translate(p - pressPos);
        pressPos = p;
        break;
    case 0: selection = SelectionGeometry::normalised(QRect(pressPos, p)); break;
    case 1:
    case 2:
    case 3:
    case 4: dragCorner(p); break;
    case 5: selection.setLeft(p.x()); break;
    case 6: selection.setRight(p.x()); break;
    case 7: selection.setTop(p.y()); break;
    case 8: selection.setBottom(p.y()); break;
    default: break;
    }
    update();
}

void RegionOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressing)
        return;
    emit selectionCompleted(selection);
    pressing = false;
    // The handle used for the drag may no longer match the pointer: after drawing a new region it
    // is still 0, and a corner is now under the pointer.
    hitTest(rounded(event->position()));
    update();
}

void RegionOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        stopRecording();
        close();
        deleteLater();
        return;
    }
    QWidget::keyPressEvent(event);
}
