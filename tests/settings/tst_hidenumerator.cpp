/*
 * Feeds hidapi records, built by hand or read from the machine, through the shared
 * DeviceEnumerator and checks what comes out. One test follows a record into an owning copy and
 * back into a plain struct that has to be freed; the other compares a full listing with hidapi's
 * own count. Both use the same enumerator instance, so each clears it before filling it and again
 * at the end.
 */
#include "kxtestenv.h"

#include "kxlibrary/kxvirtualdevice.h"
#include "settings/hiddeviceenumerator.h"

#include <QTest>

#include <string>

// The HID enumerator: owning copies of hidapi's records, and a listing that falls back to the
// virtual keypads when hidapi finds nothing.
class TestHidEnumerator : public QObject
{
    Q_OBJECT
private slots:
    void copiesOwnTheirStrings()
    {
        std::string path = "/dev/hidraw7";
        std::wstring product = L"Pad";
        // The tail of the list has a null path and null strings, so copying has to cope with those
        // as well.
        hid_device_info second{};
        second.vendor_id = 0x1234;
        hid_device_info first{};
        first.path = path.data();
        first.product_string = product.data();
        first.serial_number = nullptr;
        first.vendor_id = 0x5548;
        first.product_id = 0x1000;
        first.interface_number = 2;
        first.bus_type = HID_API_BUS_USB;
        first.next = &second;

        DeviceEnumerator &enumerator = DeviceEnumerator::instance();
        enumerator.clear();
        QVERIFY(enumerator.appendList(&first));
        // appendList() follows next, so each call adds both records: 2 + 2 gives the 4 expected
        // below.
        QVERIFY(enumerator.appendList(&first));
        QCOMPARE(enumerator.devices().size(), 4); // earlier entries are kept

        const HidDeviceInfoRAII copy = enumerator.devices().first();
        path[0] = 'X'; // the copy does not follow the source
        QCOMPARE(copy.path, std::string("/dev/hidraw7"));
        QVERIFY(copy.serialNumber.empty());
        QCOMPARE(int(copy.vendorId), 0x5548);

        // The plain struct has its own string buffers, which stay allocated until
        // freePureHidDeviceInfo() releases them and nulls the pointers. The empty serial number
        // turns back into a null pointer, and next is null because one copy stands for one record,
        // not for a list.
        hid_device_info plain = copy.toPureHidDeviceInfo();
        QCOMPARE(std::string(plain.path), std::string("/dev/hidraw7"));
        QVERIFY(plain.path != copy.path.c_str());
        QVERIFY(plain.serial_number == nullptr);
        QCOMPARE(std::wstring(plain.product_string), std::wstring(L"Pad"));
        QVERIFY(plain.next == nullptr);
        QCOMPARE(plain.interface_number, 2);
        HidDeviceInfoRAII::freePureHidDeviceInfo(plain);
        QVERIFY(!plain.path && !plain.product_string && !plain.serial_number && !plain.manufacturer_string);
        QVERIFY(!enumerator.findHidDevice("/dev/hidraw7", 0x5548, 0x1000));
        enumerator.clear();
    }

    void listsWhatIsAttached()
    {
        auto pad = KXVirtualDevices::add("Xustor338V3", "HID0001", nullptr, false);
        QVERIFY(pad);
        DeviceEnumerator &enumerator = DeviceEnumerator::instance();
        enumerator.clear();
        // Zero for both ids matches every device; the count taken here decides which branch below
        // applies.
        hid_device_info *real = hid_enumerate(0, 0);
        int realCount = 0;
        for (hid_device_info *i = real; i; i = i->next)
            ++realCount;
        hid_free_enumeration(real);

        enumerator.enumerate();
        if (realCount > 0) {
            QCOMPARE(enumerator.devices().size(), realCount);
        } else {
            // Nothing attached: the virtual keypad stands in, with its model's USB ids.
            bool found = false;
            for (const HidDeviceInfoRAII &info : enumerator.devices())
                found = found || (info.serialNumber == L"HID0001" && info.vendorId == pad->hidInfo().vendorId);
            QVERIFY(found);
        }
        enumerator.clear();
        KXVirtualDevices::remove("HID0001");
    }
};

KX_TEST(TestHidEnumerator)
#include "tst_hidenumerator.moc"
