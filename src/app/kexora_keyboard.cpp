#include "app/kexora.h"

#include "account/kxuser.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "keyboard/kxskintransferwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"

// Key-cap skins: the keypads' skin strip goes into each keypad view the canvas makes; the
// keyboards' skin page follows the device the canvas shows and takes in skins the account
// installed. The settings dialog shows the page (keycapSkinPage).

void Kexora::wireKeyboardSkins()
{
    if (!actionCanvasWidget || m_keycapSkinPage)
        return;
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigDeviceViewCreated, this, [](KXDeviceDisplayWidget *view) {
        if (!view || KXSKinTransferWidget::slotKeyPattern(view->getCurrentDeviceUUID()).isEmpty())
            return;
        auto *strip = new KXSKinTransferWidget(view, view);
        view->setKeycapSkinSlots(strip);
    });

    QPointer<KXActionCanvasWidget> canvas(actionCanvasWidget);
    m_keycapSkinPage = new Yiflan8ProKeycapSkinWidget([canvas]() -> KXDevice * {
        QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
        return view ? view->getCurrentDevice().data() : nullptr;
    }, this);
    connect(m_keycapSkinPage, &Yiflan8ProKeycapSkinWidget::sigComboxIdxChanged, actionCanvasWidget,
            &KXActionCanvasWidget::sigComboxIdxChanged);
    connect(actionCanvasWidget, &KXActionCanvasWidget::sigUpdateKeycapSkinWidget, m_keycapSkinPage,
            &Yiflan8ProKeycapSkinWidget::updateKeycapSkinWidget);
    if (m_kxUser)
        connect(m_kxUser, &KXUser::sigAddKeycapSkin, m_keycapSkinPage, &Yiflan8ProKeycapSkinWidget::onAddKeycapSkin);
}
