#include "canvas/kxactioncanvaswidget.h"

#include "device/kxdevicedisplaywidget.h"

#include <QVBoxLayout>

// The view registry. Views are identified by model key and serial number, compared exactly.

KXDeviceDisplayWidget *KXActionCanvasWidget::createDeviceWidget(const QString &deviceUUID,
                                                                const QString &serialNumber)
{
    auto *view = new KXDeviceDisplayWidget(deviceUUID, serialNumber, this);
    view->initWidget(deviceUUID, 2);
    deviceWidgetList.append(view);
    deviceWidgetLayout->addWidget(view);
    return view;
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getDeviceWidget(QPointer<KXDevice> device) const
{
    if (!device)
        return nullptr;
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDevice() == device)
            return view;
    }
    return nullptr;
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getDeviceWidget(const QString &deviceUUID,
                                                                      const QString &serialNumber) const
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view->getCurrentDeviceUUID() == deviceUUID
            && view->getCurrentDeviceSerialNumber() == serialNumber)
            return view;
    }
    return nullptr;
}

QPointer<KXDevice> KXActionCanvasWidget::getDevice(const QString &deviceUUID,
                                                   const QString &serialNumber) const
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    return view ? view->getCurrentDevice() : nullptr;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getDeviceActionCanvasLabel(
    const QString &deviceUUID, const QString &serialNumber) const
{
    QPointer<KXDeviceDisplayWidget> view = getDeviceWidget(deviceUUID, serialNumber);
    return view ? view->getActionCanvasLabelList() : QList<KXActionCanvasLabel *>();
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getAllActionCanvasLabel() const
{
    QList<KXActionCanvasLabel *> cells;
    for (KXDeviceDisplayWidget *view : deviceWidgetList)
        cells += view->getActionCanvasLabelList();
    return cells;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getCurrentDisplayActionCanvasLabel() const
{
    return currentDisplayWidget ? currentDisplayWidget->getActionCanvasLabelList()
                                : QList<KXActionCanvasLabel *>();
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getCurrentDisplayWidget() const
{
    return currentDisplayWidget;
}

QList<KXDeviceDisplayWidget *> KXActionCanvasWidget::getDeviceWidgetList() const
{
    return deviceWidgetList;
}
