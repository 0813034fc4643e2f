#pragma once

#include <QString>

// The application's one plugin installer, which the Plugins page hands packages (".kxPlugin"
// zips) to: the action list's. Provided once (KXServices) by the window.
class PluginPackageInstaller
{
public:
    virtual ~PluginPackageInstaller() = default;
    // Whether the installer is there to take a package (the action list is made).
    virtual bool isReady() const = 0;
    // Checks, asks about and installs the package; false when it was refused.
    virtual bool install(const QString &packagePath) = 0;
};
