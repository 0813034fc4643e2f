/*
 * Holds short-lived display values of a cell: a temporary motion graph image, the page-number flag
 * and a viewer count. Changing the flag or the count ends in signals that ask for the picture to
 * be updated and sent.
 */
#include "cell/kxactioncanvaslabel.h"

bool kxPersistedShowPageNumber(); // kxactioncanvaslabel.cpp

void KXActionCanvasLabel::setTmpMotionGraphImage(const QImage &image)
{
    QMutexLocker locker(&picture().motionGraphMutex);
    picture().tmpMotionGraphImage = image;
}

QImage KXActionCanvasLabel::getTmpMotionGraphImage() const
{
    return picture().tmpMotionGraphImage;
}

void KXActionCanvasLabel::updatePageGotoCheckedState()
{
    // The flag and the emptied frames come before the signals, so directly connected slots already
    // see the new state.
    record().pageGotoChecked = kxPersistedShowPageNumber();
    clearPageGotoAtionImages();
    emit sigUpdateThisPixmap();
    emit sigSendThisPixmap();
}

void KXActionCanvasLabel::clearPageGotoAtionImages()
{
    if (record().actionData.UUID != QLatin1String("com.brenwick.kexora.page.goto"))
        return;
    QMutexLocker locker(&picture().motionGraphMutex);
    // Empties each frame but keeps the container's length, so indexes into it stay valid.
    for (QByteArray &image : picture().motionFrameCache.frameImages)
        image.clear();
}

void KXActionCanvasLabel::setYouTubeViewersCounts(const QString &count)
{
    if (record().actionData.UUID != QLatin1String("com.brenwick.kexora.youtube.viewers"))
        return;
    record().tmpDisplayString = count.isEmpty() ? QStringLiteral("0") : count;
    emit sigTryToStartMotionGraphMovie();
    emit sigUpdateThisPixmap();
    emit sigSendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);
}

