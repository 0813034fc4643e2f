#pragma once

#include "app/windowneighbours.h"
#include "common/kxservices.h"

#include <QList>
#include <QString>
#include <QStringList>

// The neighbours a window made without the program's start asks for: no firmware check runs and
// no default profile is installed; each request is recorded. Provided for as long as it lives;
// reset() forgets the records and provides it again.
class KXWindowNeighboursStandIn final : public BackgroundFirmwareCheck, public DefaultProfileProvisioning
{
public:
    struct ModelProfiles
    {
        QString modelKey;
        QString serialNumber;
        bool force = false;
    };

    KXWindowNeighboursStandIn() { provideAll(); }
    ~KXWindowNeighboursStandIn() override
    {
        KXServices::withdraw<BackgroundFirmwareCheck>(this);
        KXServices::withdraw<DefaultProfileProvisioning>(this);
    }
    KXWindowNeighboursStandIn(const KXWindowNeighboursStandIn &) = delete;
    KXWindowNeighboursStandIn &operator=(const KXWindowNeighboursStandIn &) = delete;

    void reset()
    {
        firmwareChecks.clear();
        firstStartInstalls = 0;
        modelProfiles.clear();
        provideAll();
    }

    void check(const QString &modelKey, const QString &firmwareVersion) override
    {
        firmwareChecks.append({modelKey, firmwareVersion});
    }
    void installFirstStartProfiles() override { ++firstStartInstalls; }
    void installModelProfiles(const QString &modelKey, const QString &serialNumber, bool force) override
    {
        modelProfiles.append({modelKey, serialNumber, force});
    }

    // Model key and firmware version of each check.
    QList<QStringList> firmwareChecks;
    int firstStartInstalls = 0;
    QList<ModelProfiles> modelProfiles;

private:
    void provideAll()
    {
        KXServices::provide<BackgroundFirmwareCheck>(this);
        KXServices::provide<DefaultProfileProvisioning>(this);
    }
};
