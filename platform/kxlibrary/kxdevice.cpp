/*
 * Runs the connection to one keypad: it opens a transport, sends records to it, reports its input
 * and tracks uploads and timers. Opening claims the interface for this process and starts two
 * threads. The writer sends the queue in order, while the reader waits for input, runs the timers
 * and, as the last to leave, tears the connection down in finishConnection(). Records sent "now"
 * are written on the caller's thread and go ahead of the queue. Any side ends the connection
 * through requestStop(), where the first reason counts. Separate mutexes guard settings, queue,
 * writing, timers, upload and stop state.
 */
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxhidapitransport.h"

#include "kxlibrary/kxvirtualcontrol.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSet>

#include <chrono>
#include <limits>

Q_LOGGING_CATEGORY(lcDevice, "kx.device")

namespace {

// The reader thread wakes at least this often to run the timers and see a stop request.
// The longest wait for one deadline; a later one is waited for in steps.
constexpr int kLongestReaderWaitMs = 60 * 60 * 1000;
// 16 MiB, or 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr qint64 kPluginFileLimit = 16 * 1024 * 1024;

// Deadlines are kept on the steady clock, so setting the system time neither fires nor delays
// them.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Interfaces open through some KXDevice of this process: a second connection to the same
// interface would interleave its writes with the first.
QMutex &claimsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Guarded by claimsMutex(): hold it for every look at the set and every change to it.
QSet<QString> &claims()
{
    static QSet<QString> set;
    return set;
}

// The path tells interfaces of one device apart, so it is preferred. Without a path the key is
// built from the ids in hexadecimal: vendor 0x1234, product 0xab and serial "A1" give
// "1234:00ab:A1".
QString claimKey(const KXHidDeviceInfo &info)
{
    if (!info.path.isEmpty())
        return info.path;
    return QStringLiteral("%1:%2:%3")
        .arg(info.vendorId, 4, 16, QLatin1Char('0'))
        .arg(info.productId, 4, 16, QLatin1Char('0'))
        .arg(info.serialNumber);
}

// Tells which queued records go when an upload is cancelled or breaks off. The closing
// UploadFinished record counts as part of it, or it would still be sent for an upload that was not
// completed.
bool isUploadRecord(const ImageStruct &record)
{
    switch (record.kind) {
    case ImageStruct::ScreenSaverStill:
    case ImageStruct::ConvertedGif:
    case ImageStruct::StoredKeyRecord:
    case ImageStruct::DeviceAddressRecord:
    case ImageStruct::VideoFile: return true;
    default: return KXDeviceOperation::isOperation(record, KXDeviceOperation::UploadFinished);
    }
}

} // namespace

KXDevice::KXDevice(LanguageUtilities *language, QObject *parent)
    : QObject(parent)
    , m_language(language)
{
    // Records can travel through queued signal connections only once their types are registered
    // with Qt.
    registerImageStructMetaTypes();
}

// Ends the connection and waits for both threads, since they use this object's members until they
// return.
KXDevice::~KXDevice()
{
    // Set before closing, so that the shutdown which follows emits no signals from an object being
    // destroyed.
    m_silent = true;
    closeHidDevice();
    const auto self = std::this_thread::get_id();
    if (m_reader.joinable() && m_reader.get_id() == self) {
        // Deleted from a direct connection to one of its own signals: the thread cannot wait
        // for itself. Connections to a KXDevice take a context object, so this is a fault.
        qCCritical(lcDevice) << "KXDevice destroyed on its own reader thread";
        m_reader.detach();
    }
    if (m_writer.joinable() && m_writer.get_id() == self) {
        qCCritical(lcDevice) << "KXDevice destroyed on its own writer thread";
        m_writer.detach();
    }
    joinThreads();
}

QList<QJsonObject> KXDevice::getAllConnectedDevices()
{
    KXVirtualControlServer::startFromEnvironment();
    // USB keypads join the virtual ones; installing is idempotent.
    KXHidSupport::install();
    QList<QJsonObject> records;
    // Each provider is asked in turn and the results are joined in that order; a keypad that is
    // already open is not filtered out here.
    for (const auto &provider : KXDeviceSources::providers()) {
        for (const KXHidDeviceInfo &info : provider->enumerate())
            records.append(info.toJson());
    }
    return records;
}

// ---- configuration ------------------------------------------------------------------------------

void KXDevice::setStartupOption(bool option)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.startupOption = option;
}

void KXDevice::setSoftwareUUID(const QString &editionId)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.softwareUUID = editionId;
}

void KXDevice::setCurrentDeviceUUID(const QString &modelKey)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.modelKey = modelKey;
}

void KXDevice::setSupportAdjustBrightness(bool support)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.supportAdjustBrightness = support;
}

void KXDevice::setSupportDisplayLogoAfterUpload(bool support, int milliseconds)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.supportDisplayLogoAfterUpload = support;
    // A negative time becomes 0, which makes the refresh due at once after the upload.
    m_settings.displayLogoMs = qMax(0, milliseconds);
}

void KXDevice::setSupportGetDeviceVersion(bool support)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.supportGetDeviceVersion = support;
}

void KXDevice::setIsLampControlDevice(bool lamp)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.lampControl = lamp;
}

void KXDevice::setMaxPacketSubtractLenght(int bytes)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.maxPacketSubtractLength = qMax(0, bytes);
}

// Takes effect on a running connection. Input is still read while this is off, and it still
// restarts the screen-off countdown; it is just not passed on.
void KXDevice::setInputEnabled(bool enabled)
{
    m_inputEnabled = enabled;
}

void KXDevice::setProtocolFlag(bool flag)
{
    QMutexLocker lock(&m_configMutex);
    m_settings.protocolFlag = flag;
}

// Returns a copy, so callers work with one consistent set of values and hold no lock while they
// use it.
KXTransportSettings KXDevice::settings() const
{
    QMutexLocker lock(&m_configMutex);
    return m_settings;
}

// ---- identity -----------------------------------------------------------------------------------

QString KXDevice::getCurrentDeviceUUID() const
{
    QMutexLocker lock(&m_configMutex);
    return m_settings.modelKey;
}

QString KXDevice::getSerialNumber() const
{
    QMutexLocker lock(&m_configMutex);
    return m_serialNumber;
}

int KXDevice::getVendorId() const
{
    QMutexLocker lock(&m_configMutex);
    return m_vendorId;
}

int KXDevice::getProductId() const
{
    QMutexLocker lock(&m_configMutex);
    return m_productId;
}

QString KXDevice::getDeviceVersion() const
{
    QMutexLocker lock(&m_configMutex);
    return m_deviceVersion;
}

QString KXDevice::getFirmwareVersion() const
{
    QMutexLocker lock(&m_configMutex);
    return m_firmwareVersion;
}

bool KXDevice::isUnsupportedDevice() const
{
    QMutexLocker lock(&m_configMutex);
    return m_unsupported;
}

QString KXDevice::lastError() const
{
    QMutexLocker lock(&m_configMutex);
    return m_lastError;
}

// Tells a device that was found but could not be had, being claimed already or failing to open,
// from one that was not found. A successful open and closeHidDevice() both clear it.
bool KXDevice::wasOpenRefused() const
{
    QMutexLocker lock(&m_configMutex);
    return m_openRefused;
}

// ---- open and close -----------------------------------------------------------------------------

void KXDevice::openHidDevice(qint32 vendorId, qint32 productId, const QString &serialNumber, qint32 usagePage,
                             qint32 usage, quint8 reportId)
{
    const QString what = QStringLiteral("%1:%2 serial \"%3\"")
                             .arg(vendorId, 4, 16, QLatin1Char('0'))
                             .arg(productId, 4, 16, QLatin1Char('0'))
                             .arg(serialNumber);
    if (m_open) {
        log(QStringLiteral("open %1: already open").arg(what));
        return;
    }
    const auto self = std::this_thread::get_id();
    // Opening first joins the old threads, and a thread cannot join itself, so a slot called
    // directly on the reader or writer thread may not reopen the device.
    if ((m_reader.joinable() && m_reader.get_id() == self) || (m_writer.joinable() && m_writer.get_id() == self)) {
        log(QStringLiteral("open %1: refused on the connection's own thread").arg(what));
        return;
    }
    // A connection lost on error leaves its finished threads behind.
    joinThreads();
    // The old transport object goes only now, after the join, because its threads used it up to
    // their end.
    m_transport.reset();

    // A local copy for this connection: the report id goes into it and not into the stored
    // settings.
    KXTransportSettings settings = this->settings();
    settings.reportId = reportId;
    KXOpenRequest request;
    request.vendorId = vendorId;
    request.productId = productId;
    request.serialNumber = serialNumber;
    request.usagePage = usagePage;
    request.usage = usage;
    request.reportId = reportId;
    request.modelKey = settings.modelKey;

    // Keeps the reason for lastError() and logs it. The lock is released before log(), which takes
    // the same mutex for the serial number.
    auto fail = [&](const QString &reason, bool refused) {
        {
            QMutexLocker lock(&m_configMutex);
            m_lastError = reason;
            m_openRefused = refused;
        }
        log(QStringLiteral("open %1 failed: %2").arg(what, reason));
    };

    std::unique_ptr<KXDeviceTransport> transport;
    // The first provider that returns a transport for the request wins; the later ones are not
    // asked.
    for (const auto &provider : KXDeviceSources::providers()) {
        transport = provider->createTransport(request);
        if (transport)
            break;
    }
    if (!transport)
        return fail(QStringLiteral("no such device"), false);

    const KXHidDeviceInfo info = transport->info();
    const QString claim = claimKey(info);
    {
        // Looking and inserting happen under one lock, so two connections opening the same
        // interface at once cannot both find it free.
        QMutexLocker lock(&claimsMutex());
        if (claims().contains(claim)) {
            lock.unlock();
            return fail(QStringLiteral("the device is already open through another connection"), true);
        }
        // Claimed before the transport is opened; a claim made afterwards would let two
        // connections open the interface first and notice later.
        claims().insert(claim);
    }
    QString error;
    if (!transport->open(settings, &error)) {
        QMutexLocker lock(&claimsMutex());
        // A failed open must give the claim back, or the interface would stay taken for the rest
        // of the process.
        claims().remove(claim);
        lock.unlock();
        return fail(error.isEmpty() ? QStringLiteral("the device did not open") : error, true);
    }

    {
        // The device's details are copied out of the transport here, so the getters can answer
        // from other threads without touching the transport.
        QMutexLocker lock(&m_configMutex);
        m_vendorId = info.vendorId;
        m_productId = info.productId;
        m_serialNumber = info.serialNumber;
        m_claim = claim;
        m_firmwareVersion = transport->firmwareVersion();
        m_deviceVersion = settings.supportGetDeviceVersion ? transport->deviceVersion() : QString();
        m_unsupported = transport->isUnsupported();
        m_lastError.clear();
        m_openRefused = false;
    }
    {
        // Without this reset requestStop() would still hold the previous connection's reason and
        // ignore the first stop of the new one.
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopKind = StopKind::None;
        m_stopReason.clear();
        m_stopRequested = false;
    }
    {
        // Nothing queued for an earlier connection is carried over, and the backlog can be
        // reported afresh.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
        m_queuedBytes = 0;
        m_nowPending = 0;
        m_writerStop = false;
        m_backlogReported = false;
        m_backlogSignalDue = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        m_transport = std::move(transport);
        m_writable = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        // A countdown stopped earlier runs again on a new connection, with the timeout that was
        // last set; a timeout of 0 leaves it off.
        m_countdownStopped = false;
        m_refreshDeadline = -1;
        armCountdownLocked();
    }
    // Set before the threads start. A reader that failed at once would otherwise clear the flag
    // first and have it overwritten with true afterwards.
    m_open = true;
    log(QStringLiteral("opened %1 (%2)").arg(what, info.path));
    // The writer is started before the reader because the reader joins it in finishConnection()
    // and must find the thread object already assigned.
    m_writer = std::thread([this] { writerLoop(); });
    m_reader = std::thread([this] { readerLoop(); });
}

bool KXDevice::openBySerialNumber(qint32 vendorId, qint32 productId, const QString &serialNumber)
{
    openHidDevice(vendorId, productId, serialNumber, -1, -1, 0);
    return isHidDeviceOpen();
}

void KXDevice::closeHidDevice()
{
    {
        // An explicit close forgets an earlier refusal, even when there is no connection to end.
        QMutexLocker lock(&m_configMutex);
        m_openRefused = false;
    }
    // A connection lost on error still has joinable threads and goes on below, so that they are
    // joined. With no threads there is nothing to do.
    if (!m_reader.joinable() && !m_writer.joinable())
        return;
    // If the connection was already lost, the earlier reason stands and this call adds no second
    // closing signal.
    requestStop(StopKind::Closed, QStringLiteral("closed by the application"));
    const auto self = std::this_thread::get_id();
    if ((m_reader.joinable() && m_reader.get_id() == self) || (m_writer.joinable() && m_writer.get_id() == self))
        return; // the reader thread finishes the connection once this call returns
    joinThreads();
}

// Asks both threads to end and does not wait for them, so it may be called from either of them.
// The closing itself is left to the reader thread.
void KXDevice::requestStop(StopKind kind, const QString &reason)
{
    // Called before the reason is settled, so a running upload reports its failure before the
    // connection reports its end. Without a running upload it does nothing.
    failUpload(reason.isEmpty() ? QStringLiteral("connection closed") : reason);
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        // The first reason wins: a write error that follows a close by the application does not
        // turn it into a lost connection.
        if (m_stopKind != StopKind::None)
            return;
        m_stopKind = kind;
        m_stopReason = reason;
        m_stopRequested = true;
    }
    {
        // Looks empty but is needed: a writer that has just found nothing to do still holds this
        // mutex until it sleeps. Passing through it ensures that the notification below comes
        // after that, or that the writer sees the stop flag. Without it the wake-up could be
        // missed.
        std::lock_guard<std::mutex> lock(m_queueMutex);
    }
    m_queueChanged.notify_all();
    // The reader may be waiting on the device without a time limit; this is what ends that wait.
    if (m_transport)
        m_transport->interruptRead();
}

// The reader has to come first. It joins the writer itself while finishing, so once it has ended
// the writer is normally no longer joinable, and two threads do not join the writer at once.
void KXDevice::joinThreads()
{
    if (m_reader.joinable())
        m_reader.join();
    if (m_writer.joinable())
        m_writer.join();
}

// Runs on the reader thread after its loop. The order matters: the writer ends, writing is barred,
// the transport closes, the claim is released, and only then is the end announced.
void KXDevice::finishConnection()
{
    {
        // The flag changes under the queue's mutex, so the writer cannot miss it between its check
        // and its sleep.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_writerStop = true;
    }
    m_queueChanged.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    {
        // Waits for a record being written by another thread. Senders check m_writable under the
        // same mutex, so none of them writes after the close.
        std::lock_guard<std::mutex> lock(m_writeMutex);
        m_writable = false;
        m_transport->close();
    }
    {
        // Records that were not sent are dropped, not kept for the next connection.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
        m_queuedBytes = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        m_screenOffDeadline = -1;
        m_refreshDeadline = -1;
    }
    StopKind kind;
    QString reason;
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        kind = m_stopKind;
        reason = m_stopReason;
    }
    {
        // The claim is released after the transport has closed, so another connection cannot get
        // the interface while this one still uses it. The settings lock is taken before the claims
        // lock.
        QMutexLocker lock(&m_configMutex);
        QMutexLocker claimLock(&claimsMutex());
        claims().remove(m_claim);
        m_claim.clear();
        if (kind == StopKind::Lost)
            m_lastError = reason;
    }
    // Cleared before the signals, so that a slot told of the closing sees the device as closed and
    // can open it again from another thread.
    m_open = false;
    log(QStringLiteral("connection %1: %2")
            .arg(kind == StopKind::Lost ? QStringLiteral("lost") : QStringLiteral("closed"), reason));
    if (m_silent)
        return;
    // One of the two signals is emitted, by the kind of stop. The serial number is read through
    // its getter, which needs the settings lock to be free again.
    if (kind == StopKind::Lost)
        emit sigClosedHidDeviceConnectionOnError(reason, getSerialNumber());
    else
        emit sigClosedHidDeviceConnection(reason);
}

// ---- threads ------------------------------------------------------------------------------------

void KXDevice::writerLoop()
{
    // One copy for the whole run of the thread: brightness and logo settings changed later reach
    // the queue with the next connection.
    const KXTransportSettings config = settings();
    if (config.supportAdjustBrightness) {
        // The stored brightness is sent before anything from the queue, so a value set while the
        // device was closed takes effect now. It lies between 0 and 100 and fits the single byte.
        const ImageStruct brightness = KXDeviceOperation::make(KXDeviceOperation::Brightness,
                                                               QByteArray(1, char(m_brightness.load())));
        QString error;
        KXDeviceTransport::Result result;
        {
            std::lock_guard<std::mutex> lock(m_writeMutex);
            result = m_writable ? m_transport->writeRecord(brightness, KXSendPath::Queued, &error)
                                : KXDeviceTransport::Result::Error;
        }
        // Only a real error ends the connection here; the other results let the writer go on to
        // the queue.
        if (result == KXDeviceTransport::Result::Error) {
            requestStop(StopKind::Lost, error);
            return;
        }
    }
    if (!m_silent && !m_stopRequested)
        emit sigWriteThreadHasStarted();

    // Each round takes either one record or a due backlog signal. The decision is made under the
    // queue's lock, the work after it is released, so senders can go on queuing during a slow
    // write.
    for (;;) {
        QueuedRecord next;
        bool signalBacklog = false;
        qint64 uploadTotal = -1;
        int uploadRecords = 0;
        bool uploadTrailer = false;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            // Records are taken only while no immediate send is waiting. A stop or a due backlog
            // signal wakes the writer regardless of that.
            m_queueChanged.wait(lock, [this] {
                return m_writerStop || m_stopRequested || m_backlogSignalDue || (!m_queue.empty() && m_nowPending == 0);
            });
            if (m_writerStop || m_stopRequested)
                return;
            // The signal is passed on from here because the record count changes under the lock,
            // where emitting could lead a slot back into the queue.
            if (m_backlogSignalDue) {
                m_backlogSignalDue = false;
                signalBacklog = true;
            } else {
                next = std::move(m_queue.front());
                m_queue.pop_front();
                // Taken off before encodeData runs, since byteSize() must give the value that was
                // added when the record was queued.
                m_queuedBytes -= next.record.byteSize();
                updateBacklogLocked();
                // True for the first media record of an upload; the following ones find it active.
                // isUploading() takes the upload mutex inside the queue's, so code holding the
                // upload mutex must not touch the queue.
                if (next.record.isUploadPayload() && !isUploading()) {
                    // The upload runs up to its follow-up record: announce all of it at once.
                    uploadTotal = next.record.byteSize();
                    uploadRecords = 1;
                    // Sums the media records up to the closing record. With 4000 bytes taken and
                    // 6000 waiting, the total is 10000 over 2 records; other records in between
                    // add nothing.
                    for (const QueuedRecord &queued : m_queue) {
                        if (KXDeviceOperation::isOperation(queued.record, KXDeviceOperation::UploadFinished)) {
                            uploadTrailer = true;
                            break;
                        }
                        if (queued.record.isUploadPayload()) {
                            uploadTotal += queued.record.byteSize();
                            ++uploadRecords;
                        }
                    }
                }
            }
        }
        // Announced before the record is written, so the maximum reaches listeners ahead of the
        // first progress value.
        if (uploadTotal >= 0)
            beginUpload(uploadTotal, uploadRecords, uploadTrailer);
        if (signalBacklog) {
            log(QStringLiteral("too much data waiting to be sent"));
            if (!m_silent)
                emit sigTooMuchDataWaitingToBeSent();
            continue;
        }

        // Pictures are encoded just before sending and outside the locks, so a record dropped from
        // the queue costs no encoding. Clearing the function afterwards releases whatever it holds
        // on to.
        if (next.record.encodeData) {
            next.record.data = next.record.encodeData();
            next.record.encodeData = nullptr;
            if (next.record.data.isEmpty()) {
                // Nothing to show: the commit queued with the picture goes with it.
                std::lock_guard<std::mutex> lock(m_queueMutex);
                // Only a commit directly behind the empty picture is removed; one further back
                // belongs to other records and stays.
                if (!m_queue.empty()
                    && KXDeviceOperation::isOperation(m_queue.front().record, KXDeviceOperation::CommitDisplay)) {
                    m_queuedBytes -= m_queue.front().record.byteSize();
                    m_queue.pop_front();
                    updateBacklogLocked();
                }
                continue;
            }
        }
        QString error;
        KXDeviceTransport::Result result;
        {
            // Keeps the record whole: an immediate send waits until it is written, and the
            // transport cannot be closed meanwhile.
            std::lock_guard<std::mutex> lock(m_writeMutex);
            if (!m_writable)
                return;
            result = m_transport->writeRecord(next.record, next.path, &error);
        }
        // Called after the write lock is released and before an error stops the connection, so the
        // upload fails with the write's own error text.
        afterUploadWrite(next.record, result, error, false);
        if (result == KXDeviceTransport::Result::Error) {
            requestStop(StopKind::Lost, error);
            return;
        }
        // This record is given up, but the connection stays and the next record is tried.
        if (result == KXDeviceTransport::Result::Pending) {
            if (!m_silent)
                emit sigErrorIOPending(error);
            continue;
        }
        if (KXDeviceOperation::isOperation(next.record, KXDeviceOperation::UploadFinished)
            && config.supportDisplayLogoAfterUpload) {
            // The device shows its logo for a while after an upload; then the keys are sent again.
            {
                std::lock_guard<std::mutex> lock(m_timerMutex);
                // With a display time of 3000 ms the reader emits sigRefreshDisplay about three
                // seconds from now.
                m_refreshDeadline = steadyMs() + config.displayLogoMs;
            }
            wakeReader();
        }
    }
}

// A new deadline is set from another thread: the reader, which may be waiting without one, works
// out its wait again.
void KXDevice::wakeReader()
{
    if (m_transport)
        m_transport->interruptRead();
}

void KXDevice::readerLoop()
{
    // Waits for input, passes it on and looks at the timers, until a stop or a read error. Each
    // way out leads to finishConnection(), so the device is closed in one place.
    while (!m_stopRequested) {
        // Without a deadline the reader waits on the device alone: an input, a stop, a new
        // deadline or the device going away ends the wait, no clock does.
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(m_timerMutex);
            const qint64 now = steadyMs();
            for (const qint64 deadline : {m_screenOffDeadline, m_refreshDeadline}) {
                if (deadline < 0)
                    continue;
                // The nearer deadline sets the wait: 300000 ms and 3000 ms left give 3000. One
                // already past gives 0, and one 9,000,000 ms away is waited for in steps of at
                // most 3,600,000, which also keeps the value within an int.
                const int left = static_cast<int>(qBound<qint64>(0, deadline - now, qint64(kLongestReaderWaitMs)));
                timeout = timeout < 0 ? left : qMin(timeout, left);
            }
        }
        KXInputUnit unit;
        QString error;
        const KXDeviceTransport::Result result = m_transport->read(&unit, timeout, &error);
        if (result == KXDeviceTransport::Result::Error) {
            requestStop(StopKind::Lost, error.isEmpty() ? QStringLiteral("read error") : error);
            break;
        }
        if (result == KXDeviceTransport::Result::Ok && !m_stopRequested)
            deliver(unit);
        // Checked after each read, whether it brought input, timed out or was interrupted, so a
        // deadline that falls due during steady input is not missed.
        checkTimers();
    }
    finishConnection();
}

// Passes one unit of input on as a signal, emitted on the reader thread.
void KXDevice::deliver(const KXInputUnit &unit)
{
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        // Comes before the check for enabled input, so pressing keys keeps the screen on even
        // while their events are held back.
        armCountdownLocked();
    }
    if (!m_inputEnabled || m_silent)
        return;
    if (unit.type == KXInputUnit::KeyEvent)
        emit sigHandleKeyEvents(unit.code, unit.value);
    else
        emit sigReadData(unit.report);
}

// Starts the countdown anew from now, or sets -1 for none when the timeout is 0 or the countdown
// is stopped. The caller must hold m_timerMutex.
void KXDevice::armCountdownLocked()
{
    m_screenOffDeadline = (m_screenOffTimeout > 0 && !m_countdownStopped) ? steadyMs() + m_screenOffTimeout : -1;
}

// Collects what is due under the lock and emits after releasing it, because a slot may call
// setScreenOffTimeout(), which takes the same mutex.
void KXDevice::checkTimers()
{
    bool screenOff = false;
    bool refresh = false;
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        const qint64 now = steadyMs();
        if (m_screenOffDeadline >= 0 && now >= m_screenOffDeadline) {
            // Cleared so that it fires once; the next input arms the countdown again.
            m_screenOffDeadline = -1;
            screenOff = true;
        }
        if (m_refreshDeadline >= 0 && now >= m_refreshDeadline) {
            m_refreshDeadline = -1;
            refresh = true;
        }
    }
    if (m_silent || m_stopRequested)
        return;
    if (screenOff) {
        log(QStringLiteral("no input for the screen-off time"));
        emit sigTurnOffTheScreen();
    }
    if (refresh)
        emit sigRefreshDisplay();
}

// Writes to the log category and, unless silent, emits the text as a signal. It must not be called
// with m_configMutex held, since it takes that mutex for the serial number.
void KXDevice::log(const QString &text)
{
    QString serial;
    {
        QMutexLocker lock(&m_configMutex);
        serial = m_serialNumber;
    }
    if (serial.isEmpty())
        qCInfo(lcDevice).noquote() << text;
    else
        qCInfo(lcDevice).noquote() << serial << text;
    if (!m_silent)
        emit sigPrintLog(text);
}

// ---- records ------------------------------------------------------------------------------------

bool KXDevice::writeNow(const ImageStruct &record, KXSendPath path)
{
    return writeNowTogether({record}, path, 0);
}

// Writes the records in order on the caller's thread and stops at the first that fails. True means
// that every one went out, with a Timeout result counted as sent; an empty list or a closed device
// gives false.
bool KXDevice::writeNowTogether(const QList<ImageStruct> &records, KXSendPath path, int pauseMs)
{
    if (!m_open || m_stopRequested || records.isEmpty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Counted before waiting for the write lock. The writer thread then takes no further
        // record from the queue, so this send waits for one record at most and not for the whole
        // queue.
        ++m_nowPending;
    }
    bool allWritten = true;
    QString lostReason;
    {
        // Held over all of them: neither the writer thread nor another record sent now comes in
        // between.
        std::lock_guard<std::mutex> writeLock(m_writeMutex);
        for (int i = 0; i < records.size() && allWritten; ++i) {
            const ImageStruct &record = records.at(i);
            if (i > 0 && pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            // A media record sent now is an upload by itself, unless it belongs to one running.
            const bool standalone = record.isUploadPayload() && !isUploading();
            // Such a record is its own upload from start to end: it is announced here and finished
            // by its own write, without a closing record.
            if (standalone)
                beginUpload(record.byteSize());
            if (!m_writable) {
                if (standalone)
                    failUpload(QStringLiteral("device not writable"));
                allWritten = false;
                break;
            }
            QString error;
            const KXDeviceTransport::Result result = m_transport->writeRecord(record, path, &error);
            afterUploadWrite(record, result, error, standalone);
            switch (result) {
            // The same follow-up as in the writer thread, for a closing record that is sent
            // directly: the display is refreshed once the logo has been shown.
            case KXDeviceTransport::Result::Ok:
            case KXDeviceTransport::Result::Timeout:
                if (KXDeviceOperation::isOperation(record, KXDeviceOperation::UploadFinished)) {
                    const KXTransportSettings config = settings();
                    if (config.supportDisplayLogoAfterUpload) {
                        {
                            std::lock_guard<std::mutex> lock(m_timerMutex);
                            m_refreshDeadline = steadyMs() + config.displayLogoMs;
                        }
                        wakeReader();
                    }
                }
                break;
            case KXDeviceTransport::Result::Pending:
                if (!m_silent)
                    emit sigErrorIOPending(error);
                allWritten = false;
                break;
            case KXDeviceTransport::Result::TooLarge: allWritten = false; break;
            case KXDeviceTransport::Result::Error:
                // Just remembered here; the connection is stopped further down, when the write
                // lock is free again.
                lostReason = error.isEmpty() ? QStringLiteral("write error") : error;
                allWritten = false;
                break;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Given back on every way out of the loop, since those use break and not return. A count
        // left above 0 would keep the writer from the queue for the rest of the connection.
        --m_nowPending;
    }
    m_queueChanged.notify_all();
    if (!lostReason.isEmpty())
        requestStop(StopKind::Lost, lostReason);
    return allWritten;
}

bool KXDevice::sendRecordNow(const ImageStruct &record, bool flag)
{
    Q_UNUSED(flag)
    return writeNow(record, KXSendPath::Now);
}

bool KXDevice::sendRecordsNowTogether(const QList<ImageStruct> &records, int pauseMs)
{
    return writeNowTogether(records, KXSendPath::Now, pauseMs);
}

bool KXDevice::sendLongNow(const ImageStruct &record, int flag)
{
    Q_UNUSED(flag)
    return writeNow(record, KXSendPath::Long);
}

// Adds the records behind whatever is waiting. They go in under one lock, so records from another
// thread cannot come between them. True means queued, not written; a later failure shows through
// the signals.
bool KXDevice::enqueue(const QList<ImageStruct> &records)
{
    if (!m_open || m_stopRequested)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (const ImageStruct &record : records) {
            m_queue.push_back({record, KXSendPath::Queued});
            m_queuedBytes += record.byteSize();
        }
        updateBacklogLocked();
    }
    m_queueChanged.notify_all();
    return true;
}

bool KXDevice::queueRecords(const QList<ImageStruct> &records, int flag)
{
    Q_UNUSED(flag)
    return enqueue(records);
}

// Decides when to report that too much is waiting. With a record limit of 100 the report is due at
// 101 and can come again only after the count has fallen to 50 and the bytes to half their limit.
// The gap prevents a signal for every record around the limit. The caller must hold m_queueMutex.
void KXDevice::updateBacklogLocked()
{
    const int count = static_cast<int>(m_queue.size());
    if (!m_backlogReported && (count > m_backlogRecordLimit || m_queuedBytes > m_backlogByteLimit)) {
        m_backlogReported = true;
        m_backlogSignalDue = true;
    } else if (m_backlogReported && count <= m_backlogRecordLimit / 2 && m_queuedBytes <= m_backlogByteLimit / 2) {
        m_backlogReported = false;
    }
}

// Both limits are at least 1. The new values are applied when the queue next changes, not at once.
void KXDevice::setBacklogLimits(int records, qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_backlogRecordLimit = qMax(1, records);
    m_backlogByteLimit = qMax<qint64>(1, bytes);
}

// Removes the matching records and returns how many went. The function given runs with the queue
// locked, so it must not call anything that uses the queue. A record already taken by the writer
// is not affected.
int KXDevice::dropQueued(const std::function<bool(const ImageStruct &)> &match)
{
    int dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (match(it->record)) {
                m_queuedBytes -= it->record.byteSize();
                it = m_queue.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
        updateBacklogLocked();
    }
    // Wakes the writer as well, since what it was waiting for may have changed.
    m_queueChanged.notify_all();
    return dropped;
}

int KXDevice::clearPendingRecords()
{
    return dropQueued([](const ImageStruct &) { return true; });
}

// Takes out the waiting key pictures and leaves all other records, including commits, in their
// order.
int KXDevice::clearImageQueue()
{
    return dropQueued([](const ImageStruct &record) {
        return record.kind == ImageStruct::KeyImage || record.kind == ImageStruct::AreaKeyImage;
    });
}

// Ends an upload from our side: it is marked inactive first, the waiting records go next, and the
// device is told last. Were the mark to come later, a write finishing in between could still
// report progress or completion.
int KXDevice::cancelTransfer()
{
    {
        // An abandoned upload reports nothing more.
        std::lock_guard<std::mutex> lock(m_uploadMutex);
        m_uploadActive = false;
    }
    const int dropped = dropQueued(isUploadRecord);
    // Sent even when nothing was waiting, as the device may already have received part of the
    // upload. The returned count does not depend on whether this succeeds.
    writeNow(KXDeviceOperation::make(KXDeviceOperation::CancelTransfer), KXSendPath::Now);
    return dropped;
}

int KXDevice::queuedRecordCount() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

qint64 KXDevice::queuedByteCount() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}

bool KXDevice::insertSettings(const QList<ImageStruct> &records)
{
    return enqueue(records);
}

bool KXDevice::writeRecord(const ImageStruct &record, bool flag)
{
    Q_UNUSED(flag)
    return enqueue({record});
}

// Stays true from beginUpload() until completion, failure or cancelling, including the time
// between two records.
bool KXDevice::isUploading() const
{
    std::lock_guard<std::mutex> lock(m_uploadMutex);
    return m_uploadActive;
}

void KXDevice::updateUploadLogoState(bool uploading, bool showLogo)
{
    m_logoUploading = uploading;
    m_showLogoAfterUpload = showLogo;
    log(QStringLiteral("logo state: uploading %1, show after upload %2").arg(uploading).arg(showLogo));
}

void KXDevice::invalidateDisplay()
{
    if (!m_silent)
        emit sigRefreshDisplay();
}

void KXDevice::beginUpload(qint64 total, int records, bool endsAtTrailer)
{
    {
        // Sets the whole upload state before the signal, so a slot that asks isUploading() already
        // gets true. The signal is emitted with the lock released.
        std::lock_guard<std::mutex> lock(m_uploadMutex);
        m_uploadActive = true;
        m_uploadTotal = total;
        m_uploadDone = 0;
        m_uploadRecordsLeft = records;
        m_uploadEndsAtTrailer = endsAtTrailer;
    }
    if (!m_silent)
        emit sigSetUploadProgressMaxSize(int(qMin<qint64>(total, std::numeric_limits<int>::max())));
}

void KXDevice::afterUploadWrite(const ImageStruct &record, KXDeviceTransport::Result result, const QString &error,
                                bool standalone)
{
    // Moves the upload on after a write. The state changes under the lock, and signals and queue
    // changes follow after it, because dropQueued() takes the queue's mutex, which comes before
    // this one.
    qint64 done = 0;
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(m_uploadMutex);
        // Leaves ordinary records alone when no upload runs, and a cancelled one stays quiet.
        if (!m_uploadActive)
            return;
        switch (result) {
        case KXDeviceTransport::Result::Ok:
        case KXDeviceTransport::Result::Timeout:
            // A record that is not media, such as a key picture sent in between, adds nothing to
            // the progress.
            if (record.isUploadPayload()) {
                m_uploadDone += record.byteSize();
                --m_uploadRecordsLeft;
            }
            done = m_uploadDone;
            // Three ways to finish: a record that is an upload by itself, the closing record, or,
            // when none was queued, the last media record. For 4000 and 6000 bytes without a
            // closing record, progress is 4000 and then 10000, and the second write finishes.
            finished = standalone || KXDeviceOperation::isOperation(record, KXDeviceOperation::UploadFinished)
                       || (!m_uploadEndsAtTrailer && m_uploadRecordsLeft <= 0);
            if (finished)
                m_uploadActive = false;
            break;
        case KXDeviceTransport::Result::TooLarge: m_uploadActive = false; break;
        // The state stays active here because failUpload() below checks it and would otherwise
        // report nothing.
        case KXDeviceTransport::Result::Pending:
        case KXDeviceTransport::Result::Error: break;
        }
    }
    switch (result) {
    case KXDeviceTransport::Result::Ok:
    case KXDeviceTransport::Result::Timeout:
        if (m_silent)
            return;
        if (record.isUploadPayload())
            emit sigUpdateLogoUploadProgress(int(qMin<qint64>(done, std::numeric_limits<int>::max())));
        if (finished)
            emit sigLogoUploaded();
        return;
    case KXDeviceTransport::Result::TooLarge:
        // The rest of this upload would only be refused as well.
        dropQueued(isUploadRecord);
        log(QStringLiteral("upload refused: over the device's size limit"));
        if (!m_silent)
            emit sigExceededLogoSizeLimit();
        return;
    case KXDeviceTransport::Result::Pending:
        // A record lost in the middle leaves the upload incomplete.
        dropQueued(isUploadRecord);
        failUpload(error.isEmpty() ? QStringLiteral("write timed out") : error);
        return;
    case KXDeviceTransport::Result::Error: failUpload(error.isEmpty() ? QStringLiteral("write error") : error); return;
    }
}

// Ends a running upload with an error. Checking and clearing under one lock means that one failure
// noticed from two sides, such as the write and the stop that follows it, is reported once.
void KXDevice::failUpload(const QString &reason)
{
    {
        std::lock_guard<std::mutex> lock(m_uploadMutex);
        if (!m_uploadActive)
            return;
        m_uploadActive = false;
    }
    log(QStringLiteral("upload failed: %1").arg(reason));
    if (!m_silent)
        emit sigLogoUploadError(reason);
}

ImageStruct KXDevice::getUploadFinishedCommand() const
{
    return KXDeviceOperation::make(KXDeviceOperation::UploadFinished);
}

bool KXDevice::sendPluginFile(const QString &path, bool flag)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("plugin light file not readable: %1").arg(path));
        return false;
    }
    // Checked before reading, so an oversized file is not loaded into memory.
    if (file.size() > kPluginFileLimit) {
        log(QStringLiteral("plugin light file too large: %1").arg(path));
        return false;
    }
    return sendPluginBytes(file.readAll(), flag);
}

// Goes out on the caller's thread ahead of the queue, with the flag stored in the record as 1 or
// 0.
bool KXDevice::sendPluginBytes(const QByteArray &bytes, bool flag)
{
    ImageStruct record = KXDeviceOperation::make(KXDeviceOperation::PluginLight, bytes);
    record.flag = flag ? 1 : 0;
    return writeNow(record, KXSendPath::Now);
}

// ---- display ------------------------------------------------------------------------------------

bool KXDevice::clearKeyImage(quint8 keyIndex)
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ClearKeyImage, QByteArray(1, char(keyIndex))),
                    KXSendPath::Now);
}

bool KXDevice::clearAllKeyImages()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ClearAllKeyImages), KXSendPath::Now);
}

bool KXDevice::commitDisplay()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::CommitDisplay), KXSendPath::Now);
}

bool KXDevice::clearScreen()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ClearScreen), KXSendPath::Now);
}

bool KXDevice::trySendImage(const QImage &)
{
    return false;
}

ImageStruct KXDevice::keyImageTailRecord() const
{
    return KXDeviceOperation::make(KXDeviceOperation::CommitDisplay);
}

bool KXDevice::sendScreenOff()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ScreenOff), KXSendPath::Now);
}

bool KXDevice::wakeScreen()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::WakeScreen), KXSendPath::Now);
}

bool KXDevice::sleepDevice()
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::Sleep), KXSendPath::Now);
}

// Takes its turn in the queue, whereas sendModeChangedCommand() sends the same record at once; use
// this one when records queued earlier have to arrive first.
bool KXDevice::addModeChangedCommand(uchar code)
{
    return enqueue({KXDeviceOperation::make(KXDeviceOperation::ModeChange, QByteArray(1, char(code)))});
}

bool KXDevice::sendModeChangedCommand(uchar code)
{
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ModeChange, QByteArray(1, char(code))), KXSendPath::Now);
}

bool KXDevice::sendChangeDirectionCommand(uchar first, uchar second)
{
    QByteArray bytes;
    bytes.append(char(first));
    bytes.append(char(second));
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::ChangeDirection, bytes), KXSendPath::Now);
}

void KXDevice::setBrightness(int percent)
{
    // Stores the value without sending it; the writer thread sends it when the next connection
    // starts, if the model supports brightness.
    m_brightness = qBound(0, percent, 100);
}

bool KXDevice::setBrightness(int percent, bool apply)
{
    setBrightness(percent);
    if (!apply)
        return true;
    // The value stays stored even when the model cannot change its brightness and false is
    // returned.
    if (!settings().supportAdjustBrightness)
        return false;
    return writeNow(KXDeviceOperation::make(KXDeviceOperation::Brightness, QByteArray(1, char(m_brightness.load()))),
                    KXSendPath::Now);
}

// The step is added to the stored value and the sum is limited afterwards: 95 raised by 10 gives
// 100. Lowering works the same way down to 0.
bool KXDevice::raiseBrightness(int step)
{
    return setBrightness(m_brightness.load() + step, true);
}

bool KXDevice::lowerBrightness(int step)
{
    return setBrightness(m_brightness.load() - step, true);
}

// ---- screen-off countdown -----------------------------------------------------------------------

void KXDevice::setScreenOffTimeout(int ms)
{
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        // A value of 0 or more becomes the timeout, with 0 switching the countdown off. -1 keeps
        // the timeout and just starts the countdown again. Other negative values change nothing.
        if (ms >= 0)
            m_screenOffTimeout = ms;
        else if (ms != -1)
            return;
        m_countdownStopped = false;
        // Without a connection there is no reader to run the timer; openHidDevice() arms it later
        // from the stored timeout.
        if (m_open)
            armCountdownLocked();
        else
            m_screenOffDeadline = -1;
    }
    // The reader may be waiting without a limit or for a later deadline, and would not notice the
    // new one until then.
    wakeReader();
}

// The mark matters as much as the deadline: without it the next input would arm the countdown
// again. The reader need not be woken, since at its old deadline it finds -1 and goes on waiting.
void KXDevice::stopScreenOffCountdown()
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    m_countdownStopped = true;
    m_screenOffDeadline = -1;
}

int KXDevice::screenOffTimeout() const
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    return m_screenOffTimeout;
}
