/*
 * Puts a view's settings on an engine page and, for local-only pages, decides which addresses may
 * be reached. applyTo() sets colour and script rights, then installs a gate that asks
 * allowsRequest() about the page's requests and blocks the refused ones.
 */
#include "cefview/qcefsetting.h"

#include <QDebug>
#include <QHostAddress>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Blocks every request of the page that its settings do not allow.
class RequestGate : public QWebEngineUrlRequestInterceptor
{
public:
    RequestGate(const QCefSetting &setting, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_setting(setting)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (m_setting.allowsRequest(info.requestUrl()))
            return;
        // The query and user info stay out of the log, since they can hold private values.
        qWarning().noquote() << "A local page was kept from reaching"
                             << info.requestUrl().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        info.block(true);
    }

private:
    // A copy, so changing the view's settings later does not alter a gate already installed.
    const QCefSetting m_setting;
};

} // namespace

bool QCefSetting::allowsRequest(const QUrl &url) const
{
    if (!m_localOnly)
        return true;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc") || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob") || scheme == QLatin1String("about"))
        return true;
    // The page's bridge to the program is a socket of the program's own on the loopback.
    return scheme == QLatin1String("ws") && QHostAddress(url.host()).isLoopback();
}

void QCefSetting::applyTo(QWebEnginePage *page) const
{
    if (!page)
        return;
    page->setBackgroundColor(m_backgroundColor);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, m_javascript);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, m_javascriptAccessClipboard);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, m_javascriptAccessClipboard);
    if (m_localOnly)
        page->setUrlRequestInterceptor(new RequestGate(*this, page));
}
