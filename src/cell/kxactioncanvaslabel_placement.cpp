#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// The hidden cell that carries settings into device memory keeps the coordinates it is given.
constexpr int kHiddenSettingsCellLocation = -10086;

// A manifest flag: true or false as written, the default when missing, false for any other type.
bool manifestFlag(const QJsonObject &manifest, const char *key, bool whenMissing)
{
    const auto it = manifest.constFind(QLatin1String(key));
    if (it == manifest.constEnd())
        return whenMissing;
    return it->toBool(false);
}

} // namespace

void KXActionCanvasLabel::setActionData(ActionData &record, bool flag)
{
    Q_UNUSED(flag)
    // A new action (a page or profile change) never inherits keys the old one held.
    runner().releaseHeldKeys();
    // The cell's own model decides, so that placing on one device never ends another device's
    // full-screen image.
    if (this->record().currentDevice && ModelGroups::isVipel107ScreenModel(this->record().getCurrentDeviceUUID()))
        emit sigExitFullScreenActionImage(this->record().currentDevice.data());

    this->record().actionData = record;
    // A page's records leave out the kind of cell they sit on; it is this cell's, and every
    // later store of the action writes it. A strip item is a key cell only in its looks: its
    // record keeps what it came with, as the strip's own row stores its items.
    if (this->record().actionData.Controller.isEmpty() && !isTouchbarItem)
        this->record().actionData.Controller = this->record().controller;

    if (this->record().location == kHiddenSettingsCellLocation)
        return;

    this->record().updateCoordinatesFromLocation();
    this->record().actionData.coordinates = QStringLiteral("%1,%2").arg(this->record().column).arg(this->record().row);

    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    this->record().pluginFilePath = plugins.findPluginPathByUUID(this->record().actionData.UUID);
    if (!this->record().actionData.UUID.isEmpty() && !this->record().pluginFilePath.isEmpty() && QFileInfo::exists(this->record().pluginFilePath)) {
        const QJsonObject manifest = plugins.findActionDataFromPluginByUUID(this->record().actionData.UUID);
        this->record().actionData.SupportedInMultiActions = manifestFlag(manifest, "SupportedInMultiActions", true);
        this->record().actionData.DisableCaching = manifestFlag(manifest, "DisableCaching", false);
        this->record().actionData.VisibleInActionsList = manifestFlag(manifest, "VisibleInActionsList", true);
        this->record().actionData.UserTitleEnabled = manifestFlag(manifest, "UserTitleEnabled", true);
    }

    if (this->record().location == -1)
        return;

    picture().normaliseActionPictures();
    emit sigUpdateThisPixmap();
    emit sigTryToStartMotionGraphMovie();

    if (plugins.isPluginRemoved(this->record().getCurrentDeviceUUID(), this->record().actionData.UUID))
        return;
    if (this->record().actionData.UUID.isEmpty())
        return;

    emit runner().sigWillAppearForPrivatePluginAction(this->record().getActionUUID(), this->record().getContext(), this->record().subjectSettings());
    emit sigWillAppearNow();
    emit sigTitleParametersDidChange();
    emit sigWillAppearMultiActionItems(QStringList());
    emit sigTitleParametersDidChangeMultiActionItems(QStringList());
}

void KXActionCanvasLabel::resetActionData(bool flag)
{
    Q_UNUSED(flag)
    if (record().controller == QLatin1String("btn"))
        return;
    runner().releaseHeldKeys();

    record().multiActionItemIndex = -1;
    record().propertyInspectorContext.clear();
    record().tmpDisplayImageData.clear();
    record().target = 0;

    record().updateCoordinatesFromLocation();
    record().actionData = ActionData(record().column, record().row);

    record().tmpDisplayString.clear();
    emit sigTryToStartMotionGraphMovie();

    record().actionData.States = QJsonArray{KXCellRecord::defaultStateObject()};

    record().pluginFilePath.clear();
    record().fileInformation = FileInformation();

    if (!pixmap().isNull())
        setPixmap(QPixmap());

    if (runner().lunBoTimer) {
        runner().lunBoTimer->stop();
        delete runner().lunBoTimer;
        runner().lunBoTimer = nullptr;
    }
}

void KXActionCanvasLabel::requestDeleteAction()
{
    if (isTouchbarItem)
        return;
    // Key-cap skin keys are the keyboard's own; the user cannot delete them.
    if (record().isKeyboardSkinLocked(Utilities::getCurrentDevice()))
        return;
    if (Utilities::getShowQueryDeleteActionDialogFlag()) {
        bool confirmed = false;
        emit sigShowQueryDeleteActionDialog(&confirmed);
        if (!confirmed)
            return;
    }
    picture().tryToStopMotionGraphMovie();
    emit sigDeleteAction();
}

