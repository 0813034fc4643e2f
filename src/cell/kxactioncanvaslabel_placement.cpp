#include "cell/kxactioncanvaslabel.h"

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

bool isMultiStepStopKind(const QString &uuid)
{
    static const QStringList kinds = {
        QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup"),
        QStringLiteral("com.brenwick.kexora.multiactions.routine"),
        QStringLiteral("com.brenwick.kexora.multiactions.toggle"),
        QStringLiteral("com.brenwick.kexora.multiactions.ActionWheel"),
        QStringLiteral("com.brenwick.kexora.multiactions.ActionTrigger"),
        QStringLiteral("com.brenwick.kexora.multiactions.random"),
    };
    return kinds.contains(uuid);
}

} // namespace

QJsonObject KXActionCanvasLabel::defaultStateObject()
{
    QJsonObject state;
    state.insert(QStringLiteral("Image"), QString());
    state.insert(QStringLiteral("MultiActionImage"), QString());
    state.insert(QStringLiteral("Name"), QString());
    state.insert(QStringLiteral("Title"), QString());
    state.insert(QStringLiteral("ShowTitle"), true);
    state.insert(QStringLiteral("TitleColor"), QStringLiteral("#ffffff"));
    state.insert(QStringLiteral("TitleAlignment"), QStringLiteral("bottom"));
    state.insert(QStringLiteral("FontFamily"), Utilities::getSoftwareDefaultFontFamily());
    state.insert(QStringLiteral("FontStyle"), QStringLiteral("Regular"));
    state.insert(QStringLiteral("FontSize"), 8);
    state.insert(QStringLiteral("FontUnderline"), false);
    return state;
}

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

    const PluginSystem &plugins = pluginSystem();
    this->record().pluginFilePath = plugins.findPluginPathByUUID ? plugins.findPluginPathByUUID(this->record().actionData.UUID)
                                                  : QString();
    if (!this->record().actionData.UUID.isEmpty() && !this->record().pluginFilePath.isEmpty() && QFileInfo::exists(this->record().pluginFilePath)) {
        const QJsonObject manifest = plugins.findActionDataFromPluginByUUID
                                         ? plugins.findActionDataFromPluginByUUID(this->record().actionData.UUID)
                                         : QJsonObject();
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

    if (plugins.isPluginRemoved && plugins.isPluginRemoved(this->record().getCurrentDeviceUUID(), this->record().actionData.UUID))
        return;
    if (this->record().actionData.UUID.isEmpty())
        return;

    emit runner().sigWillAppearForPrivatePluginAction(this->record().getActionUUID(), getContext(), this->record().subjectSettings());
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
    propertyInspectorContext.clear();
    record().tmpDisplayImageData.clear();
    record().target = 0;

    record().updateCoordinatesFromLocation();
    record().actionData = ActionData(record().column, record().row);

    record().tmpDisplayString.clear();
    emit sigTryToStartMotionGraphMovie();

    record().actionData.States = QJsonArray{defaultStateObject()};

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
    if (isKeyboardSkinLocked(Utilities::getCurrentDevice()))
        return;
    if (Utilities::getShowQueryDeleteActionDialogFlag()) {
        bool confirmed = false;
        emit sigShowQueryDeleteActionDialog(&confirmed);
        if (!confirmed)
            return;
    }
    tryToStopMotionGraphMovie();
    emit sigDeleteAction();
}

void KXActionCanvasLabel::stopPerformMultiAction()
{
    emit sigClearMultiThreadControlList();
}

QString KXActionCanvasLabel::getContext()
{
    if (record().actionData.UUID.isEmpty())
        return QString();
    if (record().multiActionItemIndex != -1
        && (record().multiActionItemIndex < 0 || record().multiActionItemIndex >= record().actionData.Actions.size()))
        return QString();
    if (record().getActionID().isEmpty())
        record().setActionID(KXProfileManager::instance()->getTheUniqueActionID());
    return record().getActionID().remove(QLatin1Char('-'));
}

void KXActionCanvasLabel::willDisappear()
{
    const PluginSystem &plugins = pluginSystem();
    if (!plugins.willDisappear)
        return;
    const QString uuid = record().getActionUUID();
    const QString context = getContext();
    plugins.willDisappear(uuid, context, record().getCurrentDeviceUUID(), record().subjectSettings(), record().column, record().row,
                          record().getState(), !record().actionData.Actions.isEmpty(), record().controller, record().getSerialNumber());
}

void KXActionCanvasLabel::willDisappearMultiActionItems(const QStringList &uuids)
{
    if (!uuids.isEmpty() && !isMultiStepStopKind(record().actionData.UUID))
        return;
    const PluginSystem &plugins = pluginSystem();
    if (!plugins.willDisappear)
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    for (const QJsonValue &value : std::as_const(record().actionData.Actions)) {
        const QJsonObject item = value.toObject();
        const QString uuid = item.value(QLatin1String("UUID")).toString();
        if (uuid.isEmpty() || (!uuids.isEmpty() && !uuids.contains(uuid)))
            continue;
        const QString context = item.value(QLatin1String("ActionID")).toString().remove(QLatin1Char('-'));
        plugins.willDisappear(uuid, context, modelKey,
                              item.value(QLatin1String("Settings")).toObject(), record().column, record().row,
                              item.value(QLatin1String("State")).toInt(0), true, record().controller,
                              record().getSerialNumber());
    }
}
