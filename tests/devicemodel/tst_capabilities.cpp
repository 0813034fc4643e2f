#include "kxtestenv.h"

#include "devicemodel/utilities_capabilities.h"
#include "devicemodel/utilities_firmwareflags.h"

#include <QSet>
#include <QTest>

namespace {

const QString kDashKey = QString::fromUtf8("DAQUO–Horxek32");

} // namespace

class TestCapabilities : public QObject
{
    Q_OBJECT
private slots:
    void init() { Utilities::Dev_firmware_Ver.clear(); }

    void listsKeepTheirOrderAndSize_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("key lights") << Utilities::getSupportAdjustLED() << 4 << "Yiflan8Pro"
                                    << "ZETOLYiflan8Pro";
        QTest::newRow("brightness") << Utilities::getSupportAdjustBrightnessDevices() << 163 << "Kexora[Xustor338V2]"
                                    << "Jobram72E";
        QTest::newRow("firmware version")
            << Utilities::getSupportGetDeviceVersionDevices() << 169 << "Kexora[Xustor338V2]"
            << "Drazuk639";
        QTest::newRow("pages") << Utilities::getSupportPagesDevices() << 160 << "Kexora[Xustor338]"
                               << "Kvasal-Lokrov86-KeyPad";
    }
    void listsKeepTheirOrderAndSize()
    {
        QFETCH(QStringList, list);
        QFETCH(int, size);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QCOMPARE(list.size(), size);
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), size);
        QCOMPARE(list.first(), first);
        QCOMPARE(list.last(), last);
        QVERIFY(!list.contains("Tovrek569"));
    }

    void listsHoldExactKeys()
    {
        QCOMPARE(Utilities::getSupportAdjustLED(),
                 QStringList({"Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"}));
        const QStringList brightness = Utilities::getSupportAdjustBrightnessDevices();
        QCOMPARE(Utilities::getSupportAdjustBrightnessDevices(), brightness);
        QVERIFY(brightness.contains("Kvasal-Krezek7"));
        QVERIFY(brightness.contains("Kvasal-Krezek7 "));
        QVERIFY(brightness.contains(kDashKey));
        QVERIFY(brightness.contains("Tajen569"));
        QVERIFY(!brightness.contains("kvasal-krezek7"));
        QVERIFY(!brightness.contains("Kexora[Xustor338]"));
        const QStringList version = Utilities::getSupportGetDeviceVersionDevices();
        QVERIFY(version.contains("Kepov373"));
        QVERIFY(!version.contains(kDashKey));
    }

    void logoAfterUpload_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("supported");
        QTest::newRow("listed") << "Kexora[Xustor338V2]" << true;
        QTest::newRow("last listed") << "Kvokve674" << true;
        QTest::newRow("trailing blank") << "Kvasal-Krezek7E " << true;
        QTest::newRow("Bajem90 family only") << "ZETOLBajem90" << true;
        QTest::newRow("not listed") << "Kexora[Xustor338]" << false;
        QTest::newRow("en dash key not listed") << kDashKey << false;
        QTest::newRow("letter case") << "kexora[xustor338v2]" << false;
        QTest::newRow("empty") << "" << false;
    }
    void logoAfterUpload()
    {
        QFETCH(QString, model);
        QFETCH(bool, supported);
        QCOMPARE(Utilities::isSupportDisplayLogoAfterUpload(model), supported);
    }

    void motionGraph_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("flag"); // the shared firmware entry: -1 absent, 0 false, 1 true
        QTest::addColumn<bool>("supported");
        QTest::newRow("always") << "Kvasal-Zatrek77"
                                << "" << -1 << true;
        QTest::newRow("last always") << "Kvasal-Lokrov86-KeyPad"
                                     << "" << -1 << true;
        QTest::newRow("family") << "ZETOLBajem90"
                                << "" << -1 << true;
        QTest::newRow("no group") << "Kvasal-Krezek7"
                                  << "V3" << 1 << false;
        QTest::newRow("blank: version group") << "Kvasal-Krezek7 "
                                              << "V3.2" << -1 << true;
        QTest::newRow("V3") << "Maqua67"
                            << "V3" << -1 << true;
        QTest::newRow("V3 and a dot") << "Maqua67"
                                      << "V3.0.7" << -1 << true;
        QTest::newRow("V25") << "Maqua67"
                             << "V25.1" << 1 << false;
        QTest::newRow("lower case") << "Maqua67"
                                    << "v3.1" << -1 << false;
        QTest::newRow("leading dot") << "Maqua67"
                                     << ".V3" << -1 << false;
        QTest::newRow("V30") << "Maqua67"
                             << "V30.1" << -1 << false;
        QTest::newRow("V3 and more") << "JITEM-TWOV25"
                                     << "V3b.1" << -1 << false;
        QTest::newRow("no version") << "Maqua67"
                                    << "" << -1 << false;
        QTest::newRow("flag absent") << "Vipel107V3"
                                     << "V3" << -1 << false;
        QTest::newRow("flag false") << "Vipel107V3"
                                    << "V3.1" << 0 << false;
        QTest::newRow("flag true") << "Vipel107V3"
                                   << "" << 1 << true;
        QTest::newRow("en dash, flag true") << kDashKey << "" << 1 << true;
        QTest::newRow("hyphen, flag true") << "DAQUO-Horxek32"
                                           << "" << 1 << false;
        QTest::newRow("unlisted") << ""
                                  << "V3" << 1 << false;
        QTest::newRow("letter case") << "maqua67"
                                     << "V3" << -1 << false;
    }
    void motionGraph()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(int, flag);
        QFETCH(bool, supported);
        if (flag >= 0)
            Utilities::Dev_firmware_Ver.insert("Kexora[Tonfov62D]", flag == 1);
        QCOMPARE(Utilities::isSupportMotionGraphDevices(model, version), supported);
    }

    // With its serial number, a device of the flag group is judged by its own firmware.
    void motionGraphByTheDevicesOwnFlag()
    {
        Utilities::recordTonfovFirmwareVersion("Vipel107V3", "NEW", "V25.2");
        Utilities::recordTonfovFirmwareVersion("Vipel107Pro", "OLD", "V1.9");
        QVERIFY(Utilities::isSupportMotionGraphDevices("Vipel107V3", "V25.2", "NEW"));
        QVERIFY(!Utilities::isSupportMotionGraphDevices("Vipel107Pro", "V1.9", "OLD"));
        // Without one, the last connected device of the family decides.
        QVERIFY(!Utilities::isSupportMotionGraphDevices("Vipel107V3", "V25.2"));
        QVERIFY(!Utilities::isSupportMotionGraphDevices("Jobram72E", "", "UNSEEN"));
    }
};

KX_TEST(TestCapabilities)
#include "tst_capabilities.moc"
