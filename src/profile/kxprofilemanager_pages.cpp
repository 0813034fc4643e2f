#include "profile/kxprofilemanager.h"

QJsonObject KXProfileManager::getProfilePages(const QString &kxProfileName, const QString &kxProfilePath)
{
    return getProfileData(kxProfileName, kxProfilePath).manifest.object()
        .value(QLatin1String("Pages")).toObject();
}
