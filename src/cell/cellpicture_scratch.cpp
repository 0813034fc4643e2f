/*
 * Updates short-lived display values of the cell and then asks the host to repaint and send. The
 * page-goto and viewer-count methods do nothing to cells of other kinds.
 */
#include "cell/cellpicture.h"

#include "common/actionkindnames.h"

bool kxPersistedShowPageNumber(); // kxactioncanvaslabel.cpp

void KXCellPicture::setTmpMotionGraphImage(const QImage &image)
{
    QMutexLocker locker(&motionGraphMutex);
    tmpMotionGraphImage = image;
}

QImage KXCellPicture::getTmpMotionGraphImage() const
{
    return tmpMotionGraphImage;
}

void KXCellPicture::updatePageGotoCheckedState()
{
    record().setPageGotoChecked(kxPersistedShowPageNumber());
    clearPageGotoAtionImages();
    pictureHost.requestRepaint();
    pictureHost.requestSend();
}

void KXCellPicture::clearPageGotoAtionImages()
{
    if (record().getThisActionUUID() != ActionKinds::kPageGoto)
        return;
    QMutexLocker locker(&motionGraphMutex);
    // The entries are emptied but not removed: the frame index stays valid, and
    // getThisImageDataStruct composes a frame again when it finds its bytes empty.
    for (QByteArray &image : motionFrameCache.frameImages)
        image.clear();
}

void KXCellPicture::setYouTubeViewersCounts(const QString &count)
{
    if (record().getThisActionUUID() != ActionKinds::kYouTubeViewers)
        return;
    record().setTmpDisplayStringUnannounced(count.isEmpty() ? QStringLiteral("0") : count);
    pictureHost.requestMotionStart();
    pictureHost.requestRepaint();
    pictureHost.requestSend();
    pictureHost.requestChoosingPicture();
}
