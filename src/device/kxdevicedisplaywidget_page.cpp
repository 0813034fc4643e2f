/*
 * Fills the cells of the device view with the actions of one profile page. Records are matched to
 * cells by their coordinates string, after the cells have been reset, so the page shown before
 * leaves nothing behind. A matched cell whose image turns out to be a grey placeholder is then
 * overlaid with settings or a page number from the profile manager's temporary tables. Value texts
 * for brightness and microphone knobs come last, and on request the keys are sent to the device
 * again.
 */
#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "cell/cellimagecompose.h"
#include "common/actionkindnames.h"
#include "common/kxradiobutton.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QJsonArray>
#include <QSet>

namespace {

using ActionKinds::kCarousel;
// Records with this place are skipped during matching, even if a cell carries the same string.
const QString kUnplaced = QStringLiteral("-1,-1");
const QString kInteractiveBackgroundPlace = QStringLiteral("10,10");
// Cells outside the key grid (touch-strip items, the interactive-background cell).
constexpr int kOffGridLocation = 100;

const char *const kSignature = "void KXDeviceDisplayWidget::updateActionData(const ProfileData &, bool)";

} // namespace

void KXDeviceDisplayWidget::updateActionData(const ProfileData &profileData, bool refresh)
{
    pageToldGone = false;
    // Loading a page brings the keys to the front on three-mode models; Kepov373 keeps its GIF
    // panel as it is.
    if (ModelGroups::isThreeModeModel(modelKey)) {
        if (keyPanel)
            keyPanel->show();
        if (screensaverPanel)
            screensaverPanel->hide();
        if (gifPanel && !DeviceFamilies::isKepov373(modelKey))
            gifPanel->hide();
    }

    KXProfileManager *store = KXProfileManager::instance();
    // Both tables are copied, so all cells of this pass are judged against the same state even if
    // a slot of the signal below changes the manager's.
    const QMap<QString, int> pageIndexes = store->tmpPageIndexes;
    const QMap<QString, QJsonObject> settingsTable = store->tmpActionSettings;

    const QList<KXActionCanvasLabel *> cells = viewCells();
    const QList<ActionData> records = readProfileActions(profileData);
    const int brightness = kxCurrentDevice ? kxCurrentDevice->getBrightness() : 0;
    const int microphone = KXServices::get<MicrophoneLevel>().microphoneVolume();

    // A cell without a record on the new page must not keep its former action, hence the reset
    // before matching. Touch bar items are left alone.
    for (KXActionCanvasLabel *cell : cells) {
        if (!cell->isTouchbarItem)
            cell->resetActionData(false);
    }
    qInfo() << kSignature << "1";

    // The interactive background keeps the action of its main profile on every page; it is set
    // once per page, so its plugin hears of it once.
    if (KXActionCanvasLabel *background = interactiveBackgroundLabel.data()) {
        const ProfileData mainProfile = store->getProfileData(background->record().getCurrentMainProfileName(),
                                                              background->record().getCurrentMainProfilePath());
        // An empty main profile is only logged; the search below still runs.
        if (mainProfile.manifest.isEmpty())
            qCritical().noquote()
                << "updateActionData"
                << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("配置文件数据为空的"),
                                                                      QStringLiteral("The profile data is empty"));
        for (const ActionData &record : readProfileActions(mainProfile)) {
            if (record.coordinates == kInteractiveBackgroundPlace) {
                ActionData copy = record;
                background->setActionData(copy, false);
                break;
            }
        }
    }

    for (KXActionCanvasLabel *cell : cells) {
        // The match relies on the cell still having its coordinates after the reset above.
        const QString coordinates = cell->record().getActionData().coordinates;
        for (const ActionData &record : records) {
            if (record.coordinates == kUnplaced)
                continue;
            if (record.coordinates != coordinates)
                continue;
            // An off-grid match ends the search without setting anything, so the interactive
            // background filled above is not set a second time.
            if (cell->record().getLocation() != kOffGridLocation) {
                ActionData copy = record;
                cell->setActionData(copy, false);
                cell->picture().tryToStopMotionGraphMovie();
            }
            // The first record with these coordinates wins; later duplicates are ignored.
            break;
        }

        applyPlaceholderState(cell, pageIndexes, settingsTable);

        if (cell->record().getActionUUID() == kCarousel)
            KXServices::get<ViewCellActions>().startCarousel(cell);
        emit sigUpdateActionStatus(cell);

        if (cell->record().getController() == QLatin1String("Knob")) {
            const QString uuid = cell->record().getActionUUID();
            // The knob screens of the Zatrek77 models show no value texts.
            const QString cellModel = cell->record().getCurrentDeviceUUID();
            if (uuid == ActionKinds::kBrightness && !ModelGroups::isZatrek77Family(cellModel))
                cell->record().setTmpDisplayString(CellImageCompose::knobValueText(brightness));
            else if (uuid == ActionKinds::kMicrophone && !ModelGroups::isZatrek77Family(cellModel) && microphone >= 0)
                cell->record().setTmpDisplayString(CellImageCompose::knobValueText(microphone));
        }
    }

    qInfo() << kSignature << "2";
    update();
    if (refresh && ModelGroups::isThreeModeModel(modelKey)) {
        // When the key mode is already checked, setChecked(true) would change nothing and emit no
        // toggled signal, so the redraw is called directly.
        if (!keystrokeModeButton || keystrokeModeButton->isChecked()) {
            refreshDisplay();
        } else {
            // The switch to the keys sends its mode to the device and redraws.
            modeEcho = true;
            // modeEcho has to be set before this call, because directly connected slots run inside
            // it.
            keystrokeModeButton->setChecked(true);
        }
    }
}

void KXDeviceDisplayWidget::applyPlaceholderState(KXActionCanvasLabel *cell, const QMap<QString, int> &pageIndexes,
                                                  const QMap<QString, QJsonObject> &settingsTable)
{
    const ActionData record = cell->record().getActionData();
    if (record.States.isEmpty())
        return;
    // An index outside the list gives an empty object: with two states, State 1 picks the second
    // and State 2 yields no image and no grey flag.
    const QJsonObject state = (record.State >= 0 && record.State < record.States.size())
                                  ? record.States.at(record.State).toObject()
                                  : QJsonObject();
    const QString image = state.value(QLatin1String("Image")).toString();
    // The isGrey flag counts only when there is no image name; otherwise the name decides, as with
    // "open_grey.png".
    const bool placeholder = image.isEmpty() ? state.value(QLatin1String("isGrey")).toBool(false)
                                             : image.contains(QLatin1String("_grey"));
    // Cleared first, so a cell that was grey before loses its flags even when the return below is
    // taken.
    cell->record().setGreyFlags({{false, false, false}});
    if (record.UUID == ActionKinds::kPageGoto)
        cell->picture().updatePageGotoCheckedState();
    if (!placeholder)
        return;

    cell->record().setGreyFlags({{true, true, true}});
    const QString coordinates = record.coordinates;
    if (record.UUID == ActionKinds::kOpenApps) {
        QJsonObject settings = KXProfileManager::instance()->openAppsGreySettings;
        const QJsonObject entry = settingsTable.value(coordinates);
        // The appId comes from this place's entry or is removed, so one left in the shared grey
        // settings cannot show up here.
        if (entry.contains(QLatin1String("appId")))
            settings.insert(QStringLiteral("appId"), entry.value(QLatin1String("appId")));
        else
            settings.remove(QStringLiteral("appId"));
        cell->record().setSettings(settings);
    } else if (pageIndexes.contains(coordinates) || settingsTable.contains(coordinates)) {
        // Stored page indexes start at 0 and shown ones at 1: a stored 2 becomes 3, and a place
        // found only in the settings table becomes 1.
        if (record.UUID == ActionKinds::kPageGoto)
            cell->record().setPageIndex(pageIndexes.value(coordinates, 0) + 1);
        else
            cell->record().setSettings(settingsTable.value(coordinates));
    }
    cell->redrawThisPixmap();
}
