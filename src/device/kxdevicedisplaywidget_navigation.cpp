/*
 * Moves the view between the pages of a main profile, into child and plugin folders, and back to
 * the parent. Choosing a main profile ends in onPageChanged, either through the page bar's
 * announcement or directly when there is no bar. The moves share one pattern: release pressed
 * cells, call willDisappear for the old page, store the new position, copy it to the cells with
 * updateProfileInfo, then load the actions with updateActionData. The position is shared state
 * behind pagePositionMutex and is read as a copy.
 */
#include "device/kxdevicedisplaywidget.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_settings.h"
#include "device/keyboardrules.h"
#include "device/kxactiontouchbarwidget.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/replicalayout.h"
#include "edition/kxcoreconfiguration.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

namespace {

using ActionKinds::kRoutine;
using ActionKinds::kTrigger;

// A sub-profile folder of a profile or plugin folder, or the empty text when the id could name
// anything but one folder inside it (ids come from action settings, which plugins can write).
QString subProfileFolder(const QString &base, const QString &id, bool inProfiles)
{
    // The id check comes before any path is built, so a rejected id never becomes part of a path.
    if (base.isEmpty() || !KXProfileManager::isValidProfileId(id))
        return QString();
    // For base /p/A and id B this gives /p/A/profiles/B in a profile and /p/A/B in a plugin
    // folder, before the separators are made native.
    const QString path = inProfiles ? base + QStringLiteral("/profiles/") + id : base + QLatin1Char('/') + id;
    return QDir::toNativeSeparators(path);
}

bool holdsManifest(const QString &folder)
{
    // The empty test is needed because an empty folder would otherwise make the check look for
    // /manifest.json at the file system root.
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/manifest.json")).isFile();
}

} // namespace

KXDeviceDisplayWidget::PagePosition KXDeviceDisplayWidget::pagePosition() const
{
    // Returns a copy taken under the lock, so the four names and paths belong together even if
    // another thread moves on meanwhile.
    QMutexLocker lock(&pagePositionMutex);
    return currentPosition;
}

void KXDeviceDisplayWidget::setPagePosition(const PagePosition &position)
{
    QMutexLocker lock(&pagePositionMutex);
    currentPosition = position;
}

void KXDeviceDisplayWidget::setCurrentPage(const QString &name, const QString &path)
{
    {
        // Changes only the current pair and keeps the main profile. The inner block releases the
        // lock before the page bar is called, so code that asks for pagePosition() from there does
        // not wait on it.
        QMutexLocker lock(&pagePositionMutex);
        currentPosition.currentProfileName = name;
        currentPosition.currentProfilePath = path;
    }
    if (pageBar)
        pageBar->setCurrentProfile(name, path);
}

void KXDeviceDisplayWidget::initPageWidget()
{
    QString name, path;
    Utilities::getDeviceConfig(modelKey, name, path, serialNumber);
    // Without a complete stored choice, the profile manager selects a profile for this model and
    // serial number.
    if (name.isEmpty() || path.isEmpty()) {
        showProfile(KXProfileManager::instance()->selectProfile(modelKey, serialNumber, QString(), QString()));
        return;
    }
    showMainProfile(name, path, KXProfileManager::instance()->getProfilePages(name, path));
}

void KXDeviceDisplayWidget::showProfile(const ProfileData &mainProfile)
{
    showMainProfile(mainProfile.kxProfileName, mainProfile.kxProfilePath,
                    mainProfile.manifest.object().value(QLatin1String("Pages")).toObject());
}

void KXDeviceDisplayWidget::showMainProfile(const QString &name, const QString &path, const QJsonObject &pages)
{
    // The current name and path start out empty and are filled in by onPageChanged. The main pair
    // must be stored before the page is announced, because onPageChanged compares the page id with
    // it and builds folders from it.
    PagePosition position;
    position.mainProfileName = name;
    position.mainProfilePath = path;
    setPagePosition(position);

    // The page bar gets the main profile, makes one button per page of "Pages" and announces
    // the current one, which comes back through onPageChanged. The view without a page bar
    // shows the current page itself.
    if (pageBar) {
        pageBar->loadMainProfile(modelKey, serialNumber, name, path,
                                 ReplicaLayout::pageButtonCount(pages, KXCoreConfiguration::getSoftwareUUID()));
        return;
    }
    // If "Pages" names no current page, the main profile's own name is used, which onPageChanged
    // recognises as the main page.
    QString current = pages.value(QLatin1String("Current")).toString();
    if (current.isEmpty())
        current = name;
    onPageChanged(current);
}

void KXDeviceDisplayWidget::gotoPreviousPage()
{
    // Handed to the page bar, which wraps around and answers with onPageChanged; a view without
    // one stays where it is.
    if (pageBar)
        pageBar->previousPage();
}

void KXDeviceDisplayWidget::gotoNextPage()
{
    if (pageBar)
        pageBar->nextPage();
}

void KXDeviceDisplayWidget::gotoPage(int page)
{
    // Counted from 1; the page bar ignores numbers outside its pages.
    if (pageBar)
        pageBar->gotoPage(page);
}

void KXDeviceDisplayWidget::onPageChanged(QString PageID)
{
    // Held for the whole change, so a page change from another thread waits until this one has
    // finished.
    QMutexLocker pageLock(&pageMutex);
    qInfo() << Q_FUNC_INFO << "begin";
    // The main window counts the page changes ("onPageChanged"): a paste preview ends with one.
    emit sigPageShown();

    // Closes open popups one after another. A popup that refuses to close stays the active one, so
    // without the break this loop would not end.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }

    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (cell->record().getThisActionUUID() == kRoutine && cell->record().getmultiactionCycleIndex() == 1)
            emit cell->sigClearMultiThreadControlList();
        // An alert or OK mark of the page that goes is not shown on the next one.
        cell->picture().clearThisImgStatus();
    }
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        // Cells whose controller was replaced for the old page get their source controller back
        // before new data arrives; an empty source leaves the controller alone.
        if (!cell->record().getSrcController().isEmpty())
            cell->record().setController(cell->record().getSrcController());
        if (cell->record().getThisActionUUID() == kTrigger)
            cell->record().setMultiActionItemIndex(-1);
    }

    qInfo() << Q_FUNC_INFO;
    emit sigPrintLog(QStringLiteral("onPageChanged"));
    emit sigShowActionCanvasWidget();

    if (!PageID.isEmpty()) {
        // Pressed-looking cells return to their released look before the page goes.
        resetActionCanvasLabelClickState();
        // Must run while the cells still hold the old page's actions, so it comes before
        // updateActionData.
        willDisappear();

        const PagePosition position = pagePosition();
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData page;
        // The main page is read from the main profile's own path, and any other page from a folder
        // below it. With main profile M at /p/M, id M loads /p/M and id B loads /p/M/profiles/B.
        if (PageID == position.mainProfileName) {
            page = store->getProfileData(position.mainProfileName, position.mainProfilePath);
        } else {
            const QString folder = subProfileFolder(position.mainProfilePath, PageID, true);
            if (holdsManifest(folder))
                page = store->getProfileData(PageID, folder);
            else
                qCritical() << "Profile is not exists:" << (folder.isEmpty() ? PageID : folder);
        }
        // A page that could not be loaded leaves the stored position and the cells' profile paths
        // unchanged.
        if (page.isValid()) {
            setCurrentPage(page.kxProfileName, page.kxProfilePath);
            const PagePosition now = pagePosition();
            updateProfileInfo(now.currentProfileName, now.currentProfilePath, now.mainProfileName, now.mainProfilePath);
        }
        // Comes after updateProfileInfo, so the cells already carry the new page's paths when
        // their actions are loaded.
        updateActionData(page, true);
        if (!ModelGroups::isThreeModeModel(modelKey)) {
            redrawAfterMove();
            // The strip follows 40 ms later, behind the refresh that redrawAfterMove has just
            // scheduled with a zero timer. The touch bar mode is tested when the timer fires, so a
            // change in between counts.
            QTimer::singleShot(40, this, [this] {
                if (touchBarWidget && Utilities::isTouchBarMode(modelKey, serialNumber))
                    touchBarWidget->showTouchBarWidget();
            });
        }
    }
    // On the keyboards the skin, page and system labels follow the page, also without one.
    if (ModelGroups::isYiflan8ProFamily(modelKey)) {
        UpDateKeyBoardSkinLabel();
        UpDateKeyBoardAddPageLabelControl();
        UpDateLabelShowTipToolTitle();
        UpDateWincMac(true);
        updateKeyBoardWeb();
    }
}

void KXDeviceDisplayWidget::redrawAfterMove()
{
    // Drops what is still waiting to be sent for the old page, so it does not arrive after the
    // move. The refresh runs from the event loop, once the calling slot has returned and released
    // its mutex.
    if (kxCurrentDevice)
        kxCurrentDevice->clearSendQueue();
    QTimer::singleShot(0, this, &KXDeviceDisplayWidget::refreshDisplay);
}

void KXDeviceDisplayWidget::displayChildWidget(const ActionData &tmpActionData, bool isPlugin)
{
    QMutexLocker folderLock(&folderMutex);
    qInfo() << Q_FUNC_INFO;
    emit sigPrintLog(QStringLiteral("displayChildWidget"));
    emit sigShowActionCanvasWidget();

    const PagePosition position = pagePosition();
    const QString id = tmpActionData.Settings.value(QLatin1String("ProfileUUID")).toString();
    QString folder;
    // Pressed-looking cells return to their released look before the old page disappears.
    if (tmpActionData.UUID == ActionKinds::kProfileOpenChild) {
        resetActionCanvasLabelClickState();
        willDisappear();
        if (!id.isEmpty() && !position.mainProfilePath.isEmpty())
            folder = subProfileFolder(position.mainProfilePath, id, true);
    } else if (isPlugin) {
        resetActionCanvasLabelClickState();
        willDisappear();
        CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
        const QString pluginFolder = plugins.findPluginPathByUUID(tmpActionData.UUID);
        // Plugin pages lie directly in the plugin's folder, so no profiles level is added. A
        // missing id leaves folder empty, which holdsManifest turns down below.
        if (!id.isEmpty() && !position.mainProfilePath.isEmpty())
            folder = subProfileFolder(pluginFolder, id, false);
    } else {
        // An action of neither kind leaves the current page and its cells untouched.
        return;
    }

    // The position changes only if the folder has a manifest; otherwise the error line shows the
    // folder, or the id when no folder could be built.
    if (holdsManifest(folder)) {
        const ProfileData profile = KXProfileManager::instance()->getProfileData(id, folder);
        setCurrentPage(profile.kxProfileName, profile.kxProfilePath);
        const PagePosition now = pagePosition();
        updateProfileInfo(now.currentProfileName, now.currentProfilePath, now.mainProfileName, now.mainProfilePath);
        updateActionData(profile, true);
    } else {
        qCritical() << "Profile is not exists:" << (folder.isEmpty() ? id : folder);
    }
    if (!ModelGroups::isThreeModeModel(modelKey))
        redrawAfterMove();
}

void KXDeviceDisplayWidget::displayParentWidget(const ActionData &tmpActionData, bool isPlugin)
{
    QMutexLocker folderLock(&folderMutex);
    qInfo() << Q_FUNC_INFO;
    emit sigPrintLog(QStringLiteral("displayParentWidget"));
    emit sigShowActionCanvasWidget();

    // Actions other than back-to-parent pass only when they come from a plugin.
    if (tmpActionData.UUID != ActionKinds::kProfileBackToParent && !isPlugin)
        return;
    // Pressed-looking cells return to their released look first.
    resetActionCanvasLabelClickState();
    willDisappear();
    // Read before setCurrentPage, because the name of the page being left is the key for finding
    // its parent within the main profile.
    const PagePosition position = pagePosition();
    const ProfileData parentProfile = KXProfileManager::instance()->getFolderProfileData(position.currentProfileName,
                                                                                         position.mainProfilePath);
    setCurrentPage(parentProfile.kxProfileName, parentProfile.kxProfilePath);
    // Read again after setCurrentPage, so updateProfileInfo gets the parent as current page
    // together with the unchanged main pair.
    const PagePosition now = pagePosition();
    updateProfileInfo(now.currentProfileName, now.currentProfilePath, now.mainProfileName, now.mainProfilePath);
    updateActionData(parentProfile, true);
    if (!ModelGroups::isThreeModeModel(modelKey))
        redrawAfterMove();
}

void KXDeviceDisplayWidget::updateProfileInfo(const QString &name, const QString &path, const QString &mainName,
                                              const QString &mainPath)
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        // Cells with the "btn" controller keep the profile names and paths they already have.
        if (cell->record().getController() == QLatin1String("btn"))
            continue;
        cell->record().setCurrentProfileName(name);
        cell->record().setCurrentProfilePath(path);
        cell->record().setCurrentMainProfileName(mainName);
        cell->record().setCurrentMainProfilePath(mainPath);
    }
    // Pages of one main profile share the strip: it reloads only for another main profile.
    if (touchBarWidget && !mainPath.isEmpty() && touchBarWidget->getCurrentMainProfilePath() != mainPath) {
        touchBarWidget->setCurrentMainProfileName(mainName);
        touchBarWidget->setCurrentMainProfilePath(mainPath);
        touchBarWidget->updateData();
    }
}
