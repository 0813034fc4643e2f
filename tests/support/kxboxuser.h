#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

// What a user does to a message box on the screen, on the real box.
namespace KXBoxUser {

enum Way { Escape, TitleBarClose, Click };

// Escape on the keyboard (where the focus is), the title bar's close as the window system hands
// it over (a close event to the box's window), or a click on one of its buttons.
inline void close(QMessageBox *box, Way way, QMessageBox::StandardButton clicked = QMessageBox::Ok)
{
    if (way == Escape) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key_Escape);
    } else if (way == TitleBarClose) {
        QCloseEvent close;
        QCoreApplication::sendEvent(box->windowHandle(), &close);
    } else {
        QTest::mouseClick(box->button(clicked), Qt::LeftButton);
    }
}

// The message box that stands modal on the screen, once it is exposed there; null before.
inline QMessageBox *shownBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
}

} // namespace KXBoxUser
