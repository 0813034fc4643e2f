#include "cell/kxactioncanvaslabel.h"

#include "cell/actiondragdata.h"
#include "cell/kxcelledithost.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "edition/devicedatasheet.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidgetAction>

#include <memory>

namespace {

// Indexes of the press flags.
enum PressFlag { LeftPressed = 0, RightPressed = 1, LeftDoubleClick = 2 };

// The package of the last drag out of a cell. It outlives the drag a while, because a file
// manager may copy the file only after the drop was delivered; the next drag replaces it.
std::unique_ptr<ActionPackage> &lastDragPackage()
{
    static std::unique_ptr<ActionPackage> package;
    return package;
}

QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

// Models that show one background over all keys: the first group is tested on the device shown
// in the window, the second on the cell's own device.
bool showsBackgroundEntries(const QString &currentModel, const QString &cellModel)
{
    static const QStringList currentModels = {"Zatrek77Pro",      "XogralGrakvotGMax", "Zatrek77ProE",
                                              "ZETOLZatrek77Pro", "Golval80Pro",       "Golval80EPro"};
    static const QStringList cellModels = {"Feflev961",       "Givram562E", "ZETOLGivram562", "Fetriv730", "Bajem90",
                                           "QuoflitVahem247", "Kvokve674",  "Vahem247",       "Bajem90E"};
    if (currentModels.contains(currentModel) || cellModels.contains(cellModel))
        return true;
    return !cellModel.isEmpty() && int(DeviceDatasheet::getOriginType(cellModel)) == 10;
}

bool isMotionEffectModel(const QString &cellModel)
{
    return cellModel == QLatin1String("Feflev961") || cellModel == QLatin1String("Givram562E")
           || cellModel == QLatin1String("ZETOLGivram562");
}

// An entry that shows its text greyed and does nothing.
void addLabelEntry(QMenu *menu, const QString &text, bool enabled)
{
    auto *entry = new QWidgetAction(menu);
    auto *label = new QLabel(text);
    entry->setDefaultWidget(label);
    entry->setText(text);
    entry->setEnabled(enabled);
    menu->addAction(entry);
}

} // namespace

void KXActionCanvasLabel::mousePressEvent(QMouseEvent *event)
{
    mousePressFlags[LeftPressed] = false;
    mousePressFlags[RightPressed] = false;
    mousePressFlags[LeftDoubleClick] = false;
    if (event->button() == Qt::RightButton) {
        mousePressFlags[RightPressed] = true;
    } else if (event->button() == Qt::LeftButton) {
        mousePressFlags[LeftPressed] = true;
        choose();
        pressPosition = event->position().toPoint();
    }
    event->accept();
}

void KXActionCanvasLabel::choose()
{
    if (!onClickStyles)
        changeToClickStyles();
    if (record().getThisActionUUID().isEmpty())
        emit sigShowAddActionTipsWidget();
    else if (!isTouchbarItem)
        emit sigShowActionPropertyInspectorWidget(this);
    emit sigControllerChanged(record().getController());
}

void KXActionCanvasLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (record().getThisActionUUID().isEmpty() || record().getThisActionUUID() == ActionKinds::kProfileBackToParent
        || record().getGreyFlags()[0] || !mousePressFlags[LeftPressed])
        return;
    if ((event->position().toPoint() - pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // One drag per press.
    mousePressFlags[LeftPressed] = false;

    // The package is written here and now, with nothing else running meanwhile.
    auto package = std::make_unique<ActionPackage>();
    if (!package->build(record().getActionData(), record().getController(), record().getCurrentProfilePath(),
                        record().getCurrentMainProfilePath())) {
        event->ignore();
        return;
    }

    // The key may go while the drag runs (keypad unplugged, view closed): the drag is no child
    // of it, and the key's destructor ends the drag (ActionDragData::cellGoing).
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setParent(nullptr);
    QMimeData *mimeData = ActionDragData::createCellMimeData(this, record().getFileInformation().targetPath,
                                                             package->packagePath());
    drag->setMimeData(mimeData);
    drag->setHotSpot(pressPosition);
    const QPixmap shown = pixmap();
    if (!shown.isNull())
        drag->setPixmap(shown.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    lastDragPackage() = std::move(package);

    const QPointer<KXActionCanvasLabel> self(this);
    {
        const ActionDragData::RunningCellDrag running(drag);
        drag->exec(Qt::MoveAction);
    }
    if (drag)
        drag->deleteLater();
    if (self)
        event->accept();
}

void KXActionCanvasLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mousePressFlags[LeftDoubleClick] = true;
    event->accept();
}

void KXActionCanvasLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (mousePressFlags[LeftDoubleClick]) {
        mousePressFlags[LeftDoubleClick] = false;
        const QJsonObject state = record().getThisStates().at(record().getThisState()).toObject();
        if (picture().isGreyState(state)) {
            emit sigGotoFirstPage(record().getCurrentMainProfileName());
            QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->globalPosition(), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            mousePressEvent(&press);
            return;
        }
        const QString uuid = record().getThisActionUUID();
        if (uuid == ActionKinds::kProfileBackToParent) {
            emit runner().doubleClickedReturnAction(record().getActionData(), false);
            emit sigShowSelectActionTipsWidget();
        } else if (uuid == ActionKinds::kProfileOpenChild) {
            emit runner().doubleClickedFolderAction(record().getActionData(), false);
            emit sigShowSelectActionTipsWidget();
        } else if (uuid == ActionKinds::kRoutine || uuid == ActionKinds::kRandom) {
            emit doubleClickedMultiAction(this);
        } else if (uuid == ActionKinds::kKnobGroup) {
            emit doubleClickedKnobOperatingGroupAction(this);
        } else if (uuid == ActionKinds::kCarousel) {
            emit sigDoubleClickedMultiActionLunBo(this);
        } else if (uuid == ActionKinds::kToggle) {
            emit sigDoubleClickedMultiActionToggle(this);
        } else if (uuid == ActionKinds::kWheel) {
            emit sigDoubleClickedMultiActionWheel(this);
        } else if (uuid == ActionKinds::kTrigger) {
            emit sigDoubleClickedMultiActionTrigger(this);
        } else if (uuid == ActionKinds::kPagePrevious) {
            emit runner().sigPreviousPage();
        } else if (uuid == ActionKinds::kPageNext) {
            emit runner().sigNextPage();
        }
        return;
    }
    if (mousePressFlags[LeftPressed]) {
        mousePressFlags[LeftPressed] = false;
        return;
    }
    if (!mousePressFlags[RightPressed])
        return;
    mousePressFlags[RightPressed] = false;
    if (record().getThisActionUUID() == ActionKinds::kProfileBackToParent || record().getGreyFlags()[1])
        return;
    KXDevice *device = record().getCurrentDevice();
    if (device && record().getTriggerSlotIndex() == -1) {
        if (KXCellEditHost *host = KXCellEditHost::of(device)) {
            host->releaseAllCellLooks();
            changeToClickStyles();
        }
    }
    showMenu();
}

QMenu *KXActionCanvasLabel::buildMenu()
{
    QFile sheet(QStringLiteral(":/qss/QMenu.qss"));
    QString sheetText;
    if (sheet.open(QIODevice::ReadOnly))
        sheetText = QString::fromUtf8(sheet.readAll());
    auto *menu = new QMenu;
    menu->clear();
    menu->setStyleSheet(sheetText);

    KXCellEditHost *host = KXCellEditHost::of(record().getCurrentDevice());
    const QList<QMimeData *> *records = host ? host->windowCopyRecords() : nullptr;
    // A key of a keyboard's key-cap skin keeps its place: it can be copied, not replaced.
    const bool skinKey = record().getCurrentDevice() && record().isKeyboardSkinLocked(record().getCurrentDeviceUUID());
    const bool canPaste = ((records && records->size() == 1) || havePasteData()) && !skinKey;
    const bool holdsAction = !record().getThisActionUUID().isEmpty();

    const QString copyText = translated("Copy", "拷贝        Ctrl+C");
    const QString pasteText = translated("Paste", "粘贴        Ctrl+V");
    if (holdsAction) {
        QAction *copy = menu->addAction(copyText);
        connect(copy, &QAction::triggered, this, &KXActionCanvasLabel::copyAction);
    } else {
        addLabelEntry(menu, copyText, false);
    }
    if (canPaste) {
        QAction *paste = menu->addAction(pasteText);
        connect(paste, &QAction::triggered, this, &KXActionCanvasLabel::pasteAction);
    } else {
        addLabelEntry(menu, pasteText, false);
    }
    if (holdsAction && skinKey) {
        menu->addSeparator();
        addLabelEntry(menu, translated("Delete", "删除"), false);
    } else if (holdsAction) {
        menu->addSeparator();
        QAction *remove = menu->addAction(translated("Delete", "删除"));
        connect(remove, &QAction::triggered, this, &KXActionCanvasLabel::requestDeleteAction);
    }

    const QString cellModel = record().getCurrentDevice() ? record().getCurrentDevice()->getCurrentDeviceUUID()
                                                          : QString();
    const bool inTriggerSlot = record().getTriggerSlotIndex() != -1
                               || (parent() && parent()->inherits("KXMultiActionTriggerQLabel"));
    if (!inTriggerSlot && showsBackgroundEntries(Utilities::getCurrentDevice(), cellModel)) {
        menu->addSeparator();
        addLabelEntry(menu, translated("BackgroundSelect", "背景选择"), false);
        connect(menu->addAction(translated("VideoBackgroundLibrary", "视频背景库")), &QAction::triggered, this,
                &KXActionCanvasLabel::onSelectBackgroundLib);
        connect(menu->addAction(translated("CapImage", "选择本地文件")), &QAction::triggered, this,
                &KXActionCanvasLabel::ShowCapImage);
        connect(menu->addAction(translated("CapShotScreen", "自由截图")), &QAction::triggered, this,
                &KXActionCanvasLabel::ShowCapShotScreen);
        connect(menu->addAction(translated("ReCordVedio", "自由录制")), &QAction::triggered, this,
                &KXActionCanvasLabel::ShowReCordVedio);
        connect(menu->addAction(translated("ResetBackground", "重置背景")), &QAction::triggered, this,
                &KXActionCanvasLabel::ClearCapImage);
    }
    if (parent() && parent()->inherits("KXDeviceBackGroundDisplayWidget") && isMotionEffectModel(cellModel)) {
        menu->addSeparator();
        if (holdsAction) {
            connect(menu->addAction(translated("MotionEffectsLib", "动效库")), &QAction::triggered, this,
                    &KXActionCanvasLabel::onSelectMotionEffectsLib);
            connect(menu->addAction(translated("resetMotionEffects", "重置动效")), &QAction::triggered, this,
                    &KXActionCanvasLabel::onResetMotionEffectsAction);
        } else {
            addLabelEntry(menu, translated("keyMotionEffectsLib", "按键动效库"), true);
            addLabelEntry(menu, translated("resetMotionEffects", "重置动效"), false);
        }
    }
    return menu;
}

void KXActionCanvasLabel::showMenu()
{
    QMenu *menu = buildMenu();
    QPointer<KXActionCanvasLabel> self(this);
    UiPrompts::execMenu(menu, QCursor::pos());
    menu->clear();
    menu->deleteLater();
    Q_UNUSED(self)
}
