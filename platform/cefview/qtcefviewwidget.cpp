/*
 * Adds to the base view a delayed reload for loads that began too early, target folders for
 * downloads, new windows and a rounded mask. Early-load signals and the browser-created signal can
 * come in either order; the one that completes the pair starts a one-second timer that reloads the
 * page, and a finished load stops it. The base view's hooks lead here for popups and downloads,
 * and the download manager gets a target chosen from the suggested name.
 */
#include "cefview/qtcefviewwidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

QtCefViewWidget::QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QCefView(url, setting, parent)
    , m_downloadManager(new QtCefDownloadManager)
    , m_reloadTimer(new QTimer)
{
    setAcceptDrops(false);
    setAllowDrag(false);
    m_reloadTimer->setTimerType(Qt::PreciseTimer);
    m_reloadTimer->setInterval(1000);
    // The timer repeats by default, so it is stopped first and reloads once per start.
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        m_reloadTimer->stop();
        browserReload();
    });
    connect(this, &QCefView::loadingStateChangedBeforeCefBrowserCreate, this, &QtCefViewWidget::onEarlyLoad);
    connect(this, &QCefView::loadStartBeforeCefBrowserCreate, this, &QtCefViewWidget::onEarlyLoad);
    connect(this, &QCefView::draggableRegionChanged, this, &QtCefViewWidget::onDraggableRegionChanged);
    connect(this, &QCefView::nativeBrowserCreated, this, &QtCefViewWidget::onNativeBrowserWindowCreated);
    // The base constructor emits this from a zero timer, so a connection made here, before the
    // event loop runs again, is in time.
    connect(this, &QCefView::sigCefBrowserCreated, this, &QtCefViewWidget::onBrowserCreated);
    connect(this, &QCefView::loadEnd, this, [this] {
        m_reloadTimer->stop();
        m_browserCreated = false;
    });
}

QtCefViewWidget::~QtCefViewWidget()
{
    // Neither the timer nor the manager is given a parent, so both are deleted here.
    m_reloadTimer->stop();
    delete m_downloadManager.data();
    delete m_reloadTimer;
}

QString QtCefViewWidget::downloadFolderFor(const QString &suggestedName)
{
    if (suggestedName.endsWith(QLatin1String(".zip"))) {
        // The inner suffix decides: "a.kxPlugin.zip" loses its last 4 characters, leaving
        // "a.kxPlugin", and goes to "plugins". Case counts, so "A.ZIP" goes to "downloads".
        const QString stem = suggestedName.chopped(4);
        if (stem.endsWith(QLatin1String(".kxPlugin")))
            return QStringLiteral("plugins");
        if (stem.endsWith(QLatin1String(".kxIconPack")))
            return QStringLiteral("icons");
        if (stem.endsWith(QLatin1String(".kxProfile")))
            return QStringLiteral("profiles");
        return QStringLiteral("downloads");
    }
    if (suggestedName.endsWith(QLatin1String(".mp3")) || suggestedName.endsWith(QLatin1String(".mp4")))
        return QStringLiteral("audio");
    return QStringLiteral("downloads");
}

QString QtCefViewWidget::downloadTargetFor(const QString &suggestedName)
{
    // The name comes from outside, so only its last part is kept: "x\b.mp3" becomes "b.mp3" and
    // lands in "audio". Backslashes become slashes first, since not every platform treats them as
    // separators. A name ending in a separator has an empty last part and becomes "download".
    QString name = QFileInfo(QString(suggestedName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::toNativeSeparators(base + QLatin1Char('/') + downloadFolderFor(name) + QLatin1Char('/') + name);
}

void QtCefViewWidget::setLoadStateChangedBeforeCefBrowserCreated(bool changed)
{
    QMutexLocker locker(&m_mutex);
    m_loadStateChangedBeforeBrowserCreated = changed;
}

bool QtCefViewWidget::isLoadStateChangedBeforeCefBrowserCreated() const
{
    QMutexLocker locker(&m_mutex);
    return m_loadStateChangedBeforeBrowserCreated;
}

bool QtCefViewWidget::isReloadPending() const
{
    return m_reloadTimer->isActive();
}

void QtCefViewWidget::onEarlyLoad()
{
    {
        QMutexLocker locker(&m_mutex);
        m_loadStateChangedBeforeBrowserCreated = true;
    }
    // Both early signals come here; clearing m_browserCreated lets only the first start the timer,
    // so the second does not push the reload back.
    if (m_browserCreated) {
        m_browserCreated = false;
        m_reloadTimer->start();
    }
}

void QtCefViewWidget::onBrowserCreated()
{
    m_browserCreated = true;
    if (isLoadStateChangedBeforeCefBrowserCreated())
        m_reloadTimer->start();
}

void QtCefViewWidget::onScreenChanged(QScreen *screen)
{
    Q_UNUSED(screen)
    if (m_nativeBrowserWindow)
        updateMask();
}

void QtCefViewWidget::onNativeBrowserWindowCreated(QWindow *window)
{
    m_nativeBrowserWindow = window;
    if (!window)
        return;
    // The handle is null until the top-level window has a native one. A repeated call for the same
    // window adds no second connection.
    if (QWindow *handle = this->window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &QtCefViewWidget::onScreenChanged, Qt::UniqueConnection);
    updateMask();
}

void QtCefViewWidget::onDraggableRegionChanged(const QRegion &draggableRegion, const QRegion &nonDraggableRegion)
{
    m_draggableRegion = draggableRegion;
    m_nonDraggableRegion = nonDraggableRegion;
}

void QtCefViewWidget::updateMask()
{
    QPainterPath path;
    // The mask covers the current size with corners of radius 1, so it has to be rebuilt whenever
    // the size changes.
    path.addRoundedRect(QRectF(0, 0, width(), height()), 1, 1, Qt::AbsoluteSize);
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

void QtCefViewWidget::resizeEvent(QResizeEvent *event)
{
    updateMask();
    QCefView::resizeEvent(event);
}

QCefView *QtCefViewWidget::onNewBrowser(qint64 sourceFrameId, const QString &url, const QString &name, int disposition,
                                        const QRect &rect, QCefSetting &settings)
{
    // The new window is a plain QCefView, so popups and downloads from it meet the base hooks,
    // which open and save nothing.
    Q_UNUSED(sourceFrameId)
    Q_UNUSED(disposition)
    auto *view = new QCefView(url, &settings, nullptr);
    view->setWindowIcon(windowIcon());
    view->setWindowTitle(name.isEmpty() ? windowTitle() : name);
    // It has no parent, so closing it is what deletes it.
    view->setAttribute(Qt::WA_DeleteOnClose);
    // An empty rect, which newWindowPage() passes, leaves the default size.
    if (rect.width() > 0 && rect.height() > 0)
        view->resize(rect.width(), rect.height());
    view->show();
    return view;
}

bool QtCefViewWidget::onNewPopup(qint64 sourceFrameId, const QString &targetUrl, QString &targetFrameName,
                                 int disposition, const QRect &rect, QCefSetting &settings,
                                 bool &disableJavascriptAccess)
{
    Q_UNUSED(sourceFrameId)
    Q_UNUSED(targetUrl)
    Q_UNUSED(disposition)
    Q_UNUSED(rect)
    Q_UNUSED(settings)
    Q_UNUSED(disableJavascriptAccess)
    targetFrameName = property("newPopupTitle").toString();
    // The name becomes the new window's title in onNewBrowser(); returning false lets the window
    // open.
    if (targetFrameName.isEmpty())
        targetFrameName = windowTitle();
    return false;
}

void QtCefViewWidget::onNewDownloadItem(const QSharedPointer<QCefDownloadItem> &item, const QString &suggestedName)
{
    if (!m_downloadManager || !item)
        return;
    // This starts the item at once, which the base view checks as soon as the hook returns.
    m_downloadManager->addNewDownloadItem(item, downloadTargetFor(suggestedName));
}

void QtCefViewWidget::onUpdateDownloadItem(const QSharedPointer<QCefDownloadItem> &item)
{
    if (m_downloadManager)
        m_downloadManager->updateDownloadItem(item);
}
