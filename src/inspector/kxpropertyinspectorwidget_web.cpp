/*
 * Shows a plugin's own settings page for the cell being edited and links that page to the plugin
 * server. showPluginPage finds the page and passes its address to loadPropertyInspectorHtml, which
 * releases the previous view and builds a new one. When the main frame has loaded, onPageLoadEnd
 * gathers what the page must know about the cell and runs the connect call inside it. m_webView
 * holds the current view and is swapped under m_webViewLock.
 */
#include "inspector/kxpropertyinspectorwidget.h"

#include "cefview/qcefsetting.h"
#include "cefview/qtcefviewwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_account.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_devicedescription.h"
#include "devicemodel/utilities_keylayout.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLayout>
#include <QMutexLocker>
#include <QUrl>

// The plugin's own settings page: found from the manifest, shown in the one web view, and
// connected to the plugin server as the edited cell's inspector each time its page has loaded.

void KXPropertyInspectorWidget::showPluginPage(const QString &uuid)
{
    const QString folder = InspectorPlugins::folderOf(uuid);
    const QString page = InspectorRules::inspectorPagePath(folder, Utilities::getManifestJsonData(folder), uuid);
    // With no page the method ends before the load, so nothing is released and the container stays
    // as it is.
    if (page.isEmpty())
        return;
    // A local-file address built by Qt keeps "#", "?" and "%" in folder names intact.
    loadPropertyInspectorHtml(QUrl::fromLocalFile(page).toString());
}

// Builds a fresh view for each address instead of steering the old one, so a page does not inherit
// the signal connections of the page before it.
void KXPropertyInspectorWidget::loadPropertyInspectorHtml(const QString &url)
{
    // Comes before the locker below, since the release takes m_webViewLock itself and gives it
    // back on return.
    releasePropertyInspectorWebView();
    QMutexLocker locker(&m_webViewLock);
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    QCefSetting setting;
    if (editionId == QLatin1String("SKEGROV_DECK"))
        setting.setBackgroundColor(QColor(QStringLiteral("#2c2d31")));
    else if (editionId == QLatin1String("Kvotot"))
        setting.setBackgroundColor(QColor(QStringLiteral("#000000")));
    else
        setting.setBackgroundColor(QColor(QStringLiteral("#2D2D2D")));
    setting.setJavascript(true);
    // Third-party pages may not read the clipboard: password keys paste through it.
    setting.setJavascriptAccessClipboard(false);

    auto *view = new QtCefViewWidget(url, &setting, m_webContainer);
    m_webView = view;
    const QString iconPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                      + KXCoreConfiguration::getSoftwareIcon());
    view->setProperty("newPopupIcon", QIcon(iconPath));
    view->setProperty("newPopupTitle", KXCoreConfiguration::getSoftwareName());
    view->setObjectName(QStringLiteral("PropertyInspectorWebView"));
    view->setMinimumHeight(175);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    m_webContainer->layout()->addWidget(view);
    // All three connections name this object as receiver, so the release can cut them with one
    // disconnect; after that the lambdas no longer run with the captured view.
    connect(view, &QCefView::loadingStateChanged, this, [view](int, bool isLoading, bool, bool) {
        if (isLoading)
            view->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    connect(view, &QCefView::loadStart, this,
            [view](int, qint64, bool, int) { view->setLoadStateChangedBeforeCefBrowserCreated(false); });
    connect(view, &QCefView::loadEnd, this, [this](int, qint64, bool isMainFrame, int) { onPageLoadEnd(isMainFrame); });
}

void KXPropertyInspectorWidget::onPageLoadEnd(bool isMainFrame)
{
    // Only the page itself is connected: a frame inside it (perhaps from another site) never
    // gets the server port, an inspector id or the action's settings.
    if (!isMainFrame)
        return;
    // Undoes the hide done by the release, once the main frame has loaded rather than while it is
    // still blank.
    m_webContainer->show();
    m_webContainer->raise();
    KXActionCanvasLabel *cell = m_cell.data();
    QtCefViewWidget *view = m_webView.data();
    KXPluginServer *server = KXPluginServer::existingInstance();
    KXPluginManager *manager = KXPluginManager::existingInstance();
    // The load ends some time after it was requested, and by then the cell or one of the others
    // may be gone. Without all four the page stays shown but unconnected.
    if (!view || !cell || !server || !manager)
        return;

    const QString uuid = cell->record().getActionUUID();
    const QString folder = InspectorPlugins::folderOf(uuid);
    // Runs at each main-frame load: a reloaded document has lost its script state, so it gets an
    // id and the connect call again.
    const QString inspectorUUID = manager->issuePropertyInspectorUUID(folder);
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString modelKey = cell->record().getCurrentDeviceUUID();
    const QJsonObject registration = Utilities::prepareInfo(editionId, folder, KXPluginManager::connectedKeypads());
    const QString deviceId = Utilities::deviceId(modelKey, cell->record().getSerialNumber());
    const QPoint position = Utilities::getCoordinatesByLocation(Utilities::getCurrentDevice(),
                                                                cell->record().getLocation());
    const QJsonObject info = InspectorRules::actionInfo(uuid, cell->record().getContext(), deviceId,
                                                        cell->record().getController(), position.x(), position.y(),
                                                        cell->record().isInMultiAction(), cell->record().getSettings(),
                                                        cell->record().getState());
    const QString call =
        InspectorRules::connectCall(InspectorRules::connectFunction(Utilities::getManifestJsonData(folder), uuid),
                                    server->getServerPort(), inspectorUUID, registration, info);

    // Recorded before the script starts, so the cell already carries the id when the page connects
    // with it.
    cell->record().setPropertyInspectorContext(inspectorUUID);
    view->executeJavascript(QCefView::MainFrameID, call, QString());
    // Focus goes back to the cell, so that key presses reach it rather than the page.
    cell->activateWindow();
    cell->setFocus(Qt::OtherFocusReason);
}

void KXPropertyInspectorWidget::releasePropertyInspectorWebView()
{
    QMutexLocker locker(&m_webViewLock);
    QtCefViewWidget *view = m_webView.data();
    // Cleared before the teardown starts, so m_webView does not lead to a view that is being taken
    // apart. With no view, hiding the container is all that happens.
    m_webView = nullptr;
    if (m_webContainer)
        m_webContainer->hide();
    if (!view)
        return;
    view->clearJSDialogMap();
    // Stopping and closing can still raise load signals. Cut off here, they cannot reach
    // onPageLoadEnd, which would show the container again.
    disconnect(view, nullptr, this, nullptr);
    view->triggerPageAction(QWebEnginePage::Stop);
    view->hide();
    // Without a parent the view leaves the container's layout and is no longer deleted along with
    // the container; the deleteLater below takes over.
    view->setParent(nullptr);
    view->close();
    // A release may be reached from one of the view's own signals: delete it once they return.
    view->deleteLater();
}
