#pragma once

#include <QString>

// What the libraries that own each kind do with content the account installed. Provided once
// (KXServices) by the window's side.
class PurchasedContentLibraries
{
public:
    virtual ~PurchasedContentLibraries() = default;
    // Takes a scene package in (the product `name`); the library owns the file from then on, and
    // tells the user which scene it became.
    virtual void importScene(const QString &packagePath, const QString &name) = 0;
    // Stops the plugin running from parentFolder/folderName before that folder is replaced.
    virtual void stopPlugin(const QString &folderName, const QString &parentFolder) = 0;
    // Forgets the store's cached record of a plugin.
    virtual void forgetPluginRecord(const QString &pluginName) = 0;
    // An animated background arrived (the file in the user's background folder).
    virtual void backgroundInstalled(const QString &filePath) = 0;
};
