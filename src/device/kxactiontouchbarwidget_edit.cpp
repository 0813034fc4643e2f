#include "device/kxactiontouchbarwidget.h"
#include "cell/cellpluginsystem.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "profile/actiondata.h"
#include "device/stripitemcells.h"
#include "device/touchstripgeometry.h"
#include "profile/kxprofilemanager.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTimer>

namespace {

const QString stripKey = QStringLiteral("touchbar");
const QString stripItemCoordinates = QStringLiteral("touchbarSubitems");
const QString copyRecordName = QStringLiteral("kxCopyAction");
const QString customImageProperty = QStringLiteral("kxActionCustomImageFilePath");

// The actions of the multi-step kinds that a touch-strip item cannot hold; a built-in plugin
// that offers any of them places nothing on the strip: every kind that holds other actions
// except the knob's group (its plugin folder is not refused), the routine's delay step and the
// folder.
bool isStripRefusedKind(const QString &uuid)
{
    if (ActionKinds::holdsOtherActions(uuid))
        return uuid != ActionKinds::kKnobGroup;
    return uuid == ActionKinds::kDelay || uuid == ActionKinds::kProfileOpenChild;
}

// A JSON object carried in a dynamic property of a drag or clipboard record.
QJsonObject jsonProperty(const QObject *record, const char *name)
{
    const QVariant value = record->property(name);
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().toObject();
    return QJsonObject::fromVariantMap(value.toMap());
}

// A copy of a clipboard record that the strip owns by itself: its name, data and properties.
std::unique_ptr<QMimeData> cloneRecord(const QMimeData *record)
{
    auto copy = std::make_unique<QMimeData>();
    copy->setObjectName(record->objectName());
    const QStringList formats = record->formats();
    for (const QString &format : formats)
        copy->setData(format, record->data(format));
    const QList<QByteArray> names = record->dynamicPropertyNames();
    for (const QByteArray &name : names)
        copy->setProperty(name.constData(), record->property(name.constData()));
    return copy;
}

bool parseCoordinates(const QString &coordinates, int *column, int *row)
{
    const QStringList parts = coordinates.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okColumn = false;
    bool okRow = false;
    *column = parts.at(0).toInt(&okColumn);
    *row = parts.at(1).toInt(&okRow);
    return okColumn && okRow;
}

} // namespace

QString KXActionTouchBarWidget::scrollSettingKey()
{
    return QStringLiteral("widgetCurrX");
}

ActionData KXActionTouchBarWidget::getTouchbarData() const
{
    return touchbarData;
}

QJsonObject KXActionTouchBarWidget::itemObject(const ActionData &record)
{
    // The eight keys of a stored item, "Actions" empty for the kinds without steps.
    QJsonObject object = Utilities::getActionDataObject(record);
    if (!object.contains(QLatin1String("Actions")))
        object.insert(QStringLiteral("Actions"), QJsonArray());
    return object;
}

// ---- Loading and storing the row ---------------------------------------------------------------

void KXActionTouchBarWidget::updateData()
{
    qInfo().noquote() << QStringLiteral("updateData") << QStringLiteral("1");
    emit sigShowAddActionTipsWidget();

    // A scroll not stored yet would be lost by the reload.
    if (!isSecondaryMenu)
        flushScrollSave();
    abandonGathering();
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels)) {
        item->runner().willDisappear();
        retireItem(item);
    }
    touchBarLabels.clear();
    devicePressedLabel = nullptr;

    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData profile = store->getProfileData(currentProfileName, currentProfilePath);
    if (profile.manifest.isEmpty())
        qCritical().noquote() << QStringLiteral("updateData")
                              << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("配置文件数据为空的"), QStringLiteral("The profile data is empty"));

    touchbarData = ActionData();
    const QList<ActionData> records = readProfileActions(profile);
    for (const ActionData &record : records) {
        if (record.coordinates == stripKey) {
            touchbarData = record;
            break;
        }
    }
    widgetCurrX = touchbarData.Settings.value(scrollSettingKey()).toInt(0);

    for (int i = 0; i < touchbarData.Actions.size(); ++i) {
        const QJsonObject object = touchbarData.Actions.at(i).toObject();
        ActionData record(object);
        record.State = object.value(QLatin1String("State")).toInt(0);
        // Placing an action without a context would store a new one at the cell's grid place.
        if (record.ActionID.isEmpty() && !record.UUID.isEmpty())
            record.ActionID = store->getTheUniqueActionID();

        KXActionCanvasLabel *cell = createItemCell(TouchStripGeometry::itemDeviceWidth(record.Settings));
        cell->record().setCurrentProfileName(currentProfileName);
        cell->record().setCurrentProfilePath(currentProfilePath);
        cell->record().setCurrentMainProfileName(currentMainProfileName);
        cell->record().setCurrentMainProfilePath(currentMainProfilePath);
        // Applied like any record (the plugin hears that it appears), then given its place in
        // the stored row.
        cell->setActionData(record, false);
        ActionData placed = cell->record().getActionData();
        placed.coordinates = stripItemCoordinates;
        putRecordUnchanged(cell, placed);
        cell->record().setTouchbarItemOrder(i);
        touchBarLabels.append(cell);
        cell->changeToReleaseStyles();
        connectItem(cell, false);
        cell->show();
    }

    showTouchBarWidget();
}

void KXActionTouchBarWidget::saveTouchbarData()
{
    if (isSecondaryMenu)
        return;
    scrollSaveTimer->stop();

    QJsonArray actions;
    const QList<KXActionCanvasLabel *> items = storedItems();
    for (KXActionCanvasLabel *item : items)
        actions.append(itemObject(item->record().getActionData()));
    touchbarData.Actions = actions;
    touchbarData.coordinates = stripKey;
    touchbarData.UUID = stripKey;
    touchbarData.Settings.insert(scrollSettingKey(), storedScrollOffset());
    KXProfileManager::instance()->onInsertAction(currentProfileName, currentProfilePath, touchbarData);
}

void KXActionTouchBarWidget::addTouchBarLabel(KXActionCanvasLabel *label)
{
    connectItem(label, true);

    // Items store their own changes straight into the stored row; it is newer than ours.
    if (!touchbarData.Actions.isEmpty()) {
        const ProfileData profile = KXProfileManager::instance()->getProfileData(currentProfileName,
                                                                                 currentProfilePath);
        touchbarData.Actions = profile.manifest.object()
                                   .value(QLatin1String("Actions"))
                                   .toObject()
                                   .value(stripKey)
                                   .toObject()
                                   .value(QLatin1String("Actions"))
                                   .toArray();
    }
    touchbarData.coordinates = stripKey;
    touchbarData.Actions.append(itemObject(label->record().getActionData()));
    touchbarData.UUID = stripKey;
    touchbarData.Settings.insert(scrollSettingKey(), storedScrollOffset());
    KXProfileManager::instance()->onInsertAction(currentProfileName, currentProfilePath, touchbarData);
}

// ---- Adding, pasting and deleting items ------------------------------------------------------

void KXActionTouchBarWidget::addTouchBarActionLabel(QDropEvent *event)
{
    StripItemCells &cells = KXServices::get<StripItemCells>();
    // The action record is built from the drag by the drop; without it no item can be made.
    if (!cells.takesDrops()) {
        event->ignore();
        return;
    }

    KXActionCanvasLabel *cell = createItemCell(TouchStripGeometry::DefaultItemWidth);
    cell->record().setCurrentProfileName(currentProfileName);
    cell->record().setCurrentProfilePath(currentProfilePath);
    cell->record().setCurrentMainProfileName(currentMainProfileName);
    cell->record().setCurrentMainProfilePath(currentMainProfilePath);

    // The cell stores what it builds at the grid place of its location, which names no key;
    // a strip item is stored only in the row, so such an entry is taken out again.
    KXProfileManager *store = KXProfileManager::instance();
    const QJsonObject before = store->getProfileData(currentProfileName, currentProfilePath)
                                   .manifest.object()
                                   .value(QLatin1String("Actions"))
                                   .toObject();
    cells.dropOnItem(cell, event);
    const QString placedAt = cell->record().getActionData().coordinates;
    int column = 0;
    int row = 0;
    if (!before.contains(placedAt) && parseCoordinates(placedAt, &column, &row)) {
        const QJsonObject after = store->getProfileData(currentProfileName, currentProfilePath)
                                      .manifest.object()
                                      .value(QLatin1String("Actions"))
                                      .toObject();
        if (after.contains(placedAt))
            store->onRemoveAction(currentProfileName, currentProfilePath, column, row);
    }

    ActionData record = cell->record().getActionData();
    record.coordinates = stripItemCoordinates;

    touchBarLabels.append(cell);
    cell->redrawThisPixmap();
    cell->show();

    addTouchBarLabel(cell);
    emit sigTouchbarCurrentItemChanged(cell);

    putRecordUnchanged(cell, record);
    cell->record().setTouchbarItemOrder(int(touchbarData.Actions.size()) - 1);

    if (event->modifiers() & Qt::ControlModifier)
        addToSelection(cell);
    else
        selectOnly(cell);
}

bool KXActionTouchBarWidget::addActionItem(const ActionData &action)
{
    if (action.UUID.isEmpty() || isStripRefusedKind(action.UUID))
        return false;
    KXActionCanvasLabel *cell = createItemCell(TouchStripGeometry::DefaultItemWidth);
    cell->record().setCurrentProfileName(currentProfileName);
    cell->record().setCurrentProfilePath(currentProfilePath);
    cell->record().setCurrentMainProfileName(currentMainProfileName);
    cell->record().setCurrentMainProfilePath(currentMainProfilePath);

    // The strip's row is the item's only record: nothing goes to a key's place in the page.
    ActionData record = action;
    cell->record().prepareNewAction(record);
    record.coordinates = stripItemCoordinates;
    putRecordUnchanged(cell, record);

    touchBarLabels.append(cell);
    cell->redrawThisPixmap();
    cell->show();
    addTouchBarLabel(cell);
    cell->record().setTouchbarItemOrder(int(touchbarData.Actions.size()) - 1);
    emit sigTouchbarCurrentItemChanged(cell);
    selectOnly(cell);
    showTouchBarWidget();
    return true;
}

void KXActionTouchBarWidget::pasteAction()
{
    KXProfileManager *store = KXProfileManager::instance();
    KXActionCanvasLabel *cell = createItemCell(TouchStripGeometry::itemDeviceWidth(copiedActionData.Settings));
    cell->record().setCurrentProfileName(currentProfileName);
    cell->record().setCurrentProfilePath(currentProfilePath);
    cell->record().setCurrentMainProfileName(currentMainProfileName);
    cell->record().setCurrentMainProfilePath(currentMainProfilePath);

    ActionData record = copiedActionData;

    if (copyMimeData && copyMimeData->objectName() == copyRecordName) {
        // The copied item's own image files go with it, under new names in this profile.
        QJsonArray states = record.States;
        for (int i = 0; i < states.size(); ++i) {
            const QString property = customImageProperty + QString::number(i);
            const QString source = copyMimeData->property(property.toUtf8().constData()).toString();
            if (source.isEmpty() || !QFileInfo(source).isFile())
                continue;
            const QString name = store->getCustomImagesName(currentProfilePath, QFileInfo(source).suffix());
            const QString target = cell->record().getCustomImagesAbsolutePath(name);
            if (name.isEmpty() || target.isEmpty())
                continue;
            Utilities::copyFileToPath(source, target, true);
            QJsonObject state = states.at(i).toObject();
            state.insert(QStringLiteral("Image"), name);
            states.replace(i, state);
        }
        record.States = states;
    }

    record.ActionID = store->getTheUniqueActionID();
    record.coordinates = stripItemCoordinates;
    putRecordUnchanged(cell, record);

    touchBarLabels.append(cell);
    cell->record().setLocation(100);
    cell->record().setTouchbarItemOrder(int(touchBarLabels.size()) - 1);
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const QString pluginFolder = plugins.findPluginPathByUUID(record.UUID);
    KXServices::get<StripItemCells>().setPluginFilePath(cell, pluginFolder);
    cell->redrawThisPixmap();
    cell->show();

    addTouchBarLabel(cell);
    showTouchBarWidget();
}

void KXActionTouchBarWidget::deleteActionItem(KXActionCanvasLabel *label)
{
    if (!label || !touchBarLabels.contains(label) || label == gatheringReturnLabel)
        return;
    emit sigShowAddActionTipsWidget();
    if (label == gatheringLabel)
        abandonGathering();
    label->runner().willDisappear();
    label->record().removeCustomImages();
    touchBarLabels.removeAll(label);
    if (devicePressedLabel == label)
        devicePressedLabel = nullptr;
    retireItem(label);
}

// ---- Selection ---------------------------------------------------------------------------------

void KXActionTouchBarWidget::selectOnly(KXActionCanvasLabel *item)
{
    for (KXActionCanvasLabel *other : std::as_const(touchBarLabels)) {
        if (other != item)
            other->changeToReleaseStyles();
    }
    item->changeToClickStyles();
}

void KXActionTouchBarWidget::addToSelection(KXActionCanvasLabel *item)
{
    item->changeToClickStyles();
}

void KXActionTouchBarWidget::releaseAllItems()
{
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels))
        item->changeToReleaseStyles();
}

void KXActionTouchBarWidget::plainLookAllItems()
{
    // The plain look also ends the selection: an item that does not look selected is not
    // deleted or copied by the keyboard.
    releaseAllItems();
}

// ---- Drag and drop -----------------------------------------------------------------------------

bool KXActionTouchBarWidget::acceptsDrag(const QMimeData *mimeData)
{
    if (!mimeData || mimeData->objectName() != QLatin1String("kxAction"))
        return false;
    const ActionData record(jsonProperty(mimeData, "kxActionData"));

    if (!record.Controllers.isEmpty() && !record.Controllers.contains(QStringLiteral("Keypad")))
        return false;

    StripItemCells &cells = KXServices::get<StripItemCells>();
    if (record.UUID == ActionKinds::kProfileRotate) {
        const QString serial = device ? device->getSerialNumber() : QString();
        if (cells.deviceProfileCount(deviceUUID, serial) < 2) {
            LanguageUtilities *language = LanguageUtilities::instance();
            const QString title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"));
            const QString text = language->getTranslation(
                QStringLiteral("Conditions not met; there's only one page, this plugin cannot be added!"),
                QStringLiteral("条件不符合，当前只有一页，不能添加此插件！"));
            auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
            return false;
        }
    }

    const QString pluginName = mimeData->property("kxPluginName").toString();
    const QHash<QString, QJsonObject> builtIn = cells.privatePluginsData();
    const auto plugin = builtIn.constFind(pluginName);
    if (plugin == builtIn.constEnd() || !plugin->value(QLatin1String("PrivateAPI")).toBool(false))
        return true;
    // The test is on the plugin, not on the dragged action.
    const QJsonArray actions = plugin->value(QLatin1String("Actions")).toArray();
    for (const QJsonValue &action : actions) {
        if (isStripRefusedKind(action.toObject().value(QLatin1String("UUID")).toString()))
            return false;
    }
    return true;
}

void KXActionTouchBarWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this || !acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void KXActionTouchBarWidget::dropEvent(QDropEvent *event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    addTouchBarActionLabel(event);
    showTouchBarWidget();
}

// ---- Mouse -------------------------------------------------------------------------------------

bool KXActionTouchBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<KXActionCanvasLabel *>(watched);
    if (item && touchBarLabels.contains(item)) {
        item->stripItemDragging = false;
        switch (event->type()) {
        case QEvent::Drop: releaseAllItems(); return false;
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                if (!isGathering && !item->record().getActionData().UUID.isEmpty())
                    openItemMenu(item);
                return true;
            }
            if (mouse->button() == Qt::LeftButton)
                pressOffset = mouse->position().toPoint();
            if (mouse->modifiers() & Qt::ControlModifier)
                addToSelection(item);
            else
                selectOnly(item);
            emit sigItemSelectedWithMouse();
            emit sigTouchbarCurrentItemChanged(item);
            event->accept();
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                showTouchBarWidget(); // an item that was moved goes back into its slot
            return false;
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton) && !isGathering)
                moveItemWithMouse(item, mouse);
            return true;
        }
        default: return false;
        }
    }

    if ((watched == labelContainer || watched == this) && event->type() == QEvent::MouseButtonPress) {
        // A press that an item did not take reaches the container and the strip as well; it
        // was handled as a press on that item.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint inContainer = watched == labelContainer
                                       ? mouse->position().toPoint()
                                       : labelContainer->mapFrom(this, mouse->position().toPoint());
        auto *under = qobject_cast<KXActionCanvasLabel *>(labelContainer->childAt(inContainer));
        if (under && touchBarLabels.contains(under))
            return false;
        plainLookAllItems();
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            if (!isGathering)
                openStripMenu();
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void KXActionTouchBarWidget::moveItemWithMouse(KXActionCanvasLabel *item, QMouseEvent *event)
{
    const QPoint position = labelContainer->mapFromGlobal(event->globalPosition().toPoint() - pressOffset);
    item->stripItemDragging = true;
    QMutexLocker locker(&mutex);
    QList<TouchStripGeometry::ItemSpan> row;
    row.reserve(touchBarLabels.size());
    for (KXActionCanvasLabel *other : std::as_const(touchBarLabels))
        row.append({other->x(), other->width()});
    const int movedIndex = touchBarLabels.indexOf(item);
    const int target = TouchStripGeometry::reorderTarget(movedIndex, {item->x(), item->width()}, row);
    if (target >= 0) {
        touchBarLabels.swapItemsAt(movedIndex, target);
        showTouchBarWidget();
        saveTouchbarData();
    }
    item->move(position.x(), item->y());
}

void KXActionTouchBarWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    setFocus(Qt::OtherFocusReason);
}

void KXActionTouchBarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
}

// ---- Menus -------------------------------------------------------------------------------------

QMenu *KXActionTouchBarWidget::createMenu()
{
    auto *menu = new QMenu(this);
    QFile style(QStringLiteral(":/qss/QMenu.qss"));
    if (style.open(QIODevice::ReadOnly))
        menu->setStyleSheet(QString::fromUtf8(style.readAll()));
    return menu;
}

void KXActionTouchBarWidget::openItemMenu(KXActionCanvasLabel *item)
{
    QPointer<KXActionCanvasLabel> guarded(item);
    LanguageUtilities *language = LanguageUtilities::instance();
    QMenu *menu = createMenu();
    QAction *setting = menu->addAction(
        language->getTranslation(QStringLiteral("touchBarSetting"), QStringLiteral("touchBar设置")));
    QAction *copy = menu->addAction(
        language->getTranslation(QStringLiteral("Copy"), QStringLiteral("拷贝        Ctrl+C")));
    QAction *paste = menu->addAction(
        language->getTranslation(QStringLiteral("Paste"), QStringLiteral("粘贴        Ctrl+V")));
    QAction *remove = menu->addAction(language->getTranslation(QStringLiteral("Delete"), QStringLiteral("删除")));
    QAction *chosen = menu->exec(QCursor::pos());
    delete menu;
    // The row may have been rebuilt while the menu was open.
    if (!chosen || !guarded || !touchBarLabels.contains(guarded.data()))
        return;
    if (chosen == setting)
        emit sigTouchbarSettingShow(guarded);
    else if (chosen == copy)
        copyItem(guarded);
    else if (chosen == paste)
        pasteAction();
    else if (chosen == remove)
        deleteFromMenu(guarded);
}

void KXActionTouchBarWidget::openStripMenu()
{
    QMenu *menu = createMenu();
    QAction *paste = menu->addAction(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Paste"), QStringLiteral("粘贴        Ctrl+V")));
    QAction *chosen = menu->exec(QCursor::pos());
    delete menu;
    if (chosen == paste)
        pasteAction();
}

void KXActionTouchBarWidget::copyItem(KXActionCanvasLabel *item)
{
    copiedActionData = item->record().getActionData();
    // A fresh record: nothing of an earlier copy remains.
    copyMimeData = std::make_unique<QMimeData>();
    copyMimeData->setObjectName(copyRecordName);
    copyMimeData->setProperty("kxActionData", Utilities::getActionDataObject(copiedActionData));
    const int stateCount = int(copiedActionData.States.size());
    for (int i = 0; i < stateCount; ++i) {
        const QString image = item->picture().getImage(i, false);
        if (image.isEmpty())
            continue;
        const QString path = item->record().getCustomImagesAbsolutePath(image);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        copyMimeData->setProperty((customImageProperty + QString::number(i)).toUtf8().constData(), path);
    }
}

void KXActionTouchBarWidget::deleteFromMenu(KXActionCanvasLabel *item)
{
    deleteActionItem(item);
    saveTouchbarData();
    showTouchBarWidget();
    updateData();
}

// ---- Keyboard ----------------------------------------------------------------------------------

void KXActionTouchBarWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && modifiers == Qt::NoModifier) {
        deleteSelectedItems();
        return;
    }
    if ((modifiers & Qt::ControlModifier) && key == Qt::Key_C && !touchBarLabels.isEmpty()) {
        copySelectedItems();
        return;
    }
    if ((modifiers & Qt::ControlModifier) && key == Qt::Key_V && !mimeDataList.isEmpty()) {
        pasteCopiedRecords();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KXActionTouchBarWidget::deleteSelectedItems()
{
    const QList<KXActionCanvasLabel *> items = touchBarLabels;
    for (KXActionCanvasLabel *item : items) {
        if (item->isOnClickStyles())
            deleteActionItem(item);
    }
    saveTouchbarData();
    showTouchBarWidget();
    updateData();
}

void KXActionTouchBarWidget::copySelectedItems()
{
    clearMimeDataList();
    // Each selected item adds its clipboard records.
    StripItemCells &cells = KXServices::get<StripItemCells>();
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels)) {
        if (item->isOnClickStyles())
            cells.copyRecords(item, &mimeDataList);
    }
}

void KXActionTouchBarWidget::pasteCopiedRecords()
{
    // The list may change while pasting (a paste can reach another strip); work on copies.
    std::vector<std::unique_ptr<QMimeData>> records;
    for (const QMimeData *record : std::as_const(mimeDataList)) {
        if (record)
            records.push_back(cloneRecord(record));
    }
    for (std::unique_ptr<QMimeData> &record : records) {
        copyMimeData = std::move(record);
        if (copyMimeData->objectName() == copyRecordName)
            copiedActionData = Utilities::QJsonObjectToActionData(jsonProperty(copyMimeData.get(), "kxActionData"));
        pasteAction();
    }
}
