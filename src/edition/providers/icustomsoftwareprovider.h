#pragma once

#include "edition/providers/customsoftwareinfo.h"

// The compiled-in facts of one edition. Providers hold no data; the registry makes a new one for
// every lookup.
class ICustomSoftwareProvider
{
public:
    virtual CustomSoftwareInfo getInfo() const = 0;
    virtual ~ICustomSoftwareProvider();
};
