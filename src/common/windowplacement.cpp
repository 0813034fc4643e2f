#include "common/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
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

// Where a window stands with its frame: the frame as the window system knows it now (a window
// manager adds its frame after the window shows, and the widget learns of it only later), around
// the place the widget was given.
QRect frameRect(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isVisible())
        return window->frameGeometry();
    return window->geometry().marginsAdded(handle->frameMargins());
}

// Keeps a window centred on another: again when it takes a new size (a message box lays its
// words out as it shows, and may change its size after that) or gets its frame, and again when
// the other moves, takes a new size or gets its frame (a window manager places and frames a
// window after it shows, a user resizes it). Once the user has moved the window it stays where
// they put it.
class KeptCentred : public QObject
{
public:
    KeptCentred(QWidget *window, QWidget *over)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        follow(over);
    }

    void follow(QWidget *over)
    {
        if (m_over == over)
            return;
        if (m_over)
            m_over->removeEventFilter(this);
        m_over = over;
        if (over)
            over->installEventFilter(this);
        watchHandles();
    }

    void centre()
    {
        // Moving it sends its own events at once.
        if (m_placing)
            return;
        // Standing anywhere but where it was placed lately, it was moved by the user. A window
        // manager that adds its frame later moves the frame, not the window inside it; and it
        // may still report a place asked for before the last one. Until the window is on the
        // screen the user cannot have moved it: a window manager taking it in passes it through
        // places of its own (inside a frame not yet placed, at 0,0).
        if (onScreen() && !m_placements.isEmpty() && !m_placements.contains(m_window->geometry().topLeft()))
            m_movedByUser = true;
        if (m_movedByUser)
            return;
        m_placing = true;
        WindowPlacement::centreOn(m_window, m_over);
        m_placing = false;
        m_centredBy = measures();
        const QPoint placed = m_window->geometry().topLeft();
        if (!m_placements.contains(placed))
            m_placements.append(placed);
        if (m_placements.size() > 8)
            m_placements.removeFirst();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Show || type == QEvent::Resize)) {
            // Before it is drawn at its new size, so that it does not jump.
            watchHandles();
            centre();
        } else if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) {
            if (type == QEvent::Show)
                watchHandles();
            // A frame the window manager puts around a window where it stands comes with no move
            // nor new size; it is there by the time the window is on the screen. Looked at once
            // the window system's events of the change are all in.
            if (!m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] {
                    m_pending = false;
                    if (m_window->isVisible() && !(measures() == m_centredBy))
                        centre();
                });
            }
        }
        return false;
    }

private:
    // What its place follows from: its own frame's size, and where the other stands with its
    // frame.
    struct Measures
    {
        QSize size;
        QRect over;
        bool operator==(const Measures &other) const { return size == other.size && over == other.over; }
    };
    Measures measures() const
    {
        const bool overShown = m_over && m_over->isVisible();
        return {frameRect(m_window).size(), overShown ? frameRect(m_over) : QRect()};
    }

    // On the screen, where the user sees it and may move it.
    bool onScreen() const
    {
        const QWindow *handle = m_window->windowHandle();
        return handle && handle->isExposed();
    }

    // The window system's own windows tell of a frame the widgets learn of later.
    void watchHandles()
    {
        watch(m_windowHandle, m_window->windowHandle());
        watch(m_overHandle, m_over ? m_over->windowHandle() : nullptr);
    }
    void watch(QPointer<QWindow> &watched, QWindow *handle)
    {
        if (watched == handle)
            return;
        if (watched)
            watched->removeEventFilter(this);
        watched = handle;
        if (handle)
            handle->installEventFilter(this);
    }

    QWidget *m_window;
    QPointer<QWidget> m_over;
    QPointer<QWindow> m_windowHandle;
    QPointer<QWindow> m_overHandle;
    QList<QPoint> m_placements;
    Measures m_centredBy;
    bool m_placing = false;
    bool m_pending = false;
    bool m_movedByUser = false;
};

// Centred on `over` (its window), on the screen without one; one keeper per window.
void keepCentred(QWidget *window, QWidget *over)
{
    if (over)
        over = over->window();
    if (over == window)
        over = nullptr;
    KeptCentred *kept = nullptr;
    for (QObject *child : window->children()) {
        if ((kept = dynamic_cast<KeptCentred *>(child)))
            break;
    }
    if (kept)
        kept->follow(over);
    else
        kept = new KeptCentred(window, over);
    kept->centre();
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
    const QPoint centre = ownerShown ? frameRect(owner).center() : area.center();

    // The frame is centred; the window inside it is what is placed, so that a frame the window
    // manager adds later leaves it where it is.
    const QRect frame = frameRect(window);
    const QRect inner = window->geometry();
    QRect placed(QPoint(0, 0), frame.size());
    placed.moveCenter(centre);
    if (area.isValid()) {
        placed.moveRight(qMin(placed.right(), area.right()));
        placed.moveBottom(qMin(placed.bottom(), area.bottom()));
        placed.moveLeft(qMax(placed.left(), area.left()));
        placed.moveTop(qMax(placed.top(), area.top()));
    }
    window->setGeometry(QRect(placed.topLeft() + (inner.topLeft() - frame.topLeft()), inner.size()));
}

void keepCentredOn(QWidget *window, QWidget *opener)
{
    if (!window || !opener)
        return;
    keepCentred(window, opener);
}

void keepOverFrontWindow(QWidget *box)
{
    if (!box || box->parentWidget() || box->isVisible())
        return;
    QWidget *front = frontWindow(box);
    if (front && !front->windowHandle())
        front = nullptr;
    // It stays above that window and centred on it; with no window to stand over, centred on
    // the screen.
    if (front) {
        box->winId();
        if (QWindow *own = box->windowHandle())
            own->setTransientParent(front->windowHandle());
    }
    keepCentred(box, front);
}

void showAt(QWidget *window, const QRect &geometry)
{
    if (!window)
        return;
    if (geometry.isValid()) {
        window->setGeometry(geometry);
        // The widget passes on only a place that changed; the window must name it all the same.
        window->winId();
        if (QWindow *handle = window->windowHandle())
            handle->setPosition(geometry.topLeft());
    }
    window->show();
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
