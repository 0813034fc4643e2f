#include "common/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

} // namespace WindowPlacement
