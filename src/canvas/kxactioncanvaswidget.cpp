#include "canvas/kxactioncanvaswidget.h"

#include "device/kxdevicedisplaywidget.h"

#include <QVBoxLayout>

// Construction is completed by the canvas core work; this is the least every concern needs:
// the members, the layout that holds the views and the class-wide pointer.

KXActionCanvasWidget *KXActionCanvasWidget::thisWidgetIntaface = nullptr;

KXActionCanvasWidget::KXActionCanvasWidget(QWidget *parent)
    : QWidget(parent)
    , mainWindow(parent)
{
    thisWidgetIntaface = this;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignCenter);
    deviceWidgetLayout = new QVBoxLayout;
    deviceWidgetLayout->setContentsMargins(0, 0, 0, 0);
    deviceWidgetLayout->setSpacing(0);
    deviceWidgetLayout->setAlignment(Qt::AlignCenter);
    outer->addLayout(deviceWidgetLayout, 1);
}

KXActionCanvasWidget::~KXActionCanvasWidget()
{
    if (thisWidgetIntaface == this)
        thisWidgetIntaface = nullptr;
}

void KXActionCanvasWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
