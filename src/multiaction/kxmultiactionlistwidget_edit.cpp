/*
 * Turns mouse, keyboard, menu, drag and clipboard input into paired changes of a list row and the
 * step stored in the edited cell. Keys and menu entries end in the same copy, paste and delete
 * slots, which work on the current row. A left press records where a row drag begins, and the
 * later drop uses that position to find the row. For drags from elsewhere, drag-enter decides what
 * is acceptable and remembers a file for the drop. After rows shift, the delay editors are
 * refreshed, and moves, row drops and deletes then announce which step is current.
 */
#include "multiaction/kxmultiactionlistwidget.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "cell/actiondragdata.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_json.h"
#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"
#include "multiaction/multiactionsteps.h"
#include "plugin/kxpluginmanager.h"
#include "profile/kxprofilemanager.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidgetAction>

// What the user does with the steps: selecting, menus and keys, moving, dragging rows, dropping
// catalogue actions and files, copy, paste and delete. Nothing here asks or tells the user
// anything: what cannot be done is refused silently.

namespace {

// Joins a step's category to its name, in the interface language's punctuation.
QString colon()
{
    return LanguageUtilities::instance()->labelColon();
}
// Object name that marks a clipboard record as a copied step. Copying sets it and havePasteData()
// checks it before reading the "kxActionData" property, so ordinary text or images on the
// clipboard never count as a step.
const char *const kCopyRecordName = "kxCopyAction";

// The default is decoded as UTF-8 because callers pass Chinese text; the key is decoded as
// Latin-1, so keep keys plain ASCII.
QString translated(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// A menu entry that cannot be chosen: a label in the menu's disabled look.
void addDisabledEntry(QMenu *menu, const QString &text)
{
    // The menu is the parent, so the clear() that starts each refill deletes the entry and refills
    // do not pile up old ones.
    auto *entry = new QWidgetAction(menu);
    auto *label = new QLabel(text, menu);
    // Ownership of the label passes to the entry here, so the label goes when the entry is
    // deleted.
    entry->setDefaultWidget(label);
    // The label does the drawing; the text is repeated on the action so that code walking the
    // menu's actions can still read the entry.
    entry->setText(text);
    entry->setEnabled(false);
    menu->addAction(entry);
}

} // namespace

// ---- Mouse and keys --------------------------------------------------------------------------------

bool KXMultiActionListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Catches a press of any button on the viewport where there is no row. Returning true keeps
    // the press from mousePressEvent(), so the selection stays cleared. After a right press the
    // empty-area menu therefore opens with no current step, and its Paste appends instead of
    // inserting.
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!indexAt(mouse->position().toPoint()).isValid()) {
            m_pressPosition = mouse->position().toPoint();
            setCurrentItem(nullptr);
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}

// Remembers the press in viewport coordinates, because handleItemDragAndDrop() later looks up the
// dragged row at this position. Only the left button updates it, so a right click leaves the last
// position alone.
void KXMultiActionListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        setCurrentItem(itemAt(m_pressPosition));
    }
    QListWidget::mousePressEvent(event);
}

// The menu opens on release, by which time the press has already settled the current row. What
// lies under the pointer at release, not at press, picks the menu.
void KXMultiActionListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (itemAt(event->position().toPoint()))
            showItemRightClickMenu(QCursor::pos());
        else
            showMenu(QCursor::pos());
    }
    QListView::mouseReleaseEvent(event);
}

// Delete and Backspace work with whatever modifiers are held, while copy and paste need Ctrl
// alone: Ctrl+Shift+V goes on to the base class.
void KXMultiActionListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        onTriggeredDeleteItemAction();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V) {
        onTriggeredPasteItemAction();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        onTriggeredCopyItemAction();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- Menus -------------------------------------------------------------------------------------------

void KXMultiActionListWidget::fillItemMenu()
{
    m_menu->clear();
    const QString copyText = translated("Copy", "拷贝        Ctrl+C");
    const QString pasteText = translated("Paste", "粘贴        Ctrl+V");
    m_menu->addAction(copyText, this, &KXMultiActionListWidget::onTriggeredCopyItemAction);
    // The clipboard is examined on every fill, so whether Paste can be chosen reflects the moment
    // the menu opens.
    if (havePasteData())
        m_menu->addAction(pasteText, this, &KXMultiActionListWidget::onTriggeredPasteItemAction);
    else
        addDisabledEntry(m_menu, pasteText);
    m_menu->addSeparator();
    m_menu->addAction(translated("Delete", "删除"), this, &KXMultiActionListWidget::onTriggeredDeleteItemAction);
}

// Copy and Delete need a current step and are shown disabled here. Paste stays available because
// without a current step it appends to the end.
void KXMultiActionListWidget::fillEmptyAreaMenu()
{
    m_menu->clear();
    addDisabledEntry(m_menu, translated("Copy", "拷贝        Ctrl+C"));
    const QString pasteText = translated("Paste", "粘贴        Ctrl+V");
    if (havePasteData())
        m_menu->addAction(pasteText, this, &KXMultiActionListWidget::onTriggeredPasteItemAction);
    else
        addDisabledEntry(m_menu, pasteText);
    m_menu->addSeparator();
    addDisabledEntry(m_menu, translated("Delete", "删除"));
}

void KXMultiActionListWidget::showItemRightClickMenu(const QPoint &globalPos)
{
    fillItemMenu();
    UiPrompts::execMenu(m_menu, globalPos);
}

void KXMultiActionListWidget::showItemRightClickMenu()
{
    showItemRightClickMenu(QCursor::pos());
}

void KXMultiActionListWidget::showMenu(const QPoint &globalPos)
{
    fillEmptyAreaMenu();
    UiPrompts::execMenu(m_menu, globalPos);
}

void KXMultiActionListWidget::showMenu()
{
    showMenu(QCursor::pos());
}

// ---- Moving ------------------------------------------------------------------------------------------

void KXMultiActionListWidget::moveCurrentItem(int delta)
{
    if (count() == 0)
        return;
    // With no current row the first call only selects row 0; it takes another call to move
    // anything.
    if (!currentItem()) {
        setCurrentRow(0);
        return;
    }
    const int from = currentRow();
    const int to = from + delta;
    // Moves past either end are dropped: row 0 with delta -1 gives -1, and the last of 3 rows with
    // delta 1 gives 3, which equals count().
    if (to < 0 || to >= count())
        return;
    // The target needs no correction for the row taken out. With A B C, from 0 and to 2, taking A
    // leaves B C, and inserting at 2 gives B C A, so A ends at row 2.
    QListWidgetItem *moving = takeItem(from);
    insertItem(to, moving);
    if (m_cell) {
        // The range tests cover an array shorter than the list: a row without a stored step moves
        // on screen, and the steps are written back unchanged. A delta of 0 does the same.
        const QJsonArray steps = m_cell->record().getMultiActionData();
        m_cell->record().setMultiActionData(delta != 0 && from < steps.size() && to < steps.size()
                                                ? MultiActionSteps::movedStep(steps, from, to)
                                                : steps);
    }
    UpDateDelay();
    setCurrentRow(to);
    announceCurrentStep(to);
}

// All three drag handlers use this test to separate row drags from catalogue and file drags.
// Besides the source widget it accepts data in the model's first MIME type; the empty check must
// come first, since first() needs a non-empty list.
bool KXMultiActionListWidget::isOwnRowDrag(const QDropEvent *event) const
{
    if (event->source() == this)
        return true;
    const QStringList types = model()->mimeTypes();
    return !types.isEmpty() && event->mimeData() && event->mimeData()->hasFormat(types.first());
}

void KXMultiActionListWidget::handleItemDragAndDrop(QDropEvent *event)
{
    // Qt's item views remove the dragged rows themselves when a drag ends as a move. Reporting
    // IgnoreAction prevents that, as the row is moved by hand below; accepting the event still
    // marks the drop as handled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    const int rows = count();
    const int source = row(itemAt(m_pressPosition));
    // A list of fewer than two rows is let through even without a source row, so that it can reach
    // the branch below that clears the selection.
    if (rows >= 2 && source < 0)
        return;
    const QPoint point = event->position().toPoint();
    QListWidgetItem *targetItem = itemAt(point);
    const int target = targetItem ? row(targetItem) : -1;
    // Distance in pixels from the top of the row under the pointer: a drop at y 95 on a row whose
    // top is at 80 gives 15. Off the rows, target is -1 and the offset 0.
    const int offset = targetItem ? point.y() - visualItemRect(targetItem).top() : 0;
    const int to = MultiActionSteps::droppedRowIndex(source, target, offset, rows, m_rowHeight);
    if (to < 0) {
        UpDateDelay();
        if (rows < 2)
            setCurrentItem(nullptr);
        return;
    }
    QListWidgetItem *moving = takeItem(source);
    insertItem(to, moving);
    // Takes the same source and destination as the row move above; different numbers would leave
    // rows and steps out of line.
    swapMultiActionItemData(source, to);
    UpDateDelay();
    setCurrentItem(nullptr);
    // Taking the current row out may already have left no row current; the inspector goes back
    // to the multi-action itself either way.
    announceCurrentStep(-1);
}

// ---- Drags from outside ----------------------------------------------------------------------------

void KXMultiActionListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnRowDrag(event)) {
        QListWidget::dragEnterEvent(event);
        return;
    }
    // Forgets the file of the previous drag. constructDragExternalFileInformation() leaves its
    // outputs untouched when it refuses a text, so without this reset dropEvent() could add the
    // earlier file again.
    m_dragIsFile = false;
    m_dragIsLink = false;
    m_dragFile = FileInformation();
    const QMimeData *mime = event->mimeData();
    bool take = false;
    if (ActionDragData::isCatalogueDrag(mime)) {
        take = ActionDragData::catalogueActionData(mime).SupportedInMultiActions;
    } else if (mime) {
        QString text = mime->text();
        take = !text.isEmpty() && text.startsWith(QLatin1String("file:///"))
               && constructDragExternalFileInformation(text, m_dragIsFile, m_dragIsLink, m_dragFile);
    }
    if (take)
        event->acceptProposedAction();
    else
        event->ignore();
}

void KXMultiActionListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (isOwnRowDrag(event)) {
        QListWidget::dragMoveEvent(event);
        return;
    }
    // The content was judged at drag-enter, and Qt sends moves only to a widget that accepted the
    // enter, so it is not examined again.
    event->acceptProposedAction();
}

// Three cases in order: the list's own row, a catalogue action, then a file. A catalogue action is
// read afresh from the MIME data, whereas a file comes from the members filled at drag-enter.
void KXMultiActionListWidget::dropEvent(QDropEvent *event)
{
    if (isOwnRowDrag(event)) {
        handleItemDragAndDrop(event);
        return;
    }
    const QMimeData *mime = event->mimeData();
    if (ActionDragData::isCatalogueDrag(mime)) {
        const ActionDragData::CatalogueEntry entry = ActionDragData::readCatalogueDrag(mime);
        const ActionData action = ActionDragData::catalogueActionData(mime);
        PluginData plugin = PluginData::parsePluginManifest(entry.manifest);
        // Folder and name come from the drag entry and are set after parsing, because parsing
        // replaces the whole record.
        plugin.PluginDirPath = entry.pluginsRoot;
        plugin.PluginName = entry.pluginName;
        if (!action.SupportedInMultiActions) {
            event->ignore();
            return;
        }
        addMultiActionItem(plugin, action, event->position().toPoint());
        event->acceptProposedAction();
        return;
    }
    if (!m_dragIsFile) {
        event->ignore();
        return;
    }
    if (!m_dragFile.filePath.isEmpty()) {
        PluginData plugin;
        ActionData action;
        constructDropExternalActionData(plugin, action, m_dragIsLink, m_dragFile);
        addWholeMultiActionItem(plugin, action, event->position().toPoint());
    }
    event->acceptProposedAction();
}

bool KXMultiActionListWidget::constructDragExternalFileInformation(QString &text, bool &isFile, bool &isLink,
                                                                   FileInformation &info)
{
    const QString path = MultiActionSteps::droppedFilePath(text);
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (file.isFile() || file.isDir()) {
        isFile = true;
        isLink = false;
        info.filePath = path;
        info.sourcePath = path;
        info.targetPath.clear();
        // baseName() stops at the first dot, so "report.final.pdf" is shown as "report".
        info.name = file.baseName();
        return true;
    }
    if (file.isSymLink()) {
        isFile = true;
        isLink = true;
        info.filePath = path;
        info.sourcePath = path;
        info.targetPath = path;
        info.name = file.baseName();
        return true;
    }
    return false;
}

// Fills both records from scratch for the file found at drag-enter; info is also written to, since
// a link gets its icon here. Without a profile manager the ActionID keeps the value it came with.
void KXMultiActionListWidget::constructDropExternalActionData(PluginData &plugin, ActionData &action, bool isLink,
                                                              FileInformation &info)
{
    if (KXProfileManager *store = KXProfileManager::instance())
        action.ActionID = store->getTheUniqueActionID();
    // The path is opened as a file, never run as a command line, whatever the flag says.
    QJsonObject settings{{"path", info.filePath}};
    if (isLink) {
        settings.insert(QStringLiteral("isCmd"), true);
        info.icon = Utilities::getApplicationIcon(info.filePath);
    }
    action.Settings = settings;
    // State indexes States, so 0 selects the single state built here, whose title is the file's
    // display name.
    action.State = 0;
    action.States = QJsonArray{QJsonObject{{"Image", "Images/btn_launch"},
                                           {"MultiActionImage", QString()},
                                           {"Name", QString()},
                                           {"Title", info.name},
                                           {"ShowTitle", true}}};
    action.Icon = QStringLiteral("Images/launch_white");
    action.Name = QStringLiteral("Open");
    action.Tooltip = QStringLiteral("Open an app, file or folder");
    action.UUID = QLatin1String(MultiActionSteps::kOpen);
    action.PropertyInspectorPath.clear();
    action.SupportedInMultiActions = true;

    const QString folderName = QLatin1String(MultiActionSteps::kOpenPluginFolder);
    KXPluginManager *manager = KXPluginManager::existingInstance();
    // Without a plugin manager the manifest and folder path are empty, but the step is still built
    // and the plugin name still set.
    plugin = PluginData::parsePluginManifest(manager ? manager->getPrivatePluginsData().value(folderName)
                                                     : QJsonObject());
    QString pluginsFolder = manager ? manager->getPrivatePluginsPath() : QString();
    // Strips every trailing separator, in either style: "plugins//" becomes "plugins". An empty
    // path ends the loop at once.
    while (pluginsFolder.endsWith(QLatin1Char('/')) || pluginsFolder.endsWith(QDir::separator()))
        pluginsFolder.chop(1);
    plugin.PluginDirPath = QDir::toNativeSeparators(pluginsFolder);
    plugin.PluginName = folderName;
}

// ---- Copy, paste, delete ------------------------------------------------------------------------------

void KXMultiActionListWidget::onTriggeredCopyItemAction()
{
    const int r = currentRow();
    if (!currentItem() || !m_cell)
        return;
    QJsonObject step = m_cell->record().getMultiActionItemData(r);
    // havePasteData() compares the controller with that of the receiving cell, so a step stored
    // without one takes it from the cell it is copied from.
    if (step.value(QLatin1String("Controller")).toString().isEmpty())
        step.insert(QStringLiteral("Controller"), m_cell->record().getController());
    auto *record = new QMimeData;
    record->setObjectName(QLatin1String(kCopyRecordName));
    // The step travels as a property of the QMimeData object, not as a MIME format, so other
    // programs find nothing in it to paste.
    record->setProperty("kxActionData", step);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the record, so it must not be deleted here.
    clipboard->setMimeData(record);
}

// Paste needs a record made by the copy slot, an edited cell with the same controller, and a
// catalogue entry that permits use in multi-actions. The permission is looked up by UUID in the
// installed plugins, not taken from the copied step.
bool KXMultiActionListWidget::havePasteData() const
{
    const QMimeData *record = QApplication::clipboard()->mimeData();
    if (!record || record->objectName() != QLatin1String(kCopyRecordName) || !m_cell)
        return false;
    const ActionData copied = Utilities::QJsonObjectToActionData(record->property("kxActionData").toJsonObject());
    if (m_cell->record().getController() != copied.Controller)
        return false;
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const ActionData entry(plugins.findActionDataFromPluginByUUID(copied.UUID));
    return entry.SupportedInMultiActions || entry.OnlySupportedInMultiActions;
}

void KXMultiActionListWidget::onTriggeredPasteItemAction()
{
    // Checked again because Ctrl+V arrives here without passing through a menu.
    if (!havePasteData())
        return;
    const QMimeData *record = QApplication::clipboard()->mimeData();
    QJsonObject step = record->property("kxActionData").toJsonObject();
    // A fresh ActionID keeps the pasted step distinct from the one it was copied from.
    if (KXProfileManager *store = KXProfileManager::instance())
        step.insert(QStringLiteral("ActionID"), store->getTheUniqueActionID());

    const QString uuid = step.value(QLatin1String("UUID")).toString();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const ActionData entry(plugins.findActionDataFromPluginByUUID(uuid));
    QString image;
    QString name;
    // Icon and name come from the catalogue entry's own default state. With two states, State 1
    // picks the second, while State 2 is out of range and leaves both empty, so the entry's
    // general icon and name are used.
    if (entry.State >= 0 && entry.State < entry.States.size()) {
        const QJsonObject state = entry.States.at(entry.State).toObject();
        image = state.value(QLatin1String("MultiActionImage")).toString();
        name = state.value(QLatin1String("Name")).toString();
    }
    if (image.isEmpty())
        image = entry.Icon;
    if (name.isEmpty())
        name = entry.Name;
    name = KXCellRecord::shownTitle(uuid, name);
    const QString pluginPath = plugins.findPluginPathByUUID(uuid);
    const QString iconPath = pluginPath + QLatin1Char('/') + image;
    const QString text = Utilities::getActionCategory(uuid, pluginPath, KXCoreConfiguration::getCategory(),
                                                      KXCoreConfiguration::getSoftwareUUID())
                         + colon() + name;
    // The subtitle comes from the copied step's state instead, so a title the user edited survives
    // the paste. A state outside the array gives an empty title.
    const int copiedState = step.value(QLatin1String("State")).toInt(0);
    const QJsonArray copiedStates = step.value(QLatin1String("States")).toArray();
    const QString subtitle = KXCellRecord::shownTitle(
        uuid, copiedState >= 0 && copiedState < copiedStates.size()
                  ? copiedStates.at(copiedState).toObject().value(QLatin1String("Title")).toString()
                  : QString());

    // The new step goes in front of the current one, which stays selected: pasting at row 1 moves
    // the old row 1 to row 2. If the cell's step index was 3 it becomes 4; an index of 0 stays.
    if (QListWidgetItem *current = currentItem()) {
        const int r = row(current);
        insertCustomItemWidget(r, step, iconPath, text, subtitle);
        insertMultiActionItemData(r, step);
        setCurrentItem(current);
        // The step the inspector shows moved down by one; its edits must follow it.
        if (m_cell && m_cell->record().getMultiActionItemIndex() >= r)
            m_cell->record().setMultiActionItemIndex(m_cell->record().getMultiActionItemIndex() + 1);
    } else {
        // With nothing selected the step goes to the end, becomes current, and is reported to the
        // cell's runner and the inspector as the step now shown.
        QListWidgetItem *added = addCustomItemWidget(step, iconPath, text, subtitle);
        addMultiActionItemData(step);
        setCurrentItem(added);
        if (m_cell) {
            const int newRow = row(added);
            m_cell->record().setMultiActionItemIndex(newRow);
            m_cell->runner().willAppear();
            m_cell->runner().titleParametersDidChange();
            emit sigMultiActionCurrentItemChanged(newRow, uuid);
        }
    }
    if (isRoutine())
        UpDateDelay();
}

void KXMultiActionListWidget::onTriggeredDeleteItemAction()
{
    QListWidgetItem *current = currentItem();
    if (!current)
        return;
    const int r = row(current);
    if (m_cell) {
        // The plugin hears about the step that goes, whichever step the inspector showed.
        m_cell->record().setMultiActionItemIndex(r);
        emit m_cell->runner().sigWillDisappearForPrivatePluginAction(m_cell->record().getActionUUID(),
                                                                     m_cell->record().getContext());
        m_cell->runner().willDisappear();
    }
    // Selects the row above the deleted one: deleting row 3 selects 2. Deleting row 0 or 1 selects
    // 0, which after deleting row 0 is the former row 1.
    const int next = r <= 1 ? 0 : r - 1;
    removeMultiActionItemData(r);
    // takeItem() hands the item to the caller, so it has to be deleted here.
    delete takeItem(r);

    const QString kind = cellKind();
    // Some kinds of cell keep a step position in their "Index" setting, which has to be adjusted
    // when a step goes. A missing setting reads as 0. The picture is refreshed after the new
    // settings are stored.
    if (m_cell && MultiActionSteps::keepsIndexInRange(kind)) {
        QJsonObject settings = m_cell->record().getThisSettings();
        const int index = settings.value(QLatin1String("Index")).toInt(0);
        settings.insert(QStringLiteral("Index"), MultiActionSteps::indexAfterDelete(index, r));
        m_cell->record().setThisSettings(settings);
        m_cell->picture().tryToStartMotionGraphMovie();
        m_cell->picture().sendThisPixmap();
    }
    UpDateDelay();
    // next is valid only while rows remain; once the last step is gone, the inspector returns to
    // the multi-action itself.
    if (count() > 0) {
        setCurrentRow(next);
        announceCurrentStep(next);
    } else {
        setCurrentItem(nullptr);
        announceCurrentStep(-1);
    }
}
