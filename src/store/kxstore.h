#pragma once

#include "common/packagegate.h"
#include "store/kxstoredownloaditem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QtCefViewWidget;
class QVBoxLayout;
class QWebSocket;
class QWebSocketServer;

// The store window: our store page in a web view, and the local WebSocket server the page
// connects back to. The server listens on the loopback interface only; the page is given a
// per-launch token with the port and must present it when it connects, connections from web
// sites (an Origin other than a local file) are refused, and only the newest accepted
// connection is listened to and answered.
class KXStore : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 56018;
    // Setting that holds the store service's base address (empty: not configured).
    static QString storeServiceKey() { return QStringLiteral("StoreService/BaseUrl"); }

    explicit KXStore(QWidget *parent = nullptr);
    ~KXStore() override;

    bool startListen(quint16 port);
    quint16 getServerPort() const { return m_port; }
    bool isListening() const;
    // What the page must present as the "token" query item of its connection address.
    QString sessionToken() const { return m_token; }

    void loadStore(const QString &section);
    void reloadStore();
    void releaseWebView();
    QString section() const { return m_section; }
    void sendMessage(const QJsonObject &message);

    // The page's file: <program folder>/../Resources/store/page/index.html.
    static QString pageFilePath();
    // The script that connects a loaded page.
    QString connectScript() const;
    // A name the page's address may give an installed item: not empty, not "." or "..", no
    // folder separators.
    static bool isSafeItemName(const QString &name);
    // What a scene package became once imported, said to the user: the scene's name in `folder`
    // (made unique, so neither the item's nor the package's own) and its keypad.
    static QString sceneBecameText(const QString &folder);

    void startDownload(KXStoreDownloadItem item);
    void downloadFinished(const QString &module, const QString &title, const QString &url, const QString &filePath,
                          const QString &savePath);
    QList<KXStoreDownloadItem> pendingDownloads() const { return m_downloads; }

signals:
    void sigPrintLog(const QString &message);
    void sigShowKexora();
    void sigLoadPlugin(const QString &pluginName, const QString &pluginPath);
    void sigUninstallPlugin(const QString &pluginName, const QString &pluginPath);
    void sigLoadIconPack(const QString &iconName, const QString &iconPath);
    void sigUninstallIconPack(const QString &iconName, const QString &iconPath);
    void sigShowRedownloadedPlugin(const QString &pluginName, const QString &pluginPath);
    void sigHideRedownloadedPlugin(const QString &pluginName, const QString &pluginPath);
    void sigUninstallScenes(const QString &scenesName, const QString &scenesPath);
    // A scene from the store became a scene under a name of its own when its keypad had one of
    // the package's name already: `became` says which, and of which keypad.
    void sigSceneInstalled(const QString &title, const QString &became);

public slots:
    // A file the web view downloaded for the page.
    void onViewDownloadComplete(const QString &filePath);

private slots:
    void unPackageFinished(const QString &filePath, const QString &dirName);
    void handleNewConnection();
    void onSocketDisconnected(QWebSocket *socket);
    void onMessageReceived(const QString &message);

private:
    void sendReply(const QString &module, const QString &event, QJsonObject payload, const QString &title);
    bool ask(const QString &logText, const QString &key, const QString &defaultText, const QString &title);
    // The question before an install: the same words for a plugin, an icon pack and a scene.
    bool askToInstall(const QString &logText, const QString &kind, const QString &title);
    bool askQuestion(const QString &logLine, const QString &question);
    void installFlow(const QString &module, const QString &event, const QString &url, const QString &title,
                     const QJsonObject &payload);
    void requestAudioDownload(const QString &module, const QString &url, const QString &title,
                              const QJsonObject &payload);
    void appendDownload(KXStoreDownloadItem item);
    int findByDownloader(const Downloader *downloader) const;
    void finishWithPendingRecord(const QString &filePath);
    void unpackPackage(const QString &module, const QString &title, const QString &url, const QString &filePath,
                       const QString &savePath);
    // A failure of the store's own (no usable file name): logged once and said in the page.
    void reportFailure(const QString &module, const QString &title, const QString &message);
    // The page says why the item was not installed; the log and the window heard it elsewhere.
    void tellPageFailed(const QString &module, const QString &title, const QString &message);
    // A package of the item the gate refused: said in a box and in the page, logged once with
    // the item and the reason.
    void refusePackage(const QString &module, const QString &title, PackageGate::Refusal refused);
    // A download that did not arrive whole (not found, not the file announced, cut short): said
    // in a box and in the page, logged once with the item and the reason.
    void refuseDownload(const KXStoreDownloadItem &record, const QString &reason);
    // A scene package goes through the profile store's import, as a scene file the user opens;
    // it is recorded once it has become a scene. The downloaded package goes either way.
    void importScene(const QString &module, const QString &title, const QString &url, const QString &filePath,
                     const QString &savePath);
    // A fresh folder of its own for a download that is imported from where it lies (a scene),
    // in the store's cache folder; a start after a crash removes one left behind.
    static QString newDownloadFolder();
    static bool isDownloadFolder(const QString &folder);
    // What is installed changed: the page lists it anew, and shows `said` of it until the user
    // puts it away.
    void tellPageInstalled(const QString &module, const QString &title, const QString &said = QString());
    // The page learns the server's port once both the page has loaded and the server listens.
    void tellPagePort();
    // Whether an item the service offers is installed already.
    static bool isOfferedItemInstalled(const QJsonObject &item);
    QJsonObject registrationPayload() const;
    // Asks the configured store service for what it offers and hands the list to the page
    // ("catalogue"), or tells the page that the service did not answer ("catalogueFailed").
    void requestCatalogue(const QString &module);
    // What is installed, built in or not (plugins and icon packs), for the page's list.
    static QJsonArray installedContent();
    // The page's own words in the interface language.
    static QJsonObject pageTexts();

    bool m_destroying = false;
    QPointer<QtCefViewWidget> m_webView;
    QString m_section;
    bool m_reloading = false;
    bool m_pageLoaded = false;
    quint16 m_port = DefaultPort;
    QWebSocketServer *m_server = nullptr;
    QWebSocket *m_client = nullptr;
    QList<KXStoreDownloadItem> m_downloads;
    QVBoxLayout *m_layout = nullptr;
    QString m_token;
    // Files the web view itself downloaded: the only local files the page may name.
    QSet<QString> m_viewDownloads;
};
