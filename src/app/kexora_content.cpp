#include "app/kexora.h"

#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "canvas/kxactioncanvaswidget.h"

// Purchased content reaches the libraries that own each kind: scenes the profile store
// (PurchasedContentLibraries), plugins the action list (which starts them), key-cap packs the
// current device view through the canvas. Icon packs and keyboard skins are announced by the
// account's signals for the icon library and the settings dialog.

void Kexora::wirePurchasedContent()
{
    if (!m_kxUser || m_purchasedContent)
        return;
    m_purchasedContent = new KXPurchasedContent(this);
    m_kxUser->setContentInstaller(m_purchasedContent);

    // A placed plugin folder is listed and started afresh, an older copy's rows replaced.
    connect(m_kxUser, &KXUser::sigLoadPlugin, this, &Kexora::updatePlugin);
    connect(m_kxUser, &KXUser::sigUpdatePlugin, this, &Kexora::updatePlugin);
    if (actionCanvasWidget)
        connect(m_kxUser, &KXUser::sigAddKeyPadPack, actionCanvasWidget, &KXActionCanvasWidget::sigAddKeyPadPack);
}
