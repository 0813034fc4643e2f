#include "cell/kxactioncanvaslabel.h"

#include "cell/kxcellhost.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_lightbackground.h"
#include "devicemodel/utilities_profileselection.h"
#include "common/custommessagebox.h"
#include "profile/kxprofilemanager.h"
#include "common/kxsettings.h"

#include <QJsonArray>
#include <QJsonDocument>

// The background areas of the models whose keys sit in front of one screen: clearing them, and
// the entry points of the background windows for the cell's area.

namespace {

// The editor's and the selector's area of a cell: keys 0, knobs 1, otherwise their own default.
int cellArea(const QString &controller)
{
    if (controller == QLatin1String("Keypad"))
        return 0;
    if (controller == QLatin1String("Knob"))
        return 1;
    return -1;
}

// Models that keep their area entries in the selected profile rather than the settings file.
bool keepsAreasPerProfile(const QString &modelKey)
{
    return ModelGroups::isFeflev961Family(modelKey) || ModelGroups::isBajem90Family(modelKey);
}

} // namespace

const QStringList &KXActionCanvasLabel::backgroundAreaEntryNames()
{
    static const QStringList names{
        QStringLiteral("TopPixMap_UI"),    QStringLiteral("TopPixMap_DEV"),    QStringLiteral("TopPixMap_VEDIO_DEV"),
        QStringLiteral("BottomPixMap_UI"), QStringLiteral("BottomPixMap_DEV"), QStringLiteral("BottomPixMap_VEDIO_DEV"),
        QStringLiteral("FullPixMap_UI"),   QStringLiteral("FullPixMap_DEV"),   QStringLiteral("FullPixMap_VEDIO_DEV"),
    };
    return names;
}

void KXActionCanvasLabel::showNoCaptureWindowMessage()
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), this, QStringLiteral("ERROR"),
                                      QStringLiteral("Cant not Create CapWindow"));
}

void KXActionCanvasLabel::ClearLoactionImage()
{
    clearBackgroundAreas(AreaClearVariant::Location);
}

void KXActionCanvasLabel::ClearCapImage()
{
    clearBackgroundAreas(AreaClearVariant::Capture);
}

void KXActionCanvasLabel::clearBackgroundAreas(AreaClearVariant variant)
{
    const bool location = variant == AreaClearVariant::Location;
    KXCellHost *host = KXCellHost::of(record().getCurrentDevice());
    if (!host) {
        if (location)
            showNoCaptureWindowMessage();
        return;
    }

    host->stopBackgroundVideos();
    for (KXActionCanvasLabel *cell : host->getActionCanvasLabelList()) {
        if (!cell)
            continue;
        *cell->picture().firstSpanPixmap = QPixmap();
        *cell->picture().secondSpanPixmap = QPixmap();
        cell->update();
    }
    host->clearTouchbarBackground();

    const QString model = host->getCurrentDeviceUUID();
    const bool clearAreaPicture = location ? !ModelGroups::isBajem90Family(model)
                                           : ModelGroups::isFeflev961Family(model);
    if (clearAreaPicture)
        host->clearBackgroundAreaPicture(parentWidget());

    // Stored names come from profiles and the settings file, which may have been edited or
    // imported: only files inside the folders they belong to are deleted, never a folder.
    if (keepsAreasPerProfile(model)) {
        QString profileName;
        QString profilePath;
        Utilities::getDeviceConfig(model, profileName, profilePath, host->getCurrentDeviceSerialNumber());
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData profile = store->getProfileData(profileName, profilePath);
        QJsonObject manifest = profile.manifest.object();
        if (!manifest.isEmpty()) {
            for (const QString &entry : backgroundAreaEntryNames()) {
                const QString path = record().imagesFilePath(profilePath, manifest.value(entry).toString());
                if (!path.isEmpty())
                    Utilities::deleteFile(path);
                manifest.remove(entry);
            }
            profile.manifest = QJsonDocument(manifest);
            store->saveProfileData(profile);
        }
    } else {
        const QString group = location ? Utilities::perDeviceName(model, host->getCurrentDeviceSerialNumber())
                                       : Utilities::perDeviceName(record().getCurrentDeviceUUID(),
                                                                  record().getSerialNumber());
        KXSettings::Group settings = KXSettings::instance().group(group);
        for (const QString &entry : backgroundAreaEntryNames()) {
            Utilities::removeBackgroundRecordFile(settings.value(entry).toString());
            settings.remove(entry);
        }
    }

    if (!location && ModelGroups::isFeflev961Family(model))
        host->deleteActionInteractiveBackgroundLabel();

    if (location) {
        picture().scheduleLocationImageClear();
    } else {
        picture().scheduleCapImageClear();
        if (QWidget *view = host->hostWidget())
            view->update();
    }
}

void KXActionCanvasLabel::onSelectBackgroundLib()
{
    KXCellHost *host = KXCellHost::of(record().getCurrentDevice());
    if (!host) {
        showNoCaptureWindowMessage();
        return;
    }
    emit sigOpenBackgroundLibrary(this, ModelGroups::isFeflev961Family(host->getCurrentDeviceUUID()));
}

void KXActionCanvasLabel::ShowCapImage()
{
    if (!KXCellHost::of(record().getCurrentDevice())) {
        showNoCaptureWindowMessage();
        return;
    }
    emit sigOpenBackgroundEditor(this, cellArea(record().getController()));
}

void KXActionCanvasLabel::ShowCapShotScreen()
{
    if (!record().getCurrentDevice())
        return;
    emit sigOpenScreenRegionSelector(this, false, cellArea(record().getController()));
}

void KXActionCanvasLabel::ShowReCordVedio()
{
    if (!record().getCurrentDevice())
        return;
    emit sigOpenScreenRegionSelector(this, true, cellArea(record().getController()));
}
