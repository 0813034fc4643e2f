#include "kxtestenv.h"

#include "devicemodel/utilities_packet.h"

#include <QTest>

class TestPacket : public QObject
{
    Q_OBJECT
private slots:
    // reportId -1: not in the HID usage table; packet 0: not in the packet-size table.
    void lookups_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reportId");
        QTest::addColumn<int>("packet");

        QTest::newRow("report id 4") << "Vubril233" << 4 << 1024;
        QTest::newRow("report id 0, other spelling") << "Vubril-233" << 0 << 1024;
        QTest::newRow("keyboard") << "ZETOLYiflan8Pro" << 4 << 1024;
        QTest::newRow("first rule, blank") << "Kvasal-Krezek7 " << 0 << 1024;
        QTest::newRow("first rule") << "Kvasal-Krezek7" << 0 << 1024;
        QTest::newRow("second rule") << "Brukvo436V3" << 0 << 512;
        QTest::newRow("fourth rule") << "Bajem90Mini" << 0 << 512;
        QTest::newRow("family 10") << "ZETOLBajem90" << 0 << 512;
        QTest::newRow("family 13") << "Kepov373" << 0 << 512;
        QTest::newRow("sixth rule") << "Kvokve674" << 0 << 512;
        QTest::newRow("last rule, en dash") << "DAQUO\u2013Horxek32" << 0 << 512;
        QTest::newRow("64-byte packets only") << "Kexora[Xustor338]" << -1 << 64;
        QTest::newRow("64-byte, unnamed device") << "Kexora-Yapra758" << -1 << 64;
        QTest::newRow("512 without usage") << "Tajen569" << -1 << 512;
        QTest::newRow("512 late rule") << "Drazuk639" << -1 << 512;
        QTest::newRow("1024 without usage") << "KR-OQUA_HOME" << -1 << 1024;
        QTest::newRow("mequal") << "JITEMNEO" << 0 << 512;
        QTest::newRow("unlisted") << "NoSuchModel" << -1 << 0;
        QTest::newRow("empty key") << "" << -1 << 0;
        QTest::newRow("case differs") << "vubril233" << -1 << 0;
        QTest::newRow("trailing blank differs") << "Vubril233 " << -1 << 0;
        QTest::newRow("hyphen instead of en dash") << "DAQUO-Horxek32" << -1 << 0;
    }

    void lookups()
    {
        QFETCH(QString, model);
        QFETCH(int, reportId);
        QFETCH(int, packet);

        int usagePage = 11, usage = 22, id = 33;
        const bool known = Utilities::get_usagePage_usage_reportId(usagePage, usage, id, model);
        QCOMPARE(known, reportId >= 0);
        if (known) {
            QCOMPARE(usagePage, 0xFFA0);
            QCOMPARE(usage, 1);
            QCOMPARE(id, reportId);
        } else {
            // The caller's values stay as they were.
            QCOMPARE(usagePage, 11);
            QCOMPARE(usage, 22);
            QCOMPARE(id, 33);
        }

        int size = 44, sizePlusOne = 55;
        const bool sized = Utilities::getDevicePacketSize(model, size, sizePlusOne);
        QCOMPARE(sized, packet > 0);
        QCOMPARE(size, sized ? packet : 44);
        QCOMPARE(sizePlusOne, sized ? packet + 1 : 55);
    }
};

KX_TEST(TestPacket)
#include "tst_packet.moc"
