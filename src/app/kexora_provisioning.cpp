#include "app/kexora.h"

#include "app/windowneighbours.h"
#include "common/kxservices.h"
#include "provisioning/kxdefaultprofileinstaller.h"

namespace {

// The default-profile installer does the work.
class InstallerProvisioning final : public DefaultProfileProvisioning
{
public:
    void installFirstStartProfiles() override { KXDefaultProfileInstaller::instance()->importDefaultProfile(); }
    void installModelProfiles(const QString &modelKey, const QString &serialNumber, bool force) override
    {
        KXDefaultProfileInstaller::instance()->importCurrentDefaultProfile(modelKey, serialNumber, force);
    }
};

} // namespace

void Kexora::installProvisioningServices()
{
    static InstallerProvisioning provisioning;
    KXServices::provide<DefaultProfileProvisioning>(&provisioning);
}
