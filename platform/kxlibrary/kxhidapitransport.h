#pragma once

#include "kxlibrary/kxdevicetransport.h"

#include <QString>

#include <memory>
#include <vector>

struct hid_device_;

// Connection to one USB HID keypad through hidapi (hidraw backend).
//
// How a real keypad frames key images, commands and input on its wire is not known here, so
// nothing is made up: the bytes of each record go out as output reports (KXHidFraming) and every
// input report comes back as it is (sigReadData). The library's own operations (clear, commit,
// brightness, ...) have no known wire form and are not sent.
//
// The interface is opened twice: one handle is written by the writer thread, the other read by
// the reader thread, so the two never share hidapi's per-handle state.
class KXHidapiTransport : public KXDeviceTransport
{
public:
    // Longest wait of one read; KXDevice's reader comes back at least this often.
    static constexpr int readTimeoutMs = 100;

    explicit KXHidapiTransport(const KXHidDeviceInfo &info);
    ~KXHidapiTransport() override;

    KXHidDeviceInfo info() const override;
    bool open(const KXTransportSettings &settings, QString *error) override;
    void close() override;
    Result writeRecord(const ImageStruct &record, KXSendPath path, QString *error) override;
    Result read(KXInputUnit *unit, int timeoutMs, QString *error) override;

    bool isOpen() const { return m_writeHandle != nullptr; }
    // Data bytes of one output report (without the report id), from the report descriptor.
    int outputReportLength() const { return m_reportLength; }

private:
    KXHidDeviceInfo m_info;
    hid_device_ *m_writeHandle = nullptr;
    hid_device_ *m_readHandle = nullptr;
    int m_reportLength = 0;
    int m_subtractLength = 0;
    quint8 m_reportId = 0;
    std::vector<unsigned char> m_readBuffer;
};

// The USB HID keypads attached to this computer, as a device source of KXDevice.
class KXHidapiSource : public KXDeviceTransportProvider
{
public:
    QString name() const override;
    // Every HID interface with its usage page and usage; empty when there is none or hidapi
    // cannot start.
    QList<KXHidDeviceInfo> enumerate() override;
    std::unique_ptr<KXDeviceTransport> createTransport(const KXOpenRequest &request) override;

    static std::shared_ptr<KXHidapiSource> shared();
};

// Puts USB HID keypads beside the virtual ones: adds KXHidapiSource to KXDevice's sources and
// starts the libudev hot-plug watch, whose arrivals and removals reach KXDeviceMonitor. Safe to
// call more than once and from any thread (the watch runs on the application's thread).
namespace KXHidSupport {
void install();
// Takes the source out again and stops the watch.
void uninstall();
bool isInstalled();
// The sysfs report descriptor of a hidraw node ("/dev/hidraw3"); empty when it cannot be read.
QByteArray reportDescriptor(const QString &devicePath);
} // namespace KXHidSupport
