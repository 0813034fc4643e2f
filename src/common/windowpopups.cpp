#include "common/windowpopups.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Escape hands the keyboard back to where it was when the list opened (the button that opened
// it), and the list closes as it does whenever it loses the keyboard.
class EscapeHandsBack : public QObject
{
public:
    explicit EscapeHandsBack(QWidget *list)
        : QObject(list)
        , m_list(list)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_list)
            return false;
        if (event->type() == QEvent::Show) {
            QWidget *before = QApplication::focusWidget();
            m_before = before && !m_list->isAncestorOf(before) && before != m_list ? before : nullptr;
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (m_before && m_before->isVisible() && m_before->window() == m_list->window())
                m_before->setFocus(Qt::OtherFocusReason);
            else if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            return true;
        }
        return false;
    }

private:
    QWidget *m_list;
    QPointer<QWidget> m_before;
};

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
    if (list && !marked.contains(list)) {
        marked.append(list);
        new EscapeHandsBack(list);
    }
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
