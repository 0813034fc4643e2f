/*
 * Builds the style sheets for a drop-down button and its menu, and looks after which menu entry is
 * marked as current. The style functions are pure string builders, so the result has to be set on
 * the widget by the caller. The current entry is remembered in the menu itself, as its default
 * action, so nothing is stored here between calls.
 */
#include "common/selectbuttonlook.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace SelectButtonLook {

QString buttonStyle(bool centredText)
{
    // The chevron sits in the right-hand padding, so the text never runs under it.
    return QStringLiteral("QPushButton {    background-color: rgb(61, 61, 61);   "
                          "background-image: url(:/images/arrow_down_icon.png);   background-origin: border;   "
                          "background-position: right;   background-repeat: no-repeat;   "
                          "border: 1px solid rgb(122, 122, 122);   padding-right: 28px;   padding-left: 2px;   "
                          "text-align: %1;   font-size: 12px;   color: rgb(255, 255, 255);}"
                          "QPushButton:hover { background-color: rgb(71, 71, 71); }")
        .arg(centredText ? QStringLiteral("center") : QStringLiteral("left"));
}

QString menuStyle(bool centredItems, bool labelRule)
{
    QString style = QStringLiteral("QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
                                   "QMenu::separator { height: 2px; }"
                                   "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); "
                                   "padding: 3px 3px 3px 3px;%1 }"
                                   "QMenu::item:selected { background-color: rgb(0, 120, 255); }")
                        .arg(centredItems ? QStringLiteral(" text-align: center;") : QString());
    // Added after arg() has filled in the alignment, so this second piece needs no place marker of
    // its own.
    if (labelRule)
        style += QStringLiteral(
            "QMenu::item QLabel { color: palette(window-text); background-color: palette(window); }");
    return style;
}

QIcon selectionMark()
{
    return QIcon(QStringLiteral(":/images/selected.png"));
}

void markCurrent(QMenu *menu, int index, const QString &text, const QIcon &mark)
{
    // The default action tells which entry got the mark last time. Its icon is cleared first, so
    // that two entries do not show the mark at once.
    if (QAction *old = menu->defaultAction())
        old->setIcon(QIcon());
    const QList<QAction *> actions = menu->actions();
    QAction *current = nullptr;
    // An index inside the menu wins over the text: with three entries, index 1 takes the second
    // one whatever text says, while -1 or 3 goes on to the text.
    if (index >= 0 && index < actions.size()) {
        current = actions.at(index);
    } else if (!text.isEmpty()) {
        for (QAction *action : actions) {
            if (action->text() == text) {
                current = action;
                break;
            }
        }
    } else if (!actions.isEmpty()) {
        current = actions.first();
    }
    if (!current)
        return;
    current->setIcon(mark);
    menu->setDefaultAction(current);
}

QPoint belowLeft(const QWidget *button)
{
    return button->mapToGlobal(QPoint(0, 0)) + QPoint(0, button->height());
}

} // namespace SelectButtonLook
