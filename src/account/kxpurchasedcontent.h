#pragma once

#include "account/kxcontentinstaller.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Downloader;
class ZipManager;

// Fetches the products the account asks for and installs them into their folders of the
// application data: plugins, icon packs, number key-cap packs and keyboard skins are archives
// unpacked in place, scenes go to the profile store, animated backgrounds and bundles stay as
// files. Progress, results and notices are reported through the account's signals.
//
// An archive is unpacked into a fresh folder beside the installed items first; only an archive
// that holds exactly one item of the kind that was bought replaces the installed one, so a
// broken or hostile download leaves what was there. What a library does with a new item (show a
// plugin, take a scene in) is left to the libraries (PurchasedContentLibraries).
class KXPurchasedContent : public QObject, public KXContentInstaller
{
    Q_OBJECT
public:
    explicit KXPurchasedContent(QObject *parent = nullptr);
    ~KXPurchasedContent() override;

    // The folder of the application data a tag's products go to ("plugins", "icons", ...);
    // empty for a tag that names no product kind.
    static QString kindFolder(const QString &tag);
    // Where a bought bundle lies from its download until the window has opened it
    // (KXUser::sigInstallBundle names the file).
    static QString bundlesFolder();
    // The file name a download address gives: the last segment of its path, without query or
    // fragment. Empty when that is not one plain file name.
    static QString targetFileName(const QString &downloadAddress);
    // The folder name an archive of this file name installs for the tag ("Tool.kxPlugin" for
    // "Tool.kxPlugin.kxplugin", "Pack.kxIconPack" for "Pack.KXICON"); empty for no archive.
    static QString expectedItem(const QString &tag, const QString &fileName);
    // "application_cache.json" in the "data" folder of the application data.
    static QString notificationFile();
    // Records a notice (newest first) and tells the window about it.
    static void saveLocalNotification(KXUser *user, const QString &data, const QString &message, const QString &status,
                                      qint64 timestamp, const QString &title, const QString &type);
    // Tells of an installed item by its folder name (an icon pack, a plugin, a key-cap pack) and
    // the name the user knows it by, as every install of content is told: a tip now and a notice
    // the bell keeps. False for an item of no kind that is told.
    static bool tellInstalled(KXUser *user, const QString &item, const QString &name);
    // Empties the kept notices (the rest of the file stays); nothing is made when there is no
    // file. False when the file could not be written.
    static bool clearLocalNotifications();
    // Notices kept in the file; older ones fall off.
    static constexpr int MaxNotifications = 200;

    bool isRunning(const QString &productId) const { return m_running.contains(productId); }
    // How many byte ranges one download fetches side by side.
    void setRangeParts(int parts) { m_rangeParts = parts; }

    // KXContentInstaller
    void startDownload(KXUser *user, const QString &tag, const QString &productId, const QString &name,
                       const QString &downloadAddress, bool isUpdate) override;
    void cancelDownload(KXUser *user, const QString &productId, const QString &downloadFile) override;
    void cancelAllDownloads(KXUser *user) override;
    QString installedFolder(const QString &tag, const QString &downloadAddress) const override;
    void deletePluginCacheData(const QString &pluginName) override;
    void checkFrontPlugins(KXUser *user, const QJsonObject &product) override;
    void onFrontPluginBatch(KXUser *user, const QString &productId, const QJsonArray &data) override;

    // The login path of the content site for an edition, and the cart address the front-plugin
    // check opens (empty when the site is not configured).
    static QString loginPathFor(const QString &editionKey);
    static QString cartAddress(const QStringList &productIds, const QString &token);

signals:
    // An item is in place (its path), or an install was refused (with the reason).
    void installed(QString productId, QString path);
    void installFailed(QString productId, QString reason);

private:
    struct Running
    {
        QPointer<Downloader> downloader;
        QPointer<KXUser> user;
        QString tag;
        QString name;
        QString address;
        QString finalPath;
        bool isUpdate = false;
    };

    void onCompleted(const QString &productId, const QString &temporaryPath);
    void onFailed(const QString &productId, const QString &reason);
    void unpack(const Running &running, const QString &productId, const QString &archivePath);
    void placeUnpacked(const Running &running, const QString &productId, const QString &staging,
                       const QStringList &items);
    void announceUnpacked(const Running &running, const QString &item, const QString &folder);
    void refuse(const Running &running, const QString &productId, const QString &reason);
    QString runningIdOf(const Downloader *downloader) const;

    QHash<QString, Running> m_running;
    int m_rangeParts = 4;
};
