/*
 * Keeps three things in step by row number: the visible rows, the step array in the edited cell's
 * record, and the delay editors lying over the rows. setMultiActionPointer loads a cell, the add
 * methods create a row and store its step, and UpDateDelay rebuilds and fills the editors. The
 * record also holds the index of the current step, which is set before runner events and step
 * signals go out so that they concern the right step. Any change to the order or number of rows
 * has to reach all three.
 */
#include "multiaction/kxmultiactionlistwidget.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "cell/multiactionrunner.h"
#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/utilities_apps.h"
#include "common/utilities_language.h"
#include "common/utilities_safewrite.h"
#include "edition/kxcoreconfiguration.h"
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"
#include "multiaction/multiactionsteps.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <climits>

// Loading the steps into rows, adding steps, storing the step array, the routine's inline delay
// editors and the current step.

namespace {

// Joins a step's category to its name, in the interface language's punctuation.
QString colon()
{
    return LanguageUtilities::instance()->labelColon();
}
const QString kMenuIcon = QStringLiteral(":/images/menu_icon_24.png");
constexpr int kEditorWidth = 80;
constexpr int kEditorHeight = 28;
constexpr int kButtonWidth = 24;
constexpr int kButtonHeight = 16;

const char *const kListStyle =
    "QListWidget { color: rgb(230, 230, 230); background-color: rgb(41, 41, 41); border: none; padding: 0px; }"
    "QScrollBar:vertical { max-width: 10px; min-height: 30px; color: rgb(230, 230, 230);"
    " background: rgb(41, 41, 41); }"
    "QScrollBar::handle:vertical { background: rgb(80, 80, 80); border-radius: 3px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: rgb(80, 80, 80); }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: rgb(41, 41, 41); }";

const char *const kMenuStyle =
    "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
    "QMenu::separator { height: 2px; }"
    "QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }"
    "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
    "QLabel { color: rgb(120, 120, 120); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }";

// Yields the plugin's folder for an action UUID; lookOfStoredStep puts image names behind it.
QString pluginPathOf(const QString &uuid)
{
    return KXServices::get<CellPluginSystem>().findPluginPathByUUID(uuid);
}

QJsonObject manifestActionOf(const QString &uuid)
{
    return KXServices::get<CellPluginSystem>().findActionDataFromPluginByUUID(uuid);
}

// Empty when there is no profile manager yet.
QString newActionId()
{
    KXProfileManager *store = KXProfileManager::instance();
    return store ? store->getTheUniqueActionID() : QString();
}

} // namespace

KXMultiActionListWidget::KXMultiActionListWidget(QWidget *parent)
    : QListWidget(parent)
{
    m_menu = new QMenu(this);
    m_menu->setStyleSheet(QLatin1String(kMenuStyle));

    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setIconSize(QSize(40, 40));

    // The colours are set for all three groups, so the list looks the same when its window is
    // inactive or the list is disabled.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, QColor(38, 38, 38));
        colours.setColor(group, QPalette::Text, QColor(230, 230, 230));
        colours.setColor(group, QPalette::AlternateBase, QColor(38, 38, 38));
    }
    setPalette(colours);
    setAlternatingRowColors(true);
    setStyleSheet(QLatin1String(kListStyle));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);

    // Both are watched because a scroll area's mouse and drop events arrive at its viewport, while
    // key events go to the list itself.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    setItemDelegate(new KXMultiActionListWidgetItemDelegate(this));
    connect(this, &QListWidget::currentItemChanged, this, &KXMultiActionListWidget::onCurrentItemChanged);
    connect(this, &QListWidget::itemPressed, this, &KXMultiActionListWidget::onItemPressed);
    // An empty list says how a step is added; it goes as soon as there is one.
    m_emptyHint = new QLabel(viewport());
    m_emptyHint->setObjectName(QStringLiteral("kxMultiActionEmptyHint"));
    m_emptyHint->setText(LanguageUtilities::instance()->getTranslation(
        QStringLiteral("MultiActionAddStepTips"),
        QStringLiteral("Drag an action from the list on the right here, or double-click it, to add a step.")));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setStyleSheet(QStringLiteral("QLabel { color: rgb(150, 150, 150); background: transparent; }"));
    // The label covers the viewport while the list is empty; letting mouse events through keeps
    // clicks on it reaching the list.
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &KXMultiActionListWidget::updateEmptyHint);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &KXMultiActionListWidget::updateEmptyHint);
    connect(model(), &QAbstractItemModel::modelReset, this, &KXMultiActionListWidget::updateEmptyHint);
    // Called once by hand, since a list that starts empty has sent no model signal yet.
    updateEmptyHint();
    // The editors sit on the viewport, so they follow the rows when the list scrolls.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        for (int i = 0; i < m_delayEditors.size(); ++i)
            placeInlineEditors(i);
    });
}

KXMultiActionListWidget::~KXMultiActionListWidget()
{
    // The model empties itself while the list is taken down: the hint is no longer there to show.
    disconnect(model(), nullptr, this, nullptr);
    m_menu->clear();
}

KXActionCanvasLabel *KXMultiActionListWidget::editedCell() const
{
    return m_cell.data();
}

// Empty without a cell, so callers can compare the result without testing for one first.
QString KXMultiActionListWidget::cellKind() const
{
    return m_cell ? m_cell->record().getThisActionUUID() : QString();
}

bool KXMultiActionListWidget::isRoutine() const
{
    return cellKind() == QLatin1String(MultiActionSteps::kRoutine);
}

// ---- Loading -------------------------------------------------------------------------------------

void KXMultiActionListWidget::setMultiActionPointer(QObject *cell)
{
    // The cell let go of addresses its own action again.
    if (m_cell && m_cell != cell)
        m_cell->record().setMultiActionItemIndex(-1);
    // Null, or an object of another type, leaves no cell, and the list simply ends up empty. The
    // new cell is assigned before clear(), because clearing a current row reports step -1, and
    // that report must concern the new cell and not the old one.
    m_cell = qobject_cast<KXActionCanvasLabel *>(cell);
    clear();
    // clear() removes only the items; the editors are children of the viewport and have to be
    // removed separately.
    clearInlineEditors();
    if (!m_cell)
        return;

    const QJsonArray steps = m_cell->record().getMultiActionData();
    for (const QJsonValue &value : steps) {
        const RowLook look = lookOfStoredStep(value.toObject());
        addCustomItemWidget(value.toObject(), look.iconPath, look.text, look.subtitle);
    }
    // Loading selects no step, so the editor starts on the multi-action itself.
    setCurrentItem(nullptr);
    // Adding the rows already created editors, but empty and at x 0. This replaces them with ones
    // that are placed and filled.
    UpDateDelay();
}

// Works out icon, text and subtitle from the stored step, with the plugin's manifest as a fallback
// for the icon. The subtitle comes from the current state's title alone and stays empty without
// one.
KXMultiActionListWidget::RowLook KXMultiActionListWidget::lookOfStoredStep(const QJsonObject &step) const
{
    const QString uuid = step.value(QLatin1String("UUID")).toString();
    const int state = step.value(QLatin1String("State")).toInt(0);
    const QJsonArray states = step.value(QLatin1String("States")).toArray();
    const QString pluginPath = pluginPathOf(uuid);
    const QJsonObject manifestAction = manifestActionOf(uuid);

    QString image;
    QString name;
    RowLook look;
    // With two states, State 1 reads the second one. State 2 or -1 reads none, and the fallbacks
    // below supply the image and the name.
    if (state >= 0 && state < states.size()) {
        const QJsonObject current = states.at(state).toObject();
        image = current.value(QLatin1String("MultiActionImage")).toString();
        name = current.value(QLatin1String("Name")).toString();
        look.subtitle = current.value(QLatin1String("Title")).toString();
    }
    if (image.isEmpty())
        image = manifestAction.value(QLatin1String("Icon")).toString();
    if (name.isEmpty())
        name = step.value(QLatin1String("Name")).toString();
    // A step keeps the names of the language it was made in; its kind's own names read in the
    // interface language.
    name = KXCellRecord::shownTitle(uuid, name);
    look.subtitle = KXCellRecord::shownTitle(uuid, look.subtitle);

    look.iconPath = QDir::toNativeSeparators(pluginPath + QLatin1Char('/') + image);
    look.text = Utilities::getActionCategory(uuid, pluginPath, KXCoreConfiguration::getCategory(),
                                             KXCoreConfiguration::getSoftwareUUID())
                + colon() + name;
    // Whether a plugin counts as removed is asked per device, so the key comes from the cell;
    // without a cell it is empty.
    const QString modelKey = m_cell ? m_cell->record().getCurrentDeviceUUID() : QString();
    if (KXServices::get<CellPluginSystem>().isPluginRemoved(modelKey, uuid)) {
        // A removed plugin replaces the icon and the category, but the step keeps its own name and
        // subtitle.
        look.iconPath = QStringLiteral(":/images/question_icon.png");
        look.text = QStringLiteral("%1%2%3").arg(
            LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义")), colon(),
            name);
    }
    return look;
}

QString KXMultiActionListWidget::categoryOf(const PluginData &plugin, const QString &actionUUID) const
{
    // The application's own kinds name their category in the interface language, as the list and
    // the rows of stored and pasted steps do; a plugin's manifest names its own.
    if (!plugin.Category.isEmpty() && !Utilities::isBuiltInCategoryAction(actionUUID))
        return plugin.Category;
    // Also reached when a plugin gives no category of its own.
    return Utilities::getActionCategory(actionUUID, plugin.PluginDirPath + QLatin1Char('/') + plugin.PluginName,
                                        KXCoreConfiguration::getCategory(), KXCoreConfiguration::getSoftwareUUID());
}

// The counterpart of lookOfStoredStep for a step that is not stored yet: everything comes from the
// passed records, and the subtitle is left empty for the caller to fill.
KXMultiActionListWidget::RowLook KXMultiActionListWidget::lookOfNewStep(const PluginData &plugin,
                                                                        const ActionData &action) const
{
    QString image;
    QString name;
    // The same bounds rule as for stored steps: a state number outside the array falls back to the
    // action's own icon and name.
    if (action.State >= 0 && action.State < action.States.size()) {
        const QJsonObject current = action.States.at(action.State).toObject();
        image = current.value(QLatin1String("MultiActionImage")).toString();
        name = current.value(QLatin1String("Name")).toString();
    }
    if (image.isEmpty())
        image = action.Icon;
    if (name.isEmpty())
        name = action.Name;
    name = KXCellRecord::shownTitle(action.UUID, name);
    RowLook look;
    look.iconPath = plugin.PluginDirPath + QLatin1Char('/') + plugin.PluginName + QLatin1Char('/') + image;
    look.text = categoryOf(plugin, action.UUID) + colon() + name;
    return look;
}

// ---- Rows ----------------------------------------------------------------------------------------

QListWidgetItem *KXMultiActionListWidget::addCustomItemWidget(const QJsonObject &step, const QString &iconPath,
                                                              const QString &text, const QString &subtitle)
{
    // The row count is the index behind the last row, so this appends.
    return insertCustomItemWidget(count(), step, iconPath, text, subtitle);
}

// Creates the visible row and its editors only. The step is not stored here; the caller does that
// with addMultiActionItemData or insertMultiActionItemData at the same index.
QListWidgetItem *KXMultiActionListWidget::insertCustomItemWidget(int row, const QJsonObject &step,
                                                                 const QString &iconPath, const QString &text,
                                                                 const QString &subtitle)
{
    Q_UNUSED(step);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(width(), m_rowHeight));
    item->setData(KXMultiActionListWidgetItemDelegate::IconPathRole, iconPath);
    item->setData(KXMultiActionListWidgetItemDelegate::TextRole, text);
    item->setData(KXMultiActionListWidgetItemDelegate::SubtitleRole, subtitle);
    item->setData(KXMultiActionListWidgetItemDelegate::MenuIconRole, kMenuIcon);
    // Row -1 goes to the top, and row 9 in a list of three goes to the end. The item must be in
    // the list before its editors are made, because they take their index from row(item).
    insertItem(qBound(0, row, count()), item);
    addInlineEditor(item);
    return item;
}

// ---- Adding ----------------------------------------------------------------------------------------

QJsonObject KXMultiActionListWidget::openAppsSettings() const
{
    // Collects the installed applications for the settings of a new step and writes their icons as
    // files, since the settings can hold only paths.
    const QString folder = KXCellRecord::appsImageFolder();
    if (!QFileInfo::exists(folder))
        Utilities::makeFoldersSafely(folder);
    // The search for applications runs only while the path list is empty; later calls use what it
    // found.
    if (Utilities::pathList().isEmpty())
        Utilities::getApps();
    const Utilities::InstalledApplications apps = Utilities::installedApplications();
    QJsonArray applications;
    for (int i = 0; i < apps.names.size(); ++i) {
        // value(i) gives an empty string when there are fewer paths than names, where at(i) would
        // assert.
        const QString path = apps.paths.value(i);
        const QString image = folder + QLatin1Char('/') + KXCellRecord::appsImageFileName(path);
        // Every application's icon is written, the last one included.
        if (i < apps.images.size())
            Utilities::saveImageSafely(apps.images.at(i), image);
        // The image path is entered even if no icon was written in this call, because its name
        // depends only on the application's path.
        applications.append(QJsonObject{{"name", apps.names.at(i)}, {"path", path}, {"image", image}});
    }
    // Has to come after the loop, when the icons are already on disk.
    Utilities::clearImageList();
    return QJsonObject{{"appId", 0}, {"applications", applications}};
}

// Adds a step at a drop position with fresh settings; whatever settings the passed action carried
// are replaced. A step that must keep its settings goes through addWholeMultiActionItem.
void KXMultiActionListWidget::addMultiActionItem(const PluginData &inPlugin, const ActionData &inAction,
                                                 QPoint dropPoint)
{
    // Working copies: the ID, settings and states change below, while the caller's records stay as
    // they are.
    PluginData plugin = inPlugin;
    ActionData action = inAction;
    // Each added step gets an ID of its own, so the same action can be added twice and still be
    // told apart.
    action.ActionID = newActionId();
    if (action.UUID == QLatin1String(MultiActionSteps::kOpenApps))
        action.Settings = openAppsSettings();
    else
        action.Settings = MultiActionSteps::defaultStepSettings(action.UUID);

    if (m_cell && ActionKinds::pressesAHotkey(action.UUID)
        && cellKind() == QLatin1String(MultiActionSteps::kKnobGroup)) {
        // In a knob group a hotkey step gets a picture chosen for the device. This comes before
        // the look and the JSON are made, so both see the changed state.
        const QString picture = MultiActionSteps::knobHotkeyPicture(m_cell->record().getCurrentDeviceUUID());
        if (!picture.isEmpty()) {
            // The object replaces the whole first state, not just its image. A name or
            // multi-action image in that state is gone, and the row then uses the action's own
            // name and icon.
            const QJsonObject knobState{{"Image", picture}};
            if (action.States.isEmpty())
                action.States.append(knobState);
            else
                action.States.replace(0, knobState);
        }
    }

    const RowLook look = lookOfNewStep(plugin, action);
    const QJsonObject step = Utilities::getActionDataObject(action);
    QListWidgetItem *item = nullptr;
    if (QListWidgetItem *under = itemAt(dropPoint)) {
        // Read before inserting, because the insertion pushes the item under the pointer one row
        // down. Dropping on row 1 of three makes the new step row 1 and the old one row 2; a drop
        // below the last row appends.
        const int r = row(under);
        item = insertCustomItemWidget(r, step, look.iconPath, look.text, QString());
        insertMultiActionItemData(r, step);
    } else {
        item = addCustomItemWidget(step, look.iconPath, look.text, QString());
        addMultiActionItemData(step);
    }
    // Making the item current does not announce it: onCurrentItemChanged reports only the loss of
    // a current item. The signal below is therefore sent explicitly.
    setCurrentItem(item);

    if (m_cell) {
        const int newRow = row(item);
        // Set before the two runner calls, which work on whichever step the record points to.
        m_cell->record().setMultiActionItemIndex(newRow);
        m_cell->runner().willAppear();
        m_cell->runner().titleParametersDidChange();
        emit sigMultiActionCurrentItemChanged(newRow, action.UUID);
        applyIndexAfterAdd();
    }
    // The new row's editors are still empty at x 0, and an insertion has moved the rows below it.
    // Other kinds hide their editors and can skip the rebuild.
    if (isRoutine())
        UpDateDelay();
}

// Appends an action with the settings and titles it already carries, changing only its ID. The
// drop position plays no part.
void KXMultiActionListWidget::addWholeMultiActionItem(const PluginData &inPlugin, const ActionData &inAction,
                                                      QPoint point)
{
    Q_UNUSED(point);
    ActionData action = inAction;
    action.ActionID = newActionId();
    const RowLook look = lookOfNewStep(inPlugin, action);
    const QJsonObject step = Utilities::getActionDataObject(action);
    QListWidgetItem *item = addCustomItemWidget(step, look.iconPath, look.text, QString());
    addMultiActionItemData(step);
    setCurrentItem(item);
    if (!m_cell)
        return;

    // The plugin events address the new step, and the inspector follows it.
    const int newRow = row(item);
    m_cell->record().setMultiActionItemIndex(newRow);
    m_cell->runner().willAppear();
    m_cell->runner().titleParametersDidChange();
    applyIndexAfterAdd();
    if (isRoutine())
        UpDateDelay();
    // The row was created without a subtitle, so the title that came with the action is filled in
    // here.
    if (action.State >= 0 && action.State < action.States.size())
        item->setData(KXMultiActionListWidgetItemDelegate::SubtitleRole,
                      action.States.at(action.State).toObject().value(QLatin1String("Title")).toString());
    // Sent last, when the stored step, the record's index and the row's title are all final, so a
    // receiver can read any of them.
    emit sigMultiActionCurrentItemChanged(newRow, action.UUID);
}

// Steps handed over by the surrounding editor come in here and go to the end of the list, with
// their settings kept.
void KXMultiActionListWidget::useAddMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint point)
{
    addWholeMultiActionItem(plugin, action, point);
}

void KXMultiActionListWidget::deleteMultiActionItemData()
{
    onTriggeredDeleteItemAction();
}

// Some kinds keep an "Index" among the cell's own settings that has to suit the number of steps;
// for these it is recalculated after an addition and the picture is sent again. Other kinds are
// left alone.
void KXMultiActionListWidget::applyIndexAfterAdd()
{
    const QString kind = cellKind();
    if (!m_cell || !MultiActionSteps::keepsIndexInRange(kind))
        return;
    // The settings are read, changed in one key and written back, so the cell's other settings
    // survive. A missing index counts as 0.
    QJsonObject settings = m_cell->record().getThisSettings();
    settings.insert(QStringLiteral("Index"),
                    MultiActionSteps::indexAfterAdd(kind, settings.value(QLatin1String("Index")).toInt(0)));
    m_cell->record().setThisSettings(settings);
    m_cell->picture().tryToStopMotionGraphMovie();
    m_cell->picture().sendThisPixmap();
}

// ---- Storing -----------------------------------------------------------------------------------------

// Every new step, whichever way it came (the catalogue, a drop, a paste), is stored with its
// delay, so the page says what its row shows and its run waits.
void KXMultiActionListWidget::addMultiActionItemData(const QJsonObject &step)
{
    if (!m_cell)
        return;
    // The array is a local value, so appending to it changes nothing in the record until it is set
    // again.
    QJsonArray steps = m_cell->record().getMultiActionData();
    steps.append(MultiAction::withStepDelay(step));
    m_cell->record().setMultiActionData(steps);
}

void KXMultiActionListWidget::insertMultiActionItemData(int index, const QJsonObject &step)
{
    if (!m_cell)
        return;
    QJsonArray steps = m_cell->record().getMultiActionData();
    // Clamped in the same way as the visible row, so that row and step get the same index even for
    // a position out of range.
    steps.insert(qBound(0, index, int(steps.size())), MultiAction::withStepDelay(step));
    m_cell->record().setMultiActionData(steps);
}

// Touches only the stored array; the visible row and its editors are the caller's concern. An
// index out of range removes nothing.
void KXMultiActionListWidget::removeMultiActionItemData(int index)
{
    if (!m_cell)
        return;
    QJsonArray steps = m_cell->record().getMultiActionData();
    if (index >= 0 && index < steps.size())
        steps.removeAt(index);
    m_cell->record().setMultiActionData(steps);
}

// Changes the stored order only, and does nothing when both indexes are equal, which spares a
// needless write.
void KXMultiActionListWidget::swapMultiActionItemData(int from, int to)
{
    if (!m_cell || from == to)
        return;
    m_cell->record().setMultiActionData(MultiActionSteps::movedStep(m_cell->record().getMultiActionData(), from, to));
}

// A row that matches no step yields the UUID of the cell's own action, and announceCurrentStep
// relies on this when no step is selected. Without a cell the result is empty.
QString KXMultiActionListWidget::getItemActionUUID(int row) const
{
    if (!m_cell)
        return QString();
    const QJsonArray steps = m_cell->record().getMultiActionData();
    if (row >= 0 && row < steps.size())
        return steps.at(row).toObject().value(QLatin1String("UUID")).toString();
    return m_cell->record().getActionData().UUID;
}

// ---- Delays ----------------------------------------------------------------------------------------

void KXMultiActionListWidget::clearInlineEditors()
{
    // deleteLater leaves a widget alive until its current event is done. The lists are emptied at
    // once, so an editor awaiting deletion is no longer found in them and cannot write to a step.
    for (QWidget *widget : std::as_const(m_delayEditors))
        widget->deleteLater();
    for (QWidget *widget : std::as_const(m_upButtons))
        widget->deleteLater();
    for (QWidget *widget : std::as_const(m_downButtons))
        widget->deleteLater();
    m_delayEditors.clear();
    m_upButtons.clear();
    m_downButtons.clear();
}

// Lays the editors of one row over it, measured from the right edge of the viewport. Testing one
// editor list is enough, since the three are always filled and cleared together.
void KXMultiActionListWidget::placeInlineEditors(int row)
{
    if (row < 0 || row >= m_delayEditors.size() || row >= count())
        return;
    const QRect rect = visualItemRect(item(row));
    // For a row at 100 with height 60, the editor sits at 100 + (60 - 28) / 2 = 116, centred in
    // the row.
    const int editorY = rect.top() + (rect.height() - kEditorHeight) / 2;
    const int width = viewport()->width();
    // In a viewport 500 wide the editor starts at 350 and ends at 430, and the buttons follow at
    // 436. The down button starts 12 below the up button, so its bottom edge meets the editor's.
    m_delayEditors.at(row)->move(width - kEditorWidth - 70, editorY);
    m_upButtons.at(row)->move(width - kButtonWidth - 40, editorY);
    m_downButtons.at(row)->move(width - kButtonWidth - 40, editorY + kEditorHeight - kButtonHeight);
}

// Makes the delay field and its two buttons for a row that is already in the list. They are only
// given a height here; placeInlineEditors moves them to the right edge.
void KXMultiActionListWidget::addInlineEditor(QListWidgetItem *item)
{
    auto *editor = new DelayLineEdit(viewport());
    editor->setStyleSheet(QStringLiteral("background-color: rgb(60, 60, 60); color: white; border: 1px solid gray; "
                                         "padding: 2px;"));
    editor->setFixedSize(kEditorWidth, kEditorHeight);
    auto makeButton = [this](const QString &picture) {
        auto *button = new QPushButton(viewport());
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setIcon(QIcon(QPixmap(picture).scaled(20, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        button->setIconSize(QSize(20, 12));
        return button;
    };
    QPushButton *up = makeButton(QStringLiteral(":/images/MultiUp2.png"));
    QPushButton *down = makeButton(QStringLiteral(":/images/MultiDown2.png"));

    // Rows are inserted anywhere, so the editors go in at the row's own index.
    const int at = qBound(0, row(item), int(m_delayEditors.size()));
    // All three lists receive the new widgets at the same index. If one list slipped, a button
    // would change another step's delay.
    m_delayEditors.insert(at, editor);
    m_upButtons.insert(at, up);
    m_downButtons.insert(at, down);

    const QRect rect = visualItemRect(item);
    const int editorY = rect.top() + (rect.height() - kEditorHeight) / 2;
    editor->move(0, editorY);
    up->move(0, editorY);
    down->move(0, editorY + kEditorHeight - kButtonHeight);
    editor->show();
    up->show();
    down->show();

    // Only the user's own typing writes; filling the editors in stores nothing.
    connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString &text) {
        // The row is looked up at each event and not captured, because an insertion above it
        // changes the number. For an editor no longer listed it is -1, which WriteDelayJson
        // ignores.
        const int r = int(m_delayEditors.indexOf(editor));
        bool ok = false;
        const int value = text.toInt(&ok);
        // Text that is not a whole number, such as an emptied field, is stored as 0.
        WriteDelayJson(r, ok ? value : 0);
    });
    connect(up, &QPushButton::clicked, this, [this, up] {
        const int r = int(m_upButtons.indexOf(up));
        // Needed here, unlike in the typing handler, because the index is used on the editor list
        // before WriteDelayJson can reject it.
        if (r < 0)
            return;
        const int value = MultiActionSteps::raisedDelay(m_delayEditors.at(r)->text());
        m_delayEditors.at(r)->setText(QString::number(value));
        // setText does not emit textEdited, so the new value has to be stored explicitly.
        WriteDelayJson(r, value);
    });
    connect(down, &QPushButton::clicked, this, [this, down] {
        const int r = int(m_downButtons.indexOf(down));
        if (r < 0)
            return;
        const int value = MultiActionSteps::loweredDelay(m_delayEditors.at(r)->text());
        m_delayEditors.at(r)->setText(QString::number(value));
        WriteDelayJson(r, value);
    });

    // Only a routine shows the inline delays. Other kinds still get the widgets, hidden, so the
    // lists keep one entry per row.
    if (m_cell && !isRoutine()) {
        editor->hide();
        up->hide();
        down->hide();
    }
}

// Discards all editors and makes them anew, one per row, then fills them from the stored steps.
// Call it after the rows and the array agree; it reads both by the same index.
void KXMultiActionListWidget::UpDateDelay()
{
    clearInlineEditors();
    for (int i = 0; i < count(); ++i) {
        addInlineEditor(item(i));
        placeInlineEditors(i);
    }
    if (!m_cell)
        return;
    // Each editor shows what the run waits; a step an older file keeps without a delay shows the
    // default, which it waits too. Filling the editors in stores nothing.
    const QJsonArray steps = m_cell->record().getMultiActionData();
    // The loop stops at the shorter of the two, so neither a step without a row nor a row without
    // a step is accessed.
    for (int i = 0; i < steps.size() && i < m_delayEditors.size(); ++i)
        m_delayEditors.at(i)->setText(QString::number(MultiAction::stepDelay(steps.at(i).toObject())));
}

// Stores a delay in the settings of one step. The row test also catches the -1 that a lookup gives
// for an editor no longer in the list.
void KXMultiActionListWidget::WriteDelayJson(int row, int delay)
{
    if (!m_cell || row < 0 || row >= m_cell->record().getMultiActionData().size())
        return;
    // Only the "delay" key is replaced; the step's other settings are written back unchanged.
    QJsonObject settings = m_cell->record().getMultiActionItemSettingsData(row);
    settings.insert(QStringLiteral("delay"), delay);
    m_cell->record().setMultiActionItemSettingsData(settings, row);
}

void KXMultiActionListWidget::updateEmptyHint()
{
    // The hint has no layout, so its size is set here: a viewport 400 wide leaves it 352, with 24
    // free on each side.
    m_emptyHint->setGeometry(viewport()->rect().adjusted(24, 0, -24, 0));
    m_emptyHint->setVisible(count() == 0);
}

void KXMultiActionListWidget::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    updateEmptyHint();
    // The editors are measured from the right edge, so a new width moves every one of them.
    for (int i = 0; i < m_delayEditors.size(); ++i)
        placeInlineEditors(i);
}

// ---- The current step -----------------------------------------------------------------------------

void KXMultiActionListWidget::announceCurrentStep(int row)
{
    // Without a cell there is no record to point at a step, and nothing is announced.
    if (!m_cell)
        return;
    // The record changes before the signal, so a receiver that reads the cell already finds the
    // new step.
    m_cell->record().setMultiActionItemIndex(row);
    // A negative row is reported unchanged, but its UUID is looked up past the last step, which
    // yields the cell's own action. Deselecting thus puts the multi-action itself back into view.
    emit sigMultiActionCurrentItemChanged(row, getItemActionUUID(row < 0 ? INT_MAX : row));
}

// Reacts to a press and not to a change of row, so pressing the step that is already current
// announces it again.
void KXMultiActionListWidget::onItemPressed(QListWidgetItem *item)
{
    if (item) {
        const int r = row(item);
        if (m_cell)
            m_cell->record().setMultiActionItemIndex(r);
        emit sigMultiActionCurrentItemChanged(r, getItemActionUUID(r));
    } else {
        announceCurrentStep(-1);
    }
}

// Reports only that no row is current any more. A row that becomes current is announced by
// whatever caused it, the press handler or the add methods, which avoids a second signal for the
// same step.
void KXMultiActionListWidget::onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(previous);
    viewport()->update();
    if (!current)
        announceCurrentStep(-1);
}

// Updates only the text shown in the row; the stored step is not written. item(row) is null for a
// row that does not exist, so -1 has no effect.
void KXMultiActionListWidget::setMultiActionTitle(const QString &title, int row)
{
    if (QListWidgetItem *it = item(row))
        it->setData(KXMultiActionListWidgetItemDelegate::SubtitleRole, title);
}
