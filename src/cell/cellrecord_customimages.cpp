#include "cell/cellrecord.h"

#include "common/utilities_files.h"
#include "common/utilities_safewrite.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

namespace {

const QLatin1String kOlderStateImage("state0.png");

} // namespace

QString KXCellRecord::getCustomImagesAbsolutePath(const QString &fileName)
{
    if (currentProfilePath.isEmpty())
        return QString();
    const QString folder = QDir::toNativeSeparators(currentProfilePath + QStringLiteral("/Images/"));
    if (!QFileInfo::exists(folder))
        Utilities::makeFoldersSafely(folder);
    if (fileName == kOlderStateImage)
        return moveOlderStateImage();
    return imagesFilePath(currentProfilePath, fileName);
}

// The older layout kept a state's picture as "state0.png" in a folder of the cell's own; it
// moves into the page's Images folder under a new name that the current state then names.
QString KXCellRecord::moveOlderStateImage()
{
    const QString older = getOldCustomImagesAbsolutePath(kOlderStateImage);
    const QString name = KXProfileManager::instance()->getCustomImagesName(currentProfilePath, QStringLiteral("png"));
    const QString target = imagesFilePath(currentProfilePath, name);
    // The state is renamed only once its picture is there, so that it never names a file that
    // does not exist.
    const QFileInfo olderInfo(older);
    const bool olderUsable = olderInfo.isFile() && !olderInfo.isSymLink()
                             && Utilities::isPathInsideFolder(older, currentProfilePath);
    if (target.isEmpty() || !olderUsable || !Utilities::copyFileToPath(older, target, false)) {
        if (olderUsable)
            return older;
        return imagesFilePath(currentProfilePath, kOlderStateImage);
    }
    Utilities::deleteFile(older);

    QJsonArray states = getStates();
    const int state = getState();
    if (state >= 0 && state < states.size()) {
        QJsonObject object = states.at(state).toObject();
        object.insert(QStringLiteral("Image"), name);
        states.replace(state, object);
        setStates(states);
    }
    return target;
}

void KXCellRecord::removeStateImageFile(const char *key)
{
    const int state = actionData.State;
    if (state < 0 || state >= actionData.States.size())
        return;
    QJsonObject stateObject;
    if (multiActionItemIndex == -1) {
        stateObject = actionData.States.at(state).toObject();
    } else {
        const QJsonArray itemStates = selectedItem().value(QLatin1String("States")).toArray();
        if (state < itemStates.size())
            stateObject = itemStates.at(state).toObject();
    }
    const QString path = imagesFilePath(currentProfilePath, stateObject.value(QLatin1String(key)).toString());
    if (!path.isEmpty())
        Utilities::deleteFile(path);
}

void KXCellRecord::tryToRemoveOldImage()
{
    removeStateImageFile("Image");
}

void KXCellRecord::tryToRemoveOldBackGroundImage()
{
    removeStateImageFile("backGroundImage");
}

void KXCellRecord::removeCustomImages()
{
    // The older per-cell folder loses its visible files; the folder itself stays.
    const QString olderFolder = getOldCustomImagesAbsolutePath(QString());
    const QString olderCanonical = QFileInfo(olderFolder).canonicalFilePath();
    if (!currentProfilePath.isEmpty() && QFileInfo(olderFolder).isDir()
        && Utilities::isPathInsideFolder(olderCanonical, currentProfilePath)) {
        const QFileInfoList files = QDir(olderFolder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files)
            QFile::remove(file.absoluteFilePath());
    }

    // Names are resolved without moving anything: the files are about to go.
    auto removeNamed = [this](const QString &name) {
        const QString path = imagesFilePath(currentProfilePath, name);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            Utilities::deleteFile(path);
    };
    for (const QJsonValue &state : std::as_const(actionData.States))
        removeNamed(state.toObject().value(QLatin1String("Image")).toString());
    for (const QJsonValue &item : std::as_const(actionData.Actions)) {
        const QJsonArray states = item.toObject().value(QLatin1String("States")).toArray();
        if (actionData.State >= 0 && actionData.State < states.size())
            removeNamed(states.at(actionData.State).toObject().value(QLatin1String("Image")).toString());
    }

    if (ModelGroups::isFeflev961Family(getCurrentDeviceUUID())) {
        emit motionEffectFileRemoving();
        removeNamed(actionData.Settings.value(QLatin1String("motionEffects")).toString());
    }
}

QString KXCellRecord::greyPictureName(const QString &imagePath)
{
    if (imagePath.count(QLatin1Char('.')) == 1) {
        QString name = imagePath;
        return name.insert(imagePath.indexOf(QLatin1Char('.')), QStringLiteral("_grey"));
    }
    return imagePath + QStringLiteral("_grey.png");
}

void KXCellRecord::generateGreyPicture(const QString &imagePath)
{
    const QString folder = pluginFilePath;
    if (folder.isEmpty() || imagePath.isEmpty())
        return;
    const QString greyName = greyPictureName(imagePath);
    const QString source = QDir::cleanPath(folder + QLatin1Char('/') + imagePath);
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + greyName);
    // Plugin images are named by the plugin's manifest: neither the picture read nor the one
    // written may lie outside the plugin's folder.
    if (!Utilities::isPathInsideFolder(source, folder) || !Utilities::isPathInsideFolder(target, folder)
        || QFileInfo(target).isSymLink())
        return;

    if (greyName.endsWith(QLatin1String(".gif"))) {
        QImageReader reader(source);
        const QImage firstFrame = reader.read();
        if (!firstFrame.isNull())
            Utilities::saveImageSafely(firstFrame.convertToFormat(QImage::Format_Grayscale8), target, "png");
        return;
    }
    QImageReader reader(source);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull())
        Utilities::saveImageSafely(image.convertToFormat(QImage::Format_Grayscale8), target);
}

QByteArray rotateAndConvertQByteArray(const QByteArray &imageBytes)
{
    QImage image;
    if (!image.loadFromData(imageBytes))
        return QByteArray();
    QTransform quarterTurn;
    quarterTurn.rotate(270);
    const QImage rotated = image.transformed(quarterTurn, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!rotated.save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}
