#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_json.h"
#include "kxlibrary/dataformatconversion.h"

#include <QDir>

bool kxPersistedShowPageNumber(); // kxactioncanvaslabel.cpp

namespace {

QByteArray pngBytes(const QImage &image)
{
    return DataFormatConversion::QImageToQByteArray(image, "png", 100, false, 0.0, false, false);
}

} // namespace

QString KXActionCanvasLabel::getTmpDisplayString() const
{
    return tmpDisplayString;
}

QByteArray KXActionCanvasLabel::getTmpDisplayImageData() const
{
    return tmpDisplayImageData;
}

void KXActionCanvasLabel::setTmpBackgroundImage(const QImage &image)
{
    tmpBackgroundImage = pngBytes(image);
}

QByteArray KXActionCanvasLabel::getTmpBackgroundImage() const
{
    return tmpBackgroundImage;
}

void KXActionCanvasLabel::setTmpTopPictureImage(const QImage &image)
{
    tmpTopPictureImage = pngBytes(image);
}

QByteArray KXActionCanvasLabel::getTmpTopPictureImage() const
{
    return tmpTopPictureImage;
}

void KXActionCanvasLabel::setTmpTransparentBackgroundImage(const QImage &image)
{
    tmpTransparentBackgroundImage = pngBytes(image);
}

QByteArray KXActionCanvasLabel::getTmpTransparentBackgroundImage() const
{
    return tmpTransparentBackgroundImage;
}

void KXActionCanvasLabel::setTmpBackgroundImageRect(const QRect &rect)
{
    tmpBackgroundImageRect = rect;
}

QRect KXActionCanvasLabel::getTmpBackgroundImageRect() const
{
    return tmpBackgroundImageRect;
}

void KXActionCanvasLabel::setTmpMotionGraphImage(const QImage &image)
{
    QMutexLocker locker(&picture().motionGraphMutex);
    picture().tmpMotionGraphImage = image;
}

QImage KXActionCanvasLabel::getTmpMotionGraphImage() const
{
    return picture().tmpMotionGraphImage;
}

void KXActionCanvasLabel::setPageGotoChecked(bool checked)
{
    pageGotoChecked = checked;
}

bool KXActionCanvasLabel::isPageGotoChecked() const
{
    return pageGotoChecked;
}

void KXActionCanvasLabel::updatePageGotoCheckedState()
{
    pageGotoChecked = kxPersistedShowPageNumber();
    clearPageGotoAtionImages();
    emit sigUpdateThisPixmap();
    emit sigSendThisPixmap();
}

void KXActionCanvasLabel::clearPageGotoAtionImages()
{
    if (record().actionData.UUID != QLatin1String("com.brenwick.kexora.page.goto"))
        return;
    QMutexLocker locker(&picture().motionGraphMutex);
    for (QByteArray &image : picture().motionFrameCache.frameImages)
        image.clear();
}

void KXActionCanvasLabel::setYouTubeViewersCounts(const QString &count)
{
    if (record().actionData.UUID != QLatin1String("com.brenwick.kexora.youtube.viewers"))
        return;
    tmpDisplayString = count.isEmpty() ? QStringLiteral("0") : count;
    emit sigTryToStartMotionGraphMovie();
    emit sigUpdateThisPixmap();
    emit sigSendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);
}

bool KXActionCanvasLabel::disableCaching() const
{
    return record().actionData.DisableCaching;
}

void KXActionCanvasLabel::setFileInformation(const FileInformation &information)
{
    fileInformation = information;
}

void KXActionCanvasLabel::setFileInformation(const QFileInfo &fileInfo)
{
    // Unlike FileInformation::getFileInformation: no application name and no fall-back for a
    // missing target.
    const QString target = fileInfo.canonicalFilePath();
    fileInformation = FileInformation(fileInfo.baseName(), fileInfo.fileName(), fileInfo.filePath(),
                                      fileInfo.filePath(), target, fileInfo.path(),
                                      Utilities::getApplicationIcon(target));
}

FileInformation KXActionCanvasLabel::getFileInformation() const
{
    return fileInformation;
}

FileInformation KXActionCanvasLabel::getFileInformation(const QString &path) const
{
    return FileInformation::getFileInformation(path);
}

QString KXActionCanvasLabel::getOldCustomImagesAbsolutePath(const QString &fileName) const
{
    return QDir::toNativeSeparators(record().currentProfilePath + QLatin1Char('/')
                                    + QStringLiteral("%1,%2").arg(record().column).arg(record().row)
                                    + QStringLiteral("/CustomImages/") + fileName);
}
