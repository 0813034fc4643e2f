#include "common/windowpopups.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>> &lists()
{
    static QList<QPointer<QWidget>> marked;
    return marked;
}

} // namespace

namespace WindowPopups {

void closesOnFocusLoss(QWidget *list)
{
    QList<QPointer<QWidget>> &marked = lists();
    marked.removeAll(QPointer<QWidget>());
    if (list && !marked.contains(list))
        marked.append(list);
}

QWidget *open()
{
    // Qt's own pop-ups: menus, combo box lists, pickers made as pop-ups.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    for (const QPointer<QWidget> &list : std::as_const(lists())) {
        if (list && list->isVisible())
            return list;
    }
    return nullptr;
}

} // namespace WindowPopups
