/*
 * Copies hidapi's linked device records into objects that own their strings, and turns such
 * objects back into plain records for C code. enumerate() asks hidapi first and goes to the
 * virtual keypads only when the returned list is null; both routes end in the same copying
 * constructor, so the two kinds are stored alike. Records pile up in one process-wide list until
 * clear() is called, so a caller who wants a fresh snapshot clears first.
 */
#include "settings/hiddeviceenumerator.h"

#include "kxlibrary/kxvirtualdevice.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Building a std::string from a null pointer is undefined, so a missing string becomes an empty
// one; a null and an empty string can't be told apart afterwards.
std::string copyBytes(const char *text)
{
    return text ? std::string(text) : std::string();
}

std::wstring copyWide(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring();
}

char *allocBytes(const std::string &text)
{
    // Empty goes back to null, which std::free accepts, so the release side needs no test.
    if (text.empty())
        return nullptr;
    // The extra byte holds the terminator: "abc" takes 4 bytes, and the copy below includes it.
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

wchar_t *allocWide(const std::wstring &text)
{
    if (text.empty())
        return nullptr;
    // malloc counts bytes but wmemcpy counts characters: with a 4-byte wchar_t, "AB" needs (2 + 1)
    // * 4 = 12 bytes and copies 3 characters.
    wchar_t *copy = static_cast<wchar_t *>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

// Every string is copied deeply, so the source list may be freed as soon as this returns.
HidDeviceInfoRAII::HidDeviceInfoRAII(const hid_device_info &info)
    : path(copyBytes(info.path))
    , serialNumber(copyWide(info.serial_number))
    , manufacturer(copyWide(info.manufacturer_string))
    , product(copyWide(info.product_string))
    , vendorId(info.vendor_id)
    , productId(info.product_id)
    , releaseNumber(info.release_number)
    , usagePage(info.usage_page)
    , usage(info.usage)
    , interfaceNumber(info.interface_number)
    , busType(int(info.bus_type))
{
}

hid_device_info HidDeviceInfoRAII::toPureHidDeviceInfo() const
{
    hid_device_info info{};
    info.path = allocBytes(path);
    info.serial_number = allocWide(serialNumber);
    info.manufacturer_string = allocWide(manufacturer);
    info.product_string = allocWide(product);
    info.vendor_id = vendorId;
    info.product_id = productId;
    info.release_number = releaseNumber;
    info.usage_page = usagePage;
    info.usage = usage;
    info.interface_number = interfaceNumber;
    info.bus_type = static_cast<hid_bus_type>(busType);
    info.next = nullptr;
    return info;
}

// Only for records made by toPureHidDeviceInfo, whose strings come from malloc; a list from hidapi
// goes to hid_free_enumeration instead. Nulling the pointers makes a second call on the same
// record do nothing.
void HidDeviceInfoRAII::freePureHidDeviceInfo(hid_device_info &info)
{
    std::free(info.path);
    std::free(info.serial_number);
    std::free(info.manufacturer_string);
    std::free(info.product_string);
    info.path = nullptr;
    info.serial_number = nullptr;
    info.manufacturer_string = nullptr;
    info.product_string = nullptr;
    info.next = nullptr;
}

DeviceEnumerator &DeviceEnumerator::instance()
{
    // Built on the first call; the language makes that construction thread-safe, but m_devices
    // itself has no lock.
    static DeviceEnumerator enumerator;
    return enumerator;
}

bool DeviceEnumerator::appendList(const hid_device_info *list)
{
    bool any = false;
    for (const hid_device_info *info = list; info; info = info->next) {
        m_devices.append(HidDeviceInfoRAII(*info));
        any = true;
    }
    return any;
}

void DeviceEnumerator::enumerate()
{
    // Zero for both ids is hidapi's wildcard: every vendor and product is listed.
    hid_device_info *all = hid_enumerate(0, 0);
    if (all) {
        appendList(all);
        hid_free_enumeration(all);
        return;
    }
    for (const auto &pad : KXVirtualDevices::devices()) {
        if (!pad->isPresent())
            continue;
        const KXHidDeviceInfo info = pad->hidInfo();
        // These named locals must outlive the append below, because the record only borrows their
        // buffers; c_str() on a temporary would dangle before the copy is made.
        const std::string path = info.path.toStdString();
        const std::wstring serial = info.serialNumber.toStdWString();
        const std::wstring manufacturer = info.manufacturer.toStdWString();
        const std::wstring product = info.product.toStdWString();
        hid_device_info record{};
        // hidapi declares the fields non-const; the cast is sound because the constructor only
        // reads them.
        record.path = const_cast<char *>(path.c_str());
        record.serial_number = const_cast<wchar_t *>(serial.c_str());
        record.manufacturer_string = const_cast<wchar_t *>(manufacturer.c_str());
        record.product_string = const_cast<wchar_t *>(product.c_str());
        record.vendor_id = static_cast<unsigned short>(info.vendorId);
        record.product_id = static_cast<unsigned short>(info.productId);
        record.release_number = static_cast<unsigned short>(info.releaseNumber);
        record.usage_page = static_cast<unsigned short>(info.usagePage);
        record.usage = static_cast<unsigned short>(info.usage);
        record.interface_number = info.interfaceNumber;
        record.bus_type = HID_API_BUS_USB;
        m_devices.append(HidDeviceInfoRAII(record));
    }
}

std::optional<HidDeviceInfoRAII> DeviceEnumerator::findHidDevice(const QString &, unsigned short, unsigned short) const
{
    return std::nullopt;
}
