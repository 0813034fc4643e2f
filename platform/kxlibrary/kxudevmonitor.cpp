/*
 * Turns udev's per-node hidraw events into one signal per device. start() opens the monitor,
 * records the nodes already present without a signal, and hangs a socket notifier on the monitor's
 * descriptor. The event loop then calls onActivated(), which takes the queued events, gets an
 * added node's identity from identityOf() and lets the tracker decide whether a signal is due.
 * Both places key nodes by syspath, so the removal of a node recorded at the start finds its
 * entry. kxReadHidrawNodes() stands apart: it reads sysfs once and shares just the HID_ID parser.
 */
#include "kxlibrary/kxudevmonitor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

std::optional<KXHidIdentity> kxParseHidId(const QString &hidId, const QString &serialNumber)
{
    const QStringList parts = hidId.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    bool busOk = false;
    bool vendorOk = false;
    bool productOk = false;
    // The bus number is parsed only to check that it is hexadecimal; its value is dropped.
    parts.at(0).toUInt(&busOk, 16);
    const uint vendor = parts.at(1).toUInt(&vendorOk, 16);
    const uint product = parts.at(2).toUInt(&productOk, 16);
    // The fields may be wider than the 16-bit ids. "0003:00001234:0000ABCD" gives 4660 and 43981,
    // while a vendor of "00011234" is refused rather than cut short.
    if (!busOk || !vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF)
        return std::nullopt;
    return KXHidIdentity{int(vendor), int(product), serialNumber};
}

QList<KXHidrawNode> kxReadHidrawNodes(const QString &classFolder)
{
    QList<KXHidrawNode> nodes;
    const QDir folder(classFolder);
    // The entries are links into the device tree.
    for (const QString &node : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        QFile uevent(folder.filePath(node + QStringLiteral("/device/uevent")));
        // A node can vanish between the listing and this open; it is passed over.
        if (!uevent.open(QIODevice::ReadOnly))
            continue;
        QHash<QString, QString> properties;
        for (const QByteArray &line : uevent.readAll().split('\n')) {
            const int equals = line.indexOf('=');
            // Splits at the first "=", so a value may hold more of them. The empty piece after the
            // last line feed has none and is skipped.
            if (equals > 0)
                properties.insert(QString::fromLatin1(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        // Without a HID_ID line the parser gets empty text, finds one part instead of three, and
        // the node is left out.
        const auto identity = kxParseHidId(properties.value(QStringLiteral("HID_ID")),
                                           properties.value(QStringLiteral("HID_UNIQ")));
        if (identity)
            nodes.append(KXHidrawNode{node, *identity, properties.value(QStringLiteral("HID_NAME"))});
    }
    return nodes;
}

bool KXHidNodeTracker::add(const QString &node, const KXHidIdentity &identity)
{
    // A node seen again (an "add" after a missed "remove") counts as moved, not as a new device.
    m_nodes.remove(node);
    // With a keypad on two nodes, the first add returns true and the second false, since vendor,
    // product and serial all match.
    bool first = true;
    for (const KXHidIdentity &known : std::as_const(m_nodes)) {
        if (known == identity) {
            first = false;
            break;
        }
    }
    m_nodes.insert(node, identity);
    return first;
}

std::optional<KXHidIdentity> KXHidNodeTracker::remove(const QString &node)
{
    const auto it = m_nodes.constFind(node);
    if (it == m_nodes.constEnd())
        return std::nullopt;
    // Copied out first, because erasing the entry ends the iterator's life.
    const KXHidIdentity identity = it.value();
    m_nodes.erase(it);
    for (const KXHidIdentity &known : std::as_const(m_nodes)) {
        if (known == identity)
            return std::nullopt;
    }
    return identity;
}

void KXHidNodeTracker::clear()
{
    m_nodes.clear();
}

KXUdevMonitor::KXUdevMonitor(QObject *parent)
    : QObject(parent)
{
}

KXUdevMonitor::~KXUdevMonitor()
{
    stop();
}

bool KXUdevMonitor::start()
{
    if (isRunning())
        return true;

    m_udev = udev_new();
    if (!m_udev) {
        qWarning() << "USB hot-plug: udev is not available";
        return false;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // The filter is set before receiving starts, so no events of other subsystems get queued.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qWarning() << "USB hot-plug: cannot watch the hidraw devices";
        // stop() copes with a half-built state: it releases what exists and nulls it.
        stop();
        return false;
    }

    // The nodes present now, so that their removal can be told apart from a stranger's.
    if (udev_enumerate *enumerate = udev_enumerate_new(m_udev)) {
        // Receiving is already on, so a node that appears during this listing is queued and not
        // missed.
        udev_enumerate_add_match_subsystem(enumerate, "hidraw");
        udev_enumerate_scan_devices(enumerate);
        udev_list_entry *entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
        {
            const char *path = udev_list_entry_get_name(entry);
            udev_device *device = udev_device_new_from_syspath(m_udev, path);
            if (!device)
                continue;
            if (const auto identity = identityOf(device))
                m_tracker.add(QString::fromLocal8Bit(path), *identity);
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumerate);
    }

    // Made last, because isRunning() takes the notifier as the sign of a complete start.
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KXUdevMonitor::onActivated);
    return true;
}

void KXUdevMonitor::stop()
{
    // The notifier goes first: it must not watch a descriptor that the monitor has closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
    m_tracker.clear();
}

bool KXUdevMonitor::isRunning() const
{
    return m_notifier != nullptr;
}

void KXUdevMonitor::onActivated()
{
    // The socket is non-blocking: take every queued event.
    while (m_monitor) {
        // m_monitor is tested again each round, since a slot called by the signals below may call
        // stop().
        udev_device *device = udev_monitor_receive_device(m_monitor);
        if (!device)
            break;
        const QString action = QString::fromLatin1(udev_device_get_action(device));
        const QString path = QString::fromLocal8Bit(udev_device_get_syspath(device));
        if (action == QLatin1String("add")) {
            const auto identity = identityOf(device);
            if (identity && m_tracker.add(path, *identity))
                emit sigDeviceArrived(identity->vendorId, identity->productId, identity->serialNumber);
        } else if (action == QLatin1String("remove")) {
            // The tracker answers only for the device's last node; earlier removals pass silently.
            if (const auto identity = m_tracker.remove(path))
                emit sigDeviceRemoved(identity->vendorId, identity->productId, identity->serialNumber);
        }
        udev_device_unref(device);
    }
}

std::optional<KXHidIdentity> KXUdevMonitor::identityOf(udev_device *device)
{
    // The identity lives on the HID device above the hidraw node; the parent is owned by the child.
    udev_device *hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
    if (!hid)
        return std::nullopt;
    const char *hidId = udev_device_get_property_value(hid, "HID_ID");
    const char *serial = udev_device_get_property_value(hid, "HID_UNIQ");
    if (!hidId)
        return std::nullopt;
    // A device without a serial number is kept, with an empty serial in its identity.
    return kxParseHidId(QString::fromLatin1(hidId), serial ? QString::fromUtf8(serial) : QString());
}
