#pragma once

#include <QPointer>
#include <QString>

class QWebEngineDownloadRequest;

// One file a page wants to save. It lives as long as anyone holds it; once the engine has let
// go of the request it reads as cancelled.
class QCefDownloadItem
{
public:
    explicit QCefDownloadItem(QWebEngineDownloadRequest *request);

    int id() const { return m_id; }
    QString suggestedFileName() const;
    // Starts saving to the path; no dialog is ever shown here, so the flag is only kept.
    void start(const QString &path, bool showDialog);
    bool isStarted() const { return m_started; }
    // Cancelled, failed, or no longer known to the engine.
    bool isCanceled() const;
    bool isComplete() const;
    QString fullPath() const;
    qint64 receivedBytes() const;
    void cancel();

private:
    QPointer<QWebEngineDownloadRequest> m_request;
    int m_id = 0;
    bool m_started = false;
    QString m_path;
};
