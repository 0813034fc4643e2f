#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

// Turns the raw touch and slide reports of a touch strip in strip mode into the four strip
// events the canvas understands: touch began (151), item pressed (152), item released (153) and
// strip slid (121), each with the finger's position.
//
// A gesture spans several reports: a touch (151), then either a release within the long-press
// time (152 on the release, 153 a moment later) or a hold (152 when the time is up) followed by a
// release (153). A slide between touch and release cancels the pending press.
//
// Each touch strip owns one decoder, so the gestures of two strips used at the same moment never
// mix. Its timers are its children: they never fire once the strip is gone.
class TouchStripGestures : public QObject
{
    Q_OBJECT
public:
    enum Code {
        Slid = 121,
        TouchBegan = 151,
        ItemPressed = 152,
        ItemReleased = 153,
    };

    static constexpr int ReportMinimumSize = 13;
    static constexpr int DefaultLongPressMs = 500;
    static constexpr int DefaultReleaseDelayMs = 50;

    explicit TouchStripGestures(QObject *parent = nullptr);

    // Report forms (at least 13 bytes):
    //   touch: 'A','C','K',0,0,'O','K', three bytes not read, byte 10 the touch state (1 down,
    //          0 lifted), bytes 11-12 the position (big-endian);
    //   slide: 'A','C','K',0,'A','R','X', three bytes not read, bytes 10-11 the position.
    static bool isTouchReport(const QByteArray &report);
    static bool isSlideReport(const QByteArray &report);

    // Takes one report of the strip's device; emits at most one event at once and may start one
    // timer that emits another later. Shorter reports and reports of another form change nothing.
    // Returns whether the report was a touch or slide report.
    bool handleReport(const QByteArray &report);

    // The long-press time and the pause between press and release of a short tap.
    void setTiming(int longPressMs, int releaseDelayMs);

signals:
    void sigTouchStripEvent(int code, int position);

private:
    void handleTouch(const QByteArray &report);
    void handleSlide(const QByteArray &report);

    int longPressMs = DefaultLongPressMs;
    int releaseDelayMs = DefaultReleaseDelayMs;

    quint16 touchStripLastSlidePosition = 0; // the last slide position reported
    bool touchStripTapPending = false;       // a touch began and no press was emitted for it yet
    qint16 touchStripLastState = 0;          // touch state byte of the last touch report
    quint16 touchStripLastPosition = 0;      // position of the last touch report
    // Counts the touches that began; a long-press timer acts only for the touch that started it.
    quint64 touchGeneration = 0;
};
