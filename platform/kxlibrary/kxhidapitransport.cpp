/*
 * Connects KXDevice to USB HID keypads through hidapi and keeps the list of device sources and the
 * hot-plug watch in step with install() and uninstall(). The source enumerates interfaces and
 * makes an unopened transport for the first match; open() then takes two handles on the same path,
 * one for writing and one for reading. A record leaves as one or more output reports, and each
 * input report comes back as one unit. One mutex covers hidapi's global calls, another the
 * installation state. The watch is created and deleted only on the application's thread, so those
 * steps may run later than the call that asked for them.
 */
#include "kxlibrary/kxhidapitransport.h"

#include "kxlibrary/kxdevicemonitor.h"
#include "kxlibrary/kxhidframing.h"
#include "kxlibrary/kxudevmonitor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <hidapi.h>

namespace {

// hidapi's start-up, enumeration, opening and its global error text are not thread-safe.
QMutex &hidapiMutex()
{
    static QMutex mutex;
    return mutex;
}

// Call with hidapiMutex held.
bool ensureHidapi()
{
    // hid_init() runs once and its outcome is kept: after a failure, later calls return false
    // without another try.
    static bool started = hid_init() == 0;
    return started;
}

// hidapi may give a null string, for example for a device without a serial number; it becomes an
// empty QString.
QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

QString handleError(hid_device *handle)
{
    const QString text = fromWide(hid_error(handle));
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// Kernel reports are at most this long (HID_MAX_BUFFER_SIZE).
constexpr size_t maxInputReport = 16384;

} // namespace

// ---- transport ----------------------------------------------------------------------------------

KXHidapiTransport::KXHidapiTransport(const KXHidDeviceInfo &info)
    : m_info(info)
{
}

KXHidapiTransport::~KXHidapiTransport()
{
    close();
}

KXHidDeviceInfo KXHidapiTransport::info() const
{
    return m_info;
}

// Either both handles are open on return or neither is. Closing first lets an open transport be
// opened again without leaking its old handles.
bool KXHidapiTransport::open(const KXTransportSettings &settings, QString *error)
{
    close();
    const QByteArray path = m_info.path.toLocal8Bit();
    {
        QMutexLocker lock(&hidapiMutex());
        if (!ensureHidapi()) {
            if (error)
                *error = QStringLiteral("hidapi could not start");
            return false;
        }
        m_writeHandle = hid_open_path(path.constData());
        if (m_writeHandle)
            m_readHandle = hid_open_path(path.constData());
        if (!m_writeHandle || !m_readHandle) {
            // The reason must be fetched while the lock is held, since the global error text may
            // be replaced by another thread's call. close() then releases the write handle if only
            // the second open failed.
            const QString reason = fromWide(hid_error(nullptr));
            lock.unlock();
            close();
            if (error)
                *error = QStringLiteral("cannot open %1: %2")
                             .arg(m_info.path, reason.isEmpty() ? QStringLiteral("no access") : reason);
            return false;
        }
    }

    m_reportId = settings.reportId;
    m_subtractLength = qMax(0, settings.maxPacketSubtractLength);
    // The report length comes from the device's own descriptor. A path that is not a hidraw node,
    // or a descriptor that cannot be read, gives no bytes to work from, and a length of zero or
    // less is replaced by the fallback.
    m_reportLength = KXHidFraming::outputReportLength(KXHidSupport::reportDescriptor(m_info.path), m_reportId);
    if (m_reportLength <= 0)
        m_reportLength = KXHidFraming::fallbackReportLength;
    m_readBuffer.assign(maxInputReport, 0);
    return true;
}

// May be called repeatedly, as open() and the destructor do, because the handles are null
// afterwards. It takes no lock: no read or write may be running.
void KXHidapiTransport::close()
{
    if (m_readHandle)
        hid_close(m_readHandle);
    if (m_writeHandle)
        hid_close(m_writeHandle);
    m_readHandle = nullptr;
    m_writeHandle = nullptr;
}

// Sends the reports of a record in order and stops at the first failure, by which time earlier
// reports have already gone out. Calls must not overlap, or reports of two records would mix on
// the wire. Operations other than PluginLight return Ok without sending anything.
KXDeviceTransport::Result KXHidapiTransport::writeRecord(const ImageStruct &record, KXSendPath path, QString *error)
{
    Q_UNUSED(path)
    if (!m_writeHandle) {
        if (error)
            *error = QStringLiteral("write to %1: the device is not open").arg(m_info.path);
        return Result::Error;
    }
    // The library's own operations have no known wire form and do not reach the keypad; plugin
    // light data are the plugin's own bytes for the device and go out like any record.
    if (record.kind == ImageStruct::LibraryOperation
        && !KXDeviceOperation::isOperation(record, KXDeviceOperation::PluginLight))
        return Result::Ok;

    const QList<QByteArray> reports = KXHidFraming::splitIntoReports(record.data, m_reportLength, m_subtractLength,
                                                                     m_reportId);
    // An empty list is an error only if there were bytes to send; a record without data writes
    // nothing and returns Ok.
    if (reports.isEmpty() && !record.data.isEmpty()) {
        if (error)
            *error = QStringLiteral("write to %1: no room for data in a %2-byte report less %3")
                         .arg(m_info.path, QString::number(m_reportLength), QString::number(m_subtractLength));
        return Result::Error;
    }
    for (const QByteArray &report : reports) {
        const int written = hid_write(m_writeHandle, reinterpret_cast<const unsigned char *>(report.constData()),
                                      size_t(report.size()));
        if (written < 0) {
            if (error)
                *error = QStringLiteral("write to %1: %2").arg(m_info.path, handleError(m_writeHandle));
            return Result::Error;
        }
        // A short count is treated like a failed write, which by the Result contract ends the
        // connection; the remainder is not sent separately.
        if (written != report.size()) {
            if (error)
                *error = QStringLiteral("write to %1: %2 of %3 bytes written")
                             .arg(m_info.path, QString::number(written), QString::number(report.size()));
            return Result::Error;
        }
    }
    return Result::Ok;
}

KXDeviceTransport::Result KXHidapiTransport::read(KXInputUnit *unit, int timeoutMs, QString *error)
{
    if (!m_readHandle) {
        if (error)
            *error = QStringLiteral("read from %1: the device is not open").arg(m_info.path);
        return Result::Error;
    }
    // hidapi offers no way to end a waiting read from another thread: the wait is bounded so that
    // a stop is seen in time.
    const int wait = timeoutMs < 0 ? readTimeoutMs : qBound(0, timeoutMs, readTimeoutMs);
    // With the limit of 100 ms, a timeoutMs of -1 or 5000 waits 100, 30 waits 30, and 0 only looks
    // for a report already there. A caller wanting to wait without end therefore sees Timeout and
    // has to call again.
    const int count = hid_read_timeout(m_readHandle, m_readBuffer.data(), m_readBuffer.size(), wait);
    if (count < 0) {
        if (error)
            *error = QStringLiteral("read from %1: %2").arg(m_info.path, handleError(m_readHandle));
        return Result::Error;
    }
    if (count == 0)
        return Result::Timeout;
    // The bytes are copied, because the next read overwrites the buffer. With a null unit the
    // report is consumed and dropped.
    if (unit)
        *unit = KXInputUnit::fromReport(QByteArray(reinterpret_cast<const char *>(m_readBuffer.data()), count));
    return Result::Ok;
}

// ---- source -------------------------------------------------------------------------------------

QString KXHidapiSource::name() const
{
    return QStringLiteral("hidapi");
}

QList<KXHidDeviceInfo> KXHidapiSource::enumerate()
{
    QList<KXHidDeviceInfo> found;
    // Held until the hidapi list is freed. The strings are copied into the records, so nothing in
    // the result points into that list.
    QMutexLocker lock(&hidapiMutex());
    if (!ensureHidapi())
        return found;
    hid_device_info *all = hid_enumerate(0, 0);
    for (const hid_device_info *it = all; it; it = it->next) {
        KXHidDeviceInfo info;
        info.vendorId = it->vendor_id;
        info.productId = it->product_id;
        info.serialNumber = fromWide(it->serial_number);
        info.usagePage = it->usage_page;
        info.usage = it->usage;
        info.releaseNumber = it->release_number;
        info.interfaceNumber = it->interface_number;
        info.manufacturer = fromWide(it->manufacturer_string);
        info.product = fromWide(it->product_string);
        info.path = QString::fromLocal8Bit(it->path);
        found.append(info);
    }
    hid_free_enumeration(all);
    return found;
}

// Enumerates afresh on each call, so a keypad plugged in a moment ago is found. The path in the
// chosen record is what open() uses later.
std::unique_ptr<KXDeviceTransport> KXHidapiSource::createTransport(const KXOpenRequest &request)
{
    for (const KXHidDeviceInfo &info : enumerate()) {
        if (request.matches(info))
            return std::make_unique<KXHidapiTransport>(info);
    }
    return nullptr;
}

std::shared_ptr<KXHidapiSource> KXHidapiSource::shared()
{
    // Sources are removed by pointer, so install() and uninstall() must both get this same object.
    static const std::shared_ptr<KXHidapiSource> source = std::make_shared<KXHidapiSource>();
    return source;
}

// ---- installation -------------------------------------------------------------------------------

namespace KXHidSupport {
namespace {

QMutex &installMutex()
{
    static QMutex mutex;
    return mutex;
}

// Both variables are guarded by installMutex(). The flag tells what was last asked for, the
// pointer what actually exists; between a call and its queued step the two may differ. QPointer
// clears itself when the monitor is deleted, also when the application object deletes it as its
// child.
bool installed = false;
QPointer<KXUdevMonitor> watch;

// On the application's thread, where the watch's socket notifier must live.
void startWatch()
{
    // Checked again here because this may run from the event loop: an uninstall() may have come in
    // between, or another queued start may have made the watch already.
    if (watch || !installed)
        return;
    auto *monitor = new KXUdevMonitor(QCoreApplication::instance());
    // Connected before start(), so that nothing reported from then on is missed.
    QObject::connect(monitor, &KXUdevMonitor::sigDeviceArrived, monitor,
                     [](int vendorId, int productId, const QString &serial) {
                         KXDeviceMonitor::instance()->notify(vendorId, productId, serial, true);
                     });
    QObject::connect(monitor, &KXUdevMonitor::sigDeviceRemoved, monitor,
                     [](int vendorId, int productId, const QString &serial) {
                         KXDeviceMonitor::instance()->notify(vendorId, productId, serial, false);
                     });
    if (!monitor->start())
        qWarning() << "USB keypads will not be noticed when they are plugged in or out";
    // Set even when start() failed, so a later install() finds a watch and does not make another.
    watch = monitor;
}

void stopWatch()
{
    delete watch.data();
}

// Runs fn on the application's thread: at once when already there, else queued.
template <typename Fn>
void onApplicationThread(Fn fn)
{
    // Without an application object fn is dropped, not kept for later. As fn may run at once
    // inside this call and locks installMutex() itself, callers must have released that mutex, or
    // they would deadlock.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        fn();
    else
        QMetaObject::invokeMethod(app, fn, Qt::QueuedConnection);
}

} // namespace

// The source is added at once on the calling thread; the watch follows on the application's
// thread. The inner block ends the first lock before the second step takes it again.
void install()
{
    {
        QMutexLocker lock(&installMutex());
        if (!installed) {
            installed = true;
            KXDeviceSources::addProvider(KXHidapiSource::shared());
        }
        if (watch)
            return;
    }
    // Also when an earlier call came before the application object existed.
    onApplicationThread([] {
        QMutexLocker lock(&installMutex());
        startWatch();
    });
}

void uninstall()
{
    {
        QMutexLocker lock(&installMutex());
        if (!installed)
            return;
        installed = false;
        KXDeviceSources::removeProvider(KXHidapiSource::shared());
    }
    onApplicationThread([] {
        QMutexLocker lock(&installMutex());
        // If another thread calls uninstall() and then install() before this step runs, the flag
        // is true again and install() has returned early because the watch still exists. Stopping
        // it now would leave the source installed without hot-plug notices.
        if (!installed)
            stopWatch();
    });
}

bool isInstalled()
{
    QMutexLocker lock(&installMutex());
    return installed;
}

QByteArray reportDescriptor(const QString &devicePath)
{
    // Only the last part of the path is used: "/dev/hidraw3" leads to
    // /sys/class/hidraw/hidraw3/device/report_descriptor. Other kinds of path give an empty
    // result.
    const QString node = QFileInfo(devicePath).fileName();
    if (!node.startsWith(QLatin1String("hidraw")))
        return {};
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

} // namespace KXHidSupport
