/*
 * Gives a completed region the toolbar that acts on it: a ToolbarWindow when recording, a
 * ToolbarWindow_screenshot otherwise. Each completion replaces the earlier toolbar of that mode,
 * because a toolbar receives its region when it is built. The recording toolbar calls back through
 * onSetCanMov to lock or free the region, and Escape reaches it through stopRecording.
 */
#include "background/selectionwindow.h"

#include "background/selectiongeometry.h"
#include "background/toolbarwindow.h"
#include "background/toolbarwindow_screenshot.h"
#include "device/kxdevicedisplaywidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

SelectionWindow::SelectionWindow(QWidget *deviceView)
    : RegionOverlay(deviceView)
{
}

SelectionWindow::~SelectionWindow()
{
    // The recording toolbar is created without a parent, so it would otherwise outlive this
    // window.
    if (m_recordingToolbar)
        m_recordingToolbar->deleteLater();
}

void SelectionWindow::onSetCanMov(bool tf)
{
    RegionOverlay::onSetCanMov(tf);
    // While recording, the region itself is cut out of the overlay so the recorder sees what is
    // beneath it, with or without a compositor.
    if (!tf && recordMode) {
        QRegion visible(rect());
        visible -= QRegion(SelectionGeometry::normalised(selection).translated(-geometry().topLeft()));
        setMask(visible);
    } else {
        clearMask();
    }
}

void SelectionWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The frozen picture goes down first; paintRectangle then dims it and leaves the region clear.
    paintFrozenScreen(painter);
    paintRectangle(painter);
}

void SelectionWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!recordMode && event->button() == Qt::LeftButton && m_screenshotToolbar) {
        m_screenshotToolbar->CapShotScreen();
        return;
    }
    // QWidget's default treats a double click as a press, so in recording mode the second click
    // can still start a drag.
    RegionOverlay::mouseDoubleClickEvent(event);
}

void SelectionWindow::stopRecording()
{
    if (m_recordingToolbar)
        m_recordingToolbar->StopRecordThread();
}

void SelectionWindow::onSelectionCompleted(const QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect region = SelectionGeometry::normalised(rect);
    if (recordMode) {
        if (m_recordingToolbar)
            m_recordingToolbar->deleteLater();
        const QRect place = SelectionGeometry::toolbarGeometry(region, screenRect, QSize(475, 80));
        auto *view = qobject_cast<KXDeviceDisplayWidget *>(deviceView());
        KXDevice *device = view ? view->getCurrentDevice().data() : nullptr;
        m_recordingToolbar = new ToolbarWindow(place, region, device, this, nullptr);
        m_recordingToolbar->GetWlabel()->setText(QString::number(region.width()) + QStringLiteral("PX"));
        m_recordingToolbar->GetHlabel()->setText(QString::number(region.height()) + QStringLiteral("PX"));
        // Decides later which area the editor preselects for the finished clip.
        m_recordingToolbar->SetIsTop(keyArea);
        m_recordingToolbar->show();
        update();
        m_recordingToolbar->update();
    } else {
        if (m_screenshotToolbar)
            m_screenshotToolbar->deleteLater();
        const QRect place =
            SelectionGeometry::toolbarGeometry(region, screenRect, QSize(200, 50)).translated(-geometry().topLeft());
        m_screenshotToolbar = new ToolbarWindow_screenshot(place, region, this);
        m_screenshotToolbar->show();
    }
}
