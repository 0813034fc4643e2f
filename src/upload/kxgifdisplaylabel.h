#pragma once

#include "kxlibrary/kxgiftool.h"

#include <QLabel>
#include <QRecursiveMutex>

class QTimer;

// Plays a GIF inside the window: the first picture at once, then, once the device library has
// decoded the file on its worker thread, every frame in a loop at the GIF's interval.
class KXGifDisplayLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KXGifDisplayLabel(QWidget *parent = nullptr);
    ~KXGifDisplayLabel() override;

    // Accepts only paths ending ".gif" (letter case as written) that Qt reads as an animation.
    bool setGifSource(const QString &path);
    void setGifInfo(const GifInfo &info);
    void startDisplay();
    void stopDisplay();

    int currentFrame() const { return frameIndex; }
    bool isPlaying() const;

private:
    void onDecodeFinished(const GifInfo &info);
    void step();

    QString source;
    GifInfo gif;
    KXGIFTool *decoder = nullptr;
    QTimer *frameTimer = nullptr;
    int frameIndex = 0;
    QRecursiveMutex lock;
};
