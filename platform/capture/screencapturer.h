#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>

// Pictures of the computer screen. A region grab gives a Format_RGB32 picture of exactly the
// region's size in screen pixels, whatever the screen's scale; under X11 it reads the screen
// through a connection of its own, so it may run on any thread.
class ScreenCapturer : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCapturer(QObject *parent = nullptr);
    ~ScreenCapturer() override;

    // The region of the desktop (screen coordinates); null when nothing can be read.
    QImage grabRegion(const QRect &region);
    // The primary screen's whole picture, answered later by sigCaptureComplete with PNG bytes
    // (empty when there is no screen).
    void captureScreen();

signals:
    void sigCaptureComplete(QByteArray image);

private:
    void *m_display = nullptr; // the X connection of this capturer, opened on first use
    bool m_triedDisplay = false;
};
