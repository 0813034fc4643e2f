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
    if (this->record().getCurrentDevice() && ModelGroups::isVipel107ScreenModel(this->record().getCurrentDeviceUUID()))
        emit sigExitFullScreenActionImage(this->record().getCurrentDevice());

    this->record().setActionData(record);
    // A page's records leave out the kind of cell they sit on; it is this cell's, and every
    // later store of the action writes it. A strip item is a key cell only in its looks: its
    // record keeps what it came with, as the strip's own row stores its items.
    if (!isTouchbarItem)
        this->record().adoptCellController();

    if (this->record().getLocation() == kHiddenSettingsCellLocation)
        return;

    this->record().updateCoordinatesFromLocation();
    this->record().setCoordinates(QStringLiteral("%1,%2").arg(this->record().getColumn()).arg(this->record().getRow()));

    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    this->record().setPluginFilePath(plugins.findPluginPathByUUID(this->record().getThisActionUUID()));
    if (!this->record().getThisActionUUID().isEmpty() && !this->record().getPluginFilePath().isEmpty()
        && QFileInfo::exists(this->record().getPluginFilePath())) {
        const QJsonObject manifest = plugins.findActionDataFromPluginByUUID(this->record().getThisActionUUID());
        this->record().setManifestFlags(manifestFlag(manifest, "SupportedInMultiActions", true),
                                        manifestFlag(manifest, "DisableCaching", false),
                                        manifestFlag(manifest, "VisibleInActionsList", true),
                                        manifestFlag(manifest, "UserTitleEnabled", true));
    }

    if (this->record().getLocation() == -1)
        return;

    picture().normaliseActionPictures();
    redrawThisPixmap();
    emit sigTryToStartMotionGraphMovie();

    if (plugins.isPluginRemoved(this->record().getCurrentDeviceUUID(), this->record().getThisActionUUID()))
        return;
    if (this->record().getThisActionUUID().isEmpty())
        return;

    emit runner().sigWillAppearForPrivatePluginAction(this->record().getActionUUID(), this->record().getContext(),
                                                      this->record().subjectSettings());
    emit sigWillAppearNow();
    emit sigTitleParametersDidChange();
    emit sigWillAppearMultiActionItems(QStringList());
    emit sigTitleParametersDidChangeMultiActionItems(QStringList());
}

void KXActionCanvasLabel::resetActionData(bool flag)
{
    Q_UNUSED(flag)
    if (record().getController() == QLatin1String("btn"))
        return;
    runner().releaseHeldKeys();

    record().clearAction();
    emit sigTryToStartMotionGraphMovie();

    if (!pixmap().isNull())
        setPixmap(QPixmap());

    runner().dropCarouselTimer();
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
