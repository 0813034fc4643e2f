#include "profile/profiledata.h"

#include <QDir>

ProfileData::ProfileData(const QString &kxProfileName, const QString &kxProfilePath, const QString &manifestPath,
                         const QJsonDocument &manifest, const QString &deviceModel, const QString &deviceUUID,
                         const QString &deviceSerialNumber, const QString &name, const QString &version,
                         const QString &themeBackground, const QString &themeBackgroundCover,
                         qint32 themeBackgroundRotateAngle)
    : kxProfileName(kxProfileName)
    , kxProfilePath(kxProfilePath)
    , manifestPath(manifestPath)
    , manifest(manifest)
    , deviceModel(deviceModel)
    , deviceUUID(deviceUUID)
    , deviceSerialNumber(deviceSerialNumber)
    , name(name)
    , version(version)
    , themeBackground(themeBackground)
    , themeBackgroundCover(themeBackgroundCover)
    , themeBackgroundRotateAngle(themeBackgroundRotateAngle)
{
}

namespace {

// Paths reach the store written with either separator (settings written on another system,
// callers that build paths by hand); both spellings name the same folder.
QString separatorFree(const QString &path)
{
    QString normal = QDir::toNativeSeparators(path);
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal;
}

} // namespace

bool ProfileData::isSameProfile(const QString &otherName, const QString &otherPath) const
{
    return kxProfileName == otherName && separatorFree(kxProfilePath) == separatorFree(otherPath);
}
