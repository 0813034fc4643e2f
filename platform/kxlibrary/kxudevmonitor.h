#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
struct udev;
struct udev_device;
struct udev_monitor;

// The USB identity of one HID device, as hidapi reports it too.
struct KXHidIdentity
{
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;

    bool operator==(const KXHidIdentity &other) const
    {
        return vendorId == other.vendorId && productId == other.productId && serialNumber == other.serialNumber;
    }
};

// Reads the kernel's HID_ID property, "<bus>:<vendor>:<product>" in hexadecimal.
std::optional<KXHidIdentity> kxParseHidId(const QString &hidId, const QString &serialNumber = {});

// One hidraw node as the kernel describes the HID device behind it.
struct KXHidrawNode
{
    QString node; // "hidraw3"
    KXHidIdentity identity;
    QString name; // the device's own name (HID_NAME), as it reports it
};

// The hidraw nodes of a sysfs class folder, in name order, read from each node's device/uevent
// (readable by every user, unlike the nodes themselves); a node without a HID_ID is left out.
QList<KXHidrawNode> kxReadHidrawNodes(const QString &classFolder = QStringLiteral("/sys/class/hidraw"));

// A keypad shows up as one hidraw node per HID interface, and the nodes come and go one by one.
// The tracker turns them into one arrival (first node of a device) and one removal (last node
// gone). Removal events carry no identity any more, so the node's identity is kept from its
// arrival.
class KXHidNodeTracker
{
public:
    // True when this node is the device's first.
    bool add(const QString &node, const KXHidIdentity &identity);
    // The device, when this was its last node; nothing for a node not seen arriving.
    std::optional<KXHidIdentity> remove(const QString &node);
    void clear();
    int nodeCount() const { return int(m_nodes.size()); }

private:
    QHash<QString, KXHidIdentity> m_nodes;
};

// Hot-plug of USB HID devices through libudev: watches the "hidraw" subsystem and reports each
// device once when it arrives and once when it leaves. Lives on the thread that starts it; the
// notifications come from that thread's event loop.
class KXUdevMonitor : public QObject
{
    Q_OBJECT

public:
    explicit KXUdevMonitor(QObject *parent = nullptr);
    ~KXUdevMonitor() override;

    // Starts watching; the hidraw nodes present now are recorded without being reported, so
    // that their removal is. False (with a log line) when udev cannot be reached.
    bool start();
    void stop();
    bool isRunning() const;

signals:
    void sigDeviceArrived(int vendorId, int productId, QString serialNumber);
    void sigDeviceRemoved(int vendorId, int productId, QString serialNumber);

private:
    void onActivated();
    static std::optional<KXHidIdentity> identityOf(udev_device *device);

    struct udev *m_udev = nullptr;
    struct udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    KXHidNodeTracker m_tracker;
};
