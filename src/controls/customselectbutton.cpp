/*
 * Keeps a list of texts and a menu with one action for each, position for position, so an index
 * means the same in both. The list methods change the two together, and setDefaultItem moves text
 * and index silently. showMenu takes the user's pick from the menu and is the one place that emits
 * sigIndexChanged.
 */
#include "controls/customselectbutton.h"

#include "common/uiprompts.h"
#include "common/selectbuttonlook.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

CustomSelectButton::CustomSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_mark = SelectButtonLook::selectionMark();
    // As a child of the button, the menu is deleted with it.
    m_menu = new QMenu(this);
    m_menu->setMinimumSize(160, height());
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(false, true));
    setStyleSheet(SelectButtonLook::buttonStyle(false));
}

CustomSelectButton::~CustomSelectButton()
{
    m_menu->clear();
}

void CustomSelectButton::setItems(const QStringList &items)
{
    QStringList texts = items;
    // A repeated text keeps its first place: A, B, A becomes A, B, with B at index 1.
    texts.removeDuplicates();
    m_items = texts;
    m_menu->clear();
    for (const QString &text : std::as_const(m_items))
        m_menu->addAction(text);
}

QStringList CustomSelectButton::getItems() const
{
    return m_items;
}

// Writes index only on success, so the caller's value survives a failed search.
bool CustomSelectButton::existItem(const QString &text, int &index) const
{
    const int found = int(m_items.indexOf(text));
    if (found < 0)
        return false;
    index = found;
    return true;
}

void CustomSelectButton::setDefaultItem(const QString &text)
{
    int index = -1;
    if (!existItem(text, index))
        return;
    setText(text);
    m_currentIndex = index;
}

void CustomSelectButton::setDefaultItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    setText(m_items.at(index));
    m_currentIndex = index;
}

QString CustomSelectButton::getDefaultItem() const
{
    return text();
}

int CustomSelectButton::getDefaultItemIndex() const
{
    return m_currentIndex;
}

void CustomSelectButton::insertItem(int index, const QString &text)
{
    // An index at or past the end appends; a negative one becomes 0 below.
    if (index >= m_items.size()) {
        m_items << text;
        m_menu->addAction(text);
        return;
    }
    index = qMax(0, index);
    m_items.insert(index, text);
    auto *action = new QAction(text, m_menu);
    // The new action goes in front of the one now at index, which matches what insert() did to the
    // list.
    m_menu->insertAction(m_menu->actions().value(index), action);
}

void CustomSelectButton::removeItem(const QString &text)
{
    int index = -1;
    if (m_items.isEmpty() || !existItem(text, index))
        return;
    m_items.removeAt(index);
    if (QAction *action = m_menu->actions().value(index)) {
        m_menu->removeAction(action);
        // removeAction only detaches the action, so one owned by the menu is deleted here.
        if (action->parent() == m_menu)
            delete action;
    }
}

void CustomSelectButton::showMenu()
{
    SelectButtonLook::markCurrent(m_menu, m_currentIndex, text(), m_mark);
    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, SelectButtonLook::belowLeft(this));
    if (!chosen || chosen->text() == text())
        return;
    setText(chosen->text());
    m_currentIndex = int(m_menu->actions().indexOf(chosen));
    emit sigIndexChanged(m_currentIndex);
}

void CustomSelectButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void CustomSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}
