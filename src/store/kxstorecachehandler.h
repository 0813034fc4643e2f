#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

// The record of what was installed from the store ("StoreCache.json" in the store cache folder),
// and for which device models. The file is kept parsed in memory and read again only when it
// changed on disk; an operation that changes it writes it back whole before it returns.
// Kinds: "plugins", "icons", "music", "sounds", "scenes" (a scene's local file is the folder of
// the profile it became).
class KXStoreCacheHandler
{
public:
    KXStoreCacheHandler() = default;

    static QString storeCacheFilePath();
    // The kinds the record keeps, in the order the store lists them.
    static const QStringList &kinds();

    // The kind's records that list the model; every record of the kind for an empty model key.
    static QJsonArray getDownloadedStoreCacheData(const QString &kind, const QString &modelKey);
    static QJsonArray getDownloadedPluginsData(const QString &modelKey);
    static QJsonArray getDownloadedIconsData(const QString &modelKey);
    static QJsonArray getDownloadedMusicData(const QString &modelKey);
    static QJsonArray getDownloadedSoundsData(const QString &modelKey);

    // operation "install" or "uninstall", for the current model.
    static void updateStoreCacheData(const QString &kind, const QString &title, const QString &fileName,
                                     const QString &localFile, const QString &serverFile, const QString &operation);

    static bool isPluginInstall(const QString &title, const QString &fileName);
    static bool isPluginExist(const QString &fileName);
    static bool isIconExist(const QString &name);
    // Whether a scene of that title became a profile that is still there.
    static bool isSceneInstalled(const QString &title);
    // Scenes whose profile was removed since are no longer installed: their records go.
    static void forgetRemovedScenes();
    static bool isDeletePluginDir(const QString &title, const QString &fileName);
    static QStringList getDeviceArrayByPluginName(const QString &fileName);
    static QStringList getDeviceArrayByPluginName2(const QString &fileName);
    static bool isPluginEnabled(const QString &title, const QString &fileName);
    static bool mergeStoreCacheData(const QString &defaultCachePath);
    static bool isDefaultPlugin(const QString &modelKey, const QString &fileName);
    // Always false; removes the plugin's record (file names compared without letter case).
    static bool deletePluginCacheData(const QString &fileName);

    // The edition's default plugin records beside the program.
    static QString defaultPluginsCachePath();
};
