/*
 * Fits a picture over a target area in the middle of a window and turns slider values and pointer
 * positions into its size and place. load() keeps a copy of the source, fits it and derives the
 * calibration (zoomBaseSize, zoomStep) that zoomTo() and the fit methods rely on, so it has to run
 * first. Sizes are made anew from sourceImage rather than from the picture shown, so scaling
 * losses do not pile up. Drags and fits store anchorPos and anchorSize, the place and size the
 * next zoom works around.
 */
#include "background/placementcore.h"

#include <QRect>

#include <cmath>
#include <cstdlib>

PlacementCore::PlacementCore(Calibration calibration, QSizeF windowSize)
    : m_calibration(calibration)
    , m_window(windowSize)
    , m_areaSize(400, 144)
{
}

// Stores the size and nothing more: a picture already loaded keeps its fit and calibration until
// load() runs again.
void PlacementCore::setAreaSize(QSizeF size)
{
    m_areaSize = size;
}

QRectF PlacementCore::areaRect() const
{
    return QRectF((m_window.width() - m_areaSize.width()) * 0.5, (m_window.height() - m_areaSize.height()) * 0.5,
                  m_areaSize.width(), m_areaSize.height());
}

QPointF PlacementCore::windowCentre() const
{
    return QPointF(int(m_window.width()) / 2, int(m_window.height()) / 2);
}

QImage PlacementCore::coverFit(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    const double sx = m_areaSize.width() / picture.width();
    const double sy = m_areaSize.height() / picture.height();
    const double s = std::max(sx, sy);
    // The larger scale wins so that the area is covered, and its side is the one that coincides.
    // An 800 x 600 picture over 400 x 144 has scales 0.5 and 0.24, becomes 400 x 300 and gets its
    // left and right flags. Flags are raised here and not lowered, so older ones stay set.
    if (sx > sy) {
        snapLeft = snapRight = true;
    } else if (sy > sx) {
        snapTop = snapBottom = true;
    } else {
        snapLeft = snapRight = snapTop = snapBottom = true;
    }
    int w;
    int h;
    if (m_calibration == Calibration::Nudged) {
        w = int(std::trunc(s * picture.width()));
        h = int(std::trunc(s * picture.height()));
    } else {
        // Going through float rounds a product such as 399.99999999999994 to 400 before the cut to
        // int, so the fitted side still equals the area's when load() compares them.
        w = int(float(s * picture.width()));
        h = int(float(s * picture.height()));
    }
    return picture.scaled(std::max(1, w), std::max(1, h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PlacementCore::Range PlacementCore::load(const QImage &source)
{
    // Reset up front: an exact fit stores no size, and one left from the previous picture would
    // misshape the later fits.
    nudgedSize = QSizeF(0, 0);
    if (source.isNull()) {
        shownImage = QImage();
        sourceImage = QImage();
        fitMode = -1;
        return Range();
    }
    sourceImage = source.copy();
    shownImage = coverFit(sourceImage);

    const int W = int(m_areaSize.width());
    const int H = int(m_areaSize.height());
    int w = shownImage.width();
    int h = shownImage.height();
    double reference = h;
    bool referenceIsWidth = false;
    bool exact = true;

    if (m_calibration == Calibration::Nudged) {
        bool heightNudged = false;
        bool nudged = false;
        // w * H / h is the width the picture would have at the area's height; h shrinks until w
        // exceeds that by a multiple of 17, or reaches H. For 400 x 300 over 400 x 144 it stops at
        // 293: 57600 / 293 gives 196, and 400 - 196 = 204 = 12 * 17.
        if (w == W && h != H) {
            // Taller than the area: the height gives way.
            while (h > H && std::abs(w - int(std::trunc(double(w) * H / h))) % 17 != 0)
                --h;
            heightNudged = nudged = true;
        } else if (h == H && w != W) {
            while (w > W && std::abs(h - int(std::trunc(double(h) * W / w))) % 17 != 0)
                --w;
            nudged = true;
        }
        if (nudged) {
            nudgedSize = QSizeF(w, h);
            shownImage = sourceImage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            exact = (w == W && h == H);
        }
        referenceIsWidth = heightNudged && !exact;
        reference = referenceIsWidth ? w : h;
    } else {
        if (w == W && h != H)
            fitMode = 1;
        else if (h == H && w != W)
            fitMode = 0;
        else
            fitMode = -1;
        // Nothing is nudged here, yet the size is stored: the fits take their proportions from
        // nudgedSize whenever it is set.
        if (fitMode != -1) {
            nudgedSize = QSizeF(w, h);
            shownImage = sourceImage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        exact = fitMode == -1;
        referenceIsWidth = fitMode == 1;
        reference = referenceIsWidth ? w : h;
    }

    stepPixels = exact ? 24 : 17;
    anchorSize = shownImage.size();
    zoomBaseSize = QSizeF(anchorSize);
    // One unit adds stepPixels to the reference side and the same proportion to the other: 17 x
    // 12.4525 pixels for 400 x 293 with the width as reference.
    const double ratio = (reference + stepPixels) / reference;
    zoomStep = QSizeF((ratio - 1) * anchorSize.width(), (ratio - 1) * anchorSize.height());
    zoomBaseValue = 50.0;

    // The limits are a tenth and five times the reference, in units around 50. With reference 400
    // and step 17, (40 - 400) / 17 + 50 = 28.8 gives 28 and 1600 / 17 + 50 = 144.1 gives 144.
    const double step = referenceIsWidth ? zoomStep.width() : zoomStep.height();
    Range range;
    if (m_calibration == Calibration::Nudged) {
        // The step is a whole number of pixels computed through a ratio; a hair of rounding must
        // not cost a unit.
        const double eps = 1e-9;
        range.minimum = int(std::trunc((reference / 10 - reference) / step + 50 + eps));
        range.maximum = int(std::trunc((5 * reference - reference) / step + 50 + eps));
    } else {
        range.minimum = int(float((reference / 10.0 - reference) / step + 50.0));
        range.maximum = int(float((reference * 5.0 - reference) / step + 50.0));
    }
    range.value = 50;
    return range;
}

// Integer halves keep whole pixels: 400 x 293 in an 800 x 640 window lands at (200, 174).
// anchorSize is not touched, so a caller that changed the size has to set it.
void PlacementCore::centre()
{
    const QPointF c = windowCentre();
    imagePos = QPointF(c.x() - shownImage.width() / 2, c.y() - shownImage.height() / 2);
    freePos = lastFreePos = anchorPos = imagePos;
}

void PlacementCore::zoomTo(int value)
{
    clearSnapFlags();
    if (sourceImage.isNull())
        return;
    // The size depends on the value and the base, not on the size shown before. At 52 a base
    // height of 293 becomes int(293 + 2 * 12.4525) = 317. The anchor stays put, so returning to an
    // earlier value restores that place and size.
    const int w = std::max(1, int((value - zoomBaseValue) * zoomStep.width() + zoomBaseSize.width()));
    const int h = std::max(1, int((value - zoomBaseValue) * zoomStep.height() + zoomBaseSize.height()));
    shownImage = sourceImage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    imagePos = QPointF(anchorPos.x() - int((w - anchorSize.width()) * 0.5),
                       anchorPos.y() - int((h - anchorSize.height()) * 0.5));
    // A zoom during a drag shifts the picture under the pointer; with the old offset the next
    // move() would make it jump.
    grabOffset = lastMouse - imagePos.toPoint();
}

// The calibration from load() stays, so a frame of another size is still scaled to the sizes the
// slider stands for.
void PlacementCore::setSourceFrame(const QImage &frame, int value)
{
    if (frame.isNull())
        return;
    sourceImage = frame.copy();
    zoomTo(value);
}

bool PlacementCore::press(QPoint pointer)
{
    const QRect picture(imagePos.toPoint(), shownImage.size());
    if (shownImage.isNull() || !picture.contains(pointer))
        return false;
    dragging = true;
    grabOffset = pointer - imagePos.toPoint();
    lastMouse = pointer;
    return true;
}

void PlacementCore::move(QPoint pointer, bool snapping)
{
    if (!dragging)
        return;
    freePos = QPointF(pointer - grabOffset);
    // Snapping comes first because it judges imagePos and lastFreePos as the previous step left
    // them; updatePosition() then overwrites them.
    checkSnapping(snapping);
    updatePosition();
    lastMouse = pointer;
    anchorPos = imagePos;
    anchorSize = shownImage.size();
}

void PlacementCore::updatePosition()
{
    if (!snapLeft && !snapRight)
        imagePos.setX(freePos.x());
    if (!snapTop && !snapBottom)
        imagePos.setY(freePos.y());
    lastFreePos = freePos;
}

void PlacementCore::release()
{
    anchorPos = imagePos;
    anchorSize = shownImage.size();
    dragging = false;
}

// With the area's left at 200, a picture shown at 209 is pulled to 200 and stays until the free x
// was at least 212 or at most 188. releaseDistance must not fall below snapDistance, or an edge
// could engage and let go in one call.
void PlacementCore::checkSnapping(bool snapping)
{
    if (!snapping) {
        clearSnapFlags();
        return;
    }
    const QRectF area = areaRect();
    const double areaLeft = area.left();
    const double areaTop = area.top();
    const double areaRight = area.left() + area.width();
    const double areaBottom = area.top() + area.height();
    const double w = shownImage.width();
    const double h = shownImage.height();

    // Each edge: its flag, whether it moves x or y, the image's extent from that coordinate to
    // the edge, and the area's edge.
    struct Edge
    {
        bool *snapped;
        bool horizontal;
        double extent;
        double area;
    };
    const Edge edges[] = {{&snapLeft, true, 0.0, areaLeft},
                          {&snapRight, true, w, areaRight},
                          {&snapTop, false, 0.0, areaTop},
                          {&snapBottom, false, h, areaBottom}};
    const auto coordinate = [](const QPointF &point, bool horizontal) { return horizontal ? point.x() : point.y(); };
    const auto setCoordinate = [](QPointF &point, bool horizontal, double value) {
        if (horizontal)
            point.setX(value);
        else
            point.setY(value);
    };

    // Engage: the position shown before this step comes close to an area edge.
    for (const Edge &edge : edges) {
        if (!*edge.snapped
            && std::abs(coordinate(imagePos, edge.horizontal) + edge.extent - edge.area) < snapDistance) {
            setCoordinate(imagePos, edge.horizontal, edge.area - edge.extent);
            *edge.snapped = true;
        }
    }

    // Release: the previous free position went far enough away.
    for (const Edge &edge : edges) {
        if (*edge.snapped
            && std::abs(coordinate(lastFreePos, edge.horizontal) + edge.extent - edge.area) >= releaseDistance) {
            setCoordinate(imagePos, edge.horizontal, coordinate(lastFreePos, edge.horizontal));
            // The whole point is copied, so a y edge tested later in this pass is measured from
            // where the picture is shown, not from the free position.
            lastFreePos = imagePos;
            *edge.snapped = false;
        }
    }
}

int PlacementCore::widthFit()
{
    if (sourceImage.isNull())
        return -1;
    const bool nudged = nudgedSize.width() > 0 && nudgedSize.height() > 0;
    const QImage base = nudged
                            ? sourceImage.scaled(nudgedSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            : sourceImage;
    const int W = int(m_areaSize.width());
    const int H = int(m_areaSize.height());
    shownImage = base.scaled(W, std::max(1, int(double(W) * base.height() / base.width())), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    const int value = int((shownImage.width() - zoomBaseSize.width()) / zoomStep.width() + zoomBaseValue);
    const QPointF c = windowCentre();
    imagePos = QPointF(c.x() - W * 0.5, c.y() - shownImage.height() / 2);
    anchorPos = imagePos;
    anchorSize = shownImage.size();
    snapLeft = snapRight = true;
    // The side edges coincide by construction; top and bottom do so only if the height agrees as
    // well.
    snapTop = snapBottom = shownImage.height() == H;
    return value;
}

int PlacementCore::heightFit()
{
    if (sourceImage.isNull())
        return -1;
    const bool nudged = nudgedSize.width() > 0 && nudgedSize.height() > 0;
    const QImage base = nudged
                            ? sourceImage.scaled(nudgedSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            : sourceImage;
    const int W = int(m_areaSize.width());
    const int H = int(m_areaSize.height());
    shownImage = base.scaled(std::max(1, int(double(H) * base.width() / base.height())), H, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    // From a base of 400 x 293 to height 144 this is int((144 - 293) / 12.4525 + 50) = 38, the 12
    // units the nudge arranged.
    const int value = int((shownImage.height() - zoomBaseSize.height()) / zoomStep.height() + zoomBaseValue);
    const QPointF c = windowCentre();
    imagePos = QPointF(c.x() - shownImage.width() / 2, c.y() - H * 0.5);
    anchorPos = imagePos;
    anchorSize = shownImage.size();
    snapTop = snapBottom = true;
    snapLeft = snapRight = shownImage.width() == W;
    return value;
}

int PlacementCore::defaultFit()
{
    if (sourceImage.isNull())
        return -1;
    const bool nudged = nudgedSize.width() > 0 && nudgedSize.height() > 0;
    shownImage = nudged ? sourceImage.scaled(nudgedSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        : coverFit(sourceImage);
    centre();
    anchorSize = shownImage.size();
    // With a stored size the height equals that of zoomBaseSize, and the result is 50.
    return int((shownImage.height() - zoomBaseSize.height()) / zoomStep.height() + zoomBaseValue);
}
