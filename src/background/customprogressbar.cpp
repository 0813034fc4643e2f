/*
 * Paints a two-handled percent bar and turns mouse positions into trim values. A press picks a
 * handle, moves change its value within the limits, and press and release fetch the matching frame
 * from the decoder for the editor. The two pressed flags carry the chosen handle from one mouse
 * event to the next. Values become pixels through handleX() and pixels become values through
 * valueAtX().
 */
#include "background/customprogressbar.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/kxriqualvideoframenumber.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// The static conversions use these in place of the members trackLeft and trackRight, which paint
// the track; both pairs have to stay equal or the handles drift off it.
constexpr int kTrackLeft = 7;
constexpr int kTrackRight = 770;
// The handles never meet: the decoder plays only when start lies before end.
constexpr int kMinimumGap = 1;
} // namespace

CustomProgressBar::CustomProgressBar(QWidget *parent, KXRiqualBackGroundStyle *editor)
    : QWidget(parent)
    , editor(editor)
    , videoDecoder(new VideoDecoder)
{
    setFixedSize(778, 45);
}

CustomProgressBar::~CustomProgressBar()
{
    // Deletes whichever decoder is held at the end, so one passed to SetVideoDecoder() belongs to
    // the bar from then on.
    delete videoDecoder;
}

void CustomProgressBar::setValues(int left, int right)
{
    // Taken as given, without the limits a drag applies; callers pass percent values with left
    // below right.
    leftValue = left;
    rightValue = right;
    update();
}

void CustomProgressBar::setRange(int left, int right)
{
    setValues(left, right);
}

void CustomProgressBar::VedioModOpenFile(const QString &filePath)
{
    if (videoDecoder)
        videoDecoder->openVideo(filePath);
}

int CustomProgressBar::handleX(int value)
{
    // The track is 764 pixels wide, counting both ends: 0 gives 7, 50 gives 389 and 100 gives 771.
    return int(kTrackLeft + (kTrackRight - kTrackLeft + 1) * value / 100.0);
}

int CustomProgressBar::valueAtX(int x)
{
    // The upper limit is one past the track's last pixel, matching handleX(100) = 771; otherwise
    // 100 could not be reached. Both conversions truncate, so 33 is drawn at 259 and reads back as
    // 32.
    x = std::clamp(x, kTrackLeft, kTrackRight + 1);
    return int(double(x - kTrackLeft) / double(kTrackRight + 1 - kTrackLeft) * 100);
}

int64_t CustomProgressBar::frameIndexFor(int value, int64_t frames)
{
    // The fraction of the file, cut to a whole index: 25 of 200 frames gives 50.
    return int64_t(float(value) / 100.0f * float(frames));
}

void CustomProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(QRect(QPoint(trackLeft, trackTop), QPoint(trackRight, trackBottom)));
    const int leftX = handleX(leftValue);
    const int rightX = handleX(rightValue);
    // The track covers rows 23 to 25, as a QRect built from two points includes both, so this is
    // its middle row, 24.
    const int y = int(trackTop + (trackBottom - trackTop + 1) * 0.5);
    painter.setPen(QPen(QBrush(QColor(74, 140, 238)), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(leftX, y, rightX, y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(239, 239, 239));
    painter.drawEllipse(QRect(leftX - handleRadius, trackTop - handleRadius, 2 * handleRadius, 2 * handleRadius));
    painter.drawEllipse(QRect(rightX - handleRadius, trackTop - handleRadius, 2 * handleRadius, 2 * handleRadius));
}

void CustomProgressBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QRect leftSquare(handleX(leftValue) - handleRadius, trackTop - handleRadius, 2 * handleRadius,
                           2 * handleRadius);
    const QRect rightSquare(handleX(rightValue) - handleRadius, trackTop - handleRadius, 2 * handleRadius,
                            2 * handleRadius);
    // The squares are those the handles are drawn in. Handles one percent apart overlap, and the
    // left one wins there.
    if (leftSquare.contains(p))
        leftPressed = true;
    else if (rightSquare.contains(p))
        rightPressed = true;
    showPressedFrame();
}

void CustomProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!leftPressed && !rightPressed)
        return;
    const int percent = valueAtX(event->position().toPoint().x());
    // The dragged handle stops beside the other and does not push it: with right at 40, dragging
    // left to 60 leaves it at 39.
    if (leftPressed)
        leftValue = std::min(percent, rightValue - kMinimumGap);
    else
        rightValue = std::max(percent, leftValue + kMinimumGap);
    // Repairs values from setValues() too: after (0, 0), dragging left first gives -1, and the
    // clamps make it 0 and 1.
    leftValue = std::clamp(leftValue, 0, 100 - kMinimumGap);
    rightValue = std::clamp(rightValue, kMinimumGap, 100);
    update();
}

void CustomProgressBar::mouseReleaseEvent(QMouseEvent *)
{
    // Has to come before the flags are cleared, since they tell which handle's frame to show.
    showPressedFrame();
    leftPressed = rightPressed = false;
    setCursor(Qt::ArrowCursor);
}

void CustomProgressBar::showPressedFrame()
{
    if (!videoDecoder || !videoDecoder->hasInput() || (!leftPressed && !rightPressed))
        return;
    const int64_t frames = videoDecoder->frameCount();
    if (frames <= 0)
        return;
    const int value = leftPressed ? leftValue : rightValue;
    const QImage frame = videoDecoder->frameAt(frameIndexFor(value, frames), editor && editor->isGifFile());
    // When no frame could be read, the editor keeps the picture it has.
    if (!frame.isNull() && editor) {
        editor->SetUIImage(frame);
        editor->update();
    }
}
