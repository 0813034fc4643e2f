/*
 * Fetches one byte range into its own part file and asks again for the missing rest after a failed
 * attempt. startDownload sends the request, httpReadyRead stores the bytes, and finishedSlot
 * either ends the part or passes to failAttempt, whose timer leads back to startDownload.
 * m_received links the attempts: it is both the length of the file and the offset for the next
 * request. downloadFinished also follows giving up or a cancel, so receivers must ask which it
 * was.
 */
#include "common/downloadtool.h"

#include "common/networkclient.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QNetworkRequest>
#include <QTimer>

DownloadTool::DownloadTool(int index, QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &DownloadTool::continueDownload);
}

DownloadTool::~DownloadTool()
{
    stopReply();
}

void DownloadTool::startDownload(const QUrl &url, const QString &fileName, qint64 start, qint64 end,
                                 bool followRedirects)
{
    if (m_downloading || url.isEmpty() || fileName.isEmpty())
        return;
    m_downloading = true;
    m_badAnswer = false;
    m_start = start;
    m_end = end;
    m_followRedirects = followRedirects;

    if (m_file.isOpen())
        m_file.close();
    // The bytes on disk are kept only if both address and file are those of the last attempt;
    // otherwise the part starts from nothing.
    const bool resume = url == m_url && QDir::toNativeSeparators(fileName) == QDir::toNativeSeparators(m_fileName)
                        && m_received > 0;
    m_file.setFileName(fileName);
    if (!Utilities::openFileSafely(m_file, QIODevice::WriteOnly | QIODevice::Append)) {
        m_downloading = false;
        failAttempt(QNetworkReply::UnknownContentError,
                    QStringLiteral("part file cannot be written: ") + m_file.errorString(), false);
        return;
    }
    if (resume) {
        // Cuts the file to the counted bytes, so the next answer joins exactly there.
        m_file.resize(m_received);
        m_file.seek(m_received);
    } else {
        m_url = url;
        m_received = 0;
        m_file.resize(0);
    }
    m_fileName = fileName;

    QNetworkRequest request = KXNetworkClient::request(m_url, m_transferTimeoutMs);
    // For the range 250-499 with 100 bytes received this asks for bytes=350-499.
    request.setRawHeader(QByteArrayLiteral("Range"),
                         QStringLiteral("bytes=%1-%2").arg(m_start + m_received).arg(m_end).toLatin1());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, m_followRedirects
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
    m_reply = KXNetworkClient::get(request, this);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadTool::finishedSlot);
    connect(m_reply, &QIODevice::readyRead, this, &DownloadTool::httpReadyRead);
}

void DownloadTool::httpReadyRead()
{
    if (!m_downloading || !m_reply || m_badAnswer)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 wanted = m_end - m_start + 1 - m_received;
    // A whole-file answer fits only a range that starts at the file's first byte.
    if (status != 206 && !(status == 200 && m_start + m_received == 0)) {
        // Only marks the answer; finishedSlot turns the mark into a failed attempt once the reply
        // ends.
        m_badAnswer = true;
        return;
    }
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty())
        return;
    if (bytes.size() > wanted) {
        // More than the range: none of this answer can be trusted.
        m_badAnswer = true;
        return;
    }
    if (m_file.isOpen())
        m_file.write(bytes);
    m_received += bytes.size();
    emit updateProgress(int(bytes.size()));
}

void DownloadTool::stopReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply.clear();
    // Disconnected before the abort, because abort() emits finished and would otherwise run
    // finishedSlot in the middle of a pause or cancel.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void DownloadTool::finishedSlot()
{
    if (!m_downloading)
        return;
    m_downloading = false;
    m_file.flush();
    m_file.close();

    // Read before stopReply, which clears m_reply.
    QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
    QString text = m_reply ? m_reply->errorString() : QString();
    const int status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    stopReply();

    const qint64 expected = m_end - m_start + 1;
    if (error == QNetworkReply::NoError && !m_badAnswer && m_received == expected) {
        m_complete = true;
        emit downloadFinished();
        return;
    }
    if (m_badAnswer) {
        // The written bytes stay valid; only this answer is dropped.
        error = QNetworkReply::UnknownContentError;
        text = QStringLiteral("the answer does not fit the range");
    } else if (error == QNetworkReply::NoError) {
        text = QStringLiteral("received %1 of %2 bytes").arg(m_received).arg(expected);
    }
    // A refused range (404, 416, ...) does not get better by asking again.
    failAttempt(error, text, !(status >= 400 && status < 500));
}

// Reports each failed attempt, then either starts the wait for the next one or gives up. With a
// limit of 3, the third failure ends the part; one that is not retryable ends it at once.
void DownloadTool::failAttempt(QNetworkReply::NetworkError error, const QString &text, bool retryable)
{
    m_lastError = error;
    m_lastErrorString = text;
    emit getDownloadErrorFromDownloadTool(error, text);
    ++m_attempts;
    if (!retryable || m_attempts >= m_attemptLimit) {
        m_gaveUp = true;
        emit downloadFinished();
        return;
    }
    m_retryTimer->start(m_retryIntervalMs);
}

// Emits nothing and keeps m_received, so continueDownload picks up at the same byte.
void DownloadTool::pauseDownload()
{
    m_retryTimer->stop();
    if (!m_downloading)
        return;
    m_downloading = false;
    m_file.flush();
    m_file.close();
    stopReply();
}

void DownloadTool::continueDownload()
{
    startDownload(m_url, m_fileName, m_start, m_end, m_followRedirects);
}

void DownloadTool::cancelDownload()
{
    // Asked before the timer stops, since a stopped timer is no longer active. A part waiting for
    // its retry has no request but must still report its end, or the owner's count would fall
    // short. A part that is neither loading nor waiting stays silent and is not counted twice.
    const bool waiting = m_retryTimer->isActive();
    m_retryTimer->stop();
    if (m_downloading) {
        m_downloading = false;
        m_file.flush();
        m_file.close();
        stopReply();
        emit downloadFinished();
    } else if (waiting) {
        emit downloadFinished();
    }
}
