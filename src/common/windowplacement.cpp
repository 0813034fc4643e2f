#include "common/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

// Keeps a box centred on its window as it takes its size: a message box lays its words out as
// it shows, and may change its size again after that.
class CentredOnResize : public QObject
{
public:
    CentredOnResize(QWidget *box, QWidget *over)
        : QObject(box)
        , m_over(over)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_over && m_over->isVisible())
            WindowPlacement::centreOn(static_cast<QWidget *>(watched), m_over);
        return false;
    }

private:
    QPointer<QWidget> m_over;
};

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

void keepCentredOn(QWidget *window, QWidget *opener)
{
    if (!window || !opener)
        return;
    centreOn(window, opener);
    new CentredOnResize(window, opener->window());
}

void keepOverFrontWindow(QWidget *box)
{
    if (!box || box->parentWidget() || box->isVisible())
        return;
    QWidget *front = frontWindow(box);
    if (!front || !front->windowHandle())
        return;
    // It stays above that window, and is centred on it whenever it takes a new size.
    box->winId();
    if (QWindow *own = box->windowHandle())
        own->setTransientParent(front->windowHandle());
    new CentredOnResize(box, front);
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
