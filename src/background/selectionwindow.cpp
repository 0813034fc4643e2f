#include "background/selectionwindow.h"

#include <QGuiApplication>
#include <QScreen>

SelectionWindow::SelectionWindow(QWidget *deviceView)
    : QWidget(nullptr)
    , m_deviceView(deviceView)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setMouseTracking(true);
}
