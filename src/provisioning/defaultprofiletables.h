#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the default profile packages of an edition are looked for, and in which order: pure
// rules over the edition id, the language and the model key. Nothing here touches a file.
namespace DefaultProfileTables {

// One folder of packages: "<model folder>/<language folder>" below the default profile root.
struct PackageFolder
{
    QString modelFolder;
    QString language;
    bool operator==(const PackageFolder &other) const
    {
        return modelFolder == other.modelFolder && language == other.language;
    }
};

// The packages a first start tries in every folder, by edition.
QStringList firstStartPackages(const QString &editionId);
// The packages a connected device's install tries, by edition.
QStringList devicePackages(const QString &editionId);
// The packages of the supplementary set (entries 7 to 25 of the general list).
QStringList supplementaryPackages();

// The folders of a first start, in order (empty when the edition has no rule).
QList<PackageFolder> firstStartFolders(const QString &editionId, int languageIndex, const QString &currentDevice);
// The folders of the supplementary set (only one edition has any).
QList<PackageFolder> supplementaryFolders(const QString &editionId, int languageIndex);

// The language folder a device's install starts with, from the interface language code.
QString deviceLanguage(const QString &editionId, const QString &languageCode);

// A model key's default profile folder; keys without an entry come back unchanged.
QString DeviceNameToDevicePathName(const QString &modelKey, const QString &editionId);
// A model's preferred folder, empty for most keys.
QString DeviceNameToPreferredPathName(const QString &modelKey);
// The folder of the model's hardware family, used when its own folder ships nothing; family 0
// keeps currentFolder, an unknown family gives an empty text.
QString getDefaultMapDeviceName(const QString &modelKey, const QString &currentFolder);

// Model folders that carry a default background video.
bool hasDefaultBackgroundVideo(const QString &modelFolder);

} // namespace DefaultProfileTables
