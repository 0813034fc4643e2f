/*
 * Gives a key a new motion effect: the chosen file is copied into the page's Images folder, its
 * name is stored in the settings, the replaced file is deleted and the background movie is pointed
 * at the copy. selectMotionEffects also records the play mode and can make the effect the page's
 * shared one, whereas applyMotionEffectFile changes this key alone. Both copy first and touch the
 * settings only after the copy succeeded. Neither starts the movie.
 */
#include "cell/cellpicture.h"

#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "profile/kxprofilemanager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMovie>

// The key's motion effect: an animated file copied into the page and named in the settings,
// played by the background movie.

namespace {

// Goes by the ending of the path alone, in lower case; the content of the file is not looked at.
bool isMotionEffectFile(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg"))
           || path.endsWith(QLatin1String(".webp"));
}

} // namespace

// ---- Motion-effect choice ----------------------------------------------------------------------

void KXCellPicture::selectMotionEffects(const QString &path, int playMode, int allOrKey, bool useAll)
{
    if (path.isEmpty())
        return;

    if (path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg"))
        || path.endsWith(QLatin1String(".webp"))) {
        KXProfileManager *store = KXProfileManager::instance();
        const QString pagePath = record().getCurrentProfilePath();
        // The copy gets a name from the profile manager and keeps only the suffix of the chosen
        // file, so settings refer to this name and not to the user's path.
        const QString name = store->getCustomImagesName(pagePath, QFileInfo(path).suffix());
        const QString imagesFolder = QDir::toNativeSeparators(pagePath + QStringLiteral("/Images"));
        const QString copyPath = QDir::toNativeSeparators(imagesFolder + QLatin1Char('/') + name);
        // The folder has to exist before the copy, as a new page may not have any pictures yet.
        Utilities::makeFoldersSafely(imagesFolder);
        // The old effect and the settings change only once the new file is in place; a failed
        // copy leaves the key's effect as it was.
        if (name.isEmpty() || !Utilities::copyFileToPath(path, copyPath, true)) {
            qCritical().noquote() << QStringLiteral("selectMotionEffects: cannot copy") << path << QStringLiteral("to")
                                  << copyPath;
        } else {
            QJsonObject settings = record().getThisSettings();
            // The page the cell shows takes the page keys, so that a cell of another device
            // never writes into the page that happens to be current.
            ProfileData page = store->getProfileData(record().getCurrentProfileName(),
                                                     record().getCurrentProfilePath());
            // The manifest object is a copy, so the keys inserted below reach the page only
            // through the new QJsonDocument and saveProfileData.
            QJsonObject pageObject = page.manifest.object();
            pageObject.insert(QStringLiteral("useAllKey"), useAll);
            pageObject.insert(QStringLiteral("motionGraphModeRandom"), playMode);
            pageObject.insert(QStringLiteral("motionGraphModeAllorKey"), allOrKey);
            QString oldName;
            // Decides whose previous file is replaced. With allOrKey 1 or useAll set, it is the
            // page's "allMotionEffects", which then takes the new name; with allOrKey 0 and useAll
            // false, that entry stays and the key's own "motionEffects" is the one replaced.
            if (allOrKey == 1 || useAll) {
                oldName = pageObject.value(QLatin1String("allMotionEffects")).toString();
                pageObject.insert(QStringLiteral("allMotionEffects"), name);
            } else {
                oldName = settings.value(QLatin1String("motionEffects")).toString();
            }
            // A page that could not be read is logged and not written, so its file is never
            // overwritten with just these few keys. The key's own settings are still updated
            // below.
            if (page.isValid() && !page.manifest.isEmpty()) {
                page.manifest = QJsonDocument(pageObject);
                store->saveProfileData(page);
            } else {
                qCritical().noquote()
                    << QStringLiteral("selectMotionEffects")
                    << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("配置文件数据为空的"),
                                                                          QStringLiteral("The profile data is empty"))
                    << record().getCurrentProfilePath();
            }
            // The name was read before the new one was inserted; taking it afterwards would delete
            // the file just copied.
            const QString oldPath = record().imagesFilePath(pagePath, oldName);
            if (!oldPath.isEmpty())
                Utilities::deleteFile(oldPath);

            settings.insert(QStringLiteral("motionEffects"), name);
            settings.insert(QStringLiteral("motionGraphModeRandom"), playMode);
            record().setSettings(settings);

            // The movie is created on first use and reused afterwards; as a child of the cell it
            // is deleted with it.
            if (!backgroundMotionGraphMovie)
                backgroundMotionGraphMovie = new QMovie(this);
            backgroundMotionGraphMovie->setFileName(copyPath);
        }
    }
    // The folder is remembered for any non-empty path, even if the file was of another type or
    // could not be copied.
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
}

// The single-key form of selectMotionEffects: it writes no page manifest and leaves the play mode
// in the settings as it is.
void KXCellPicture::applyMotionEffectFile(const QString &path)
{
    if (path.isEmpty())
        return;

    if (isMotionEffectFile(path)) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(record().getCurrentProfilePath(),
                                                                               QFileInfo(path).suffix());
        const QString imagesFolder = QDir::toNativeSeparators(record().getCurrentProfilePath()
                                                              + QStringLiteral("/Images"));
        const QString target = record().imagesFilePath(record().getCurrentProfilePath(), name);
        Utilities::makeFoldersSafely(imagesFolder);
        // The old effect goes only once the new one is in place: a failed copy leaves the key
        // with the effect it had.
        if (record().getCurrentProfilePath().isEmpty() || target.isEmpty()
            || !Utilities::copyFileToPath(path, target, true)) {
            qCritical().noquote() << QStringLiteral("onSelectMotionEffects: cannot copy") << path
                                  << QStringLiteral("to") << target;
        } else {
            QJsonObject settings = record().getThisSettings();
            // The old path must be worked out before "motionEffects" is overwritten a few lines
            // below.
            const QString oldPath = record().imagesFilePath(record().getCurrentProfilePath(),
                                                            settings.value(QLatin1String("motionEffects")).toString());
            if (!oldPath.isEmpty())
                Utilities::deleteFile(oldPath);
            settings.insert(QStringLiteral("motionEffects"), name);
            record().setSettings(settings);

            if (!backgroundMotionGraphMovie)
                backgroundMotionGraphMovie = new QMovie(this);
            backgroundMotionGraphMovie->setFileName(target);
        }
    }
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
}
