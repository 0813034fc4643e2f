#include "app/kexora.h"

#include "provisioning/kxdefaultprofileinstaller.h"

void Kexora::installProvisioningServices()
{
    KXDefaultProfileInstaller *installer = KXDefaultProfileInstaller::instance();
    services().importDefaultProfile = [installer] { installer->importDefaultProfile(); };
    services().importCurrentDefaultProfile = [installer](const QString &modelKey, const QString &serialNumber,
                                                         bool install) {
        installer->importCurrentDefaultProfile(modelKey, serialNumber, install);
    };
}
