#include "device/touchstripgestures.h"

#include <QTimer>

namespace {

quint16 bigEndian16(const QByteArray &bytes, int offset)
{
    return quint16((quint8(bytes.at(offset)) << 8) | quint8(bytes.at(offset + 1)));
}

bool startsWith(const QByteArray &report, const char (&head)[8])
{
    return report.size() >= TouchStripGestures::ReportMinimumSize && report.startsWith(QByteArray(head, 7));
}

} // namespace

TouchStripGestures::TouchStripGestures(QObject *parent)
    : QObject(parent)
{
}

bool TouchStripGestures::isTouchReport(const QByteArray &report)
{
    static const char head[8] = {'A', 'C', 'K', 0x00, 0x00, 'O', 'K', 0x00};
    return startsWith(report, head);
}

bool TouchStripGestures::isSlideReport(const QByteArray &report)
{
    static const char head[8] = {'A', 'C', 'K', 0x00, 'A', 'R', 'X', 0x00};
    return startsWith(report, head);
}

void TouchStripGestures::setTiming(int longPress, int releaseDelay)
{
    longPressMs = longPress;
    releaseDelayMs = releaseDelay;
}

bool TouchStripGestures::handleReport(const QByteArray &report)
{
    // A touch report is never also taken as a slide report.
    if (isTouchReport(report)) {
        handleTouch(report);
        return true;
    }
    if (isSlideReport(report)) {
        handleSlide(report);
        return true;
    }
    return false;
}

void TouchStripGestures::handleTouch(const QByteArray &report)
{
    const quint8 state = quint8(report.at(10));
    const quint16 position = bigEndian16(report, 11);

    touchStripLastSlidePosition = 0;

    if (touchStripLastState == 0 && state == 1 && position != 0) {
        // A new touch: press at once on release, or when the finger stays long enough.
        touchStripTapPending = true;
        const quint64 generation = ++touchGeneration;
        emit sigTouchStripEvent(TouchBegan, position);
        const QByteArray copy = report;
        QTimer::singleShot(longPressMs, Qt::PreciseTimer, this, [this, copy, generation] {
            // A later touch has its own timer; this one must not press for it.
            if (generation != touchGeneration || !touchStripTapPending)
                return;
            touchStripTapPending = false;
            emit sigTouchStripEvent(ItemPressed, bigEndian16(copy, 11));
        });
    } else if (touchStripLastState == 1 && state == 0 && position != 0 && position == touchStripLastPosition) {
        // The finger is lifted where it was last seen.
        if (touchStripTapPending) {
            touchStripTapPending = false;
            emit sigTouchStripEvent(ItemPressed, position);
            QTimer::singleShot(releaseDelayMs, Qt::PreciseTimer, this, [this] {
                emit sigTouchStripEvent(ItemReleased, touchStripLastPosition);
                touchStripLastPosition = 0;
                touchStripLastState = 0;
            });
        } else {
            // The long press already pressed, or a slide cancelled the tap.
            emit sigTouchStripEvent(ItemReleased, touchStripLastPosition);
        }
    }

    // A finger lifted anywhere ends the touch: no long press may follow it, or the item would
    // stay pressed with nothing left to release it.
    if (state == 0)
        touchStripTapPending = false;

    touchStripLastState = qint16(state);
    touchStripLastPosition = position;
    touchStripLastSlidePosition = position;
}

void TouchStripGestures::handleSlide(const QByteArray &report)
{
    const quint16 position = bigEndian16(report, 10);
    if (position == touchStripLastSlidePosition)
        return;
    emit sigTouchStripEvent(Slid, position);
    touchStripLastSlidePosition = position;
    touchStripTapPending = false;
}
