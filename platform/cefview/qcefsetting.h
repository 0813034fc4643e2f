#pragma once

#include <QColor>

class QUrl;

class QWebEnginePage;

// Settings of one web view: background colour and what its scripts may do.
class QCefSetting
{
public:
    QCefSetting() = default;

    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }

    void setJavascript(bool enabled) { m_javascript = enabled; }
    bool javascript() const { return m_javascript; }

    // Whether scripts may read and write the clipboard.
    void setJavascriptAccessClipboard(bool enabled) { m_javascriptAccessClipboard = enabled; }
    bool javascriptAccessClipboard() const { return m_javascriptAccessClipboard; }

    // Whether the page may reach only local files and the application's own loopback sockets:
    // every other request it makes is blocked (the application fetches for it).
    void setLocalOnly(bool localOnly) { m_localOnly = localOnly; }
    bool localOnly() const { return m_localOnly; }
    // Whether a page of these settings may load or fetch the address.
    bool allowsRequest(const QUrl &url) const;

    // Applies the settings to a page before it loads.
    void applyTo(QWebEnginePage *page) const;

private:
    QColor m_backgroundColor = Qt::white;
    bool m_javascript = true;
    bool m_javascriptAccessClipboard = false;
    bool m_localOnly = false;
};
