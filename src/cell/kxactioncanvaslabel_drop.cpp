#include "cell/kxactioncanvaslabel.h"
#include "cell/cellpluginsystem.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "cell/kxcelledithost.h"
#include "cell/mediaplayer.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_apps.h"
#include "common/utilities_json.h"
#include "common/utilities_language.h"
#include "common/utilities_files.h"
#include "common/utilities_settings.h"
#include "common/utilities_system.h"
#include "common/pendingwrites.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/plugindata.h"
#include "profile/kxprofilemanager.h"
#include "common/windowplacement.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QLatin1String kCatalogueDrag("kxAction");
const QLatin1String kCellDrag("kxActionCanvasLabel");
using ActionKinds::kCarousel;
using ActionKinds::kRoutine;
const QLatin1String kKnob("Knob");
const QLatin1String kKeypad("Keypad");

QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

// Routine, carousel and toggle actions cannot live on a touch-strip item.
bool isStripRefusedKind(const QString &uuid)
{
    return uuid == kRoutine || uuid == kCarousel || uuid == ActionKinds::kToggle;
}

// A refusal told during a drag: the box does not hold the drag's loop up.
void tellRefusedDrop(const QString &text)
{
    const QString title = translated("Tips", "提示");
    if (UiPrompts::responder()) {
        UiPrompts::warning(nullptr, title, text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::keepOverFrontWindow(box);
    box->show();
}

bool needsSeveralPages(const QString &uuid)
{
    return uuid == ActionKinds::kPagePrevious || uuid == ActionKinds::kPageChange || uuid == ActionKinds::kPageNext;
}

// The picture an action shows: the image of its current state, or for the open-applications
// action the image of its chosen application.
QString shownImageName(const ActionData &record)
{
    if (record.UUID == ActionKinds::kOpenApps) {
        const int appId = record.Settings.value(QLatin1String("appId")).toInt();
        return record.Settings.value(QLatin1String("applications"))
            .toArray()
            .at(appId)
            .toObject()
            .value(QLatin1String("image"))
            .toString();
    }
    return record.States.at(record.State).toObject().value(QLatin1String("Image")).toString();
}

bool isGreyedAction(const ActionData &record)
{
    const QString image = shownImageName(record);
    if (!image.isEmpty())
        return image.contains(QLatin1String("_grey"));
    return record.States.at(record.State).toObject().value(QLatin1String("isGrey")).toBool();
}

// Models whose dropped files get a larger title.
bool isLargeTitleModel(const QString &modelKey)
{
    return ModelGroups::isZatrek77Family(modelKey) || modelKey == QLatin1String("Trojar254Device")
           || modelKey == QLatin1String("Gahix-268") || modelKey == QLatin1String("Kvasal-Zatrek77E");
}

} // namespace

// ---- Drag entry --------------------------------------------------------------------------------

QString KXActionCanvasLabel::decodeDroppedFilePath(const QString &text)
{
    // Each code once, in this order: "%2522" becomes "%22" and stays so.
    static const QList<QPair<QLatin1String, QLatin1String>> codes = {
        {QLatin1String("%22"), QLatin1String("\"")}, {QLatin1String("%23"), QLatin1String("#")},
        {QLatin1String("%25"), QLatin1String("%")},  {QLatin1String("%3C"), QLatin1String("<")},
        {QLatin1String("%3F"), QLatin1String("?")},  {QLatin1String("%3E"), QLatin1String(">")},
        {QLatin1String("%5C"), QLatin1String("\\")}, {QLatin1String("%5E"), QLatin1String("^")},
        {QLatin1String("%60"), QLatin1String("`")},  {QLatin1String("%7B"), QLatin1String("{")},
        {QLatin1String("%7C"), QLatin1String("|")},  {QLatin1String("%7D"), QLatin1String("}")},
    };
    QString path = text.startsWith(QLatin1String("file://")) ? text.mid(7) : text;
    for (const auto &code : codes)
        path.replace(code.first, code.second);
    return path;
}

bool KXActionCanvasLabel::isSoundboardFile(const QString &path)
{
    static const QStringList endings = {".mp3", ".wav", ".mp4", ".m4a", ".m4b", ".m4p", ".mov", ".aiff", ".flac"};
    bool sound = false;
    for (const QString &ending : endings) {
        if (path.endsWith(ending, Qt::CaseInsensitive)) {
            sound = true;
            break;
        }
    }
    if (!sound)
        return false;
    MediaPlayer player;
    return !player.hasVideoData(path);
}

void KXActionCanvasLabel::dragEnterEvent(QDragEnterEvent *event)
{
    event->setAccepted(judgeDragEntry(event->mimeData(), event->source()));
    if (event->isAccepted())
        event->setDropAction(Qt::MoveAction);
}

void KXActionCanvasLabel::dragEnterEventPublic(QDragEnterEvent *event)
{
    dragEnterEvent(event);
}

bool KXActionCanvasLabel::refuseAtTheDrop()
{
    // A side-screen place takes only its own kind of action; a user who drops another one there
    // is told which, where a key would have taken it. Other places refuse as they enter.
    refusedAtTheDrop = record().getController() == QLatin1String("Information");
    return refusedAtTheDrop;
}

bool KXActionCanvasLabel::judgeDragEntry(const QMimeData *mimeData, QObject *source)
{
    refusedAtTheDrop = false;
    // A cell drag's data is parented to the cell it started on; that is this very cell when the
    // drag comes back to where it began.
    if (record().isKeyboardSkinLocked(Utilities::getCurrentDevice()) || source == this
        || (mimeData && mimeData->parent() == this))
        return false;

    dropMimeData = nullptr;
    dragIsFile = false;
    if (!mimeData)
        return false;

    if (mimeData->objectName() == kCatalogueDrag) {
        const ActionData record(mimeData->property("kxActionData").toJsonObject());
        KXProfileManager *store = KXProfileManager::instance();
        bool pagesOk = true;
        if (needsSeveralPages(record.UUID))
            pagesOk = store
                          ->getProfilePages(this->record().getCurrentMainProfileName(),
                                            this->record().getCurrentMainProfilePath())
                          .value(QLatin1String("Pages"))
                          .toArray()
                          .size()
                      > 1;
        bool ruleOk = pagesOk;
        if (record.UUID == ActionKinds::kProfileRotate)
            ruleOk = pagesOk && store->displayedProfileCount >= 2;
        if (!ruleOk) {
            tellRefusedDrop(translated("Conditions not met; there's only one page, this plugin cannot be added!",
                                       "条件不符合，当前只有一页，不能添加此插件！"));
            return false;
        }
        const bool fits = (this->record().getController() == kKeypad && record.Controllers.isEmpty())
                          || record.Controllers.contains(QJsonValue(this->record().getController()));
        if (!fits)
            return refuseAtTheDrop();
        dropMimeData = mimeData;
        if (isTouchbarItem && isStripRefusedKind(record.UUID))
            return false;
        return true;
    }

    const QString text = mimeData->text();
    if (text.isEmpty())
        return false;

    if (text.startsWith(QLatin1String("file:///"))) {
        // The address list decodes every escape (spaces, letters outside ASCII); the text is
        // read only when there is no local address in it.
        QString path;
        const QList<QUrl> urls = mimeData->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile())
            path = urls.first().toLocalFile();
        else
            path = decodeDroppedFilePath(text.section(QLatin1Char('\n'), 0, 0).trimmed());
        if (record().getController() != kKeypad)
            return refuseAtTheDrop();
        const QFileInfo info(path);
        if (info.isFile() || info.isDir()) {
            dragIsFile = true;
            if (record().getFileInformation().targetPath != path)
                record().setFileInformationPaths(path, false);
            dragIsSymLink = false;
            return true;
        }
        if (info.isSymLink()) {
            dragIsFile = true;
            record().setFileInformationPaths(path, true);
            dragIsSymLink = true;
            return true;
        }
        dragIsSymLink = false;
        return false;
    }

    auto *sourceCell = qobject_cast<KXActionCanvasLabel *>(mimeData->parent());
    if (!sourceCell)
        return false;
    if (sourceCell->record().getController() != record().getController())
        return refuseAtTheDrop();
    if (text != kCellDrag && record().getFileInformation().targetPath != text)
        record().setFileInformationPaths(text, false);
    dropMimeData = mimeData;
    const_cast<QMimeData *>(mimeData)->setObjectName(kCellDrag);
    if (isTouchbarItem && isStripRefusedKind(sourceCell->record().getThisActionUUID()))
        return false;
    return true;
}

// ---- Drops ---------------------------------------------------------------------------------------

void KXActionCanvasLabel::dropEventPublic(QDropEvent *event)
{
    dropMimeData = event->mimeData();
    dropEvent(event);
}

void KXActionCanvasLabel::dropEvent(QDropEvent *event)
{
    // What the entry remembered belongs to this drag only.
    if (dropMimeData && dropMimeData != event->mimeData())
        dropMimeData = nullptr;
    const bool accepted = handleDrop(event->mimeData(), event->source());
    if (accepted)
        event->setDropAction(Qt::MoveAction);
    event->setAccepted(accepted);
}

bool KXActionCanvasLabel::handleDrop(const QMimeData *mimeData, QObject *source)
{
    const bool fromItself = source == this
                            || (mimeData && mimeData->parent() == this && mimeData->objectName() == kCellDrag);
    if (fromItself || record().getThisActionUUID() == ActionKinds::kProfileBackToParent)
        return false;
    if (refusedAtTheDrop) {
        refusedAtTheDrop = false;
        tellRefusedDrop(LanguageUtilities::instance()->getTranslation(
            QStringLiteral("InfoBoardTakesOnly"),
            QStringLiteral("These places beside the keys take only the actions of the Info board tab: choose Info "
                           "board above the action list and drag one of its actions here.")));
        return false;
    }

    if (KXDevice *device = record().getCurrentDevice(); device && device->isHidDeviceOpen())
        device->restartScreenOffCountdown(-1);

    emit sigPrintLog(QStringLiteral(" --<this action dropEvent 1 "));
    record().setMultiActionItemIndex(-1);

    DropOutcome outcome = DropOutcome::Placed;
    if (dragIsFile) {
        outcome = dropFile();
    } else if (dropMimeData && dropMimeData->objectName() == kCatalogueDrag) {
        outcome = dropCatalogueAction(dropMimeData);
    } else if (dropMimeData && dropMimeData->objectName() == kCellDrag) {
        if (auto *sourceCell = qobject_cast<KXActionCanvasLabel *>(dropMimeData->parent()))
            dropCell(sourceCell);
    }
    if (outcome == DropOutcome::Refused)
        return false;
    if (outcome == DropOutcome::Declined)
        return true;

    if (!onClickStyles) {
        changeStyles(true);
        onClickStyles = true;
    }
    return true;
}

void KXActionCanvasLabel::takeDownForReplacement(bool tellPlugin, bool removeImages)
{
    emit sigClearMultiThreadControlList();
    runner().dropCarouselTimer();
    record().setTmpDisplayStringUnannounced(QString());
    picture().tryToStartMotionGraphMovie();
    record().setTmpDisplayImageData(QByteArray());
    record().setTarget(0);

    emit runner().sigWillDisappearForPrivatePluginAction(record().getActionUUID(), record().getContext());
    if (tellPlugin)
        runner().pluginDeleteAction();
    runner().willDisappear();
    runner().willDisappearMultiActionItems(QStringList());

    const ActionData old = record().getActionData();
    record().forgetActionID();
    if (old.UUID == ActionKinds::kProfileOpenChild)
        KXProfileManager::instance()->deleteFolderActionProfile(
            old.Settings.value(QLatin1String("ProfileUUID")).toString(), record().getCurrentMainProfileName());
    if (removeImages)
        record().removeCustomImages();
}

KXActionCanvasLabel::DropOutcome KXActionCanvasLabel::dropCatalogueAction(const QMimeData *mimeData)
{
    emit sigPrintLog(
        LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("右侧拖放 "),
                                                           QStringLiteral("Dropped from the action list")));
    KXProfileManager *store = KXProfileManager::instance();
    ActionData record(mimeData->property("kxActionData").toJsonObject());
    record.ActionID = store->getTheUniqueActionID();
    const QString modelKey = this->record().getCurrentDeviceUUID();

    if (record.UUID == ActionKinds::kProfileOpenChild && modelKey == QLatin1String("Kexora[Beprav205]")
        && this->record().getCurrentProfileName() != this->record().getCurrentMainProfileName()) {
        UiPrompts::error(nullptr, translated("Error", "错误"),
                         translated("CanNotAddDir", "无法在当前位置添加文件夹操作！"));
        return DropOutcome::Refused;
    }

    if (!this->record().getThisActionUUID().isEmpty()) {
        const bool ask = Utilities::getShowQueryReplaceActionDialogFlag() && !this->record().getGreyFlags()[2];
        if (ask && !showQueryReplaceActionDialog()) {
            emit sigShowSelectActionTipsWidget();
            return DropOutcome::Declined;
        }
        takeDownForReplacement(true, true);
    }

    emit sigPrintLog(record.UUID + QStringLiteral(" --<this action UUid 2 "));
    this->record().applyNewActionDefaults(record);
    if (!record.States.isEmpty())
        record.States = KXCellRecord::migrateNewActionStates(record.States, record.UUID, modelKey,
                                                             this->record().getController());

    setActionData(record, false);
    if (isTouchbarItem && this->record().getTouchbarItemOrder() != -1) {
        this->record().setCoordinates(QStringLiteral("touchbarSubitems"));
        this->record().setTouchbarItemOrder(this->record().getTouchbarItemOrder());
        this->record().setLocation(100);
    }
    // The carousel reads its step time from the action on the cell.
    if (this->record().getThisActionUUID() == kCarousel)
        emit sigPlayPerformMultiActionLunBo();

    this->record().storeAction();
    if (this->record().getThisActionUUID() == ActionKinds::kPageChange && this->record().getController() == kKnob
        && this->record().getTriggerSlotIndex() == -1 && ModelGroups::isPageChangeFanOutModel(modelKey))
        this->record().storeOnEveryPage(this->record().getActionData());

    picture().sendThisPixmap();
    if (this->record().getTriggerSlotIndex() != -1)
        emit sigActionTrigger(this->record().getActionData());
    emit sigShowActionPropertyInspectorWidget(this);
    return DropOutcome::Placed;
}

void KXActionCanvasLabel::becomeEmpty()
{
    ActionData empty;
    empty.coordinates = QStringLiteral("-1,-1");
    empty.SupportedInMultiActions = true;
    empty.VisibleInActionsList = true;
    empty.UserTitleEnabled = true;
    setActionData(empty, false);
}

void KXActionCanvasLabel::movePageChangeOnEveryPage(KXActionCanvasLabel *holder, KXActionCanvasLabel *other)
{
    KXProfileManager *store = KXProfileManager::instance();
    for (const auto &page : record().mainProfilePages()) {
        const QString &pageId = page.first;
        const QString &pagePath = page.second;
        ActionData displaced = store->onGetAction(pageId, pagePath, holder->record().getColumn(),
                                                  holder->record().getRow());
        if (displaced.UUID.isEmpty()) {
            store->onRemoveAction(pageId, pagePath, other->record().getColumn(), other->record().getRow());
        } else {
            displaced.coordinates =
                QStringLiteral("%1,%2").arg(other->record().getColumn()).arg(other->record().getRow());
            store->onInsertAction(pageId, pagePath, displaced);
        }
        store->onInsertAction(pageId, pagePath, holder->record().getActionData());
    }
}

void KXActionCanvasLabel::dropCell(KXActionCanvasLabel *source)
{
    for (KXActionCanvasLabel *cell : {this, source}) {
        if (cell->record().getThisActionUUID() == kCarousel)
            cell->runner().dropCarouselTimer();
    }

    ActionData moved = source->record().getActionData(); // S
    ActionData resident = record().getActionData();      // T
    for (KXActionCanvasLabel *cell : {source, this}) {
        emit cell->runner().sigWillDisappearForPrivatePluginAction(cell->record().getActionUUID(),
                                                                   cell->record().getContext());
        cell->runner().willDisappear();
        cell->runner().willDisappearMultiActionItems(QStringList());
    }

    moved.States = record().adoptLegacyImages(moved.States, source->record().getColumn(), source->record().getRow());
    resident.States = record().adoptLegacyImages(resident.States, record().getColumn(), record().getRow());

    KXCellPicture::exchangeTmpDisplayData(&picture(), &source->picture());
    setActionData(moved, false);
    source->setActionData(resident, false);
    runner().startCarouselIfAny();
    source->runner().startCarouselIfAny();

    KXProfileManager *store = KXProfileManager::instance();
    // Slots of the action trigger keep their action in the trigger, never on the page.
    const auto keep = [this, store](KXActionCanvasLabel *cell) {
        if (cell->record().getTriggerSlotIndex() == -1)
            store->onInsertAction(record().getCurrentProfileName(), record().getCurrentProfilePath(),
                                  cell->record().getActionData());
    };
    const auto take = [this, store](KXActionCanvasLabel *cell) {
        if (cell->record().getTriggerSlotIndex() == -1)
            store->onRemoveAction(record().getCurrentProfileName(), record().getCurrentProfilePath(),
                                  cell->record().getColumn(), cell->record().getRow());
    };
    const bool hasMoved = !moved.UUID.isEmpty();
    const bool hasResident = !resident.UUID.isEmpty();
    const QString modelKey = record().getCurrentDeviceUUID();
    const bool knobFanOut = record().getController() == kKnob && ModelGroups::isPageChangeFanOutModel(modelKey);

    if (hasMoved && !hasResident) {
        if (!isGreyedAction(moved))
            record().setGreyFlags({{false, false, false}});
        if (moved.UUID == ActionKinds::kPageChange && knobFanOut) {
            movePageChangeOnEveryPage(this, source);
            KXCellPicture::sendPairImages(&picture(), &source->picture());
            source->picture().clearThisPixmap();
        } else {
            keep(this);
            picture().sendThisPixmap();
            take(source);
            source->picture().clearThisPixmap();
        }
    } else if (hasMoved && hasResident) {
        // A greyed action (a placeholder of another page) is not carried into the swap.
        KXActionCanvasLabel *victim = nullptr;
        if (isGreyedAction(resident))
            victim = source;
        else if (isGreyedAction(moved))
            victim = this;
        if (victim) {
            take(victim);
            victim->becomeEmpty();
            victim->picture().clearThisPixmap();
            victim->updateThisPixmap();
        }

        bool stored = false;
        if ((moved.UUID == ActionKinds::kPageChange || resident.UUID == ActionKinds::kPageChange) && knobFanOut) {
            movePageChangeOnEveryPage(moved.UUID == ActionKinds::kPageChange ? this : source,
                                      moved.UUID == ActionKinds::kPageChange ? source : this);
        } else if (resident.UUID == kRoutine && !victim
                   && (moved.SupportedInMultiActions || moved.OnlySupportedInMultiActions)) {
            CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
            const QString pluginPath = plugins.findPluginPathByUUID(moved.UUID);
            const QString folderName = QFileInfo(pluginPath).fileName();
            PluginData plugin = PluginData::parsePluginManifest(plugins.thirdPartyPluginData(folderName));
            plugin.PluginName = folderName;
            plugin.PluginDirPath = QFileInfo(pluginPath).absolutePath();

            setActionData(resident, false);
            emit sigAddMultiActionItem(this, plugin, moved, QPoint(0, 0));
            take(source);
            source->becomeEmpty();
            source->picture().clearThisPixmap();
            updateThisPixmap();
            stored = true;
        }
        if (!stored) {
            // A cell left empty above has nothing to store.
            for (KXActionCanvasLabel *cell : {this, source}) {
                if (!cell->record().getThisActionUUID().isEmpty())
                    keep(cell);
            }
            KXCellPicture::sendPairImages(&picture(), &source->picture());
        }
    } else if (hasResident) {
        keep(source);
        source->picture().sendThisPixmap();
        take(this);
        picture().clearThisPixmap();
    }

    if (record().getTriggerSlotIndex() != -1)
        emit sigActionTrigger(record().getActionData());
    emit sigShowActionPropertyInspectorWidget(this);
}

KXActionCanvasLabel::DropOutcome KXActionCanvasLabel::dropFile()
{
    const QString givenPath = record().getFileInformation().sourcePath;
    if (givenPath.isEmpty()) {
        emit sigShowSelectActionTipsWidget();
        return DropOutcome::Declined;
    }
    if (!record().getThisActionUUID().isEmpty()) {
        if (Utilities::getShowQueryReplaceActionDialogFlag() && !showQueryReplaceActionDialog()) {
            emit sigShowSelectActionTipsWidget();
            return DropOutcome::Declined;
        }
        // The replaced action goes as a replacing catalogue drop takes it: its plugin is told
        // and its custom pictures leave with it.
        takeDownForReplacement(true, true);
    }

    KXProfileManager *store = KXProfileManager::instance();
    const QString actionId = store->getTheUniqueActionID();
    const bool symLink = dragIsSymLink;
    record().setFileInformation(record().getFileInformation(givenPath));

    auto savedIcon = [this, store](const QPixmap &icon) {
        if (icon.isNull())
            return QStringLiteral("Images/btn_launch");
        const QString name = store->getCustomImagesName(record().getCurrentProfilePath(), QStringLiteral("png"));
        const QString target = record().getCustomImagesAbsolutePath(name);
        // The user's change: a picture that cannot be written now waits with it.
        if (target.isEmpty() || !KXPendingWrites::instance().writeImage(target, icon.toImage(), "png", 100).isKept())
            return QStringLiteral("Images/btn_launch");
        return name;
    };
    QString image = savedIcon(record().getFileInformation().icon);
    QJsonObject settings{{"path", record().getFileInformation().targetPath}};
    if (symLink) {
        settings.insert(QStringLiteral("path"), givenPath);
        image = savedIcon(Utilities::getApplicationIcon(givenPath));
        settings.insert(QStringLiteral("isCmd"), true);
    }

    QJsonObject state;
    state.insert(QStringLiteral("Image"), image);
    state.insert(QStringLiteral("MultiActionImage"), QString());
    state.insert(QStringLiteral("Name"), QString());
    state.insert(QStringLiteral("Title"), record().getFileInformation().name);
    state.insert(QStringLiteral("ShowTitle"), true);
    state.insert(QStringLiteral("TitleColor"), QStringLiteral("#ffffff"));
    state.insert(QStringLiteral("TitleAlignment"), QStringLiteral("bottom"));
    state.insert(QStringLiteral("FontFamily"), Utilities::getSoftwareDefaultFontFamily());
    state.insert(QStringLiteral("FontStyle"), QStringLiteral("Regular"));
    state.insert(QStringLiteral("FontSize"), isLargeTitleModel(record().getCurrentDeviceUUID()) ? 13 : 8);
    state.insert(QStringLiteral("FontUnderline"), false);

    ActionData record = this->record().getActionData();
    record.ActionID = actionId;
    record.Settings = settings;
    record.State = 0;
    record.States = QJsonArray{state};
    record.Icon = QStringLiteral("Images/launch_white");
    record.Name = QStringLiteral("Open");
    record.Tooltip = QStringLiteral("Open an app, file or folder");
    record.UUID = ActionKinds::kOpen;
    record.PropertyInspectorPath.clear();
    record.SupportedInMultiActions = true;
    record.DisableCaching = false;

    const FileInformation kept = this->record().getFileInformation();
    setActionData(record, false);
    this->record().setFileInformation(kept);
    this->record().storeAction();
    picture().sendThisPixmap();
    if (this->record().getTriggerSlotIndex() != -1)
        emit sigActionTrigger(this->record().getActionData());
    emit sigShowActionPropertyInspectorWidget(this);
    return DropOutcome::Placed;
}

// ---- Questions -----------------------------------------------------------------------------------

bool KXActionCanvasLabel::askWithAskNoMore(const QString &text, const QString &acceptKey, const QString &acceptDefault,
                                           void (*storeAskFlag)(bool))
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString acceptText = language->getTranslation(acceptKey, acceptDefault);
    const QString askNoMoreText = language->getTranslation(QStringLiteral("AskNoMore"), QStringLiteral("不再询问"));
    const QString cancelText = language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消"));

    bool askNoMore = false;
    const bool accepted = UiPrompts::askWithAskNoMore(KXCoreConfiguration::getSoftwareName(), text, acceptText,
                                                      askNoMoreText, cancelText, &askNoMore);
    if (askNoMore)
        storeAskFlag(false);
    return accepted;
}

bool KXActionCanvasLabel::showQueryReplaceActionDialog()
{
    return askWithAskNoMore(LanguageUtilities::instance()->getTranslation(QStringLiteral("SureRelpaceOperation"),
                                                                          QStringLiteral("确定要替换当前操作？")),
                            QStringLiteral("Replace"), QStringLiteral("替换"),
                            &Utilities::setShowQueryReplaceActionDialogFlag);
}
