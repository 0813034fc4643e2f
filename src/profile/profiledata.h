#pragma once

#include <QJsonDocument>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The in-memory image of one profile folder: a main profile or one of its page, folder or key
// sub-profiles. The store caches one record per known folder and hands out copies.
//
// Members 5 to 13 are filled for main profiles only (and partly for key sub-profiles); records of
// page and folder sub-profiles carry the first four, so their keys are read from `manifest`.
class ProfileData
{
public:
    ProfileData() = default;
    // Every member in order but sceneCategory, which the loader sets afterwards.
    ProfileData(const QString &kxProfileName, const QString &kxProfilePath, const QString &manifestPath,
                const QJsonDocument &manifest, const QString &deviceModel, const QString &deviceUUID,
                const QString &deviceSerialNumber, const QString &name, const QString &version,
                const QString &themeBackground, const QString &themeBackgroundCover, qint32 themeBackgroundRotateAngle);

    // The failure value of the store is the empty record; a record counts as found only when
    // both its id and its folder path are set.
    bool isValid() const { return !kxProfileName.isEmpty() && !kxProfilePath.isEmpty(); }

    // Same id (exact) and same folder path once both are in native separators.
    bool isSameProfile(const QString &otherName, const QString &otherPath) const;
    bool isSameProfile(const ProfileData &other) const
    {
        return isSameProfile(other.kxProfileName, other.kxProfilePath);
    }
    bool operator==(const ProfileData &other) const { return isSameProfile(other); }
    bool operator!=(const ProfileData &other) const { return !isSameProfile(other); }

    QString kxProfileName;                 // folder name, the profile's id
    QString kxProfilePath;                 // absolute folder path, native separators
    QString manifestPath;                  // kxProfilePath + "/manifest.json"
    QJsonDocument manifest;                // as last read or written
    QString deviceModel;                   // "DeviceModel"
    QString deviceUUID;                    // "DeviceUUID": the model key
    QString deviceSerialNumber;            // "DeviceSerialNumber"
    QString sceneCategory;                 // "sceneCategory"
    QString name;                          // "Name"
    QString version;                       // "Version"
    QString themeBackground;               // "ThemeBackground"
    QString themeBackgroundCover;          // "ThemeBackgroundCover"
    qint32 themeBackgroundRotateAngle = 0; // "ThemeBackgroundRotateAngle"
};

Q_DECLARE_METATYPE(ProfileData)
