#include "profileui/kxprofilelistwidget.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>

namespace {

QString noneText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("None"), QStringLiteral("无"));
}

QStringList shown(const QList<QString> &appIdentifiers)
{
    QStringList out;
    const QString none = noneText();
    for (const QString &id : appIdentifiers) {
        if (!id.isEmpty() && id != none && id != QLatin1String("None"))
            out.append(id);
    }
    return out;
}

} // namespace

KXProfileListWidget::KXProfileListWidget(QWidget *parent) : QListWidget(parent)
{
    m_menu = new QMenu(this);
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::separator { height: 2px; } "
        "QMenu::item { color: white; padding: 6px; } QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setIconSize(QSize(40, 40));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(38, 38, 38));
    colours.setColor(QPalette::AlternateBase, QColor(38, 38, 38));
    colours.setColor(QPalette::Text, QColor(230, 230, 230));
    setPalette(colours);
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListWidget { color: rgb(230, 230, 230); background-color: rgb(45, 45, 45); "
                                 "border: none; padding: 0px; }"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    // An in-place edit ends in itemChanged: it names the row and its new text.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_renaming || !item)
            return;
        const QString name = item->text().trimmed();
        const QString old = item->data(NameRole).toString();
        if (name == old)
            return;
        m_renaming = true;
        if (name.isEmpty()) {
            // An empty name is refused: the row keeps the name it had.
            item->setText(old);
        } else {
            item->setText(name);
            item->setData(NameRole, name);
            emit sigProfileNameChanged(item, name);
        }
        m_renaming = false;
    });
}

void KXProfileListWidget::applyKeyboardRowRule(QListWidgetItem *item)
{
    if (ModelGroups::isYiflan8ProFamily(Utilities::getCurrentDevice())
        && item->data(NameRole).toString() == QLatin1String("Keyboard"))
        item->setFlags(item->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsEditable));
}

QListWidgetItem *KXProfileListWidget::addCustomItem(const QString &iconPath, const QString &name,
                                                    const QList<QString> &appIdentifiers)
{
    m_renaming = true;
    auto *item = new QListWidgetItem(QIcon(iconPath), name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(IconRole, iconPath);
    item->setData(NameRole, name);
    const QStringList applications = shown(appIdentifiers);
    for (int i = 0; i < applications.size() && i < 3; ++i)
        item->setData(FirstApplicationRole + i, applications.at(i));
    applyKeyboardRowRule(item);
    addItem(item);
    m_renaming = false;
    return item;
}

QListWidgetItem *KXProfileListWidget::insertCustomItem(int row, const QString &iconPath, const QString &name,
                                                       const QString &appIdentifier)
{
    m_renaming = true;
    auto *item = new QListWidgetItem(QIcon(iconPath), name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(IconRole, iconPath);
    item->setData(NameRole, name);
    item->setData(FirstApplicationRole, appIdentifier);
    insertItem(row, item);
    m_renaming = false;
    return item;
}

void KXProfileListWidget::setAppIdentifier(QListWidgetItem *item, const QList<QString> &appIdentifiers)
{
    if (!item)
        return;
    m_renaming = true;
    const QStringList applications = shown(appIdentifiers);
    for (int i = 0; i < 3; ++i)
        item->setData(FirstApplicationRole + i, applications.value(i));
    m_renaming = false;
}

void KXProfileListWidget::onTriggeredRenameProfile()
{
    if (QListWidgetItem *item = currentItem()) {
        if (item->flags() & Qt::ItemIsEditable)
            editItem(item);
    }
}

void KXProfileListWidget::onTriggeredDeleteProfile()
{
    emit sigRemoveProfile();
}

void KXProfileListWidget::onTriggeredExportProfile()
{
    emit sigExportProfile();
}

void KXProfileListWidget::showItemMenu(const QPoint &globalPosition)
{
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

void KXProfileListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    showItemMenu(event->globalPos());
}

void KXProfileListWidget::dropEvent(QDropEvent *event)
{
    // Only rows of this list move; files and actions dragged in from elsewhere move nothing.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int from = currentRow();
    QListWidget::dropEvent(event);
    const int to = currentRow();
    if (from >= 0 && to >= 0 && from != to)
        emit sigProfileItemPositionChanged(from, to);
}
