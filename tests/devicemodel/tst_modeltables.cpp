#include "kxtestenv.h"

#include "devicemodel/utilities_imageencoding_tables.h"
#include "devicemodel/utilities_imagesize_tables.h"
#include "devicemodel/utilities_keylayout_tables.h"
#include "devicemodel/utilities_packet_tables.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"

#include <QSet>
#include <QTest>

namespace {

using ListGetter = const ModelKeyList &(*)();

QSet<QString> setOf(const ModelKeyList &list)
{
    return QSet<QString>(list.keys().cbegin(), list.keys().cend());
}

QList<ListGetter> everyList()
{
    return {&KeyLayoutTables::setA, &KeyLayoutTables::setM, &KeyLayoutTables::setB, &KeyLayoutTables::setC,
            &KeyLayoutTables::setDNamed, &KeyLayoutTables::setE, &KeyLayoutTables::setFNamed,
            &KeyLayoutTables::setG, &KeyLayoutTables::setH, &KeyLayoutTables::setK,
            &ImageSizeTables::sizeRule1, &ImageSizeTables::sizeRule2, &ImageSizeTables::sizeRule3,
            &ImageSizeTables::sizeRule4, &ImageSizeTables::sizeRule5, &ImageSizeTables::sizeRule6,
            &ImageSizeTables::sizeRule7, &ImageSizeTables::sizeRule8, &ImageSizeTables::sizeRule9,
            &ImageSizeTables::sizeRule10, &ImageSizeTables::sizeRule11, &ImageSizeTables::sizeRule12,
            &ImageSizeTables::sizeRule14, &ImageSizeTables::sizeRule16, &ImageSizeTables::sizeRule17,
            &ImageEncodingTables::rotationGroupA, &ImageEncodingTables::rotationGroupB,
            &ImageEncodingTables::rotationGroupC, &ImageEncodingTables::rotationGroupD,
            &ImageEncodingTables::rotationGroupE, &ImageEncodingTables::rotationGroupF,
            &ImageEncodingTables::rotationGroupG, &ImageEncodingTables::rotationGroupH,
            &ImageEncodingTables::pngCandidates, &ImageEncodingTables::smallFrameModels,
            &PacketTables::hidRule1, &PacketTables::hidRule2, &PacketTables::hidRule3, &PacketTables::hidRule4,
            &PacketTables::hidRule6, &PacketTables::hidRule8, &PacketTables::packetRule1,
            &PacketTables::packetRule2, &PacketTables::packetRule4, &PacketTables::packetRule6,
            &PacketTables::packetRule7};
}

} // namespace

class TestModelTables : public QObject
{
    Q_OBJECT
private slots:
    // The sizes the product documents for its lists; a slip in copying a list shows here first.
    void documentedSizes_data()
    {
        QTest::addColumn<ListGetter>("list");
        QTest::addColumn<int>("size");
        QTest::newRow("layout set A") << ListGetter(&KeyLayoutTables::setA) << 27;
        QTest::newRow("layout set M") << ListGetter(&KeyLayoutTables::setM) << 3;
        QTest::newRow("layout set B") << ListGetter(&KeyLayoutTables::setB) << 34;
        QTest::newRow("layout set C") << ListGetter(&KeyLayoutTables::setC) << 24;
        QTest::newRow("layout set D") << ListGetter(&KeyLayoutTables::setDNamed) << 5;
        QTest::newRow("layout set E") << ListGetter(&KeyLayoutTables::setE) << 36;
        QTest::newRow("layout set F") << ListGetter(&KeyLayoutTables::setFNamed) << 15;
        QTest::newRow("layout set G") << ListGetter(&KeyLayoutTables::setG) << 7;
        QTest::newRow("layout set H") << ListGetter(&KeyLayoutTables::setH) << 12;
        QTest::newRow("layout set K") << ListGetter(&KeyLayoutTables::setK) << 8;
        QTest::newRow("wide knob sizes") << ListGetter(&ImageSizeTables::sizeRule2) << 34;
        QTest::newRow("hid 1") << ListGetter(&PacketTables::hidRule1) << 49;
        QTest::newRow("hid 2") << ListGetter(&PacketTables::hidRule2) << 23;
        QTest::newRow("hid 3") << ListGetter(&PacketTables::hidRule3) << 5;
        QTest::newRow("hid 4") << ListGetter(&PacketTables::hidRule4) << 3;
        QTest::newRow("hid 6") << ListGetter(&PacketTables::hidRule6) << 5;
        QTest::newRow("hid 8") << ListGetter(&PacketTables::hidRule8) << 34;
        QTest::newRow("packet 64") << ListGetter(&PacketTables::packetRule1) << 4;
        QTest::newRow("packet 512 a") << ListGetter(&PacketTables::packetRule2) << 16;
        QTest::newRow("packet 512 b") << ListGetter(&PacketTables::packetRule4) << 113;
        QTest::newRow("packet 512 c") << ListGetter(&PacketTables::packetRule6) << 4;
        QTest::newRow("packet 1024") << ListGetter(&PacketTables::packetRule7) << 43;
    }

    void documentedSizes()
    {
        QFETCH(ListGetter, list);
        QFETCH(int, size);
        QCOMPARE(list().keys().size(), size);
    }

    void everyListNamesEachModelOnce()
    {
        for (ListGetter list : everyList()) {
            QCOMPARE(setOf(list()).size(), list().keys().size());
            // One spelling for the 5 x 3 model, the one the device identity tables use.
            QVERIFY(!list().contains(QStringLiteral("Tovrek569")));
            for (const QString &key : list().keys())
                QVERIFY2(!key.isEmpty() && !key.startsWith(QLatin1Char(' ')), qPrintable(key));
        }
    }

    void setsRelateAsDocumented()
    {
        using namespace KeyLayoutTables;
        QVERIFY(setOf(setA()).contains(setOf(setM())));
        // The shared grid: set A without its knob models, set B and set K, 66 models in all.
        const QSet<QString> shared = (setOf(setA()) - setOf(setM())) | setOf(setB()) | setOf(setK());
        QCOMPARE(shared.size(), 66);
        // The newer-firmware family is the same eleven models wherever it is named.
        const QSet<QString> family = setOf(ImageSizeTables::sizeRule17());
        QCOMPARE(family.size(), 11);
        QCOMPARE(setOf(ImageEncodingTables::rotationGroupH()), family);
        QVERIFY(setOf(setFNamed()).contains(family));
        QVERIFY(setOf(PacketTables::hidRule8()).contains(family));
    }

    // A key spelt differently from the identity tables would never be looked up. Only these
    // models are known to the model tables alone.
    void everyModelIsKnownToTheIdentityTables()
    {
        const QSet<QString> onlyHere = {"DOXUM",    "Najal422", "Vriple240",     "Vutrir_870",
                                        "Taqued98", "Stazuk",   "KexoraKviton24"};
        for (ListGetter list : everyList()) {
            for (const QString &key : list().keys()) {
                const bool known = !KXCoreConfiguration::getDeviceInfo(key).isEmpty()
                    || DeviceDatasheet::getDeviceVpidByUUID(key) != qMakePair(0u, 0u);
                QVERIFY2(known != onlyHere.contains(key), qPrintable(key));
            }
        }
    }
};

KX_TEST(TestModelTables)
#include "tst_modeltables.moc"
