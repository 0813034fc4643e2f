/*
 * Hosts one page of the shared engine profile and turns the engine's events into signals with ids
 * and into overridable hooks. The constructor's order matters: page, settings, query bridge and
 * connections come before the load, so the first document already finds them in place. Window
 * requests go from the page through newWindowPage() to the hooks. Downloads come from the profile,
 * which views share, so each view picks out its own.
 */
#include "cefview/qcefview.h"

#include "cefview/qcefcontext.h"
#include "cefview/qcefquerybridge.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

int nextBrowserId = 1;

QWebEngineProfile *sharedProfile()
{
    // Without a context the deferred graphics context has to be made here, before the engine's
    // first profile is asked for.
    if (QCefContext *context = QCefContext::instance())
        return context->profile();
    QCefContext::createSharedGraphicsContext();
    return QWebEngineProfile::defaultProfile();
}

QUrl urlOf(const QString &url)
{
    if (url.isEmpty())
        return QUrl();
    const QUrl parsed(url);
    // A one-letter scheme is a drive: "C:/a.html" parses with scheme "c" and so is taken as a
    // path, as is "a.html", which is resolved against the working directory.
    if (parsed.scheme().size() > 1)
        return parsed;
    return QUrl::fromLocalFile(QFileInfo(url).absoluteFilePath());
}

} // namespace

// The page asks its view for new windows.
class QCefView::Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, QCefView *view)
        : QWebEnginePage(profile, view)
        , m_view(view)
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType type) override
    {
        // The engine loads the target into the page returned here; null opens no window.
        Q_UNUSED(type)
        return m_view ? m_view->newWindowPage() : nullptr;
    }

private:
    QPointer<QCefView> m_view;
};

QCefView::QCefView(const QString &url, const QCefSetting *setting, QWidget *parent, Qt::WindowFlags flags)
    : QWebEngineView(parent)
    , m_browserId(nextBrowserId++)
{
    if (flags)
        setWindowFlags(flags);
    if (setting)
        m_setting = *setting;
    QWebEngineProfile *profile = sharedProfile();
    auto *page = new Page(profile, this);
    m_setting.applyTo(page);
    setPage(page);
    m_queries = new QCefQueryBridge(page, [this](const QCefQuery &query) {
        emit cefQueryRequest(m_browserId, MainFrameID, query);
    });
    connect(page, &QWebEnginePage::loadingChanged, this, &QCefView::onLoadingChanged);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &QCefView::onDownloadRequested);
    // The engine's page exists from here on.
    QTimer::singleShot(0, this, [this] { emit sigCefBrowserCreated(); });
    // An empty url gives an invalid address, so nothing is loaded. A view made for a new window
    // relies on this, as the engine fills its page.
    const QUrl address = urlOf(url);
    if (address.isValid())
        page->load(address);
}

QCefView::~QCefView() = default;

bool QCefView::executeJavascript(qint64 frameId, const QString &code, const QString &url)
{
    Q_UNUSED(url)
    if (frameId != MainFrameID || !page())
        return false;
    page()->runJavaScript(code);
    return true;
}

bool QCefView::responseQCefQuery(const QCefQuery &query)
{
    // The bridge belongs to the page and goes with it, after which answers are refused.
    return m_queries && m_queries->answer(query);
}

bool QCefView::browserReload()
{
    if (!page())
        return false;
    page()->triggerAction(QWebEnginePage::Reload);
    return true;
}

void QCefView::setAllowDrag(bool allow)
{
    m_allowDrag = allow;
}

void QCefView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_allowDrag) {
        event->ignore();
        return;
    }
    QWebEngineView::dragEnterEvent(event);
}

QCefView *QCefView::onNewBrowser(qint64, const QString &, const QString &, int, const QRect &, QCefSetting &)
{
    return nullptr;
}

bool QCefView::onNewPopup(qint64, const QString &, QString &, int, const QRect &, QCefSetting &, bool &)
{
    return false;
}

void QCefView::onNewDownloadItem(const QSharedPointer<QCefDownloadItem> &, const QString &) {}

void QCefView::onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem> &) {}

void QCefView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    const bool back = history() && history()->canGoBack();
    const bool forward = history() && history()->canGoForward();
    // Each status first gives the loading state, then its own signal; a stopped load has no second
    // one. The 0 in loadStart and the 200 in loadEnd are constants, not read from the engine.
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        emit loadingStateChanged(m_browserId, true, back, forward);
        emit loadStart(m_browserId, MainFrameID, true, 0);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        emit loadingStateChanged(m_browserId, false, back, forward);
        emit loadEnd(m_browserId, MainFrameID, true, 200);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        emit loadingStateChanged(m_browserId, false, back, forward);
        emit loadError(m_browserId, MainFrameID, true, info.errorCode(), info.errorString(), info.url().toString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus: emit loadingStateChanged(m_browserId, false, back, forward); break;
    }
}

void QCefView::onDownloadRequested(QWebEngineDownloadRequest *request)
{
    // Skips downloads of other views' pages and requests that another listener has already
    // accepted or cancelled.
    if (!request || request->page() != page() || request->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    const QSharedPointer<QCefDownloadItem> item(new QCefDownloadItem(request));
    onNewDownloadItem(item, request->suggestedFileName());
    // The hook has to start the item before it returns; one kept for later is cancelled here.
    if (!item->isStarted()) {
        request->cancel();
        return;
    }
    // The item lives while the request reports to it.
    auto report = [this, item] { onUpdateDownloadItem(item); };
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, report);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, report);
}

QWebEnginePage *QCefView::newWindowPage()
{
    QString frameName;
    // A copy, so the hooks can adjust the new window's settings without changing this view's.
    QCefSetting settings = m_setting;
    bool disableJavascript = false;
    if (onNewPopup(MainFrameID, QString(), frameName, 0, QRect(), settings, disableJavascript))
        return nullptr;
    // The frame name that onNewPopup() filled in is passed on, along with any settings it changed.
    QCefView *view = onNewBrowser(MainFrameID, QString(), frameName, 0, QRect(), settings);
    return view ? view->page() : nullptr;
}
