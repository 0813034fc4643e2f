#include "cefview/qcefsetting.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

void QCefSetting::applyTo(QWebEnginePage *page) const
{
    if (!page)
        return;
    page->setBackgroundColor(m_backgroundColor);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, m_javascript);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, m_javascriptAccessClipboard);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, m_javascriptAccessClipboard);
}
