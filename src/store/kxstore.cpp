/*
 * Shows the store page from a local file in an embedded browser view and talks to it over a
 * WebSocket server on the loopback address. The page can connect only after the server has a port
 * and the main frame has loaded; whichever happens last makes tellPagePort hand over the port and
 * the token. A connection that brings the token back from a local origin becomes the client that
 * sendMessage writes to. Files the view downloads are matched by name with the pending records in
 * m_downloads and passed on to downloadFinished.
 */
#include "store/kxstore.h"

#include "common/downloader.h"
#include "cefview/qcefsetting.h"
#include "cefview/qtcefviewwidget.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "store/kxstorecachehandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QTimer>

namespace {

QString translated(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

// Pages of our own load from a local file; a browser tab on a web site names its site.
bool isLocalOrigin(const QString &origin)
{
    // A page loaded from a file has an opaque origin, which browsers send as the text "null"; an
    // empty origin means that the client sent none.
    return origin.isEmpty() || origin == QLatin1String("null") || origin.startsWith(QLatin1String("file://"));
}

} // namespace

KXStore::KXStore(QWidget *parent)
    : QWidget(parent)
    , m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMinimumSize(1080, 720);
    setWindowTitle(translated(QStringLiteral("Store"), QStringLiteral("商店")));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // The server has no parent; the destroyed signal schedules its deletion instead, so it still
    // exists while this object's destructor runs.
    m_server = new QWebSocketServer(QStringLiteral("KexoraStoreWebSocketServer"), QWebSocketServer::NonSecureMode);
    connect(this, &QObject::destroyed, m_server, &QObject::deleteLater);
    connect(m_server, &QWebSocketServer::newConnection, this, &KXStore::handleNewConnection);
    startListen(m_port);
}

KXStore::~KXStore()
{
    // Set first, so that startListen refuses to open the port again during teardown.
    m_destroying = true;
    while (!m_downloads.isEmpty()) {
        // Each record leaves the list before its downloader is cancelled, so the list never holds
        // one that is being cancelled.
        const KXStoreDownloadItem item = m_downloads.takeFirst();
        // A running download ends on its own thread and goes by itself.
        if (item.downloader)
            item.downloader->cancelInBackground();
    }
    releaseWebView();
}

bool KXStore::isListening() const
{
    return m_server && m_server->isListening();
}

// Returns true only when this very attempt succeeds. After a failure it returns false and the
// retries go on by timer, so the final port is known only once isListening() is true.
bool KXStore::startListen(quint16 port)
{
    if (m_destroying || !m_server)
        return false;
    if (m_server->listen(QHostAddress::LocalHost, port)) {
        // Read back from the server, because a request for port 0 lets the system choose the
        // number.
        m_port = m_server->serverPort();
        qInfo() << "Store websocket server listen successful with port:" << m_port;
        // A page that loaded while the port was still being looked for learns it now.
        tellPagePort();
        return true;
    }
    // A taken port is expected now and then; another one is taken.
    qWarning() << "Store websocket server cannot listen on port" << port << "because of" << m_server->errorString()
               << "- trying another port";
    quint16 next = port;
    // Drawn again until it differs from the port that just failed, so a retry does not repeat the
    // same number at once.
    while (next == port)
        next = Utilities::getsARandomServerPort();
    m_port = next;
    // The delay keeps failed attempts from following each other without a pause. With this object
    // as context, the timer is dropped when the store is destroyed.
    QTimer::singleShot(500, this, [this] { startListen(m_port); });
    return false;
}

void KXStore::tellPagePort()
{
    // Called from both sides, after listening starts and after the page loads; the call that comes
    // too early does nothing.
    if (m_webView && m_pageLoaded && isListening())
        m_webView->executeJavascript(QCefView::MainFrameID, connectScript(), QString());
}

void KXStore::handleNewConnection()
{
    QWebSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    const QString token = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("token"));
    // Both tests must pass: the token made in the constructor and handed over by connectScript,
    // and a local origin.
    if (token != m_token || !isLocalOrigin(socket->origin())) {
        qWarning().noquote() << "Store connection refused, origin:" << socket->origin();
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not allowed"));
        socket->deleteLater();
        return;
    }
    // The newest accepted connection becomes the client. An earlier socket is not closed here and
    // its messages still arrive, but replies go to the new one.
    m_client = socket;
    connect(this, &QObject::destroyed, socket, &QObject::deleteLater);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onSocketDisconnected(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this, &KXStore::onMessageReceived);
}

void KXStore::onSocketDisconnected(QWebSocket *socket)
{
    // After a page reload the old socket may close later than the new one connects; the comparison
    // keeps that late signal from clearing the new client.
    if (socket == m_client)
        m_client = nullptr;
    socket->deleteLater();
}

void KXStore::sendMessage(const QJsonObject &message)
{
    // Messages are not queued: without a connected page this one is dropped.
    if (!m_client)
        return;
    m_client->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QString KXStore::pageFilePath()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/store/page/index.html"))
        .absoluteFilePath();
}

QString KXStore::connectScript() const
{
    // Both values are quoted, so the page receives the port as text too, as in
    // connectSocket('5000', '...').
    return QStringLiteral("connectSocket('%1', '%2')").arg(m_port).arg(m_token);
}

// Accepts a name only if it stays a single path component: "X.kxPlugin" passes, while "..", "a/b"
// and an empty name do not.
bool KXStore::isSafeItemName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void KXStore::loadStore(const QString &section)
{
    // The old view goes first, so the layout holds one view at a time and m_pageLoaded starts out
    // false for the new page.
    releaseWebView();
    m_section = section;

    QCefSetting setting;
    setting.setBackgroundColor(QColor(26, 26, 26));
    setting.setJavascript(true);
    setting.setJavascriptAccessClipboard(true);
    // The page is a local file: what the store service offers reaches it through the program
    // (requestCatalogue), and it reaches no address of its own.
    setting.setLocalOnly(true);
    auto *view = new QtCefViewWidget(QString(), &setting, this);
    m_webView = view;
    view->setObjectName(QStringLiteral("KXStoreWebView"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(view);

    connect(view, &QCefView::loadingStateChanged, this, [this](int, bool isLoading, bool, bool) {
        if (isLoading && m_webView)
            m_webView->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    connect(view, &QCefView::loadStart, this, [this](int, qint64, bool, int) {
        if (m_webView)
            m_webView->setLoadStateChangedBeforeCefBrowserCreated(false);
        // The first load start after reloadStore only clears the flag, so a reload does not show
        // the window or bring it to the front.
        if (m_reloading) {
            m_reloading = false;
            return;
        }
        show();
        activateWindow();
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        raise();
    });
    // The page's queries are echoed in upper case.
    connect(view, &QCefView::cefQueryRequest, this, [this](int, qint64, const QCefQuery &asked) {
        QCefQuery query = asked;
        query.setResponseResult(true, query.request().toUpper(), 0);
        if (m_webView)
            m_webView->responseQCefQuery(query);
    });
    connect(view, &QCefView::loadEnd, this, [this](int, qint64, bool isMainFrame, int) {
        // Frames inside the page end their loads separately; only the main frame's end means that
        // the connect script can run.
        if (!isMainFrame)
            return;
        m_pageLoaded = true;
        tellPagePort();
    });
    connect(view, &QCefView::loadError, this,
            [this](int browserId, qint64 frameId, bool isMainFrame, int errorCode, const QString &errorMsg,
                   const QString &failedUrl) {
                qCritical().noquote() << QStringLiteral(
                                             "QCefView::loadError, browserId = %1, frameId = %2, isMainFrame = %3, "
                                             "errorCode = %4, errorMsg = %5, failedUrl = %6, %7")
                                             .arg(browserId)
                                             .arg(frameId)
                                             .arg(isMainFrame ? 1 : 0)
                                             .arg(errorCode)
                                             .arg(errorMsg, failedUrl,
                                                  m_webView ? QStringLiteral("StoreWebView is not null")
                                                            : QStringLiteral("StoreWebView is null"));
                UiPrompts::error(nullptr, translated(QStringLiteral("Error"), QStringLiteral("错误")),
                                 translated(QStringLiteral("StoreLoadingFailure"), QStringLiteral("商店加载失败！")),
                                 QMessageBox::Ok);
            });
    if (QPointer<QtCefDownloadManager> manager = view->getCefDownloadManager())
        connect(manager, &QtCefDownloadManager::sigItemDownloadComplete, this, &KXStore::onViewDownloadComplete);
    // The address is set last, after the handlers are connected, so that they see the first load
    // from its start.
    view->setUrl(QUrl::fromLocalFile(pageFilePath()));
}

void KXStore::reloadStore()
{
    // Must be set before loadStore, whose load start handler consumes it.
    m_reloading = true;
    loadStore(m_section);
}

void KXStore::releaseWebView()
{
    // Cleared before the early return, so tellPagePort runs no script until a new page has loaded.
    m_pageLoaded = false;
    if (!m_webView)
        return;
    QtCefViewWidget *view = m_webView;
    view->clearJSDialogMap();
    // Cut off before stop and close, so that signals sent while closing no longer reach the
    // handlers here.
    disconnect(view, nullptr, this, nullptr);
    view->stop();
    view->close();
    delete view;
    m_webView = nullptr;
}

void KXStore::onViewDownloadComplete(const QString &filePath)
{
    m_viewDownloads.insert(QFileInfo(filePath).absoluteFilePath());
    finishWithPendingRecord(filePath);
}

// Only the file name is compared, not the folder. With two records of the same name the one nearer
// the front is taken, and a file without a record ends here with nothing done.
void KXStore::finishWithPendingRecord(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    for (int i = 0; i < m_downloads.size(); ++i) {
        if (m_downloads.at(i).fileName != name)
            continue;
        const KXStoreDownloadItem item = m_downloads.takeAt(i);
        // Runs from the event loop, after the download manager's signal has returned. The record
        // is already off the list, so the handler carries its own copy of it and of the path.
        QTimer::singleShot(0, this, [this, item, filePath] {
            downloadFinished(item.module, item.title, item.url, filePath, item.savePath);
        });
        return;
    }
}
