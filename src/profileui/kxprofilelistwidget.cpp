/*
 * Shows the profiles as rows whose icon path, name and bound applications live in item data roles,
 * which the delegate paints and edits. An edited name goes from the delegate's setModelData()
 * through editorTextChanged() out as a signal. Reordering starts in mousePressEvent(), which notes
 * the pressed row; startDrag() runs the drag, eventFilter() catches the drop, and dropIndex()
 * works out the new row. m_pressRow and m_dragging carry the state between these steps. Menu
 * commands leave as signals, except renaming, which opens the row's editor.
 */
#include "profileui/kxprofilelistwidget.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_json.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>

// Points to the list created last and becomes null by itself when that list is destroyed.
QPointer<KXProfileListWidget> KXProfileListWidget::s_instance;

namespace {

const QString defaultMarkIcon = QStringLiteral(":/images/default.png");
// The offsets in paint() are set for this size: an icon drawn from centre - 13 is centred on the
// row, and one from the right edge - 31 ends just short of it. Change them together.
constexpr int iconSide = 28;

QString noneText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("None"), QStringLiteral("无"));
}

// Drops the placeholder words for "no application" and closes the gaps they leave: {"None", "a",
// "", "b"} gives {"a", "b"}.
QStringList shown(const QList<QString> &appIdentifiers)
{
    QStringList out;
    const QString none = noneText();
    for (const QString &id : appIdentifiers) {
        // The English word may come from profiles saved under another language.
        if (!id.isEmpty() && id != none && id != QLatin1String("None"))
            out.append(id);
    }
    return out;
}

} // namespace

KXProfileListWidget::KXProfileListWidget(QWidget *parent)
    : QListWidget(parent)
{
    s_instance = this;
    // No parent: the menu is a window of its own; the destructor lets it go.
    m_menu = new QMenu();
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::separator { height: 2px; } "
        "QMenu::item { color: white; padding: 6px; } QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Rows move only inside the list; drags from elsewhere find no place to land.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setIconSize(QSize(40, 40));
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows' colours, the alternate ones included, and the scroll bar.
    QFile sheet(QStringLiteral(":/qss/ProfileListWidget.qss"));
    setStyleSheet(sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString());
    installEventFilter(this);
    // Qt sends drops to the viewport and asks the filter installed last first. So eventFilter()
    // gets a drop before the view's own handling can see it.
    viewport()->installEventFilter(this);
    // The list must be the delegate's parent, because setModelData() finds the list through
    // parent() to report a new name.
    setItemDelegate(new KXProfileListWidgetItemDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

KXProfileListWidget::~KXProfileListWidget()
{
    // The actions go at once. The menu itself goes when control returns to the event loop, so it
    // is not destroyed while code of its own may be running.
    m_menu->clear();
    m_menu->deleteLater();
}

KXProfileListWidget *KXProfileListWidget::GetInstance()
{
    return s_instance.data();
}

// Fixes the row named "Keyboard" on these models: it can be neither dragged nor renamed.
// dropIndex() reads the missing drag flag to keep such a row first.
void KXProfileListWidget::applyKeyboardRowRule(QListWidgetItem *item)
{
    if (ModelGroups::isYiflan8ProFamily(Utilities::getCurrentDevice())
        && item->data(NameRole).toString() == QLatin1String("Keyboard"))
        item->setFlags(item->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsEditable));
}

// The item belongs to no list yet; the caller must add or insert it. Its height is m_rowHeight,
// which dropIndex() also uses to find the halves of a row, so the two must agree.
QListWidgetItem *KXProfileListWidget::makeItem(const QString &iconPath, const QString &name)
{
    auto *item = new QListWidgetItem();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(IconRole, iconPath);
    item->setData(NameRole, name);
    // The shown text as well, for keyboard search and accessibility.
    item->setData(Qt::DisplayRole, name);
    // No width of its own: the row takes the list's width, also after the list is resized, so
    // the application icons at its right end stay in view.
    item->setData(Qt::SizeHintRole, QSize(0, m_rowHeight));
    return item;
}

QListWidgetItem *KXProfileListWidget::addCustomItem(const QString &iconPath, const QString &name,
                                                    const QList<QString> &appIdentifiers)
{
    QListWidgetItem *item = makeItem(iconPath, name);
    const QStringList applications = shown(appIdentifiers);
    // The applications take consecutive roles from FirstApplicationRole on; paint() draws the
    // first three.
    for (int i = 0; i < applications.size(); ++i)
        item->setData(FirstApplicationRole + i, applications.at(i));
    applyKeyboardRowRule(item);
    addItem(item);
    return item;
}

// Qt clips the row: a negative one inserts at the top, one past the end appends. An empty
// identifier draws no icon.
QListWidgetItem *KXProfileListWidget::insertCustomItem(int row, const QString &iconPath, const QString &name,
                                                       const QString &appIdentifier)
{
    QListWidgetItem *item = makeItem(iconPath, name);
    item->setData(FirstApplicationRole, appIdentifier);
    insertItem(row, item);
    return item;
}

void KXProfileListWidget::setAppIdentifier(QListWidgetItem *item, const QList<QString> &appIdentifiers)
{
    if (!item)
        return;
    // The old slots are emptied first. Going from {a, b, c} to {d} would otherwise leave the icons
    // of b and c in the row.
    for (int i = 0; i < 3; ++i)
        item->setData(FirstApplicationRole + i, QVariant());
    for (int i = 0; i < appIdentifiers.size(); ++i)
        item->setData(FirstApplicationRole + i, appIdentifiers.at(i));
    viewport()->update();
}

// The delegate calls this after it has stored the name, so a receiver that reads the item already
// sees the new one.
void KXProfileListWidget::editorTextChanged(QListWidgetItem *item, const QString &text)
{
    if (item)
        emit sigProfileNameChanged(item, text);
}

QList<QString> KXProfileListWidget::traverseItems() const
{
    QList<QString> names;
    for (int row = 0; row < count(); ++row)
        names.append(item(row)->data(NameRole).toString());
    return names;
}

void KXProfileListWidget::onTriggeredRenameProfile()
{
    if (QListWidgetItem *item = currentItem()) {
        // The keyboard row may lack this flag, and Qt would refuse to edit it with a warning.
        if (item->flags() & Qt::ItemIsEditable)
            editItem(item);
    }
}

void KXProfileListWidget::onTriggeredDeleteProfile()
{
    emit sigRemoveProfile();
}

// The signal carries no row, so the receiver has to ask the list for it.
void KXProfileListWidget::onTriggeredExportProfile()
{
    emit sigExportProfile();
}

void KXProfileListWidget::showItemMenu(const QPoint &globalPosition)
{
    // Clearing deletes the old actions along with their connections, so one click triggers one
    // call. Building the menu at each opening also makes its texts follow the current language.
    m_menu->clear();
    const auto translated = [](const char *key, const char *text) {
        return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
    };
    connect(m_menu->addAction(translated("Rename", "重命名")), &QAction::triggered, this,
            &KXProfileListWidget::onTriggeredRenameProfile);
    connect(m_menu->addAction(translated("Delete", "删除")), &QAction::triggered, this,
            &KXProfileListWidget::onTriggeredDeleteProfile);
    m_menu->addSeparator();
    connect(m_menu->addAction(translated("Export", "导出")), &QAction::triggered, this,
            &KXProfileListWidget::onTriggeredExportProfile);
    UiPrompts::execMenu(m_menu, globalPosition);
}

void KXProfileListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        const QModelIndex pressed = indexAt(m_pressPosition);
        // A press on empty space stores -1, for which startDrag() finds no item and starts
        // nothing.
        m_pressRow = pressed.isValid() ? pressed.row() : -1;
    }
    QListWidget::mousePressEvent(event);
}

void KXProfileListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu opens on the release, over a row or not; it acts on the current row.
    if (event->button() == Qt::RightButton)
        showItemMenu(event->globalPosition().toPoint());
    QListWidget::mouseReleaseEvent(event);
}

void KXProfileListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the menu on the button's release; the menu key opens it here.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showItemMenu(event->globalPos());
    // Accepted for the mouse as well, so the event does not travel on to the parent widget.
    event->accept();
}

void KXProfileListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (!target.isValid() || target.row() == 0) {
        // Nothing lands on the first row or below the rows: no indicator there.
        event->ignore();
        // Qt paints the drop indicator only in the dragging state. Leaving that state and
        // repainting wipes the line drawn over an earlier row.
        setState(QAbstractItemView::NoState);
        viewport()->update();
        return;
    }
    // The state may have been reset over a forbidden place; without this the indicator would not
    // come back over a valid row.
    setState(QAbstractItemView::DraggingState);
    QListWidget::dragMoveEvent(event);
}

bool KXProfileListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        // Only this list's own row drag moves anything; the standard drop handling never runs,
        // so it neither copies nor removes rows.
        if (m_dragging && drop->source() == this) {
            handleItemDragAndDrop(drop);
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        // The view's own drop handling would have ended the scrolling and the dragging state. As
        // the event stops here, that has to be done by hand.
        stopAutoScroll();
        setState(QAbstractItemView::NoState);
        viewport()->update();
        return true;
    }
    return QListWidget::eventFilter(watched, event);
}

void KXProfileListWidget::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    // The pressed row is the one that moves, whatever else is selected.
    QListWidgetItem *pressed = item(m_pressRow);
    if (!pressed || !(pressed->flags() & Qt::ItemIsDragEnabled))
        return;
    QMimeData *data = mimeData({pressed});
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = visualItemRect(pressed);
    drag->setPixmap(viewport()->grab(rect));
    // Keeps the picture under the mouse where the row was gripped: a press at (50, 130) on a row
    // starting at (0, 120) gives (50, 10).
    drag->setHotSpot(m_pressPosition - rect.topLeft());
    m_dragging = true;
    // exec() returns when the drag is over, and eventFilter() has moved the row by then. The
    // result is not used, because there is no dragged row left to remove.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    m_dragging = false;
}

// Returns the row the item has after the move, counted with the item already taken out, or -1 when
// nothing moves. The target row is the one under the mouse; y is in viewport coordinates.
int KXProfileListWidget::dropIndex(int from, int target, int y) const
{
    // A target of -1 means no row under the mouse. The first row is refused as a target, as in
    // dragMoveEvent().
    if (from < 0 || from >= count() || target < 1 || target >= count() || target == from)
        return -1;
    const int half = m_rowHeight / 2;
    // The target's own place on screen, so that a scrolled list measures the same halves.
    const int top = visualItemRect(item(target)).top();
    int to = -1;
    // Moving up, with a row height of 40, from row 5 to row 2 whose top is at 80: y = 110 gives
    // above = 10, the lower half, so the row lands at 3, below the target. y = 90 gives 30 and row
    // 2. At the very top edge, y = 80, it is 40 and row 1. For direct neighbours only the upper
    // half moves anything.
    if (target < from) {
        const int above = top + m_rowHeight - y; // distance above the target's lower edge
        if (from - target >= 2)
            to = above < half ? target + 1 : (above >= m_rowHeight ? target - 1 : target);
        else if (above > half)
            to = target;
    } else {
        const int below = y - top; // distance below the target's upper edge
        // Moving down from row 1 to row 4, in the lower half the row lands at 4. In the upper half
        // it lands at 3: with row 1 taken out, the old row 4 stands at 3 and is pushed down. For
        // direct neighbours the upper half means staying in place.
        if (below > half)
            to = target;
        else if (target - 1 != from)
            to = target - 1;
    }
    // A first row that cannot be dragged (the keyboard profile) stays first.
    if (to == 0 && !(item(0)->flags() & Qt::ItemIsDragEnabled))
        to = from == 1 ? -1 : 1;
    return to;
}

void KXProfileListWidget::handleItemDragAndDrop(QDropEvent *event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex target = indexAt(position);
    const int from = m_pressRow;
    const int to = dropIndex(from, target.isValid() ? target.row() : -1, position.y());
    if (to < 0)
        return;
    {
        // The row leaves and comes back; the current row is cleared below, once.
        const QSignalBlocker quiet(this);
        // The same item object is put back, so pointers to it, such as the keys of the page's
        // profileItems, stay valid. The blocker silences the list's signals, not the model's, so
        // the view still follows the move.
        QListWidgetItem *moved = takeItem(from);
        insertItem(to, moved);
    }
    m_pressRow = -1;
    // Sent before the current row is cleared, so receivers learn of the new order before the
    // change of the current row reaches them.
    emit sigProfileItemPositionChanged(from, to);
    setCurrentItem(nullptr);
}

KXProfileListWidgetItemDelegate::KXProfileListWidgetItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Icons are looked up and scaled once per identifier and then kept as long as the delegate lives.
// A missing icon is kept as a null pixmap too, so painting does not search for it again and again.
QPixmap KXProfileListWidgetItemDelegate::applicationIcon(const QString &appIdentifier) const
{
    auto found = m_applicationIcons.constFind(appIdentifier);
    if (found != m_applicationIcons.constEnd())
        return found.value();
    const QPixmap icon = appIdentifier == QLatin1String("*") ? QPixmap(defaultMarkIcon)
                                                             : Utilities::getApplicationIcon(appIdentifier);
    const QPixmap scaled = icon.isNull()
                               ? QPixmap()
                               : icon.scaled(iconSide, iconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_applicationIcons.insert(appIdentifier, scaled);
    return scaled;
}

void KXProfileListWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const QString iconPath = index.data(KXProfileListWidget::IconRole).toString();
    const QString name = index.data(KXProfileListWidget::NameRole).toString();
    const QRect row = option.rect;
    const int centre = (row.top() + row.bottom()) / 2;

    painter->save();
    painter->setPen(QColor(230, 230, 230));
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(row, QColor(0, 120, 255));

    // A path that gives no picture leaves the space empty; the name still starts at 40, so the
    // names stay aligned.
    const QPixmap profileIcon(iconPath);
    if (!profileIcon.isNull())
        painter->drawPixmap(QRect(row.left() + 7, centre - 13, iconSide, iconSide), profileIcon);

    // The name has the row up to the bound applications' icons; a row without them keeps no
    // room for them, so a longer name stays on one line.
    int icons = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (!index.data(KXProfileListWidget::FirstApplicationRole + slot).toString().isEmpty())
            icons = slot + 1;
    }
    // Each slot takes 36 pixels, so one, two or three icons reserve 36, 72 or 108. The third icon
    // starts at the right edge - 103, just clear of the name. A gap counts as well: with only the
    // second slot filled, 72 are kept.
    const int reserved = icons == 0 ? 8 : 36 + 36 * (icons - 1);
    const QRect nameRect(QPoint(row.left() + 40, row.top()), QPoint(row.right() - reserved, row.bottom()));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, name);

    // The first bound application is rightmost.
    for (int slot = 0; slot < 3; ++slot) {
        const QString id = index.data(KXProfileListWidget::FirstApplicationRole + slot).toString();
        // An empty slot keeps its place; the icons after it do not move to the right.
        if (id.isEmpty())
            continue;
        const QPixmap icon = applicationIcon(id);
        if (!icon.isNull())
            painter->drawPixmap(QRect(row.right() - 31 - 36 * slot, centre - 13, iconSide, iconSide), icon);
    }
    painter->restore();
}

QWidget *KXProfileListWidgetItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                       const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    auto *editor = new QLineEdit(parent);
    editor->setStyleSheet(QStringLiteral(
        "QLineEdit { color:rgb(230, 230, 230); background-color: rgb(45, 45, 45); border: 1px solid rgb(230, 230, 230); }"));
    return editor;
}

void KXProfileListWidgetItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString name = index.data(KXProfileListWidget::NameRole).toString();
    // The view may call this again while the editor is open. Setting an equal text would lose the
    // cursor position and the selection.
    if (line->text() != name)
        line->setText(name);
}

void KXProfileListWidgetItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                   const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // Blanks around a name are typing slips; a name of blanks alone is no name.
    const QString name = line->text().trimmed();
    // An empty or unchanged name ends the edit without touching the row and without a signal.
    if (name.isEmpty() || name == index.data(KXProfileListWidget::NameRole).toString())
        return;
    // Both roles must change together: the row is painted from NameRole, while keyboard search
    // reads the display text.
    model->setData(index, name, KXProfileListWidget::NameRole);
    model->setData(index, name, Qt::DisplayRole);
    if (auto *list = qobject_cast<KXProfileListWidget *>(parent()))
        list->editorTextChanged(list->itemFromIndex(index), name);
}

void KXProfileListWidgetItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                           const QModelIndex &index) const
{
    Q_UNUSED(index);
    // The left edge lies one pixel before the name, which makes room for the editor's border. On
    // the right the first application icon stays visible: in a row 300 wide the editor covers 220,
    // starting at 39.
    editor->setGeometry(option.rect.adjusted(39, 0, -41, 0));
}
