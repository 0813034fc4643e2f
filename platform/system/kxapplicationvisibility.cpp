#include "system/kxapplicationvisibility.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace KXApplicationVisibility {

namespace {

bool hidden = false;
QList<QPointer<QWidget>> hiddenWindows;

// Where the tray takes icons as embedded windows, Qt's tray icon is a top-level widget of ours.
bool isTrayIcon(const QWidget *window)
{
    return window->inherits("QSystemTrayIconSys") || window->objectName() == QLatin1String("QSystemTrayIconSys");
}

} // namespace

void hide()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || isTrayIcon(window))
            continue;
        // Menus and tool tips close by themselves; they are not brought back.
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) {
            window->hide();
            continue;
        }
        hiddenWindows.append(QPointer<QWidget>(window));
        window->hide();
    }
    hidden = true;
}

void unhide()
{
    const QList<QPointer<QWidget>> windows = hiddenWindows;
    hiddenWindows.clear();
    hidden = false;
    for (const QPointer<QWidget> &window : windows) {
        if (window && !window->isVisible())
            window->show();
    }
}

bool isHidden()
{
    return hidden;
}

} // namespace KXApplicationVisibility
