#pragma once

#include <QWidget>

class KXRiqualBackGroundStyle;
class VideoDecoder;

// The trim bar of the screen background editor: a track with a left and a right handle that
// mark, in percent, the start and end of the part of a video that plays. Pressing or releasing
// a handle shows the frame at its position in the editor; dragging only moves it.
class CustomProgressBar : public QWidget
{
public:
    CustomProgressBar(QWidget *parent, KXRiqualBackGroundStyle *editor);
    ~CustomProgressBar() override;

    int getLeftValue() const { return leftValue; }
    int getRightValue() const { return rightValue; }
    void setValues(int left, int right);
    void setRange(int left, int right);
    VideoDecoder *GetVideoDecoder() const { return videoDecoder; }
    // Takes the frame source (the old one is the caller's to release).
    void SetVideoDecoder(VideoDecoder *decoder) { videoDecoder = decoder; }
    void VedioModOpenFile(const QString &filePath);

    // The x of a handle at a value, and the value at an x (clamped to the track).
    static int handleX(int value);
    static int valueAtX(int x);
    // The frame index a handle value stands for in a file of `frames` frames.
    static int64_t frameIndexFor(int value, int64_t frames);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPressedFrame();

    bool leftPressed = false;
    bool rightPressed = false;
    int leftValue = 0;
    int rightValue = 100;
    int handleRadius = 7;
    int trackLeft = 7;
    int trackTop = 23;
    int trackRight = 770;
    int trackBottom = 25;
    KXRiqualBackGroundStyle *editor = nullptr;
    VideoDecoder *videoDecoder = nullptr;
};
