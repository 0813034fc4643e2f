#pragma once

#include "background/kxriqualprogress.h"
#include "devicemodel/utilities_lightbackground.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

class KXDevice;
class KXRiqualBackGroundStyle;


// Plays one background video on one area of a device screen: decodes the file, cuts the
// placement's clipping rectangle out of every frame, scales it and hands it to the device view,
// at most one frame every 41 ms, looping over the trimmed part until it is told to stop.
// The device view owns the thread once it sits in the view's slot for its area; the view stops
// it (SetDone, or QThread::requestInterruption) and waits for it before deleting it.
class VideoDecoderThread : public QThread
{
    Q_OBJECT
public:
    VideoDecoderThread(QString filePath, int area, KXRiqualBackGroundStyle *editor, KXDevice *device,
                       VedioFloatPair pair, QObject *parent = nullptr);

    void SetDone(bool done);
    bool isDone() const;
    VedioFloatPair GetVedioFloatPairData() const;
    void SetVedioFloatPairData(VedioFloatPair pair);

    QString getFilePath() const { return filePath; }
    int getArea() const { return area; }

    // The overlay that shows this thread's messages (the main window's), found when the thread
    // is made; null when there is none.
    kxRiqualProgress *progressOverlay() const { return overlay.data(); }

    // Frames are at least this many milliseconds apart (41); tests lengthen it.
    static void setFramePeriodForTesting(int ms);
    static int framePeriod();
    // Sleeps up to ms milliseconds, waking early when the stop flag is set.
    static void pause(int ms, const std::atomic<bool> *stop);

protected:
    void run() override;

private:
    // Shows a message for the time given through the overlay, from this thread.
    void showMessage(const QString &text, int timeout);
    friend class KXRiqualBackGroundStyle;

    QString filePath;
    int area = 0;
    std::atomic<bool> done{false};
    KXDevice *device = nullptr;               // not owned; its parent is the device view
    QPointer<KXRiqualBackGroundStyle> editor; // kept, never used on the thread
    VedioFloatPair placement;
    mutable QMutex placementMutex;
    QPointer<kxRiqualProgress> overlay;
};
