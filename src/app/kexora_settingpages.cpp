#include "app/kexora.h"

#include "canvas/kxactioncanvaswidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"
#include "settings/kxsetting.h"
#include "upload/kxuploaddialog.h"

// The settings dialog's Scene page (the profile editor), its Style page (the global key-title
// style) and its boot-logo uploads, which the shared upload dialog follows.

void Kexora::wireSettingPages()
{
    KXSetting *dialog = m_kxSetting;
    if (!dialog)
        return;
    kxProfileEditor = dialog->profileEditor();
    kxProfileConfigurator = dialog->profileConfigurator();

    connect(dialog, &KXSetting::sigCreateProfile, this, &Kexora::onCreateProfile);
    connect(dialog, &KXSetting::sigRenameProfile, this, &Kexora::onRenameProfile);
    connect(dialog, &KXSetting::sigRemoveProfile, this,
            [this](const ProfileInformation &profile, bool) { onRemoveProfile(profile); });
    if (KXDeviceProfileManageWidget *panel = kxDeviceProfileManageWidget) {
        // The editor has stored the bindings; the panel takes the new entry.
        connect(dialog, &KXSetting::sigProfileAppIdentifierChanged, panel,
                &KXDeviceProfileManageWidget::onProfileAppIdentifierChanged);
        connect(dialog, &KXSetting::sigProfileItemPositionChanged, panel,
                &KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence);
        connect(dialog, &KXSetting::sigSwitchProfile, panel,
                qOverload<const QString &, const QString &, QString>(&KXDeviceProfileManageWidget::onSwitchProfile));
        // Opened the way every other road opens the dialog (centred on the window), on its Scene page.
        connect(panel, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget, dialog, [this, dialog] {
            showSettingWindow();
            dialog->openEditProfileWidget();
        });
        connect(panel, &KXDeviceProfileManageWidget::sigUpdateLanguageCombox, dialog,
                &KXSetting::onUpdateLanguageCombox);
    }

    if (KXActionCanvasWidget *canvas = actionCanvasWidget) {
        connect(dialog, &KXSetting::sigFontStyleGlobalChanged, canvas,
                &KXActionCanvasWidget::updateAllAndDeviceDisplayWidget);
        connect(dialog, &KXSetting::sigShowUploadProgressDialog, this,
                [this, canvas](const QString &modelKey, const QString &serialNumber) {
                    if (!m_uploadDialog)
                        return;
                    m_uploadDialog->setCurrentDevice(canvas->getDevice(modelKey, serialNumber).data());
                    m_uploadDialog->show();
                });
    }
    connect(dialog, &KXSetting::sigSetIsPlezel513UpLoad, this, [this](bool twoStage) {
        if (m_uploadDialog)
            m_uploadDialog->isPlezel513Upload = twoStage;
    });
    connect(dialog, &KXSetting::sigCloseUploadProgressDialog, this, [this] {
        if (m_uploadDialog)
            m_uploadDialog->close();
    });
}
