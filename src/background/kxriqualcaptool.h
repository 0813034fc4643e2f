#pragma once

#include "background/regionoverlay.h"
#include "background/toolbarwindow.h"

#include <QPointF>
#include <QPointer>


// The region overlay of the small recording styling: a rectangle or a circle (the ellipse in
// the region's rectangle) with a handle picture in its middle.
class kxriqualCapTool : public RegionOverlay
{
    Q_OBJECT
public:
    explicit kxriqualCapTool(QWidget *deviceView);

    // Rectangle (true) or circle (false). Openers choose; the one that opens it for a key sets
    // circle mode.
    bool rectangleMode = true;
    bool &rectangularSelection = rectangleMode;
    bool sizeLock = false;
    bool showHandle = true;
    bool &showCentreImage = showHandle;
    float ringDistance = 0;
    float pointerDistance = 0;
    bool resizeStarted = false;
    float handleMargin = 10.0f;
    float pointerAngle = 0;
    QPointF cornerOffset;

    ToolbarWindow_Xostol *xostolToolbar() const { return m_toolbar.data(); }

public slots:
    void onSelectionCompleted(const QRect &rect) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hitTest(QPoint pointer) override;
    void dragCorner(QPoint pointer) override;
    void stopRecording() override;

private:
    QPointer<ToolbarWindow_Xostol> m_toolbar;
};
