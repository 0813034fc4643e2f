/*
 * Draws one row of the action list per call and, in the same pass, applies a box click the tree
 * has recorded. Each paint reads the row's data roles, publishes the width of the box column on
 * the toggle, then draws background, arrow, icon, text and boxes shifted by that width. The tree's
 * actionStateMap holds the marks: boxes are drawn from it and a completed click writes to it. The
 * new marks come last and go through PluginMarks, so painting can also change what is stored
 * there.
 */
#include "catalogue/kxactiontreewidgetitemdelegate.h"

#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "catalogue/pluginmarks.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>

namespace {

using Tree = KXActionTreeWidget;

// A value other than 0 or 1 gives a null pixmap, for which drawBox draws nothing.
QPixmap boxImage(int value)
{
    if (value == 0)
        return QPixmap(QStringLiteral(":/images/checkin.png"));
    if (value == 1)
        return QPixmap(QStringLiteral(":/images/notcheckin.png"));
    return QPixmap();
}

bool insideBox(const QPoint &press, int bx, int by)
{
    // The borders are exclusive: with bx = 10, presses at x 11 to 25 count, while 10 and 26 do
    // not.
    return bx < press.x() && press.x() < bx + 16 && by < press.y() && press.y() < by + 16;
}

} // namespace

KXActionTreeWidgetItemDelegate::KXActionTreeWidgetItemDelegate(QColor categoryColor, QColor actionColor,
                                                               QObject *parent, KXSearchWidget *searchWidget)
    : QStyledItemDelegate(parent)
    , searchWidget(searchWidget)
    , categoryColor(categoryColor)
    , actionColor(actionColor)
{
}

void KXActionTreeWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    auto *tree = qobject_cast<Tree *>(parent());
    ImagebtnBox *toggle = searchWidget ? searchWidget->toggle : nullptr;
    // The view hands the same painter to row after row, so pen, font and hints must be undone by
    // restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const bool isCategory = index.data(Tree::IsCategoryRole).toBool();
    const QString iconPath = index.data(Tree::IconRole).toString();
    const QString name = index.data(Tree::NameRole).toString();
    QString folderKey = index.data(Tree::PluginFolderRole).toString();
    // A category without a plugin folder keys its marks by its own name.
    if (isCategory && folderKey.isEmpty())
        folderKey = name;

    const bool marking = toggle && toggle->toggleState;
    if (toggle)
        toggle->markColumnWidth = marking ? 25 : 0;
    // All content right of the box column moves by w: the category icon goes from x + 31 to x + 56
    // and the text from x + 66 to x + 91.
    const int w = toggle ? toggle->markColumnWidth : 0;

    const QRect r = option.rect;
    const int x = r.left();
    const int cy = (r.top() + r.bottom()) / 2;
    const bool mouseOver = option.state & QStyle::State_MouseOver;

    // A pending click on a box turns the row's mark over, once.
    const auto completeClick = [&](int bx, int by) {
        // A press outside this row's box leaves the click pending for rows painted later.
        if (!tree || tree->clickedCategoryName.isEmpty() || !insideBox(tree->pressPosition, bx, by))
            return;
        // Cleared before the mark changes, otherwise the next repaint would turn it back.
        tree->clickedCategoryName.clear();
        // A name without an entry reads as 0, so its first click stores 1.
        const int value = tree->actionStateMap[folderKey][name] == 1 ? 0 : 1;
        tree->actionStateMap[folderKey][name] = value;
        if (!isCategory)
            return;
        // A copy, because the loop writes into actionStateMap and could otherwise alter the map it
        // is walking.
        const QMap<QString, int> inner = tree->actionStateMap.value(folderKey);
        for (auto it = inner.constBegin(); it != inner.constEnd(); ++it) {
            for (const QString &actionName : tree->GetNameFromUUID(it.key()))
                tree->actionStateMap[it.key()][actionName] = value;
        }
    };
    const auto drawBox = [&](int bx, int by) {
        // Done before the lookup below, so the box already shows the new value in this pass.
        completeClick(bx, by);
        if (!tree)
            return;
        const QPixmap box = boxImage(tree->actionStateMap[folderKey][name]);
        if (!box.isNull())
            painter->drawPixmap(bx, by, box.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };

    QFont font = painter->font();
    if (isCategory) {
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->fillRect(r, categoryColor);
        painter->setPen(QPen(actionColor, 2));
        painter->drawRect(QRect(QPoint(x - 1, r.top() + 1), QPoint(r.right() + 1, r.bottom() + 1)));
        painter->setPen(QPen(QColor(230, 230, 230), 1));
        // An open category's arrow is the closed one's turned down, so the two never differ in
        // shape (the light down arrow of the drop-downs is a chevron).
        const bool expanded = index.data(Tree::DataRole).toBool();
        QPixmap arrow(mouseOver ? QStringLiteral(":/images/arrow_right_icon.png")
                                : QStringLiteral(":/images/arrow_right_icon_dark.png"));
        if (expanded)
            arrow = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
        if (marking)
            drawBox(x + 7, cy - 7);
        painter->drawPixmap(QRect(x + 7 + w, cy - 7, 16, 16), arrow);
    } else {
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->setPen(QPen(QColor(150, 150, 150), 1));
        painter->fillRect(r, actionColor);
    }

    // A path that fails to load gives a null pixmap: an action falls back to the stock picture, a
    // category goes without an icon.
    QPixmap icon(iconPath);
    if (icon.isNull() && !isCategory)
        icon = QPixmap(QStringLiteral(":/images/CategoryIcon/customplugin.png"));
    if (!icon.isNull()) {
        painter->drawPixmap(isCategory ? QRect(x + w + 31, cy - 11, 24, 24) : QRect(x + w + 33, cy - 9, 20, 20), icon);
    }
    painter->drawText(QRect(QPoint(x + w + 66, r.top()), QPoint(r.right(), r.bottom())),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, name);
    if (!isCategory && marking)
        drawBox(x + 19, cy - 7);

    // New marks of installed plugins: the pointer over a row means the user has seen it.
    const QString group = index.data(Tree::PluginFolderRole).toString();
    // A category keeps its expanded flag in DataRole, which yields no JSON object, so its uuid is
    // empty and markSeen is skipped.
    const QString uuid = index.data(Tree::DataRole).toJsonObject().value(QLatin1String("UUID")).toString();
    // Runs before the isNew check below, so the mark is gone in the very paint that notices the
    // pointer.
    if (mouseOver && !uuid.isEmpty())
        PluginMarks::markSeen(group, uuid);
    if (!index.parent().isValid()) {
        if (index.data(Tree::NewMarkRole).toBool()) {
            const QAbstractItemModel *model = index.model();
            for (int c = 0; c < model->rowCount(index); ++c) {
                const QModelIndex child = model->index(c, 0, index);
                // Filtered children don't count, so the badge never points to an action the list
                // leaves out.
                if (child.data(Tree::FilteredRole).toBool())
                    continue;
                const QString childUUID =
                    child.data(Tree::DataRole).toJsonObject().value(QLatin1String("UUID")).toString();
                if (PluginMarks::isNew(group, childUUID)) {
                    painter->drawPixmap(QRect(r.right() - 46, cy - 9, 36, 18),
                                        QPixmap(QStringLiteral(":/images/NEW.png")));
                    // One unseen child is enough for the badge.
                    break;
                }
            }
        }
    } else if (PluginMarks::isNew(group, uuid)) {
        painter->drawPixmap(
            r.right() - 16, cy - 4,
            QPixmap(QStringLiteral(":/images/blue_.png")).scaled(8, 8, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter->restore();
}
