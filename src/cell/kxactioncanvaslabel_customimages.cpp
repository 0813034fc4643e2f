#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_files.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QTransform>

namespace {

const QLatin1String kOlderStateImage("state0.png");

} // namespace

QString KXActionCanvasLabel::getCustomImagesAbsolutePath(const QString &fileName)
{
    if (record().currentProfilePath.isEmpty())
        return QString();
    const QString folder = QDir::toNativeSeparators(record().currentProfilePath + QStringLiteral("/Images/"));
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (fileName == kOlderStateImage)
        return moveOlderStateImage();
    return record().imagesFilePath(record().currentProfilePath, fileName);
}

// The older layout kept a state's picture as "state0.png" in a folder of the cell's own; it
// moves into the page's Images folder under a new name that the current state then names.
QString KXActionCanvasLabel::moveOlderStateImage()
{
    const QString older = record().getOldCustomImagesAbsolutePath(kOlderStateImage);
    const QString name =
        KXProfileManager::instance()->getCustomImagesName(record().currentProfilePath, QStringLiteral("png"));
    const QString target = record().imagesFilePath(record().currentProfilePath, name);
    // The state is renamed only once its picture is there, so that it never names a file that
    // does not exist.
    const QFileInfo olderInfo(older);
    const bool olderUsable = olderInfo.isFile() && !olderInfo.isSymLink()
                             && Utilities::isPathInsideFolder(older, record().currentProfilePath);
    if (target.isEmpty() || !olderUsable || !Utilities::copyFileToPath(older, target, false)) {
        if (olderUsable)
            return older;
        return record().imagesFilePath(record().currentProfilePath, kOlderStateImage);
    }
    Utilities::deleteFile(older);

    QJsonArray states = record().getStates();
    const int state = record().getState();
    if (state >= 0 && state < states.size()) {
        QJsonObject object = states.at(state).toObject();
        object.insert(QStringLiteral("Image"), name);
        states.replace(state, object);
        record().setStates(states);
    }
    return target;
}

void KXActionCanvasLabel::removeStateImageFile(const char *key)
{
    const int state = record().actionData.State;
    if (state < 0 || state >= record().actionData.States.size())
        return;
    QJsonObject stateObject;
    if (record().multiActionItemIndex == -1) {
        stateObject = record().actionData.States.at(state).toObject();
    } else {
        const QJsonArray itemStates = record().selectedItem().value(QLatin1String("States")).toArray();
        if (state < itemStates.size())
            stateObject = itemStates.at(state).toObject();
    }
    const QString path =
        record().imagesFilePath(record().currentProfilePath, stateObject.value(QLatin1String(key)).toString());
    if (!path.isEmpty())
        Utilities::deleteFile(path);
}

void KXActionCanvasLabel::tryToRemoveOldImage()
{
    removeStateImageFile("Image");
}

void KXActionCanvasLabel::tryToRemoveOldBackGroundImage()
{
    removeStateImageFile("backGroundImage");
}

void KXActionCanvasLabel::removeCustomImages()
{
    // The older per-cell folder loses its visible files; the folder itself stays.
    const QString olderFolder = record().getOldCustomImagesAbsolutePath(QString());
    const QString olderCanonical = QFileInfo(olderFolder).canonicalFilePath();
    if (!record().currentProfilePath.isEmpty() && QFileInfo(olderFolder).isDir()
        && Utilities::isPathInsideFolder(olderCanonical, record().currentProfilePath)) {
        const QFileInfoList files = QDir(olderFolder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files)
            QFile::remove(file.absoluteFilePath());
    }

    // Names are resolved without moving anything: the files are about to go.
    auto removeNamed = [this](const QString &name) {
        const QString path = record().imagesFilePath(record().currentProfilePath, name);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            Utilities::deleteFile(path);
    };
    for (const QJsonValue &state : std::as_const(record().actionData.States))
        removeNamed(state.toObject().value(QLatin1String("Image")).toString());
    for (const QJsonValue &item : std::as_const(record().actionData.Actions)) {
        const QJsonArray states = item.toObject().value(QLatin1String("States")).toArray();
        if (record().actionData.State >= 0 && record().actionData.State < states.size())
            removeNamed(states.at(record().actionData.State).toObject().value(QLatin1String("Image")).toString());
    }

    if (ModelGroups::isFeflev961Family(record().getCurrentDeviceUUID())) {
        if (picture().backgroundMotionGraphMovie) {
            picture().backgroundMotionGraphMovie->stop();
            picture().backgroundMotionGraphMovie->setFileName(QString());
        }
        removeNamed(record().actionData.Settings.value(QLatin1String("motionEffects")).toString());
    }
}

QString KXActionCanvasLabel::greyPictureName(const QString &imagePath)
{
    if (imagePath.count(QLatin1Char('.')) == 1) {
        QString name = imagePath;
        return name.insert(imagePath.indexOf(QLatin1Char('.')), QStringLiteral("_grey"));
    }
    return imagePath + QStringLiteral("_grey.png");
}

void KXActionCanvasLabel::generateGreyPicture(const QString &imagePath)
{
    const QString folder = record().pluginFilePath;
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
            firstFrame.convertToFormat(QImage::Format_Grayscale8).save(target, "PNG");
        return;
    }
    QImageReader reader(source);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull())
        image.convertToFormat(QImage::Format_Grayscale8).save(target);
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
