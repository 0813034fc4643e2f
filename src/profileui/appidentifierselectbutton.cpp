/*
 * Shows a button whose menu is rebuilt from a list of items each time it opens. setItem and
 * addItem fill two lists alike: a base list, and the shown list that setSelectedItem rebuilds from
 * the base with the current choice put in second place. A left release calls showMenu, which sorts
 * the first group, fills the menu and passes the picked item to choose. From there the choice goes
 * through setSelectedItem and then out as a signal, so a selection set by code stays silent.
 */
#include "profileui/appidentifierselectbutton.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

QList<QString> AppIdentifierSelectButton::appsitems;

namespace {

QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

QString otherText()
{
    return translated("Other...", "其他...");
}

} // namespace

AppIdentifierSelectButton::AppIdentifierSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_menu = new QMenu(this);
    m_menu->setMinimumWidth(160);
    m_menu->setMinimumHeight(height());
    m_menu->setStyleSheet(
        QStringLiteral("QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::separator { height: 2px; } "
                       "QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 3px; } "
                       "QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(61, 61, 61); background-image: url(:/images/arrow_down_icon.png); "
        "background-position: right; background-repeat: no-repeat; border: 1px solid rgb(122, 122, 122); "
        "padding-right: 4px; padding-left: 2px; text-align: left; font-size: 12px; color: white; } "
        "QPushButton:hover { background-color: rgb(71, 71, 71); }"));
}

AppIdentifierSelectButton::~AppIdentifierSelectButton()
{
    // The menu is a child of the button and is deleted with it; here just its actions go.
    m_menu->clear();
}

QString AppIdentifierSelectButton::displayText(const QString &item)
{
    if (item == QLatin1String("*"))
        return translated("DefaultScene", "默认场景");
    if (item.contains(QLatin1Char('/')))
        return Utilities::getApplicationFileName(item);
    return item;
}

void AppIdentifierSelectButton::setItem(const QList<QString> &items)
{
    m_items = items;
    m_baseItems = items;
}

void AppIdentifierSelectButton::addItem(const QString &item)
{
    m_items.append(item);
    m_baseItems.append(item);
}

void AppIdentifierSelectButton::setSelectedItem(const QString &item)
{
    if (item.isEmpty())
        return;
    // Starting again from the base list drops the row inserted for the previous choice.
    m_items = m_baseItems;
    // The first item gets no extra row. Another choice is inserted at index 1 even if the base
    // list holds it too; qMin turns that into index 0 for an empty list.
    if (m_baseItems.isEmpty() || item != m_baseItems.first())
        m_items.insert(qMin(1, int(m_items.size())), item);
    m_currentItem = item;
    setText(displayText(item));
    setToolTip(item);
}

void AppIdentifierSelectButton::SortMenuItemList()
{
    // Only the applications of the first group move: "None", the current item and "Other..."
    // keep their places whatever the language sorts first.
    const int inserted = m_items.size() > m_baseItems.size() ? 1 : 0;
    const int begin = 1 + inserted;
    // The group size counts the leading item. With None, A, B, C, X, Other, a size of 4 and an
    // inserted choice, the list has 7 rows, begin is 2 and end is min(6, 5) = 5, so A, B and C are
    // sorted.
    const int end = qMin(int(m_items.size()) - 1, m_firstGroupSize + inserted);
    if (end - begin < 2)
        return;
    std::sort(m_items.begin() + begin, m_items.begin() + end,
              [](const QString &a, const QString &b) { return displayText(a).localeAwareCompare(displayText(b)) < 0; });
}

void AppIdentifierSelectButton::showMenu()
{
    SortMenuItemList();
    m_menu->clear();
    for (int i = 0; i < m_items.size(); ++i) {
        const QString item = m_items.at(i);
        QAction *action = m_menu->addAction(displayText(item));
        // The raw item travels with the action, because choose compares items and the text may be
        // just a file name.
        action->setData(item);
        // Applications show their own icon, the default profile the application's.
        if (item == QLatin1String("*")) {
            action->setIcon(QIcon(QStringLiteral(":/images/app.png")));
        } else {
            const QPixmap icon = Utilities::getApplicationIcon(item);
            if (!icon.isNull())
                action->setIcon(QIcon(icon));
        }
        // An item listed twice matches twice, and the later row ends up as the default action.
        if (item == m_currentItem)
            m_menu->setDefaultAction(action);
        const bool groupEnds = i == 0 || i == m_firstGroupSize || i == m_items.size() - 2;
        if (groupEnds && i + 1 < m_items.size())
            m_menu->addSeparator();
    }
    m_menu->setMinimumWidth(qMax(160, width()));
    if (QAction *chosen = UiPrompts::execMenu(m_menu, mapToGlobal(QPoint(0, height()))))
        choose(chosen->data().toString());
}

void AppIdentifierSelectButton::choose(const QString &item)
{
    QString value = item;
    // The entry is recognised by its translated text, so the list must hold exactly what otherText
    // returns in the current language.
    if (item == otherText()) {
        // The dialog starts where the user last picked a file, and remembers the new place.
        value = UiPrompts::getOpenFileName(nullptr, translated("SelectApp", "选择应用"), Utilities::getOpenFilePath(),
                                           translated("All", "全部") + QStringLiteral(" (*.desktop);;")
                                               + translated("App", "应用程序") + QStringLiteral(" (*)"));
        if (value.isEmpty())
            return;
        Utilities::saveOpenFilePath(QFileInfo(value).path());
    }
    // Items are compared, not their texts: two programs of one name are two choices.
    if (value == m_currentItem)
        return;
    // Done before the signal, so a slot that asks selectedItem already gets the new value.
    setSelectedItem(value);
    emit sigOptionsChanged(value);
}

void AppIdentifierSelectButton::mousePressEvent(QMouseEvent *event)
{
    // The base class is not called on press or release, so the mouse neither puts the button in
    // its down state nor emits clicked.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void AppIdentifierSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the button cancels the opening.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showMenu();
}
