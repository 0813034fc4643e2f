#pragma once

#include "cefview/qcefview.h"
#include "cefview/qtcefdownloadmanager.h"

#include <QPointer>
#include <QRecursiveMutex>
#include <QRegion>

class QScreen;
class QTimer;
class QWindow;

// The application's web view: reloads a page whose loading began before its browser existed,
// keeps a mask that follows its size, titles popups, opens pages that ask for a new browser in
// windows of their own, and saves what its pages download into the application-data folder of
// the file's kind.
class QtCefViewWidget : public QCefView
{
    Q_OBJECT
public:
    QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~QtCefViewWidget() override;

    // Folder below the application data that a download of this suggested name goes to:
    // "plugins", "icons", "profiles", "audio" or "downloads".
    static QString downloadFolderFor(const QString &suggestedName);
    // The full path a download of this suggested name is saved at: only its last path component
    // is used, so a page cannot reach outside the folder.
    static QString downloadTargetFor(const QString &suggestedName);

    QPointer<QtCefDownloadManager> getCefDownloadManager() const { return m_downloadManager; }

    void setLoadStateChangedBeforeCefBrowserCreated(bool changed);
    bool isLoadStateChangedBeforeCefBrowserCreated() const;
    bool isReloadPending() const;

    void updateMask();

    QCefView *onNewBrowser(qint64 sourceFrameId, const QString &url, const QString &name, int disposition,
                           const QRect &rect, QCefSetting &settings) override;
    bool onNewPopup(qint64 sourceFrameId, const QString &targetUrl, QString &targetFrameName, int disposition,
                    const QRect &rect, QCefSetting &settings, bool &disableJavascriptAccess) override;
    void onNewDownloadItem(const QSharedPointer<QCefDownloadItem> &item, const QString &suggestedName) override;
    void onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem> &item) override;

public slots:
    void onScreenChanged(QScreen *screen);
    void onNativeBrowserWindowCreated(QWindow *window);
    void onDraggableRegionChanged(const QRegion &draggableRegion, const QRegion &nonDraggableRegion);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onEarlyLoad();
    void onBrowserCreated();

    QPointer<QWindow> m_nativeBrowserWindow;
    QRegion m_draggableRegion;
    QRegion m_nonDraggableRegion;
    QPointer<QtCefDownloadManager> m_downloadManager;
    mutable QRecursiveMutex m_mutex;
    bool m_loadStateChangedBeforeBrowserCreated = false;
    bool m_browserCreated = false;
    QTimer *m_reloadTimer = nullptr;
};
