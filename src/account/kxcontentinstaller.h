#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class KXUser;

// What the account hands to the installation of purchased content: the account decides what
// to fetch; the installer downloads, installs and reports through the account's signals.
class KXContentInstaller
{
public:
    virtual ~KXContentInstaller() = default;

    // Fetches and installs one product (update: an installed item is replaced).
    virtual void startDownload(KXUser *user, const QString &tag, const QString &productId, const QString &name,
                               const QString &downloadAddress, bool isUpdate) = 0;
    virtual void cancelDownload(KXUser *user, const QString &productId, const QString &downloadFile) = 0;
    virtual void cancelAllDownloads(KXUser *user) = 0;

    // The folder where the product of a tag and download address is installed; empty for kinds
    // that are not looked up. The account's own rule serves when this returns a null string.
    virtual QString installedFolder(const QString &tag, const QString &downloadAddress) const
    {
        Q_UNUSED(tag)
        Q_UNUSED(downloadAddress)
        return QString();
    }

    // Forgets the store's cached record of a plugin that is about to be reloaded.
    virtual void deletePluginCacheData(const QString &pluginName) = 0;

    // A downloaded scene: check the plugins it needs ("frontPlugin"), and the answer to that check.
    virtual void checkFrontPlugins(KXUser *user, const QJsonObject &product) = 0;
    virtual void onFrontPluginBatch(KXUser *user, const QString &productId, const QJsonArray &data) = 0;
};
