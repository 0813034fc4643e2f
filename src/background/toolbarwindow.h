#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CaptureImageButton;
class CaptureStateButton;
class KXDevice;
class QLabel;
class QTimer;
class RegionOverlay;
class grabProgram;

// The recording toolbar under a selected screen region: Record, Finish (the clip goes to the
// screen background editor), Reset, auto-size to the target area, Close, the elapsed time and
// the region's size. ToolbarWindow is its own window beside the full-screen SelectionWindow;
// ToolbarWindow_Xostol is the smaller styling inside the kxriqualCapTool overlay.
class RecordingToolbar : public QWidget
{
    Q_OBJECT
public:
    QLabel *GetWlabel() const { return widthLabel; }
    QLabel *GetHlabel() const { return heightLabel; }
    QLabel *timeLabel() const { return timeText; }
    QString clipPath() const { return clip; }
    QRect region() const { return selectedRegion; }
    bool isTop() const { return IsTop; }
    bool isRecording() const { return recorder != nullptr; }
    int recordedFrames() const;
    CaptureStateButton *recordButton() const { return record; }
    CaptureStateButton *finishButton() const { return finish; }
    CaptureImageButton *autoButton() const { return autoSize; }
    // How long the toolbar waits for the recorder to finish its file (5 s); tests shorten it.
    static void setStopWaitForTesting(int ms);

public slots:
    void onResetBtn();
    void onCloseBtn();
    void onFinishBtn();
    void onRecordBtn();
    virtual void onAutoSizeBtn() = 0;
    void updateTime();
    void StopRecordThread();
    QByteArray imageToByteArray(QImage &image);
    void SetIsTop(bool tf);

protected:
    RecordingToolbar(const QRect &geometry, const QRect &region, KXDevice *device, RegionOverlay *selectionWindow,
                     QWidget *parent);
    ~RecordingToolbar() override;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    // Connects the buttons; the stylings call it once their buttons exist.
    void connectButtons(CaptureImageButton *closeButton);
    // What the styling does to its overlay when a recording starts and at Reset.
    virtual void overlayRecording() = 0;
    virtual void overlayReady() = 0;
    virtual bool circleMask() const { return false; }
    // Stops and releases the recorder; false (with a message) when it did not finish in time.
    bool stopRecorder();

    CaptureStateButton *record = nullptr;
    CaptureStateButton *finish = nullptr;
    CaptureImageButton *reset = nullptr;
    CaptureImageButton *autoSize = nullptr;
    QLabel *timeText = nullptr;
    QRect selectedRegion;
    QTimer *timer = nullptr;
    int elapsedSeconds = 0;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QPointer<RegionOverlay> selectionWindow;
    grabProgram *recorder = nullptr;
    bool IsTop = false;
    QPointer<KXDevice> device;
    QString clip;
    QList<int> separators;
};

class ToolbarWindow : public RecordingToolbar
{
    Q_OBJECT
public:
    ToolbarWindow(QRect geometry, QRect region, KXDevice *device, QWidget *selectionWindow, QWidget *parent);

public slots:
    void onAutoSizeBtn() override;

protected:
    void overlayRecording() override;
    void overlayReady() override;
};

class kxriqualCapTool;

class ToolbarWindow_Xostol : public RecordingToolbar
{
    Q_OBJECT
public:
    ToolbarWindow_Xostol(QRect geometry, QRect region, KXDevice *device, QWidget *capTool);

public slots:
    void onAutoSizeBtn() override;

protected:
    void overlayRecording() override;
    void overlayReady() override;
    bool circleMask() const override;

private:
    kxriqualCapTool *tool() const;
};
