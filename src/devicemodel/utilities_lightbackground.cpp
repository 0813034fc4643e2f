#include "devicemodel/utilities_lightbackground.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"
#include "common/kxsettings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace Utilities {

namespace {

QString lightColorKey(const QString &model, const QString &serial, int index)
{
    return QStringLiteral("DeviceLightBrightness/") + perDeviceName(model, serial) + QLatin1Char('/')
           + QString::number(index);
}

// The device's group of the settings, which holds the background record.
class DeviceGroup
{
public:
    DeviceGroup(const QString &model, const QString &serial)
        : m_settings(KXSettings::instance().group(perDeviceName(model, serial)))
    {
    }
    KXSettings::Group &operator*() { return m_settings; }
    KXSettings::Group *operator->() { return &m_settings; }

private:
    KXSettings::Group m_settings;
};

// A file of the record: the images folder, "/", the caller's name and the file's own part. Empty
// when the name holds a separator and would lead out of the folder.
QString recordFilePath(const QString &name, const QString &part)
{
    if (name.contains(QLatin1Char('/')))
        return QString();
    return getKexoraImagesPath() + QLatin1Char('/') + name + part;
}

// Removes a file named by the record. Paths come from the settings file, so only a file (never
// a folder) whose real location lies inside the images folder is removed, and never the file
// being copied into the record (`keepCanonical`).
void removeRecordFile(const QString &path, const QString &keepCanonical = QString())
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const QString canonical = info.canonicalFilePath();
    const QString folder = QFileInfo(getKexoraImagesPath()).canonicalFilePath();
    if (!info.isFile() || folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/'))) {
        qWarning() << "Background record: not deleting" << path << "(not a file in the images folder)";
        return;
    }
    if (!keepCanonical.isEmpty() && canonical == keepCanonical)
        return;
    QFile::remove(canonical);
}

// Names the file under `key` when it was written, and forgets the entry when it was not, so the
// record never names a file that is not there.
void storeRecordPath(KXSettings::Group &settings, const QString &key, const QString &path, bool written)
{
    if (written)
        settings.setValue(key, path);
    else
        settings.remove(key);
}

// Replaces the video file of one area: the previous file goes, the source is copied in. Returns
// the copy's path, or empty when the copy failed.
QString replaceVideoFile(KXSettings::Group &settings, const QString &pathKey, const QString &sourcePath,
                         const QString &destination)
{
    const QString sourceCanonical = QFileInfo(sourcePath).canonicalFilePath();
    removeRecordFile(settings.value(pathKey).toString(), sourceCanonical);

    // The source may already be the record's file; then it stays where it is.
    const bool alreadyInPlace = !sourceCanonical.isEmpty()
                                && QFileInfo(destination).canonicalFilePath() == sourceCanonical;
    bool copied = alreadyInPlace;
    if (!alreadyInPlace) {
        removeRecordFile(destination, sourceCanonical);
        // Never through a link leading out of the data.
        copied = !sourcePath.isEmpty() && copyFileSafely(sourcePath, destination).ok;
    }
    storeRecordPath(settings, pathKey, destination, copied);
    return copied ? destination : QString();
}

void storePlacement(KXSettings::Group &settings, const QString &area, const VedioFloatPair &pair)
{
    settings.setValue(QStringLiteral("VEDIO_devpos_x_") + area, pair.devpos_x);
    settings.setValue(QStringLiteral("VEDIO_devpos_y_") + area, pair.devpos_y);
    settings.setValue(QStringLiteral("VEDIO_scale_w_") + area, pair.scale_w);
    settings.setValue(QStringLiteral("VEDIO_scale_h_") + area, pair.scale_h);
    settings.setValue(QStringLiteral("VEDIO_clipping_x_") + area, pair.clipping_x);
    settings.setValue(QStringLiteral("VEDIO_clipping_y_") + area, pair.clipping_y);
    settings.setValue(QStringLiteral("VEDIO_clipping_w_") + area, pair.clipping_w);
    settings.setValue(QStringLiteral("VEDIO_clipping_h_") + area, pair.clipping_h);
    settings.setValue(area + QStringLiteral("_leftValue_VEDIO_DEV"), pair.leftValue);
    settings.setValue(area + QStringLiteral("_rightValue_VEDIO_DEV"), pair.rightValue);
}

void savePictures(KXSettings::Group &settings, const QString &area, const QString &fileArea, const QPixmap &uiImage,
                  const QImage &devImage, const QString &name, const VedioFloatPair_IMAGE &pos)
{
    if (uiImage.isNull())
        return;
    const QString uiKey = area + QStringLiteral("PixMap_UI");
    const QString devKey = area + QStringLiteral("PixMap_DEV");
    removeRecordFile(settings.value(uiKey).toString());
    removeRecordFile(settings.value(devKey).toString());

    const QString uiPath = recordFilePath(name, QStringLiteral("_UI_") + fileArea + QStringLiteral(".jpg"));
    const QString devPath = recordFilePath(name, QStringLiteral("_DEV_") + fileArea + QStringLiteral(".jpg"));
    // The user's change: a picture that cannot be written now waits with it, and is named.
    KXPendingWrites &pending = KXPendingWrites::instance();
    storeRecordPath(settings, uiKey, uiPath,
                    !uiPath.isEmpty() && pending.writeImage(uiPath, uiImage.toImage()).isKept());
    storeRecordPath(settings, devKey, devPath, !devPath.isEmpty() && pending.writeImage(devPath, devImage).isKept());
    settings.setValue(QStringLiteral("constructImageData_x_") + area, pos.x);
    settings.setValue(QStringLiteral("constructImageData_y_") + area, pos.y);
}

} // namespace

void setLightColor(QString model, QString serialNumber, QString color, int index)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(lightColorKey(model, serialNumber, index), color);
}

QString getLightColor(QString model, QString serialNumber, int index)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(lightColorKey(model, serialNumber, index), QStringLiteral("#000000")).toString();
}

QString SaveVedioJson_FullScreen(const QString &model, const QString &serialNumber, VedioFloatPair pair,
                                 QString sourcePath, QString name)
{
    DeviceGroup group(model, serialNumber);
    QString result;
    if (!sourcePath.isEmpty() && !name.isEmpty()) {
        const QString destination = recordFilePath(name,
                                                   QStringLiteral("_VEDIO_FULL_DEV.") + QFileInfo(sourcePath).suffix());
        if (!destination.isEmpty())
            result = replaceVideoFile(*group, QStringLiteral("FullPixMap_VEDIO_DEV"), sourcePath, destination);
    }
    storePlacement(*group, QStringLiteral("Full"), pair);
    return result;
}

QString SaveVedioJson(const QString &model, const QString &serialNumber, VedioFloatPair pair, QString sourcePath,
                      QString name, bool top)
{
    DeviceGroup group(model, serialNumber);
    const QString area = top ? QStringLiteral("Top") : QStringLiteral("Bottom");
    const QString filePart = top ? QStringLiteral("_VEDIO_TOP_DEV.") : QStringLiteral("_VEDIO_BOTTOM_DEV.");
    const QString destination = recordFilePath(name, filePart + QFileInfo(sourcePath).suffix());
    QString result;
    if (!destination.isEmpty())
        result = replaceVideoFile(*group, area + QStringLiteral("PixMap_VEDIO_DEV"), sourcePath, destination);
    storePlacement(*group, area, pair);
    return result;
}

void SaveVedioJson_Image(const QString &model, const QString &serialNumber, VedioFloatPair_IMAGE pos, QPixmap topImage,
                         QPixmap bottomImage, QImage devImage, QImage devImage2, QString name, bool flag1, bool flag2)
{
    Q_UNUSED(devImage2)
    Q_UNUSED(flag1)
    Q_UNUSED(flag2)
    if (recordFilePath(name, QString()).isEmpty())
        return;
    DeviceGroup group(model, serialNumber);
    savePictures(*group, QStringLiteral("Top"), QStringLiteral("TOP"), topImage, devImage, name, pos);
    savePictures(*group, QStringLiteral("Bottom"), QStringLiteral("BOTTOM"), bottomImage, devImage, name, pos);
}

bool removeBackgroundRecordFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    removeRecordFile(path);
    return !QFileInfo::exists(path);
}

void clearAllBackGround(const QString &model, const QString &serialNumber)
{
    static const char *const pathKeys[] = {
        "TopPixMap_UI",     "TopPixMap_DEV",          "TopPixMap_VEDIO_DEV",  "BottomPixMap_UI",
        "BottomPixMap_DEV", "BottomPixMap_VEDIO_DEV", "FullPixMap_VEDIO_DEV",
    };
    DeviceGroup group(model, serialNumber);
    for (const char *key : pathKeys) {
        const QString name = QLatin1String(key);
        removeRecordFile(group->value(name).toString());
        group->remove(name);
    }
}

} // namespace Utilities
