#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "device/kxdevicedisplaywidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {


} // namespace

void KXDeviceBackGroundDisplayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        KXServices::get<BackgroundAreaMenus>().showBackgroundMenu(this);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

KXDeviceBackGroundDisplayWidget::KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view)
    : QWidget(parent)
    , m_view(view)
{
}

KXDeviceDisplayWidget *KXDeviceBackGroundDisplayWidget::getDeviceDisplayWidget() const
{
    return m_view.data();
}

void KXDeviceBackGroundDisplayWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The style sheet's frame and ground first, the picture over the whole area.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_image);
    }
}
