#pragma once

#include "cefview/qcefdownloaditem.h"
#include "cefview/qcefquery.h"
#include "cefview/qcefsetting.h"

#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QSharedPointer>
#include <QString>
#include <QWebEngineView>

class QCefQueryBridge;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWindow;

// A web view of the application: one page in the shared web engine profile, reporting its loads
// with browser and frame ids, running scripts in a frame, and handing popups, new windows and
// downloads to hooks that subclasses override. Only the main frame exists for the hooks and
// scripts (frame id MainFrameID); a page's sub-frames load inside it.
//
// The page's main frame may send queries to the application through its script function
// kexoraQuery({request, onSuccess, onFailure}); each arrives as cefQueryRequest and is answered
// with responseQCefQuery.
class QCefView : public QWebEngineView
{
    Q_OBJECT
public:
    static constexpr qint64 MainFrameID = 0;

    // Loads the url (a local file path or an address) with the settings, or the defaults when
    // null. Views share the profile of the process's web engine context when there is one.
    QCefView(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr,
             Qt::WindowFlags flags = Qt::WindowFlags());
    ~QCefView() override;

    int getBrowserId() const { return m_browserId; }
    // Runs the code in the frame; false when the frame is unknown.
    bool executeJavascript(qint64 frameId, const QString &code, const QString &url);
    bool browserReload();
    void setAllowDrag(bool allow);
    bool allowDrag() const { return m_allowDrag; }
    // Sends the answer of a query that cefQueryRequest handed out back to the page that asked;
    // false when no such query waits (answered before, or not of this view).
    bool responseQCefQuery(const QCefQuery &query);
    // Script dialogs are the engine's own here; nothing is kept to clear.
    void clearJSDialogMap() {}

    // ---- Hooks -------------------------------------------------------------------------------
    // A page opens a new window: the view that hosts it, or null for none.
    virtual QCefView *onNewBrowser(qint64 sourceFrameId, const QString &url, const QString &name, int disposition,
                                   const QRect &rect, QCefSetting &settings);
    // Asked first for every new window; true cancels it. The frame name may be filled in.
    virtual bool onNewPopup(qint64 sourceFrameId, const QString &targetUrl, QString &targetFrameName, int disposition,
                            const QRect &rect, QCefSetting &settings, bool &disableJavascriptAccess);
    // A page starts a download; it is dropped unless the hook starts the item.
    virtual void onNewDownloadItem(const QSharedPointer<QCefDownloadItem> &item, const QString &suggestedName);
    // Progress and end of a started download.
    virtual void onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem> &item);

signals:
    void loadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void loadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString &errorMsg,
                   const QString &failedUrl);
    // Loading began before the browser existed; the engine here makes its page at once, so
    // these come only from subclasses and tests.
    void loadingStateChangedBeforeCefBrowserCreate();
    void loadStartBeforeCefBrowserCreate();
    void sigCefBrowserCreated();
    void nativeBrowserCreated(QWindow *window);
    void draggableRegionChanged(const QRegion &draggableRegion, const QRegion &nonDraggableRegion);
    // The page's main frame sent a query; it waits until responseQCefQuery answers it.
    void cefQueryRequest(int browserId, qint64 frameId, const QCefQuery &query);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onDownloadRequested(QWebEngineDownloadRequest *request);
    QWebEnginePage *newWindowPage();

    class Page;
    friend class Page;

    int m_browserId = 0;
    QPointer<QCefQueryBridge> m_queries;
    bool m_allowDrag = true;
    QCefSetting m_setting;
};
