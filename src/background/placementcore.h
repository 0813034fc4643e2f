#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// How a picture is placed over a target area in the background editors: the cover fit, the
// zoom calibration, dragging with edge snapping, zooming and the three fit buttons. Both editors
// (the screen background editor and the key-image background editor) keep one of these; they
// differ only in how a loaded picture is calibrated (Calibration).
class PlacementCore
{
public:
    enum class Calibration {
        // The screen editor: the fitted size is nudged until the other side's cut is a whole
        // multiple of 17 pixels; one zoom unit is 17 pixels (24 for an exact fit).
        Nudged,
        // The key-image editor: no nudge; the matching side decides the step.
        FitMode,
    };

    explicit PlacementCore(Calibration calibration, QSizeF windowSize = QSizeF(800, 640));

    // The target area of W x H, centred in the window.
    void setAreaSize(QSizeF size);
    QSizeF areaSize() const { return m_areaSize; }
    QRectF areaRect() const;
    QPointF windowCentre() const;

    // Slider range and the value a load puts it at.
    struct Range
    {
        int minimum = 1;
        int maximum = 100;
        int value = 50;
    };

    // Loads a picture: cover fit, nudge or fit mode, calibration. The slider range comes back;
    // the caller sets it on its slider (whose value change runs zoomTo) and then calls
    // centre(). A null picture empties the placement.
    Range load(const QImage &source);
    // Centres the shown image in the window; free, last free and anchor positions follow.
    void centre();
    // The cover fit alone (sets the snap flags of the coinciding edges).
    QImage coverFit(const QImage &picture);

    // One zoom step at a slider value: clears the snap flags, rescales from the source around
    // the anchor.
    void zoomTo(int value);
    // Replaces the source by a frame (trim bar) and zooms at the given value.
    void setSourceFrame(const QImage &frame, int value);

    // Dragging (positions in window pixels, already rounded).
    bool press(QPoint pointer);
    void move(QPoint pointer, bool snapping);
    void release();
    // The snapping step of a move.
    void checkSnapping(bool snapping);
    // The step of a move after snapping: the picture takes the free position on each axis with
    // no snapped edge, and the free position is kept as the last one.
    void updatePosition();

    // Fit buttons; each returns the slider value to show (its signals blocked by the caller),
    // or -1 when nothing was loaded.
    int widthFit();
    int heightFit();
    int defaultFit();

    bool hasImage() const { return !shownImage.isNull(); }
    void clearSnapFlags() { snapLeft = snapRight = snapTop = snapBottom = false; }

    // State, read by the editors and their tests.
    QImage shownImage;
    QImage sourceImage;
    QPointF imagePos;
    QPointF lastFreePos;
    QPointF freePos;
    QPoint grabOffset;
    bool dragging = false;
    QPointF anchorPos;
    QPoint lastMouse;
    QSize anchorSize;
    bool snapLeft = false;
    bool snapRight = false;
    bool snapTop = false;
    bool snapBottom = false;
    double snapDistance = 10.0;
    double releaseDistance = 12.0;
    QSizeF zoomStep;
    double zoomBaseValue = 50.0;
    QSizeF zoomBaseSize;
    QSizeF nudgedSize;
    // Key-image editor: 1 the width matched the area, 0 the height, -1 both or neither.
    int fitMode = -1;
    // The step of one zoom unit in pixels of the reference side (17 or 24).
    int stepPixels = 24;

private:
    Calibration m_calibration;
    QSizeF m_window;
    QSizeF m_areaSize;
};
