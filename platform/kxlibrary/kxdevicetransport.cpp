/*
 * Picks out devices and packs the library's own operations for the code that opens and drives
 * them. A KXOpenRequest is tested against each enumerated interface through matches(), and
 * operations become ordinary records through make(), to be recognised again with isOperation().
 * The sources themselves sit in one list shared by the whole process and guarded by a mutex.
 * providers() hands out a copy of it, so a caller walks the sources without holding the lock.
 */
#include "kxlibrary/kxdevicetransport.h"

#include "kxlibrary/kxvirtualdevice.h"

#include <QMutex>
#include <QMutexLocker>

const char *kxSendPathName(KXSendPath path)
{
    switch (path) {
    case KXSendPath::Now: return "now";
    case KXSendPath::Long: return "long";
    case KXSendPath::Queued: return "queued";
    }
    return "?";
}

QJsonObject KXHidDeviceInfo::toJson() const
{
    QJsonObject record;
    record.insert(QStringLiteral("VID"), vendorId);
    record.insert(QStringLiteral("PID"), productId);
    record.insert(QStringLiteral("SerialNumber"), serialNumber);
    record.insert(QStringLiteral("UsagePage"), usagePage);
    record.insert(QStringLiteral("Usage"), usage);
    record.insert(QStringLiteral("ReleaseNumber"), releaseNumber);
    record.insert(QStringLiteral("InterfaceNumber"), interfaceNumber);
    record.insert(QStringLiteral("ManufacturerString"), manufacturer);
    record.insert(QStringLiteral("ProductString"), product);
    record.insert(QStringLiteral("Path"), path);
    return record;
}

// Vendor and product id are compared exactly, with no wildcard for them, while the other three
// fields narrow the choice only when set. A request with an empty serial, usage page -1 and usage
// 1 takes any interface of that product whose usage is 1.
bool KXOpenRequest::matches(const KXHidDeviceInfo &info) const
{
    if (info.vendorId != vendorId || info.productId != productId)
        return false;
    if (!serialNumber.isEmpty() && info.serialNumber != serialNumber)
        return false;
    if (usagePage != -1 && info.usagePage != usagePage)
        return false;
    if (usage != -1 && info.usage != usage)
        return false;
    return true;
}

namespace KXDeviceOperation {

ImageStruct make(Code code, const QByteArray &arguments)
{
    ImageStruct record;
    record.kind = ImageStruct::LibraryOperation;
    record.index = code;
    record.data = arguments;
    return record;
}

// The kind is tested along with the index because other records use index for their own purposes:
// one with index 12 counts as PluginLight only if its kind is LibraryOperation.
bool isOperation(const ImageStruct &record, Code code)
{
    return record.kind == ImageStruct::LibraryOperation && record.index == code;
}

// Takes an int so that the index of a record can be passed as it is; a value outside the enum
// gives "unknown".
const char *name(int code)
{
    switch (code) {
    case ClearKeyImage: return "clearKeyImage";
    case ClearAllKeyImages: return "clearAllKeyImages";
    case CommitDisplay: return "commitDisplay";
    case ClearScreen: return "clearScreen";
    case ScreenOff: return "screenOff";
    case WakeScreen: return "wakeScreen";
    case Sleep: return "sleep";
    case Brightness: return "brightness";
    case ModeChange: return "modeChange";
    case ChangeDirection: return "changeDirection";
    case UploadFinished: return "uploadFinished";
    case PluginLight: return "pluginLight";
    case CancelTransfer: return "cancelTransfer";
    }
    return "unknown";
}

} // namespace KXDeviceOperation

KXDeviceTransport::~KXDeviceTransport() = default;
KXDeviceTransportProvider::~KXDeviceTransportProvider() = default;

namespace KXDeviceSources {
namespace {
// A function-local static is built on first use, so a source may be added even while other static
// objects are still being set up.
QMutex &sourcesMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<std::shared_ptr<KXDeviceTransportProvider>> &added()
{
    static QList<std::shared_ptr<KXDeviceTransportProvider>> list;
    return list;
}
} // namespace

// The result is put together anew on each call. Its shared pointers keep a source alive for the
// holder of the copy even if removeProvider() runs meanwhile.
QList<std::shared_ptr<KXDeviceTransportProvider>> providers()
{
    QList<std::shared_ptr<KXDeviceTransportProvider>> result;
    result.append(KXVirtualDevices::provider());
    QMutexLocker lock(&sourcesMutex());
    result.append(added());
    return result;
}

void addProvider(const std::shared_ptr<KXDeviceTransportProvider> &provider)
{
    if (!provider)
        return;
    QMutexLocker lock(&sourcesMutex());
    // Sources are compared by pointer, and a second add of the same one changes nothing, so its
    // devices are not listed twice.
    if (!added().contains(provider))
        added().append(provider);
}

void removeProvider(const std::shared_ptr<KXDeviceTransportProvider> &provider)
{
    QMutexLocker lock(&sourcesMutex());
    added().removeAll(provider);
}

} // namespace KXDeviceSources
