#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "cell/kxcelledithost.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "common/utilities_settings.h"
#include "profile/kxprofilemanager.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

namespace {

const QLatin1String kCopyRecord("kxCopyAction");
using ActionKinds::kCarousel;
// The model key of the device a record was copied from (several-cell form). A folder action
// may only land on a device of the same model.
const char *const kCopyDeviceProperty = "kxCopyDeviceModel";

QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

void showPasteError(const char *key, const char *fallback)
{
    UiPrompts::error(nullptr, translated("Error", "错误"), translated(key, fallback));
}

// The manifest entry of an action kind, read as a manifest record (empty when no plugin has it).
ActionData manifestRecord(const QString &uuid)
{
    return ActionData(KXServices::get<CellPluginSystem>().findActionDataFromPluginByUUID(uuid));
}

QMimeData *clipboardRecord()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || data->objectName() != kCopyRecord)
        return nullptr;
    return const_cast<QMimeData *>(data);
}

} // namespace

// ---- Keyboard of the trigger editor's cells ----------------------------------------------------

void KXActionCanvasLabel::keyPressEvent(QKeyEvent *event)
{
    if (record().getThisActionUUID() != ActionKinds::kProfileBackToParent && event->modifiers() == Qt::ControlModifier
        && record().getTriggerSlotIndex() != -1) {
        if (event->key() == Qt::Key_V)
            myPaste();
        else if (event->key() == Qt::Key_C)
            myCopy();
    }
    QLabel::keyPressEvent(event);
}

void KXActionCanvasLabel::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

// ---- One action through the system clipboard ---------------------------------------------------

void KXActionCanvasLabel::placePastedAction(ActionData action)
{
    // Every paste draws new ids, also for the steps, so no two cells share a context.
    KXProfileManager *store = KXProfileManager::instance();
    QJsonObject entry = Utilities::getActionDataObject(action);
    store->renewActionIDs(entry);
    const QString controllerName = action.Controller;
    action = Utilities::QJsonObjectToActionData(entry);
    action.Controller = controllerName;
    setActionData(action, false);
    record().storeAction();
    picture().sendThisPixmap();
}

void KXActionCanvasLabel::myCopy()
{
    auto *record = new QMimeData;
    record->setObjectName(kCopyRecord);
    this->record().adoptCellController();
    record->setProperty("kxActionData", Utilities::getActionDataObject(this->record().getActionData()));
    record->setProperty("kxActionMainKXProfilePath", this->record().getCurrentMainProfilePath());

    const QString older = QDir::toNativeSeparators(this->record().getCurrentProfilePath()
                                                   + QStringLiteral("/%1,%2/CustomImages/state0.png")
                                                         .arg(this->record().getColumn())
                                                         .arg(this->record().getRow()));
    QString image;
    if (QFileInfo::exists(older)) {
        image = older;
    } else {
        const QString name = picture().getImage(0, false);
        if (!name.isEmpty()) {
            const QString current = this->record().getCustomImagesAbsolutePath(name);
            if (!current.isEmpty() && QFileInfo::exists(current))
                image = current;
        }
    }
    if (!image.isEmpty())
        record->setProperty("kxActionCustomImageFilePath", image);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(record);
}

void KXActionCanvasLabel::clearCopiedCell()
{
    // Only a copied cell goes; whatever else the user put on the clipboard stays.
    if (clipboardRecord())
        QGuiApplication::clipboard()->clear();
}

bool KXActionCanvasLabel::havePasteData()
{
    const QMimeData *record = clipboardRecord();
    if (!record)
        return false;
    const ActionData action = Utilities::QJsonObjectToActionData(record->property("kxActionData").toJsonObject());
    return action.Controller == this->record().getController()
           && !manifestRecord(action.UUID).OnlySupportedInMultiActions;
}

bool KXActionCanvasLabel::pasteFolderAction(ActionData &record, const QString &sourceMainPath, bool secondTry)
{
    KXProfileManager *store = KXProfileManager::instance();
    const QString sourceId = record.Settings.value(QLatin1String("ProfileUUID")).toString();
    QJsonDocument manifest = store->getFolderProfileData(sourceId, sourceMainPath).manifest;
    if (manifest.object().isEmpty() && secondTry && KXProfileManager::isValidProfileId(sourceId))
        manifest = store
                       ->loadPluginFolderActionProfile(sourceId,
                                                       QDir::toNativeSeparators(
                                                           sourceMainPath + QStringLiteral("/profiles/") + sourceId))
                       .manifest;
    if (manifest.object().isEmpty())
        return false;

    const QString newId = store->getNewKXProfileName(this->record().getCurrentMainProfileName());
    if (newId.isEmpty())
        return false;
    if (!store->pasteFolderActionKXProfile(sourceMainPath, sourceId, this->record().getCurrentMainProfilePath(),
                                           newId)) {
        // Nothing half-made stays behind.
        QDir(
            QDir::toNativeSeparators(this->record().getCurrentMainProfilePath() + QStringLiteral("/profiles/") + newId))
            .removeRecursively();
        return false;
    }
    QJsonObject settings = record.Settings;
    settings.insert(QStringLiteral("ProfileUUID"), newId);
    record.Settings = settings;
    return true;
}

void KXActionCanvasLabel::retireForPaste()
{
    // Only a held action is retired; it goes as a replacing drop takes it (its plugin told, its
    // folder and custom pictures removed), so a paste leaves nothing of it behind.
    record().setTmpDisplayString(QString());
    record().setTmpDisplayImageData(QByteArray());
    record().setTarget(0);
    if (record().getThisActionUUID().isEmpty()) {
        emit sigClearMultiThreadControlList();
        return;
    }
    takeDownForReplacement(true, true);
}

void KXActionCanvasLabel::myPaste()
{
    if (record().isKeyboardSkinLocked(record().getCurrentDeviceUUID()))
        return;
    const QMimeData *clip = clipboardRecord();
    if (!clip)
        return;
    ActionData action = Utilities::QJsonObjectToActionData(clip->property("kxActionData").toJsonObject());
    if (action.Controller != record().getController() || manifestRecord(action.UUID).OnlySupportedInMultiActions)
        return;
    const QString sourceMain = clip->property("kxActionMainKXProfilePath").toString();
    const QString imageFile = clip->property("kxActionCustomImageFilePath").toString();

    if (action.UUID == ActionKinds::kProfileOpenChild) {
        if (record().getCurrentDeviceUUID() == QLatin1String("Kexora[Beprav205]")
            && record().getCurrentProfileName() != record().getCurrentMainProfileName()) {
            showPasteError("CanNotAddDir", "无法在当前位置添加文件夹操作！");
            return;
        }
        if (!pasteFolderAction(action, sourceMain, false)) {
            QGuiApplication::clipboard()->clear();
            showPasteError("PasteFaild", "粘贴失败，因为动作已经被删除！");
            return;
        }
    }

    // The picture is copied before the replaced action takes its own pictures away, so pasting
    // a cell onto itself keeps its picture.
    KXProfileManager *store = KXProfileManager::instance();
    QString copiedName;
    if (!imageFile.isEmpty() && QFileInfo::exists(imageFile)) {
        const QString name = store->getCustomImagesName(record().getCurrentProfilePath(),
                                                        QFileInfo(imageFile).suffix());
        const QString target = record().getCustomImagesAbsolutePath(name);
        if (!target.isEmpty() && Utilities::copyFileToPath(imageFile, target, true))
            copiedName = name;
    }
    retireForPaste();
    if (!copiedName.isEmpty()) {
        int k = action.State;
        if (action.Settings.contains(QLatin1String("State")))
            k = action.Settings.value(QLatin1String("State")).toVariant().toInt();
        if (k >= 0 && k < action.States.size()) {
            QJsonObject state = action.States.at(k).toObject();
            state.insert(QStringLiteral("Image"), copiedName);
            action.States.replace(k, state);
        }
    }

    placePastedAction(action);
    if (record().getTriggerSlotIndex() != -1)
        emit sigActionTrigger(record().getActionData());
    emit sigShowActionPropertyInspectorWidget(this);
}

// ---- Menu Copy and Paste ----------------------------------------------------------------------

void KXActionCanvasLabel::copyAction()
{
    if (record().getThisActionUUID().isEmpty() || record().getThisActionUUID() == ActionKinds::kProfileBackToParent)
        return;
    if (record().getTriggerSlotIndex() != -1) {
        myCopy();
        return;
    }
    KXCellEditHost *host = KXCellEditHost::of(record().getCurrentDevice());
    QList<QMimeData *> *records = host ? host->windowCopyRecords() : nullptr;
    if (!records)
        return;
    qDeleteAll(*records);
    records->clear();
    MultiMyCopy(records);
    CurrentCopyDevice = record().getCurrentDeviceUUID();
}

void KXActionCanvasLabel::pasteAction()
{
    if (record().getThisActionUUID() == ActionKinds::kProfileBackToParent)
        return;
    if (record().getTriggerSlotIndex() != -1) {
        myPaste();
        return;
    }
    KXCellEditHost *host = KXCellEditHost::of(record().getCurrentDevice());
    QList<QMimeData *> *records = host ? host->windowCopyRecords() : nullptr;
    if (!records || records->isEmpty())
        return;
    // The key the menu was opened on shows what it took, as a click on it would.
    if (MultiMyPaste(records->first(), false))
        choose();
}

// ---- Several cells through a record list -------------------------------------------------------

void KXActionCanvasLabel::MultiMyCopy(QList<QMimeData *> *records)
{
    if (!records || record().getThisActionUUID().isEmpty())
        return;
    auto *record = new QMimeData;
    records->append(record);
    record->setObjectName(kCopyRecord);
    this->record().adoptCellController();
    record->setProperty("kxActionData", Utilities::getActionDataObject(this->record().getActionData()));
    record->setProperty("kxActionMainKXProfilePath", this->record().getCurrentMainProfilePath());
    record->setProperty("kxCurrentProfilePath", this->record().getCurrentProfilePath());
    record->setProperty(kCopyDeviceProperty, this->record().getCurrentDeviceUUID());

    const QString older = QDir::toNativeSeparators(this->record().getCurrentProfilePath()
                                                   + QStringLiteral("/%1,%2/CustomImages/state0.png")
                                                         .arg(this->record().getColumn())
                                                         .arg(this->record().getRow()));
    const bool olderExists = QFileInfo::exists(older);
    for (int i = 0; i < this->record().getThisStates().size(); ++i) {
        QString path;
        if (olderExists) {
            path = older;
        } else {
            const QString name = picture().getImage(i, false);
            const QString current = name.isEmpty() ? QString() : this->record().getCustomImagesAbsolutePath(name);
            if (!current.isEmpty() && QFileInfo::exists(current))
                path = current;
        }
        if (!path.isEmpty())
            record->setProperty(QByteArray("kxActionCustomImageFilePath") + QByteArray::number(i), path);
    }
}

bool KXActionCanvasLabel::MultiMyPaste(QMimeData *record, bool showInspector)
{
    if (this->record().isKeyboardSkinLocked(Utilities::getCurrentDevice()))
        return false;
    if (!record || record->objectName() != kCopyRecord)
        return false;
    ActionData action = Utilities::QJsonObjectToActionData(record->property("kxActionData").toJsonObject());
    if (action.Controller != this->record().getController() || manifestRecord(action.UUID).OnlySupportedInMultiActions)
        return false;
    const QString sourceMain = record->property("kxActionMainKXProfilePath").toString();

    if (action.UUID == ActionKinds::kProfileOpenChild) {
        const QString modelKey = this->record().getCurrentDeviceUUID();
        if (modelKey == QLatin1String("Kexora[Beprav205]")) {
            if (this->record().getCurrentProfileName() != this->record().getCurrentMainProfileName()) {
                showPasteError("CanNotAddDir", "无法在当前位置添加文件夹操作！");
                return false;
            }
        } else {
            // Records of our own carry their device's model; others go by the last menu copy.
            const QVariant copiedFrom = record->property(kCopyDeviceProperty);
            const QString sourceModel = copiedFrom.isValid() ? copiedFrom.toString() : CurrentCopyDevice;
            if (modelKey != sourceModel)
                return false;
        }
        if (!pasteFolderAction(action, sourceMain, true)) {
            // The record came from a list: the clipboard is not ours to empty.
            showPasteError("PasteFaild", "粘贴失败，因为动作已经被删除！");
            return false;
        }
    }

    KXProfileManager *store = KXProfileManager::instance();
    // Pictures first (see myPaste), then the replaced action goes.
    QHash<int, QString> stateImages;
    for (int i = 0; i < action.States.size(); ++i) {
        const QString file =
            record->property(QByteArray("kxActionCustomImageFilePath") + QByteArray::number(i)).toString();
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        const QString name = store->getCustomImagesName(this->record().getCurrentProfilePath(),
                                                        QFileInfo(file).suffix());
        const QString target = this->record().getCustomImagesAbsolutePath(name);
        if (!target.isEmpty() && Utilities::copyFileToPath(file, target, true))
            stateImages.insert(i, name);
    }

    const QString sourcePage = record->property("kxCurrentProfilePath").toString();
    QJsonArray items = action.Actions;
    for (int n = 0; n < items.size() && !sourcePage.isEmpty(); ++n) {
        QJsonObject item = items.at(n).toObject();
        QJsonArray itemStates = item.value(QLatin1String("States")).toArray();
        bool changed = false;
        for (int s = 0; s < itemStates.size(); ++s) {
            QJsonObject state = itemStates.at(s).toObject();
            const QString source = this->record().imagesFilePath(sourcePage,
                                                                 state.value(QLatin1String("Image")).toString());
            // States without a picture file of their own keep what they name.
            if (source.isEmpty() || !QFileInfo(source).isFile())
                continue;
            const QString name = store->getCustomImagesName(this->record().getCurrentProfilePath(),
                                                            QFileInfo(source).suffix());
            const QString target = this->record().getCustomImagesAbsolutePath(name);
            if (target.isEmpty() || !Utilities::copyFileToPath(source, target, true))
                continue;
            state.insert(QStringLiteral("Image"), name);
            itemStates.replace(s, state);
            changed = true;
        }
        if (changed) {
            item.insert(QStringLiteral("States"), itemStates);
            items.replace(n, item);
        }
    }
    action.Actions = items;

    retireForPaste();
    for (auto it = stateImages.cbegin(); it != stateImages.cend(); ++it) {
        QJsonObject state = action.States.at(it.key()).toObject();
        state.insert(QStringLiteral("Image"), it.value());
        action.States.replace(it.key(), state);
    }

    placePastedAction(action);

    if (this->record().getThisActionUUID() == kCarousel && !runner().hasCarouselTimer())
        runner().startCarouselIfAny();
    if (showInspector)
        emit sigShowActionPropertyInspectorWidget(this);
    return true;
}
