/*
 * Wraps one engine download so that callers can choose its file, follow it and cancel it. The
 * request is held through a guarded pointer and can vanish, so every access to it is checked
 * first. The id, the chosen path and the started flag are the item's own and outlast it.
 */
#include "cefview/qcefdownloaditem.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

QCefDownloadItem::QCefDownloadItem(QWebEngineDownloadRequest *request)
    : m_request(request)
    , m_id(request ? int(request->id()) : 0)
{
}

QString QCefDownloadItem::suggestedFileName() const
{
    return m_request ? m_request->suggestedFileName() : QString();
}

void QCefDownloadItem::start(const QString &path, bool showDialog)
{
    Q_UNUSED(showDialog)
    if (!m_request || m_started)
        return;
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    // The engine takes folder and name apart, and only before accept(): "/a/b/c.zip" gives "/a/b"
    // and "c.zip".
    m_request->setDownloadDirectory(target.absolutePath());
    m_request->setDownloadFileName(target.fileName());
    m_path = target.absoluteFilePath();
    m_started = true;
    m_request->accept();
}

bool QCefDownloadItem::isCanceled() const
{
    if (!m_request)
        return true;
    const auto state = m_request->state();
    return state == QWebEngineDownloadRequest::DownloadCancelled
           || state == QWebEngineDownloadRequest::DownloadInterrupted;
}

bool QCefDownloadItem::isComplete() const
{
    return m_request && m_request->state() == QWebEngineDownloadRequest::DownloadCompleted;
}

QString QCefDownloadItem::fullPath() const
{
    if (!m_path.isEmpty() || !m_request)
        return m_path;
    return QDir(m_request->downloadDirectory()).filePath(m_request->downloadFileName());
}

qint64 QCefDownloadItem::receivedBytes() const
{
    return m_request ? m_request->receivedBytes() : 0;
}

void QCefDownloadItem::cancel()
{
    if (m_request && !m_request->isFinished())
        m_request->cancel();
}
