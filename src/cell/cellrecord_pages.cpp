#include "cell/cellrecord.h"

#include "cell/kxcelledithost.h"
#include "common/utilities_files.h"
#include "common/utilities_system.h"
#include "common/utilities_safewrite.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFile>

// The cell's main profile and its pages: where the cell's page sits among them, storing on every
// page, and what the main profile's manifest says of the keyboard skin.

int KXCellRecord::getCurrentPags()
{
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(currentMainProfileName, currentMainProfilePath)
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    int position = -1;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).toString() == currentProfileName)
            position = i + 1;
    }
    return position;
}

bool KXCellRecord::CheckCurrentMainProfileHasKeyBoardField()
{
    KXCellEditHost *host = KXCellEditHost::of(currentDevice.data());
    if (!host)
        return false;
    const QString mainPath = host->editMainProfilePath();
    if (mainPath.isEmpty())
        return false;
    return Utilities::hasIsKeyBoardField(mainPath + QStringLiteral("/manifest.json"));
}

bool KXCellRecord::isKeyboardSkinLocked(const QString &modelKey)
{
    return ModelGroups::isYiflan8ProFamily(modelKey) && CheckCurrentMainProfileHasKeyBoardField();
}

void KXCellRecord::storeOnEveryPage(const ActionData &record)
{
    KXProfileManager *store = KXProfileManager::instance();
    for (const auto &page : mainProfilePages())
        store->onInsertAction(page.first, page.second, ActionData(record));
}

QList<QPair<QString, QString>> KXCellRecord::mainProfilePages() const
{
    QList<QPair<QString, QString>> result;
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(currentMainProfileName, currentMainProfilePath)
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    for (const QJsonValue &page : pages) {
        const QString pageId = page.toString();
        const QString pagePath = KXProfileManager::pageFolderPath(currentMainProfileName, currentMainProfilePath,
                                                                  pageId);
        if (!pagePath.isEmpty())
            result.append({pageId, pagePath});
    }
    return result;
}

QJsonArray KXCellRecord::adoptLegacyImages(QJsonArray states, int holderColumn, int holderRow)
{
    if (states.isEmpty())
        return states;
    KXProfileManager *store = KXProfileManager::instance();
    const QString imagesFolder = QDir::toNativeSeparators(currentProfilePath + QStringLiteral("/Images"));
    for (int i = 0; i < states.size(); ++i) {
        QJsonObject state = states.at(i).toObject();
        if (state.value(QLatin1String("Image")).toString() != QLatin1String("state0.png"))
            continue;
        Utilities::makeFoldersSafely(imagesFolder);
        const QString name = store->getCustomImagesName(currentProfilePath, QStringLiteral("png"));
        const QString legacy = QDir::toNativeSeparators(
            currentProfilePath + QStringLiteral("/%1,%2/CustomImages/state0.png").arg(holderColumn).arg(holderRow));
        // The old picture goes only once its copy is in place, so a failed copy loses nothing.
        if (!Utilities::copyFileSafely(legacy, imagesFolder + QLatin1Char('/') + name).ok)
            continue;
        Utilities::deleteFile(legacy);
        state.insert(QStringLiteral("Image"), name);
        states.replace(i, state);
    }
    return states;
}
