#include "background/kxriqualcaptool.h"

#include <QGuiApplication>
#include <QScreen>

kxriqualCapTool::kxriqualCapTool(QWidget *deviceView)
    : QWidget(nullptr)
    , m_deviceView(deviceView)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setMouseTracking(true);
}
