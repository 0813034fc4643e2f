#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "canvas/devicememoryrecords.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxdeviceaddress.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_keylayout.h"
#include "common/custommessagebox.h"
#include "profile/kxprofilemanager.h"

#include <QDebug>
#include <QMutexLocker>

// A profile kept in the memory of the device model that can run one without the application:
// every key of the current main profile, folders included, rendered and described, then handed
// to the device library in one list.

namespace {

QString translated(const char *key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), defaultText);
}

void showTip(const char *key, const QString &defaultText)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr,
                                      translated("Tips", QStringLiteral("提示")), translated(key, defaultText));
}

// One key to store: the action and the page it sits on.
struct StoredKey
{
    ActionData action;
    int page = 1;
};

} // namespace

void KXActionCanvasWidget::sendSettingsToDevice()
{
    const QString modelKey = Utilities::getCurrentDevice();
    if (!ModelGroups::isProfileMemoryModel(modelKey)) {
        showTip("MakeSureDeviceConnedted", QStringLiteral("请确保已连接设备！"));
        return;
    }
    const QPointer<KXDeviceDisplayWidget> view = getCurrentDisplayWidget();
    if (!view)
        return;
    const QPointer<KXDevice> device = view->getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;

    KXProfileManager *store = KXProfileManager::instance();
    const QString mainName = store->getCurrentMainKXProfileName();
    const QString mainPath = store->getCurrentMainKXProfilePath();
    QList<ActionData> pageActions;
    for (const ActionData &action : readProfileActions(store->getProfileData(mainName, mainPath))) {
        // Empty entries of the page manifest hold no action and name no key.
        if (!action.UUID.isEmpty())
            pageActions.append(action);
    }
    if (pageActions.isEmpty()) {
        showTip("PleaseSetOperations", QStringLiteral("请先配置相关操作，再进行保存！"));
        return;
    }

    // The keys in the order the device takes them: each main key, followed at once by the keys of
    // its folder.
    QList<StoredKey> keys;
    for (const ActionData &action : pageActions) {
        keys.append({action, 1});
        if (action.UUID != QLatin1String(DeviceMemoryRecords::openFolderAction))
            continue;
        const QString folderId = action.Settings.value(QLatin1String("ProfileUUID")).toString();
        const QString folderPath = DeviceMemoryRecords::folderPath(mainPath, folderId);
        if (folderPath.isEmpty()) {
            qWarning().noquote() << "sendSettingsToDevice: folder id" << folderId
                                 << "is not a folder name; its keys are left out";
            continue;
        }
        QList<ActionData> folderActions;
        for (const ActionData &item : readProfileActions(store->getProfileData(folderId, folderPath))) {
            if (!item.UUID.isEmpty())
                folderActions.append(item);
        }
        const int folderPage = Utilities::getLocationByCoordinates(modelKey, action.coordinates) + 1;
        for (const ActionData &item : folderActions)
            keys.append({item, folderPage});
    }

    // Texts and passwords would lie in the device's memory in clear; they go there only when
    // the user says so.
    bool storeTexts = true;
    for (const StoredKey &key : keys) {
        if (!DeviceMemoryRecords::holdsStoredText(key.action))
            continue;
        storeTexts = CustomMessageBox::showQuestion(
                         LanguageUtilities::instance(), nullptr, translated("Tips", QStringLiteral("提示")),
                         translated("DeviceMemoryStoredTextQuestion",
                                    QStringLiteral(
                                        "此配置包含文本或密码操作。存入设备后，任何拿到设备的人都能读取其中的文字。"
                                        "是否同时将这些文字存入设备？")),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                     == QMessageBox::Yes;
        break;
    }

    // The questions above may have run the event loop: the device must still be there.
    if (!device || !device->isHidDeviceOpen())
        return;

    // The one-shot device commands wait while the keys are rendered and while the list is handed
    // over; no message box is shown while the lock is held.
    QMutexLocker lock(&commandMutex());
    KeyImageSource &images = KXServices::get<KeyImageSource>();
    auto *renderCell = new KXActionCanvasLabel(device.data());
    renderCell->record().setLocation(-10086);
    renderCell->hide();

    QList<ImageStruct> records;
    QStringList failedKeys;
    for (StoredKey &key : keys) {
        if (!storeTexts && DeviceMemoryRecords::holdsStoredText(key.action))
            key.action.Settings = DeviceMemoryRecords::withoutStoredText(key.action.Settings);
        renderCell->setActionData(key.action, false);
        const int location = Utilities::getLocationByCoordinates(modelKey, key.action.coordinates);
        const QByteArray image = images.storedKeyImage(renderCell);
        if (image.isEmpty()) {
            // A key without its image is not stored as if it were whole.
            emit sigPrintLog(
                LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法获取图标数据"),
                                                                   QStringLiteral("The key has no image data")));
            failedKeys.append(key.page == 1 ? key.action.coordinates
                                            : QStringLiteral("%1 (%2)").arg(key.action.coordinates).arg(key.page - 1));
            continue;
        }
        records.append(
            DeviceMemoryRecords::keyRecord(location, key.page, image, DeviceMemoryRecords::keyDescription(key.action)));
    }
    renderCell->deleteLater();
    lock.unlock();

    if (records.isEmpty()) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), nullptr,
                                      translated("Tips", QStringLiteral("提示")),
                                      translated("DeviceMemoryNoKeyImage",
                                                 QStringLiteral("无法生成任何按键图标，未向设备保存任何内容。")));
        return;
    }
    if (!failedKeys.isEmpty()) {
        const QString text = translated("DeviceMemoryKeysWithoutImage",
                                        QStringLiteral("以下按键无法生成图标，已被略过：%1\n是否将其余按键存入设备？"))
                                 .arg(failedKeys.join(QStringLiteral(", ")));
        if (CustomMessageBox::showWarning(LanguageUtilities::instance(), nullptr,
                                          translated("Tips", QStringLiteral("提示")), text,
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }

    if (!device || !device->isHidDeviceOpen())
        return;
    lock.relock();
    const QJsonDocument address = KXDeviceAddress::getDeviceAddress();
    if (!address.isEmpty())
        records.append(DeviceMemoryRecords::addressRecord(address));
    records.append(device->getUploadFinishedCommand());

    emit sigShowUploadProgressDialog(device.data(), int(records.size()));
    if (!device->insertSettings(records))
        emit sigPrintLog(QStringLiteral("sendSettingsToDevice: the device took no records"));
}
