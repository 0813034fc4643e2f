/*
 * Plays a GIF in a label: setGifSource() shows the first picture and starts a decode, whose
 * finished signal brings the frames to onDecodeFinished(), and a timer then calls step() for each
 * of them. The lock covers the source path, the frames and the frame index while these three run.
 */
#include "upload/kxgifdisplaylabel.h"

#include <QMovie>
#include <QMutexLocker>
#include <QPixmap>
#include <QTimer>

KXGifDisplayLabel::KXGifDisplayLabel(QWidget *parent)
    : QLabel(parent)
{
    decoder = new KXGIFTool(this);
    connect(decoder, &KXGIFTool::sigGifDecodeFinished, this, &KXGifDisplayLabel::onDecodeFinished);
    frameTimer = new QTimer(this);
    frameTimer->setTimerType(Qt::PreciseTimer);
    connect(frameTimer, &QTimer::timeout, this, &KXGifDisplayLabel::step);
    setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }"));
}

KXGifDisplayLabel::~KXGifDisplayLabel()
{
    frameTimer->stop();
    setPixmap(QPixmap());
}

bool KXGifDisplayLabel::setGifSource(const QString &path)
{
    if (!path.endsWith(QLatin1String(".gif")))
        return false;
    {
        // The inner scope closes this probe's hold on the file before the decoder opens it.
        QMovie movie(path);
        if (!movie.isValid())
            return false;
    }
    QMutexLocker locker(&lock);
    source = path;
    frameTimer->stop();
    setPixmap(QPixmap(path));
    decoder->getWorkThreadDecodeGif(path, false);
    return true;
}

void KXGifDisplayLabel::setGifInfo(const GifInfo &info)
{
    gif = info;
}

void KXGifDisplayLabel::startDisplay()
{
    // An interval of 0 would make the timer fire on every pass of the event loop.
    if (gif.interval <= 0 || gif.frames.isEmpty())
        return;
    frameIndex = 0;
    frameTimer->stop();
    frameTimer->setInterval(gif.interval);
    frameTimer->start();
}

void KXGifDisplayLabel::stopDisplay()
{
    frameTimer->stop();
    setPixmap(QPixmap());
}

bool KXGifDisplayLabel::isPlaying() const
{
    return frameTimer->isActive();
}

void KXGifDisplayLabel::onDecodeFinished(const GifInfo &info)
{
    QMutexLocker locker(&lock);
    // A decode of a file replaced in the meantime is of no use.
    if (info.path != source)
        return;
    gif = info;
    startDisplay();
}

void KXGifDisplayLabel::step()
{
    QMutexLocker locker(&lock);
    if (!gif.frames.isEmpty() && frameIndex < gif.frames.size())
        setPixmap(QPixmap::fromImage(gif.frames.at(frameIndex)));
    // Holds the next frame to show, not the visible one: three frames run 0, 1, 2, 0, and an empty
    // list stays at 0.
    frameIndex = frameIndex + 1 >= gif.frames.size() ? 0 : frameIndex + 1;
}
