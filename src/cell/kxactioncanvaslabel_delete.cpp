#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_language.h"

#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"

#include <QTimer>

namespace {

using ActionKinds::kCarousel;

} // namespace

bool KXActionCanvasLabel::showQueryDeleteActionDialog()
{
    // Several chosen keys are asked about one by one: each question names its key.
    const QString question = LanguageUtilities::instance()->getTranslation(QStringLiteral("SureDeleteKeyAction"),
                                                                           QStringLiteral(
                                                                               "确定要删除按键“%1”的操作吗？"));
    const QString text = question.arg(shownKeyName());
    return askWithAskNoMore(text, QStringLiteral("Delete"), QStringLiteral("删除"),
                            &Utilities::setShowQueryDeleteActionDialogFlag);
}

QString KXActionCanvasLabel::shownKeyName() const
{
    const QString title = record().getShowTitleState(-1) ? record().getTitle(-1).simplified() : QString();
    if (!title.isEmpty())
        return title;
    const QString uuid = record().getActionUUID();
    return Utilities::shownActionName(KXServices::get<CellPluginSystem>().findPluginPathByUUID(uuid), uuid,
                                      record().getActionData().Name, KXCoreConfiguration::getSoftwareUUID());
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
        store->onRemoveAction(record().getCurrentProfileName(), record().getCurrentProfilePath(), record().getColumn(),
                              record().getRow());

    // A knob's page change stands on every page of the profile, so it leaves every page.
    if (record().getThisActionUUID() == ActionKinds::kPageChange && record().getController() == QLatin1String("Knob")
        && record().getTriggerSlotIndex() == -1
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
