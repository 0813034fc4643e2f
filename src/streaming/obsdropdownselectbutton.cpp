/*
 * A left-button release on the widget becomes a menu of the stored choices, and the picked entry
 * ends up as the button's text and in the selectChange signal. The choices live in m_operations;
 * the menu is filled from them only when it is about to open. On release the button's text is
 * copied into m_selection, then refreshMenuBar() marks that entry, runs the menu and writes the
 * result back as the text. The text is thus the starting point of each opening: code that sets it
 * also sets which entry gets marked.
 */
#include "streaming/obsdropdownselectbutton.h"

#include "common/uiprompts.h"

#include <QMenu>
#include <QMouseEvent>

OBSDropDownSelectButton::OBSDropDownSelectButton(QWidget *parent)
    : QPushButton(parent)
    , m_selectedIcon(QStringLiteral(":/images/selected.png"))
{
    // Without a parent widget nothing else frees the menu, so the destructor deletes it.
    m_menu = new QMenu(nullptr);
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }QMenu::spearator { height: 2px; }"
        "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 3px 3px 3px 3px; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
    setStyleSheet(QStringLiteral(
        "QPushButton {    background-color: rgb(61, 61, 61);   background-image: url(:/images/arrow_down_icon.png);"
        "   background-origin: content;   background-position: right;   background-repeat: no-repeat;"
        "   border: 1px solid rgb(122, 122, 122);   padding-right: 4px;   padding-left: 2px;   text-align: left;"
        "   font-size: 12px;   color: rgb(255, 255, 255);}QPushButton:hover { background-color: rgb(71, 71, 71); }"));
}

OBSDropDownSelectButton::~OBSDropDownSelectButton()
{
    m_menu->clear();
    delete m_menu;
}

void OBSDropDownSelectButton::insertOBSOperation(const QString &operation)
{
    m_operations.append(operation);
}

void OBSDropDownSelectButton::insertOBSOperation(const QList<QString> &operations)
{
    for (const QString &operation : operations)
        insertOBSOperation(operation);
}

void OBSDropDownSelectButton::removeOBSOperation(const QString &operation)
{
    if (operation.isEmpty())
        return;
    // Only the first match goes, so a name inserted twice stays once. If the removed name is the
    // one shown, the first remaining choice replaces it without a selectChange: removing "A" from
    // "A, B" while "A" is shown leaves "B".
    m_operations.removeOne(operation);
    if (text() == operation)
        setText(m_operations.isEmpty() ? QString() : m_operations.first());
}

void OBSDropDownSelectButton::clearOBSOperation()
{
    m_operations.clear();
}

void OBSDropDownSelectButton::refreshMenuBar()
{
    m_menu->clear();
    for (const QString &operation : qAsConst(m_operations))
        m_menu->addAction(operation);
    const QList<QAction *> actions = m_menu->actions();
    if (!m_selection.isEmpty()) {
        for (QAction *action : actions) {
            if (action->text() == m_selection) {
                action->setIcon(m_selectedIcon);
                m_menu->setDefaultAction(action);
                break;
            }
        }
    } else if (!actions.isEmpty()) {
        m_menu->setDefaultAction(actions.first());
    }
    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
    // A null result, or the entry that was already chosen, emits nothing and leaves m_selection
    // alone.
    if (chosen && chosen->text() != m_selection) {
        m_selection = chosen->text();
        emit selectChange(m_selection);
    }
    setText(m_selection);
}

void OBSDropDownSelectButton::mousePressEvent(QMouseEvent *event)
{
    // The press never reaches the push button: the button takes no pressed look from the mouse.
    if (event->button() != Qt::LeftButton)
        return;
    // Done at the press, so the width is settled before the release opens the menu.
    if (m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void OBSDropDownSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_operations.isEmpty()) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    m_selection = text();
    refreshMenuBar();
}
