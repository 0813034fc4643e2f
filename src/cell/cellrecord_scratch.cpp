#include "cell/cellrecord.h"

#include "common/utilities_json.h"
#include "kxlibrary/dataformatconversion.h"

#include <QDir>

namespace {

QByteArray pngBytes(const QImage &image)
{
    return DataFormatConversion::QImageToQByteArray(image, "png", 100, false, 0.0, false, false);
}

} // namespace

void KXCellRecord::setTmpDisplayString(const QString &text)
{
    tmpDisplayString = text;
    emit shownPictureChanged();
}

void KXCellRecord::setTmpDisplayStringUnannounced(const QString &text)
{
    tmpDisplayString = text;
}

void KXCellRecord::setTmpDisplayImageData(const QByteArray &data)
{
    tmpDisplayImageData = data;
}

QString KXCellRecord::getTmpDisplayString() const
{
    return tmpDisplayString;
}

QByteArray KXCellRecord::getTmpDisplayImageData() const
{
    return tmpDisplayImageData;
}

void KXCellRecord::setTmpBackgroundImage(const QImage &image)
{
    tmpBackgroundImage = pngBytes(image);
}

QByteArray KXCellRecord::getTmpBackgroundImage() const
{
    return tmpBackgroundImage;
}

void KXCellRecord::setTmpTopPictureImage(const QImage &image)
{
    tmpTopPictureImage = pngBytes(image);
}

QByteArray KXCellRecord::getTmpTopPictureImage() const
{
    return tmpTopPictureImage;
}

void KXCellRecord::setTmpTransparentBackgroundImage(const QImage &image)
{
    tmpTransparentBackgroundImage = pngBytes(image);
}

QByteArray KXCellRecord::getTmpTransparentBackgroundImage() const
{
    return tmpTransparentBackgroundImage;
}

void KXCellRecord::setTmpBackgroundImageRect(const QRect &rect)
{
    tmpBackgroundImageRect = rect;
}

QRect KXCellRecord::getTmpBackgroundImageRect() const
{
    return tmpBackgroundImageRect;
}

void KXCellRecord::setPageGotoChecked(bool checked)
{
    pageGotoChecked = checked;
}

bool KXCellRecord::isPageGotoChecked() const
{
    return pageGotoChecked;
}

bool KXCellRecord::disableCaching() const
{
    return actionData.DisableCaching;
}

void KXCellRecord::setFileInformation(const FileInformation &information)
{
    fileInformation = information;
}

void KXCellRecord::setFileInformation(const QFileInfo &fileInfo)
{
    // Unlike FileInformation::getFileInformation: no application name and no fall-back for a
    // missing target.
    const QString target = fileInfo.canonicalFilePath();
    fileInformation = FileInformation(fileInfo.baseName(), fileInfo.fileName(), fileInfo.filePath(),
                                      fileInfo.filePath(), target, fileInfo.path(),
                                      Utilities::getApplicationIcon(target));
}

void KXCellRecord::setFileInformationPaths(const QString &path, bool withTarget)
{
    fileInformation.sourcePath = path;
    fileInformation.filePath = path;
    if (withTarget)
        fileInformation.targetPath = path;
}

FileInformation KXCellRecord::getFileInformation() const
{
    return fileInformation;
}

FileInformation KXCellRecord::getFileInformation(const QString &path) const
{
    return FileInformation::getFileInformation(path);
}

QString KXCellRecord::getOldCustomImagesAbsolutePath(const QString &fileName) const
{
    return QDir::toNativeSeparators(currentProfilePath + QLatin1Char('/') + QStringLiteral("%1,%2").arg(column).arg(row)
                                    + QStringLiteral("/CustomImages/") + fileName);
}
