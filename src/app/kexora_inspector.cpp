#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

// The property inspector under the device view: one panel for the whole run. The cells reach it
// through the wiring of every new device view (kexora_wiring.cpp).

KXPropertyInspectorWidget *Kexora::createPropertyInspector()
{
    m_propertyInspector = new KXPropertyInspectorWidget(this);
    m_propertyInspector->setObjectName(QStringLiteral("propertyInspectorWidget"));
    m_propertyInspector->setFixedHeight(288);
    m_propertyInspector->setMinimumWidth(540);
    m_propertyInspector->setKXDeviceProfileManageWidget(kxDeviceProfileManageWidget);
    return m_propertyInspector;
}

void Kexora::wirePropertyInspector()
{
    if (!m_propertyInspector || !actionCanvasWidget)
        return;
    actionCanvasWidget->setPropertyInspector(m_propertyInspector);
}
