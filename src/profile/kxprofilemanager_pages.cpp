/*
 * Reads and replaces a profile's page list and stores its theme background settings. Page changes
 * start from the record getProfileData returns, put the edited manifest back into that record and
 * then hand it to saveProfile. Theme changes go the other way: the manifest is read through
 * readProfile and saved first, and the record follows. Both paths pass on a whole manifest object
 * with one member replaced, so the other members are carried along.
 */
#include "profile/kxprofilemanager.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <functional>

QJsonObject KXProfileManager::getProfilePages(const QString &kxProfileName, const QString &kxProfilePath)
{
    // A missing "Pages" member, or one that is not an object, comes back as an empty object;
    // callers cannot tell these apart.
    return getProfileData(kxProfileName, kxProfilePath).manifest.object().value(QLatin1String("Pages")).toObject();
}

ProfileData KXProfileManager::getProfilePages_ProfileData(const QString &kxProfileName, const QString &kxProfilePath)
{
    return getProfileData(kxProfileName, kxProfilePath);
}

// Replaces the "Pages" member as a whole, without merging: an object holding only "Current" would
// drop the stored "Pages" array inside it. With no valid record nothing is cached or saved.
void KXProfileManager::saveProfilePages(const QJsonObject &pages, const QString &kxProfileName,
                                        const QString &kxProfilePath)
{
    ProfileData record = getProfileData(kxProfileName, kxProfilePath);
    if (!record.isValid())
        return;
    QJsonObject object = record.manifest.object();
    object.insert(QLatin1String("Pages"), pages);
    record.manifest = QJsonDocument(object);
    addTemporaryProfileData(record);
    saveProfile(record.manifestPath, object);
}

namespace {

// One theme value: into the manifest on disk, then into the cached record when there is one.
void saveThemeValue(KXProfileManager *store, const QString &key, const QJsonValue &value,
                    const std::function<void(ProfileData &)> &setMember, const QString &kxProfileName,
                    const QString &kxProfilePath)
{
    const QString manifestPath = QDir::toNativeSeparators(kxProfilePath + QStringLiteral("/manifest.json"));
    // The folder comes from the caller: only a profile of the profile root is written, and a
    // missing manifest is not made up from the single value.
    if (kxProfilePath.isEmpty() || !KXProfileManager::isInsideProfileRoot(kxProfilePath)
        || !KXProfileManager::existsOrWaits(manifestPath)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("文件不存在："),
                                                                                    QStringLiteral("File not found: "))
                                     + manifestPath;
        return;
    }
    // readProfile prefers content still waiting to be written, so an earlier change that has not
    // reached the disk is not lost here.
    QJsonObject object = store->readProfile(manifestPath).object();
    object.insert(key, value);
    store->saveProfile(manifestPath, object);

    ProfileData record = store->getProfileData(kxProfileName, kxProfilePath);
    // The value has already been handed to saveProfile; an invalid record only skips the cache
    // update.
    if (!record.isValid())
        return;
    record.manifest = QJsonDocument(object);
    // The record holds the value twice, in its manifest and in a member of its own, and both must
    // agree.
    setMember(record);
    store->addTemporaryProfileData(record);
}

} // namespace

void KXProfileManager::saveThemeBackground(const QString &themeBackground, const QString &kxProfileName,
                                           const QString &kxProfilePath)
{
    saveThemeValue(
        this, QStringLiteral("ThemeBackground"), themeBackground,
        [&](ProfileData &record) { record.themeBackground = themeBackground; }, kxProfileName, kxProfilePath);
}

void KXProfileManager::saveThemeBackgroundCover(const QString &themeBackgroundCover, const QString &kxProfileName,
                                                const QString &kxProfilePath)
{
    saveThemeValue(
        this, QStringLiteral("ThemeBackgroundCover"), themeBackgroundCover,
        [&](ProfileData &record) { record.themeBackgroundCover = themeBackgroundCover; }, kxProfileName, kxProfilePath);
}

void KXProfileManager::saveThemeRotateAngle(int angle, const QString &kxProfileName, const QString &kxProfilePath)
{
    // The angle is stored as a JSON number, unchecked: 90 gives "ThemeBackgroundRotateAngle": 90
    // and the same 90 in the record.
    saveThemeValue(
        this, QStringLiteral("ThemeBackgroundRotateAngle"), angle,
        [&](ProfileData &record) { record.themeBackgroundRotateAngle = angle; }, kxProfileName, kxProfilePath);
}
