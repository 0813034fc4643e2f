#include "common/windowplacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {

int area(const QWidget *window)
{
    return window->width() * window->height();
}

// The window the user works in: the active one, else the largest plain window shown (the
// main window, when nothing of the program has the focus).
QWidget *frontWindow(const QWidget *besides)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active != besides && active->isVisible())
        return active;
    QWidget *largest = nullptr;
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown == besides || !shown->isVisible() || shown->windowType() != Qt::Window)
            continue;
        if (!largest || area(shown) > area(largest))
            largest = shown;
    }
    return largest;
}

} // namespace

namespace WindowPlacement {

void centreOn(QWidget *window, const QWidget *opener)
{
    if (!window)
        return;
    // A window never shown nor sized has no size yet: take the one its layout asks for.
    if (!window->testAttribute(Qt::WA_Resized) && !window->isVisible())
        window->adjustSize();
    const QWidget *owner = opener ? opener->window() : nullptr;
    const bool ownerShown = owner && owner != window && owner->isVisible();
    QScreen *screen = ownerShown ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = ownerShown ? owner->frameGeometry().center() : area.center();

    QRect placed(QPoint(0, 0), window->frameGeometry().size());
    placed.moveCenter(centre);
    if (area.isValid()) {
        placed.moveRight(qMin(placed.right(), area.right()));
        placed.moveBottom(qMin(placed.bottom(), area.bottom()));
        placed.moveLeft(qMax(placed.left(), area.left()));
        placed.moveTop(qMax(placed.top(), area.top()));
    }
    window->move(placed.topLeft());
}

void keepOverFrontWindow(QWidget *box)
{
    if (!box || box->parentWidget() || box->isVisible())
        return;
    QWidget *front = frontWindow(box);
    if (!front || !front->windowHandle())
        return;
    // A dialog without a parent is centred on the window it is transient for as it shows; the
    // box's size is only known then.
    box->winId();
    if (QWindow *own = box->windowHandle())
        own->setTransientParent(front->windowHandle());
}

void closeOnEscape(QWidget *window)
{
    if (!window)
        return;
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace WindowPlacement
