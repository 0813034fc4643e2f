#include "app/kexora.h"

#include "background/kxriqualbackgroundstyle.h"
#include "provisioning/kxdefaultprofileinstaller.h"

void Kexora::installProvisioningServices()
{
    KXDefaultProfileInstaller *installer = KXDefaultProfileInstaller::instance();
    services().importDefaultProfile = [installer] { installer->importDefaultProfile(); };
    services().importCurrentDefaultProfile = [installer](const QString &modelKey, const QString &serialNumber,
                                                         bool install) {
        installer->importCurrentDefaultProfile(modelKey, serialNumber, install);
    };
    installer->setVideoApplier([](const QString &video, const QString &modelKey, const QString &serialNumber) {
        // The editor only carries the choice over to the device's stored background.
        auto *editor = new KXRiqualBackGroundStyle(nullptr);
        editor->setSelectArea(2);
        editor->InitImage(video);
        editor->onSetDefautFile(modelKey, serialNumber);
        editor->deleteLater();
    });
}
