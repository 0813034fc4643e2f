#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "common/utilities_files.h"
#include "profile/kxprofilemanager.h"

#include <QFileInfo>

namespace {

using ActionKinds::kHotkey;

} // namespace

bool KXActionCanvasLabel::AddActionFromJson(const QString &unused1, const QString &unused2,
                                            const QString &customImagePath, const QString &imagePath, int keyCode,
                                            bool openInspector)
{
    Q_UNUSED(unused1)
    Q_UNUSED(unused2)

    ActionData record;
    record.Controller = QStringLiteral("Keypad");
    record.Name = QStringLiteral("Hotkey");
    record.UUID = kHotkey;
    record.Settings = QJsonObject{{"Coalesce", true},
                                  {"Hotkeys", QJsonArray{KXCellRecord::hotkeyItem(keyCode),
                                                         KXCellRecord::hotkeyItem(-1), KXCellRecord::hotkeyItem(-1)}},
                                  {"hotkeyRadioButtonIndex", 1}};
    record.State = 0;
    record.States = QJsonArray{QJsonObject{{"Image", imagePath}}};

    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const ActionData manifest(plugins.findActionDataFromPluginByUUID(kHotkey));
    if (this->record().getController() != QLatin1String("Keypad") || manifest.OnlySupportedInMultiActions)
        return false;

    emit sigClearMultiThreadControlList();

    this->record().setTmpDisplayString(QString());
    this->record().setTmpDisplayImageData(QByteArray());
    this->record().setTarget(0);

    emit runner().sigWillDisappearForPrivatePluginAction(this->record().getActionUUID(), this->record().getContext());
    runner().willDisappear();
    runner().willDisappearMultiActionItems(QStringList());

    KXProfileManager *store = KXProfileManager::instance();
    const QFileInfo customImage(customImagePath);
    if (!customImagePath.isEmpty() && customImage.isFile()) {
        QJsonArray states;
        for (const QJsonValue &value : std::as_const(record.States)) {
            QJsonObject state = value.toObject();
            const QString name = store->getCustomImagesName(this->record().getCurrentProfilePath(),
                                                            customImage.suffix());
            this->record().removeCustomImages();
            Utilities::copyFileToPath(customImagePath, this->record().getCustomImagesAbsolutePath(name), true);
            state.insert(QStringLiteral("Image"), name);
            states.append(state);
        }
        record.States = states;
    }

    record.ActionID = store->getTheUniqueActionID();
    setActionData(record, false);
    this->record().storeAction();

    sendThisPixmap();

    if (openInspector)
        emit sigShowActionPropertyInspectorWidget(this);
    return true;
}

bool KXActionCanvasLabel::takeSkinKey(const QString &picture, int keyCode, const QString &title)
{
    if (record().getActionUUID() != kHotkey) {
        emit sigDeleteAction();
        if (!AddActionFromJson(QString(), QString(), picture, QString(), keyCode, false))
            return false;
        record().setTitle(title);
        return true;
    }
    const QFileInfo image(picture);
    if (!image.isFile())
        return true;
    ActionData action = record().getActionData();
    KXProfileManager *store = KXProfileManager::instance();
    record().removeCustomImages();
    QJsonArray states;
    for (const QJsonValue &value : std::as_const(action.States)) {
        QJsonObject state = value.toObject();
        const QString name = store->getCustomImagesName(record().getCurrentProfilePath(), image.suffix());
        Utilities::copyFileToPath(picture, record().getCustomImagesAbsolutePath(name), true);
        state.insert(QStringLiteral("Image"), name);
        states.append(state);
    }
    action.States = states;
    setActionData(action, false);
    record().storeAction();
    sendThisPixmap();
    return true;
}
