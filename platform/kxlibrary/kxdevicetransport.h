#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// The layer under KXDevice: how records reach one device and how its input comes back.
// KXDevice owns the threads; a transport only moves bytes. Two kinds of source provide
// transports: the virtual keypads (always there) and USB HID hardware.

// How a record was handed to the library; transports may treat the paths alike.
enum class KXSendPath {
    Now,    // sendRecordNow: written at once, ahead of the queue
    Long,   // sendLongNow: the same for 1024-byte payloads
    Queued, // queueRecords and the operations that keep their order with queued records
};

const char *kxSendPathName(KXSendPath path);

// One HID interface as a source finds it.
struct KXHidDeviceInfo
{
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;
    int usagePage = 0;
    int usage = 0;
    int releaseNumber = 0;
    int interfaceNumber = 0;
    QString manufacturer;
    QString product;
    QString path; // the source's own address of the interface ("virtual:<serial>", "/dev/hidraw3")

    // The enumeration record: "VID", "PID", "SerialNumber", "UsagePage", "Usage",
    // "ReleaseNumber", "InterfaceNumber", "ManufacturerString", "ProductString", "Path".
    QJsonObject toJson() const;
};

// What the caller of KXDevice::openHidDevice asked for. -1 for the usage page or usage
// matches any interface.
struct KXOpenRequest
{
    qint32 vendorId = 0;
    qint32 productId = 0;
    QString serialNumber; // empty matches any serial
    qint32 usagePage = -1;
    qint32 usage = -1;
    quint8 reportId = 0;
    QString modelKey; // the device's model key as set on KXDevice (may be empty)

    bool matches(const KXHidDeviceInfo &info) const;
};

// The configuration KXDevice was given before opening; transports use what they need.
struct KXTransportSettings
{
    QString softwareUUID;
    QString modelKey;
    bool startupOption = false;
    bool supportAdjustBrightness = true;
    bool supportDisplayLogoAfterUpload = false;
    int displayLogoMs = 3000;
    bool supportGetDeviceVersion = true;
    bool lampControl = false;
    int maxPacketSubtractLength = 0; // bytes to leave unused in every output report
    bool protocolFlag = true;
    quint8 reportId = 0;
};

// One unit of input: a raw report (goes out as sigReadData) or a decoded key event (goes out
// as sigHandleKeyEvents).
struct KXInputUnit
{
    enum Type { Report, KeyEvent };
    Type type = Report;
    QByteArray report;
    int code = 0;
    int value = 0;

    static KXInputUnit fromReport(const QByteArray &bytes) { return {Report, bytes, 0, 0}; }
    static KXInputUnit keyEvent(int code, int value) { return {KeyEvent, {}, code, value}; }
};

// Operations of the library itself travel as records of kind ImageStruct::LibraryOperation, so
// that they keep their order with the application's records on the same path. The operation
// is in `index`; its arguments are the bytes of `data`.
namespace KXDeviceOperation {
enum Code : int {
    ClearKeyImage = 1, // data[0]: key index
    ClearAllKeyImages = 2,
    CommitDisplay = 3,
    ClearScreen = 4,
    ScreenOff = 5,
    WakeScreen = 6,
    Sleep = 7,
    Brightness = 8,       // data[0]: percent
    ModeChange = 9,       // data[0]: 49 screen saver, 50 keys, 51 GIF
    ChangeDirection = 10, // data[0], data[1]
    UploadFinished = 11,  // closes a list written into device memory
    PluginLight = 12,     // data: plugin light bytes; flag: the caller's flag
    CancelTransfer = 13,
};
ImageStruct make(Code code, const QByteArray &arguments = {});
bool isOperation(const ImageStruct &record, Code code);
const char *name(int code);
} // namespace KXDeviceOperation

// One open connection to one device.
//
// Threading (KXDevice keeps to it, so transports need no locks of their own for it):
// - open() and the first reads and writes happen after the transport is created; close() is
//   called once, after the writer thread has ended and outside read(), with writes excluded.
// - writeRecord() is never called twice at the same time; it may run while read() runs.
// - read() is called by the reader thread only; interruptRead() may be called from any thread,
//   also after close(), and makes a waiting read() return early (Timeout).
class KXDeviceTransport
{
public:
    enum class Result {
        Ok,       // written / one unit read
        Timeout,  // nothing to read in the time given
        Pending,  // the write did not complete in time; the record is dropped, the connection stays
        Error,    // the connection is lost: KXDevice closes it and reports the text
        TooLarge, // the device refused an upload over its memory limit; the connection stays
    };

    virtual ~KXDeviceTransport();

    // The interface this transport reaches (filled before open).
    virtual KXHidDeviceInfo info() const = 0;
    virtual bool open(const KXTransportSettings &settings, QString *error) = 0;
    virtual void close() = 0;

    // Writes one record: a HID transport splits `data` into output reports of its packet size
    // (less maxPacketSubtractLength), each prefixed by the report id.
    virtual Result writeRecord(const ImageStruct &record, KXSendPath path, QString *error) = 0;
    // Waits up to timeoutMs for one input unit; a negative timeoutMs waits till an input comes,
    // interruptRead() is called or the connection ends (a transport that cannot be woken may
    // return Timeout after a while of its own).
    virtual Result read(KXInputUnit *unit, int timeoutMs, QString *error) = 0;
    virtual void interruptRead() {}

    virtual QString firmwareVersion() const { return {}; }
    virtual QString deviceVersion() const { return {}; }
    virtual bool isUnsupported() const { return false; }
};

// A source of devices: enumerates its interfaces and makes transports for them.
class KXDeviceTransportProvider
{
public:
    virtual ~KXDeviceTransportProvider();
    virtual QString name() const = 0;
    virtual QList<KXHidDeviceInfo> enumerate() = 0;
    // A transport (not yet open) for the first interface matching the request; null when this
    // source has none.
    virtual std::unique_ptr<KXDeviceTransport> createTransport(const KXOpenRequest &request) = 0;
};

// The sources KXDevice consults, in order: the virtual keypads first, then those added.
// A USB HID source is added at the application's start-up (or listed in providers() itself);
// a self-registering static object in this static library would be dropped by the linker.
// Its arrivals and removals go to KXDeviceMonitor::notify.
namespace KXDeviceSources {
QList<std::shared_ptr<KXDeviceTransportProvider>> providers();
void addProvider(const std::shared_ptr<KXDeviceTransportProvider> &provider);
void removeProvider(const std::shared_ptr<KXDeviceTransportProvider> &provider);
} // namespace KXDeviceSources
