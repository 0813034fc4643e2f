#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QTimer>

namespace {

const QLatin1String kOpenChild("com.brenwick.kexora.profile.openchild");
const QLatin1String kPageChange("com.brenwick.kexora.page.change");
using ActionKinds::kCarousel;

} // namespace

bool KXActionCanvasLabel::showQueryDeleteActionDialog()
{
    return askWithAskNoMore(QStringLiteral("SureDeleteOperation"), QStringLiteral("确定要删除此操作？"),
                            QStringLiteral("Delete"), QStringLiteral("删除"),
                            &Utilities::setShowQueryDeleteActionDialogFlag);
}

void KXActionCanvasLabel::closePropertyInspectorConnection()
{
    if (record().propertyInspectorContext.isEmpty())
        return;
    runner().propertyInspectorDidDisappear();
    const QString oldContext = record().propertyInspectorContext;
    record().propertyInspectorContext.clear();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    plugins.closeInspectorConnection(oldContext);
}

void KXActionCanvasLabel::deleteAction()
{
    // The key-cap skin guard stands on the user's roads (requestDeleteAction, the menu, the
    // Delete key): the device view's own clearing of skin keys must still work.
    if (record().actionData.UUID.isEmpty())
        return;

    if (record().actionData.UUID == kCarousel && runner().lunBoTimer) {
        runner().lunBoTimer->stop();
        delete runner().lunBoTimer;
        runner().lunBoTimer = nullptr;
    }

    emit runner().sigWillDisappearForPrivatePluginAction(record().getActionUUID(), record().getContext());
    runner().pluginDeleteAction();
    runner().willDisappear();
    runner().willDisappearMultiActionItems(QStringList());
    closePropertyInspectorConnection();

    KXProfileManager *store = KXProfileManager::instance();
    if (record().actionData.UUID == kOpenChild)
        store->deleteFolderActionProfile(record().actionData.Settings.value(QLatin1String("ProfileUUID")).toString(),
                                         record().currentMainProfileName);
    if (record().triggerSlotIndex == -1)
        store->onRemoveAction(record().currentProfileName, record().currentProfilePath, record().column, record().row);

    // A knob's page change stands on every page of the profile, so it leaves every page.
    if (record().actionData.UUID == kPageChange && record().controller == QLatin1String("Knob") && record().triggerSlotIndex == -1
        && ModelGroups::isPageChangeFanOutModel(record().getCurrentDeviceUUID())) {
        for (const auto &page : record().mainProfilePages())
            store->onRemoveAction(page.first, page.second, record().column, record().row);
    }

    record().removeCustomImages();
    resetActionData(false);
    picture().clearThisPixmap();
    emit sigShowAddActionTipsWidget();
    if (record().triggerSlotIndex != -1)
        emit sigDelateAction();
}
