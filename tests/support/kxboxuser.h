#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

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

// Closes the next message box that stands on the screen, once it is there, as the user does;
// `seen` is handed the box first. For a box that runs its own loop where the test waits.
class WhenShown
{
public:
    WhenShown(Way way, QMessageBox::StandardButton clicked = QMessageBox::Ok,
              std::function<void(QMessageBox *)> seen = {})
    {
        m_user.setInterval(10);
        QObject::connect(&m_user, &QTimer::timeout, [this, way, clicked, seen] {
            QMessageBox *box = shownBox();
            if (!box)
                return;
            m_user.stop();
            m_closed = true;
            if (seen)
                seen(box);
            close(box, way, clicked);
        });
        m_user.start();
    }
    bool closed() const { return m_closed; }

private:
    QTimer m_user;
    bool m_closed = false;
};

} // namespace KXBoxUser
