#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QTimer>

namespace {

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
    if (record().getPropertyInspectorContext().isEmpty())
        return;
    runner().propertyInspectorDidDisappear();
    const QString oldContext = record().getPropertyInspectorContext();
    record().clearPropertyInspectorContext();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    plugins.closeInspectorConnection(oldContext);
}

void KXActionCanvasLabel::deleteAction()
{
    // The key-cap skin guard stands on the user's roads (requestDeleteAction, the menu, the
    // Delete key): the device view's own clearing of skin keys must still work.
    if (record().getThisActionUUID().isEmpty())
        return;

    if (record().getThisActionUUID() == kCarousel)
        runner().dropCarouselTimer();

    emit runner().sigWillDisappearForPrivatePluginAction(record().getActionUUID(), record().getContext());
    runner().pluginDeleteAction();
    runner().willDisappear();
    runner().willDisappearMultiActionItems(QStringList());
    closePropertyInspectorConnection();

    KXProfileManager *store = KXProfileManager::instance();
    if (record().getThisActionUUID() == ActionKinds::kProfileOpenChild)
        store->deleteFolderActionProfile(record().getThisSettings().value(QLatin1String("ProfileUUID")).toString(),
                                         record().getCurrentMainProfileName());
    if (record().getTriggerSlotIndex() == -1)
        store->onRemoveAction(record().getCurrentProfileName(), record().getCurrentProfilePath(), record().getColumn(), record().getRow());

    // A knob's page change stands on every page of the profile, so it leaves every page.
    if (record().getThisActionUUID() == ActionKinds::kPageChange && record().getController() == QLatin1String("Knob") && record().getTriggerSlotIndex() == -1
        && ModelGroups::isPageChangeFanOutModel(record().getCurrentDeviceUUID())) {
        for (const auto &page : record().mainProfilePages())
            store->onRemoveAction(page.first, page.second, record().getColumn(), record().getRow());
    }

    record().removeCustomImages();
    resetActionData(false);
    picture().clearThisPixmap();
    emit sigShowAddActionTipsWidget();
    if (record().getTriggerSlotIndex() != -1)
        emit sigDelateAction();
}
