#include "cell/kxactioncanvaslabel.h"

#include "background/kxriqualcaptool.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMovie>

namespace {

bool isMotionEffectFile(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg"))
           || path.endsWith(QLatin1String(".webp"));
}

} // namespace

void KXActionCanvasLabel::onSelectMotionEffectsLib()
{
    // The library window belongs to the background libraries; their owner shows it and hands
    // the user's choice to selectMotionEffects.
    emit sigOpenMotionEffectsLibrary(this);
}

void KXActionCanvasLabel::onSelectMotionEffects()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString caption =
        language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件"));
    const QString filter =
        QStringLiteral("%1 (*.gif *.webp *.mbg)")
            .arg(language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像")));
    const QString path =
        QFileDialog::getOpenFileName(this, caption, Utilities::getOpenFilePath(), filter);
    applyMotionEffectFile(path);
}

void KXActionCanvasLabel::applyMotionEffectFile(const QString &path)
{
    if (path.isEmpty())
        return;

    if (isMotionEffectFile(path)) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(
            currentProfilePath, QFileInfo(path).suffix());
        const QString imagesFolder =
            QDir::toNativeSeparators(currentProfilePath + QStringLiteral("/Images"));
        const QString target = imagesFilePath(currentProfilePath, name);
        QDir().mkpath(imagesFolder);
        // The old effect goes only once the new one is in place: a failed copy leaves the key
        // with the effect it had.
        if (currentProfilePath.isEmpty() || target.isEmpty()
            || !Utilities::copyFileToPath(path, target, true)) {
            qCritical().noquote() << QStringLiteral("onSelectMotionEffects: cannot copy") << path
                                  << QStringLiteral("to") << target;
        } else {
            QJsonObject settings = actionData.Settings;
            const QString oldPath = imagesFilePath(
                currentProfilePath, settings.value(QLatin1String("motionEffects")).toString());
            if (!oldPath.isEmpty())
                Utilities::deleteFile(oldPath);
            settings.insert(QStringLiteral("motionEffects"), name);
            setSettings(settings);

            if (!backgroundMotionGraphMovie)
                backgroundMotionGraphMovie = new QMovie(this);
            backgroundMotionGraphMovie->setFileName(target);
        }
    }
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
}

void KXActionCanvasLabel::onResetMotionEffectsAction()
{
    if (backgroundMotionGraphMovie) {
        backgroundMotionGraphMovie->stop();
        backgroundMotionGraphMovie->setFileName(QString());
    }

    QJsonObject settings = actionData.Settings;
    const QString keyEffect = imagesFilePath(
        currentProfilePath, settings.value(QLatin1String("motionEffects")).toString());
    if (!keyEffect.isEmpty())
        Utilities::deleteFile(keyEffect);
    settings.insert(QStringLiteral("motionEffects"), QString());
    settings.insert(QStringLiteral("motionGraphModeRandom"), 0);
    setSettings(settings);

    // The page keys of the page this cell shows: the current device's page may be another
    // device's.
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData page = store->getProfileData(currentProfileName, currentProfilePath);
    if (!page.isValid() || page.manifest.isEmpty())
        return;
    QJsonObject pageObject = page.manifest.object();
    pageObject.insert(QStringLiteral("useAllKey"), false);
    pageObject.insert(QStringLiteral("motionGraphModeRandom"), 0);
    pageObject.insert(QStringLiteral("motionGraphModeAllorKey"), 0);
    const QString sharedEffect = pageObject.value(QLatin1String("allMotionEffects")).toString();
    pageObject.insert(QStringLiteral("allMotionEffects"), QString());
    page.manifest = QJsonDocument(pageObject);
    store->saveProfileData(page);

    const QString sharedPath = imagesFilePath(currentProfilePath, sharedEffect);
    if (!sharedPath.isEmpty())
        Utilities::deleteFile(sharedPath);
}

void KXActionCanvasLabel::XostolCapVedio()
{
    if (!currentDevice)
        return;
    auto *tool = new kxriqualCapTool(qobject_cast<QWidget *>(currentDevice->parent()));
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->selectionEnabled = false;
    tool->rectangularSelection = false;
    if (controller == QLatin1String("Keypad"))
        tool->keyArea = true;
    else if (controller == QLatin1String("Knob"))
        tool->keyArea = false;
    // The tool's own onSelectionCompleted (the recording toolbar of the chosen region) belongs
    // to the screen-region recording; it takes selectionCompleted once it exists.
    tool->show();
}
