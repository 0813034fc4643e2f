/*
 * Fetches files through a probe, a transfer and a final check. readyToDownload sets the state
 * flags, sends HEAD and picks singleDownload or mulitDownload; both fill an assembly file and end
 * in finish(), which verifies it and renames it to the target. The waits are nested event loops,
 * so slots and cancels run in the middle of a call, and m_cancelled and m_failed have to be read
 * again after each wait. The background functions run the same call on a thread of its own,
 * tracked in a list under a mutex. The static request functions use no member state; their lambdas
 * hold what they need.
 */
#include "common/downloader.h"

#include "common/downloadtool.h"
#include "common/kxservicepolicy.h"
#include "common/languageutilities.h"
#include "common/networkclient.h"
#include "common/utilities_safewrite.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <climits>
#include <memory>
#include <cstdio>

namespace {

// Replaces the target in one step, so a reader sees the old file or the new one, never half.
bool replaceFile(const QString &from, const QString &to)
{
    // A rename works only within one file system; that holds here because the assembly name is the
    // target's own path plus a suffix.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Gives the digest as lowercase hex, the form both callers compare with. A file that cannot be
// opened gives an empty array, which cannot match, since the callers compare only when a digest
// was asked for.
QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// Progress signals carry ints; larger files are reported in proportion.
int scaled(qint64 value, qint64 total)
{
    // Up to INT_MAX the divisor is 1 and values pass unchanged. For a total of 5,000,000,000 it is
    // 2 + 1 = 3, so 2,500,000,000 received bytes are reported as 833,333,333 of 1,666,666,666. An
    // unknown total of 0 also gives 1, and the value is then capped at INT_MAX.
    const qint64 divisor = total > INT_MAX ? total / INT_MAX + 1 : 1;
    return int(qMin<qint64>(value / divisor, INT_MAX));
}

} // namespace

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_transferTimeoutMs(KXServicePolicy::transferTimeoutMs)
{
}

Downloader::~Downloader()
{
    cancelDownload();
}

QString Downloader::partFileName(const QString &target, int part)
{
    return target + QStringLiteral("_Part_") + QString::number(part);
}

QString Downloader::assemblyFileName(const QString &target)
{
    return target + QStringLiteral(".part");
}

bool Downloader::checkIsNetworkOnline() const
{
    // Requests fail on their own without a network; a guess here would only block the offline
    // stand-ins and local services.
    return true;
}

// With redirects on, a step from HTTPS down to HTTP is still refused. With them off, the 3xx
// answer itself comes back, and readyToDownload reports it as a failed probe.
QNetworkRequest Downloader::makeRequest(const QUrl &url, bool followRedirects) const
{
    QNetworkRequest request = KXNetworkClient::request(url, m_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, followRedirects
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
    return request;
}

quint64 Downloader::readyToDownload(const QString &url, const QString &fileName)
{
    return readyToDownload(url, fileName, 1, true);
}

quint64 Downloader::readyToDownload(const QString &url, const QString &fileName, int threadCount)
{
    return readyToDownload(url, fileName, threadCount, true);
}

// Runs after the outcome signals, so a directly connected slot that calls readyToDownload again
// still finds the call busy and gets 0. The digest is cleared so that it cannot be applied to the
// next file; m_cancelled and m_failed keep their values for whoever asks afterwards.
void Downloader::finishCall()
{
    m_downloading = false;
    m_single = false;
    m_expectedSha256.clear();
}

// Lets the first failure through and drops later ones, which keeps a download to a single failed
// outcome.
void Downloader::fail(QNetworkReply::NetworkError error, const QString &text)
{
    if (m_failed)
        return;
    m_failed = true;
    emit sigDownloadError(error, text);
    emit sigDownloadFailed(error, text);
}

quint64 Downloader::readyToDownload(const QString &url, const QString &fileName, int threadCount, bool followRedirects)
{
    // A slot may call in again while a nested loop below is running. That call gets 0 and no
    // signal, and the running transfer keeps its state.
    if (m_downloading)
        return 0;
    m_received = 0;
    m_cancelled = false;
    m_failed = false;
    m_downloading = true;
    // The probe counts as a single request, so cancelDownload reaches it through
    // sigCancelSingleDownload.
    m_single = true;
    QElapsedTimer timer;
    timer.start();

    // A missing scheme is filled in here, so the policy check sees the address that will really be
    // requested.
    const QUrl address = QUrl::fromUserInput(url);
    // A name that ends in a slash has no file part and is refused as well, before any request goes
    // out.
    if (!KXServicePolicy::isAllowed(address) || fileName.isEmpty() || QFileInfo(fileName).fileName().isEmpty()) {
        fail(QNetworkReply::ProtocolUnknownError,
             fileName.isEmpty() ? QStringLiteral("no target file") : KXServicePolicy::refusedText());
        finishCall();
        return 0;
    }

    struct Probe
    {
        int status = 0;
        QUrl finalUrl;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        qint64 length = 0;
        bool acceptRanges = false;
    };
    // Sends one HEAD and waits for it in a nested loop. A cancel aborts the reply, which makes it
    // emit finished and so ends the loop.
    auto probeAt = [this, followRedirects](const QUrl &target) {
        QNetworkReply *reply = KXNetworkClient::head(makeRequest(target, followRedirects));
        connect(this, &Downloader::sigCancelSingleDownload, reply, &QNetworkReply::abort);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished will not emit the signal again, and exec() would then
        // not return.
        if (!reply->isFinished())
            loop.exec();
        Probe probe;
        probe.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        probe.finalUrl = reply->url();
        probe.error = reply->error();
        probe.errorText = reply->errorString();
        // A missing Content-Length becomes 0, which later rules out ranges and leaves the size to
        // the GET.
        probe.length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        probe.acceptRanges = reply->rawHeader(QByteArrayLiteral("Accept-Ranges")) == "bytes";
        delete reply;
        return probe;
    };
    Probe probe = probeAt(address);
    // After a redirect the final address is asked again: a followed HEAD does not always keep
    // the headers of the last answer.
    if (!m_cancelled && probe.status == 200 && probe.finalUrl.isValid() && probe.finalUrl != address
        && KXServicePolicy::isAllowed(probe.finalUrl))
        probe = probeAt(probe.finalUrl);
    const int status = probe.status;
    const QUrl finalUrl = probe.finalUrl;
    const QNetworkReply::NetworkError probeError = probe.error;
    const QString probeErrorText = probe.errorText;
    const qint64 length = probe.length;
    const bool acceptRanges = probe.acceptRanges;

    // No file has been opened yet, so a cancel during the probe has nothing to clean up and emits
    // no error.
    if (m_cancelled) {
        finishCall();
        return 0;
    }
    // Servers that do not answer HEAD still serve the file to a plain GET.
    const bool headRefused = status == 405 || status == 501;
    if (status != 200 && !headRefused) {
        qInfo() << "Downloader  Request failed with status code:" << status;
        // A network error keeps its own code and text. An answer without one, such as a 302 while
        // redirects are off, is reported as "probe answered 302".
        fail(probeError != QNetworkReply::NoError ? probeError : QNetworkReply::UnknownServerError,
             probeError != QNetworkReply::NoError ? probeErrorText : QStringLiteral("probe answered %1").arg(status));
        finishCall();
        return 0;
    }

    if (!headRefused)
        emit sigGetContentLength(length);
    qInfo() << "Downloader status code:" << status;
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("数据大小:"),
                                                                            QStringLiteral("Data size:"))
                      << length;
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral(
                                                                                "是否支持以字节为单位的范围:"),
                                                                            QStringLiteral("Byte ranges supported:"))
                      << (acceptRanges ? "true" : "false");
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("获取数据大小耗时："),
                                                                            QStringLiteral(
                                                                                "Getting the data size took:"))
                      << timer.elapsed() << "ms";

    // Ranges need a known length with at least one byte per part.
    if (headRefused || threadCount < 2 || !acceptRanges || length < threadCount) {
        m_single = true;
        // After a refused HEAD the probe's results do not count: the GET goes to the address as
        // given, and a length of 0 stands for unknown.
        singleDownload(headRefused ? address : finalUrl, headRefused ? 0 : length, fileName, followRedirects);
    } else {
        // Has to change before the ranges start, because cancelDownload uses it to choose between
        // aborting one reply and cancelling the parts.
        m_single = false;
        mulitDownload(finalUrl, length, fileName, threadCount, followRedirects);
    }
    finishCall();
    // Without a probed length the size is read from the finished target, and a failure or cancel
    // gives 0.
    if (headRefused)
        return m_failed || m_cancelled ? 0 : quint64(QFileInfo(fileName).size());
    // This is the probed length, not proof of success; the signals tell the outcome.
    return quint64(length);
}

// Both transfer paths end here. A negative expectedLength skips the size check and an empty digest
// skips the hash. The rename comes last, so a file that fails a check leaves an older target
// untouched.
bool Downloader::finish(const QString &assembly, const QString &target, qint64 expectedLength)
{
    const qint64 size = QFileInfo(assembly).size();
    if (expectedLength >= 0 && size != expectedLength) {
        QFile::remove(assembly);
        fail(QNetworkReply::UnknownContentError,
             QStringLiteral("received %1 of %2 bytes").arg(size).arg(expectedLength));
        return false;
    }
    if (!m_expectedSha256.isEmpty() && sha256Of(assembly) != m_expectedSha256) {
        QFile::remove(assembly);
        fail(QNetworkReply::UnknownContentError, QStringLiteral("the file's SHA-256 does not match"));
        return false;
    }
    if (!replaceFile(assembly, target)) {
        QFile::remove(assembly);
        fail(QNetworkReply::UnknownContentError, QStringLiteral("the file cannot be put in place"));
        return false;
    }
    emit sigDownloadCompleted(target);
    return true;
}

void Downloader::singleDownload(const QUrl &url, qint64 length, const QString &fileName, bool followRedirects)
{
    const QString assembly = assemblyFileName(fileName);
    QFile file(assembly);
    // With a leftover from an earlier run gone, the open below starts on a new file.
    file.remove();
    if (!Utilities::openFileSafely(file, QIODevice::WriteOnly)) {
        qWarning() << "Downloader: cannot write" << file.errorString();
        fail(QNetworkReply::UnknownContentError, QStringLiteral("cannot write: ") + file.errorString());
        return;
    }
    // Owner may read and write, everyone else may read. The rename keeps these permissions, so
    // they become those of the target.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);

    QNetworkReply *reply = KXNetworkClient::get(makeRequest(url, followRedirects));
    connect(this, &Downloader::sigCancelSingleDownload, reply, &QNetworkReply::abort);
    // The chunks of one request are counted as those of the ranges are: a download from a
    // server without ranges shows its progress too.
    m_totalSize = length;
    bool writeFailed = false;
    // Captures locals by reference. That holds because this function waits for the reply and
    // deletes it before it returns.
    auto store = [&](const QByteArray &bytes) {
        if (bytes.isEmpty())
            return;
        if (file.write(bytes) != bytes.size())
            writeFailed = true;
        // When the probe gave no length, the total comes from the GET's own header; without that
        // header it stays 0 and is looked up again at the next chunk.
        if (m_totalSize <= 0)
            m_totalSize = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        updateDownloadProgress(int(qMin<qint64>(bytes.size(), INT_MAX)));
    };
    connect(reply, &QIODevice::readyRead, this, [&] { store(reply->readAll()); });
    {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
    }
    // Picks up bytes still buffered when the loop ended; store() ignores an empty array.
    store(reply->isOpen() ? reply->readAll() : QByteArray());
    file.close();
    // Everything needed from the reply is copied before it is deleted.
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    delete reply;

    // Checked before the error, because an abort also sets an error on the reply and would
    // otherwise be reported as a failed download.
    if (m_cancelled) {
        file.remove();
        // A cancel sends this signal alone, without sigDownloadFailed.
        emit sigDownloadError(QNetworkReply::OperationCanceledError, errorText);
        return;
    }
    if (error != QNetworkReply::NoError || writeFailed) {
        file.remove();
        fail(error != QNetworkReply::NoError ? error : QNetworkReply::UnknownContentError,
             error != QNetworkReply::NoError ? errorText : QStringLiteral("cannot write the file"));
        return;
    }
    // The probed length comes first, then the one announced by the GET, then -1 for no size check.
    // With length 0 and a header of 500 the file must have 500 bytes.
    const qint64 expected = length > 0 ? length : (announced.isValid() ? announced.toLongLong() : -1);
    finish(assembly, fileName, expected);
}

void Downloader::mulitDownload(const QUrl &url, qint64 length, const QString &fileName, int count, bool followRedirects)
{
    // The ranges ask for the final address of the probe and follow redirects from there.
    Q_UNUSED(followRedirects)
    QEventLoop loop;
    // Connected before the parts start, since a part can end while it is being started.
    connect(this, &Downloader::sigQuit, &loop, &QEventLoop::quit);
    startMulitDownload(url, length, fileName, count, followRedirects);
    // A part whose file cannot be opened ends inside startMulitDownload. If all of them did,
    // sigQuit has already been sent and waiting for it would not end.
    if (m_completedParts < m_partCount)
        loop.exec();
}

void Downloader::startMulitDownload(const QUrl &url, qint64 length, const QString &fileName, int count,
                                    bool followRedirects)
{
    Q_UNUSED(followRedirects)
    m_url = url;
    m_totalSize = length;
    m_fileName = fileName;
    // The counters are set before the first part starts, because completeOnePart may already
    // compare them during the loop below.
    m_completedParts = 0;
    m_partCount = count;
    m_parts.clear();
    m_partFiles.clear();

    // The last part takes the remainder. For 1003 bytes in 4 parts the size is 250 and the ranges
    // are 0-249, 250-499, 500-749 and 750-1002. mergeFileData repeats this split, so the two must
    // change together.
    const qint64 partSize = length / count;
    qInfo() << "Start download file from:" << url.toString(QUrl::RemoveQuery);
    for (int i = 0; i < count; ++i) {
        const qint64 start = i * partSize;
        qint64 end = start + partSize - 1;
        if (i == count - 1)
            end += length % count;
        auto *part = new DownloadTool(i + 1, this);
        part->setTransferTimeout(m_transferTimeoutMs);
        part->setRetryInterval(m_retryIntervalMs);
        m_parts.append(part);
        connect(part, &DownloadTool::getDownloadErrorFromDownloadTool, this, &Downloader::getDownloadError);
        connect(part, &DownloadTool::updateProgress, this, &Downloader::updateDownloadProgress);
        connect(part, &DownloadTool::downloadFinished, this, &Downloader::completeOnePart);
        // The part is deleted later from the event loop, so completeOnePart can still use it as
        // sender(). The QPointer in m_parts then turns null.
        connect(part, &DownloadTool::downloadFinished, part, &QObject::deleteLater);
        const QString partFile = partFileName(fileName, i + 1);
        QFile::remove(partFile);
        // Listed before the start, so that the clean-up knows the file even if the part ends at
        // once.
        m_partFiles.append(partFile);
        part->startDownload(url, partFile, start, end, true);
    }
}

// Takes the size of one chunk, not a running total, so chunks from one reply or from several parts
// add up in any order. Both numbers of the second signal are scaled by the same divisor and keep
// their ratio.
void Downloader::updateDownloadProgress(int progress)
{
    m_received += progress;
    emit sigUpdateDownloadProgress(scaled(m_received, m_totalSize));
    emit sigUpdateDownloadProgressWithTotalSize(scaled(m_received, m_totalSize), scaled(m_totalSize, m_totalSize));
}

// Passes on each failed attempt of a range, also one that will be retried. Receivers can treat
// sigDownloadFailed, not this signal, as the end of the download.
void Downloader::getDownloadError(QNetworkReply::NetworkError error, QString errorString)
{
    emit sigDownloadError(error, errorString);
}

// Parts that the merge has already removed are simply not found, which does no harm.
void Downloader::removePartFiles()
{
    for (const QString &part : std::as_const(m_partFiles))
        QFile::remove(part);
    m_partFiles.clear();
}

// Runs once for each part that ends, whether it is complete, cancelled or given up. The call that
// brings the count to m_partCount does the merge or the clean-up.
void Downloader::completeOnePart()
{
    auto *part = qobject_cast<DownloadTool *>(sender());
    if (part && part->hasGivenUp() && !m_cancelled && !m_failed) {
        // One range cannot be had: the file cannot be whole, so the others stop too.
        const QNetworkReply::NetworkError error = part->lastError();
        const QString text = part->lastErrorString();
        // Set here instead of through fail(), because getDownloadError has already sent the
        // sigDownloadError of this failure. It must precede the cancels below: each of them
        // re-enters this slot at once, and the flag keeps the nested calls out of this block.
        m_failed = true;
        emit sigDownloadFailed(error, text);
        const QList<QPointer<DownloadTool>> others = m_parts;
        for (const QPointer<DownloadTool> &other : others) {
            if (other && other != part && !other->isComplete())
                other->cancelDownload();
        }
    }
    // If part 2 of 4 gives up while the others run, the three cancels count 1 to 3 in nested
    // calls, and this outer call reaches 4 and goes on.
    if (++m_completedParts < m_partCount)
        return;
    m_parts.clear();
    if (m_cancelled || m_failed) {
        removePartFiles();
    } else {
        const QString assembly = assemblyFileName(m_fileName);
        if (mergeFileData(assembly, m_partFiles))
            finish(assembly, m_fileName, m_totalSize);
        else
            fail(QNetworkReply::UnknownContentError, QStringLiteral("the parts do not make up the file"));
        removePartFiles();
    }
    // Sent last, so the merge, the checks and the outcome signals are done before mulitDownload
    // returns.
    emit sigQuit();
}

// Joins the parts in list order, which is their order in the file. It returns true only if every
// part had its expected size and was written in full; otherwise the joined file is removed.
bool Downloader::mergeFileData(const QString &fileName, const QStringList &partFiles)
{
    if (fileName.isEmpty() || partFiles.isEmpty())
        return false;
    QFile target(fileName);
    if (!Utilities::openFileSafely(target, QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    const qint64 partSize = m_totalSize / qMax(1, partFiles.size());
    bool whole = true;
    for (int i = 0; i < partFiles.size() && whole; ++i) {
        QFile part(partFiles.at(i));
        // For 1003 bytes in 4 parts, the first three must have 250 bytes and the last 250 + 3 =
        // 253.
        const qint64 expected = i == partFiles.size() - 1 ? partSize + m_totalSize % partFiles.size() : partSize;
        if (!part.open(QIODevice::ReadOnly) || part.size() != expected) {
            whole = false;
            break;
        }
        while (!part.atEnd()) {
            // Copies at most 1 MiB at a time, so memory use does not grow with the part.
            const QByteArray chunk = part.read(1 << 20);
            if (target.write(chunk) != chunk.size()) {
                whole = false;
                break;
            }
        }
        part.close();
        // Removing each part once it is copied keeps the extra disk space to about one part
        // instead of a second whole file.
        part.remove();
    }
    target.flush();
    target.close();
    if (!whole)
        target.remove();
    return whole;
}

namespace {

// The downloads running in the background, each with its thread; an entry goes when its
// transfer has ended.
struct BackgroundDownload
{
    QThread *thread;
    Downloader *downloader;
};

// Guards backgroundDownloads(), which the starting threads and the workers both change. Hold it
// for every access to the list.
QMutex &backgroundMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<BackgroundDownload> &backgroundDownloads()
{
    static QList<BackgroundDownload> downloads;
    return downloads;
}

} // namespace

void Downloader::startInBackground(const QString &url, const QString &fileName, int threadCount, bool followRedirects)
{
    // Qt does not move an object that has a parent to another thread.
    Q_ASSERT(!parent());
    QThread *home = thread();
    auto *worker = new QThread;
    worker->setObjectName(QStringLiteral("Downloader"));
    moveToThread(worker);
    // The work runs on the worker thread; nothing touches the downloader there once it is home.
    connect(
        worker, &QThread::started, worker,
        [this, home, url, fileName, threadCount, followRedirects] {
            // The direct connection makes this run on the new thread. The nested loops inside
            // deliver queued cancels while the transfer runs.
            readyToDownload(url, fileName, threadCount, followRedirects);
            {
                // The entry goes before the downloader moves home and can be deleted, so a
                // downloader found in the list under the lock still exists.
                QMutexLocker locker(&backgroundMutex());
                QList<BackgroundDownload> &downloads = backgroundDownloads();
                for (qsizetype i = 0; i < downloads.size(); ++i) {
                    if (downloads.at(i).downloader == this) {
                        downloads.removeAt(i);
                        break;
                    }
                }
            }
            // Back home before anyone hears that it ended.
            moveToThread(home);
            // Still sent from the worker thread. The downloader outlives it, because its deletion
            // waits for the thread to finish.
            emit sigTransferEnded();
            QThread::currentThread()->quit();
        },
        Qt::DirectConnection);
    // Once the thread has ended, the downloader and the thread object go on the thread that made
    // them.
    connect(worker, &QThread::finished, worker, [this, worker] {
        delete this;
        worker->deleteLater();
    });
    QThread *thread = worker;
    {
        QMutexLocker locker(&backgroundMutex());
        // Added before the thread starts; otherwise a quick transfer could look for its entry
        // before it is there, and the entry would stay.
        backgroundDownloads().append({thread, this});
    }
    thread->start();
}

void Downloader::cancelInBackground()
{
    // Only queues the cancel; the transfer may still be running when this returns.
    QMetaObject::invokeMethod(this, &Downloader::cancelDownload, Qt::QueuedConnection);
}

void Downloader::cancelAllInBackground(int waitMs)
{
    // The thread objects are deleted on this thread, later: they stay valid while this waits.
    QList<QThread *> threads;
    {
        QMutexLocker locker(&backgroundMutex());
        for (const BackgroundDownload &download : std::as_const(backgroundDownloads())) {
            // The lock keeps this downloader alive, as its entry must be removed before it can be
            // deleted.
            download.downloader->cancelInBackground();
            threads.append(download.thread);
        }
    }
    // Waits without the lock, because each worker needs it to remove its entry. The limit applies
    // per thread: three downloads with 2000 ms each may take 6000 ms.
    for (QThread *thread : std::as_const(threads)) {
        if (!thread->wait(waitMs))
            qWarning() << "A download did not end in time at quit";
    }
}

void Downloader::cancelDownload()
{
    if (!m_downloading)
        return;
    // Set before anything is aborted, because the abort runs the finishing code at once and that
    // code asks for this flag.
    m_cancelled = true;
    if (m_single) {
        emit sigCancelSingleDownload();
        return;
    }
    // Cancelling the last part runs completeOnePart on the spot, which clears m_parts, so the loop
    // goes over a copy.
    const QList<QPointer<DownloadTool>> parts = m_parts;
    for (const QPointer<DownloadTool> &part : parts) {
        if (part)
            part->cancelDownload();
    }
}

QNetworkReply *Downloader::requestDocument(const QString &url, QObject *context, DocumentHandler done, int timeoutMs)
{
    const QUrl address = QUrl::fromUserInput(url);
    if (!KXServicePolicy::isAllowed(address)) {
        // Delivered through the event loop, so the handler does not run before this function has
        // returned, just as with a real request.
        QTimer::singleShot(0, context, [done] { done(QByteArray(), QNetworkReply::ProtocolUnknownError); });
        return nullptr;
    }
    QNetworkRequest request = KXNetworkClient::request(address, timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A context that goes takes the request with it.
    QNetworkReply *reply = KXNetworkClient::get(request, context);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
        const QNetworkReply::NetworkError error = reply->error();
        const QByteArray body = error == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        // Deleted later because this runs inside the reply's own signal; the body and the error
        // are already copied.
        reply->deleteLater();
        done(body, error);
    });
    return reply;
}

void Downloader::requestFile(const QString &url, const QString &target, const QString &sha256, QObject *context,
                             std::function<void(bool complete)> done)
{
    const QUrl address = QUrl::fromUserInput(url);
    const QString assembly = assemblyFileName(target);
    // Shared with the lambdas below, which run after this function has returned; the file object
    // lives as long as one of them does.
    auto file = std::make_shared<QFile>(assembly);
    file->remove();
    // The order matters: the assembly file is opened only after the address and the target name
    // have been accepted.
    if (!KXServicePolicy::isAllowed(address) || QFileInfo(target).fileName().isEmpty()
        || !Utilities::openFileSafely(*file, QIODevice::WriteOnly)) {
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    QNetworkRequest request = KXNetworkClient::request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = KXNetworkClient::get(request, context);
    auto writeFailed = std::make_shared<bool>(false);
    const auto take = [reply, file, writeFailed] {
        const QByteArray bytes = reply->readAll();
        if (file->write(bytes) != bytes.size())
            *writeFailed = true;
    };
    QObject::connect(reply, &QIODevice::readyRead, context, take);
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [reply, file, writeFailed, take, assembly, target, sha256, done] {
                         // Takes the bytes that arrived since the last readyRead.
                         take();
                         // Closing writes out buffered bytes, so the size and the digest below are
                         // those of the full file.
                         file->close();
                         const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                         // The cheap checks come first and the hash, which reads the whole file,
                         // last. A missing length or an empty digest skips its check; an announced
                         // 100 bytes with 90 on disk is incomplete.
                         bool complete = reply->error() == QNetworkReply::NoError && !*writeFailed
                                         && (!announced.isValid()
                                             || QFileInfo(assembly).size() == announced.toLongLong())
                                         && (sha256.isEmpty() || sha256Of(assembly) == sha256.toLatin1().toLower());
                         // The rename is tried only after all checks passed, so a failed fetch
                         // leaves an older target in place.
                         complete = complete && replaceFile(assembly, target);
                         if (!complete)
                             QFile::remove(assembly);
                         reply->deleteLater();
                         done(complete);
                     });
}
