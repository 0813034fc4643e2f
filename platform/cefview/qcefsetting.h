#pragma once

#include <QColor>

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

    // Applies the settings to a page before it loads.
    void applyTo(QWebEnginePage *page) const;

private:
    QColor m_backgroundColor = Qt::white;
    bool m_javascript = true;
    bool m_javascriptAccessClipboard = false;
};
