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

using KXModelTables::KeyList;
using ListGetter = KeyList (*)();

QSet<QString> setOf(const KeyList &list)
{
    return list.toSet();
}

QList<ListGetter> everyList()
{
    using namespace KXModelTables;
    return {&layoutSetA,      &layoutSetM,     &layoutSetB,     &layoutSetC,     &layoutSetDNamed,  &layoutSetE,
            &layoutSetFNamed, &layoutSetG,     &layoutSetH,     &layoutSetK,     &sizeRule1,        &sizeRule2,
            &sizeRule3,       &sizeRule4,      &sizeRule5,      &sizeRule6,      &sizeRule7,        &sizeRule8,
            &sizeRule9,       &sizeRule10,     &sizeRule11,     &sizeRule12,     &sizeRule14,       &sizeRule16,
            &sizeRule17,      &rotationGroupA, &rotationGroupB, &rotationGroupC, &rotationGroupD,   &rotationGroupE,
            &rotationGroupF,  &rotationGroupG, &rotationGroupH, &pngCandidates,  &smallFrameModels, &hidRule1,
            &hidRule2,        &hidRule3,       &hidRule4,       &hidRule6,       &hidRule8,         &packetRule1,
            &packetRule2,     &packetRule4,    &packetRule6,    &packetRule7};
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
        QTest::newRow("layout set A") << ListGetter(&KXModelTables::layoutSetA) << 27;
        QTest::newRow("layout set M") << ListGetter(&KXModelTables::layoutSetM) << 3;
        QTest::newRow("layout set B") << ListGetter(&KXModelTables::layoutSetB) << 34;
        QTest::newRow("layout set C") << ListGetter(&KXModelTables::layoutSetC) << 24;
        QTest::newRow("layout set D") << ListGetter(&KXModelTables::layoutSetDNamed) << 5;
        QTest::newRow("layout set E") << ListGetter(&KXModelTables::layoutSetE) << 36;
        QTest::newRow("layout set F") << ListGetter(&KXModelTables::layoutSetFNamed) << 15;
        QTest::newRow("layout set G") << ListGetter(&KXModelTables::layoutSetG) << 7;
        QTest::newRow("layout set H") << ListGetter(&KXModelTables::layoutSetH) << 12;
        QTest::newRow("layout set K") << ListGetter(&KXModelTables::layoutSetK) << 8;
        QTest::newRow("wide knob sizes") << ListGetter(&KXModelTables::sizeRule2) << 34;
        QTest::newRow("hid 1") << ListGetter(&KXModelTables::hidRule1) << 49;
        QTest::newRow("hid 2") << ListGetter(&KXModelTables::hidRule2) << 23;
        QTest::newRow("hid 3") << ListGetter(&KXModelTables::hidRule3) << 5;
        QTest::newRow("hid 4") << ListGetter(&KXModelTables::hidRule4) << 3;
        QTest::newRow("hid 6") << ListGetter(&KXModelTables::hidRule6) << 5;
        QTest::newRow("hid 8") << ListGetter(&KXModelTables::hidRule8) << 34;
        QTest::newRow("packet 64") << ListGetter(&KXModelTables::packetRule1) << 4;
        QTest::newRow("packet 512 a") << ListGetter(&KXModelTables::packetRule2) << 16;
        QTest::newRow("packet 512 b") << ListGetter(&KXModelTables::packetRule4) << 113;
        QTest::newRow("packet 512 c") << ListGetter(&KXModelTables::packetRule6) << 4;
        QTest::newRow("packet 1024") << ListGetter(&KXModelTables::packetRule7) << 43;
    }

    void documentedSizes()
    {
        QFETCH(ListGetter, list);
        QFETCH(int, size);
        QCOMPARE(list().size(), size);
    }

    void everyListNamesEachModelOnce()
    {
        for (ListGetter list : everyList()) {
            QCOMPARE(setOf(list()).size(), list().size());
            // One spelling for the 5 x 3 model, the one the device identity tables use.
            QVERIFY(!list().contains(QStringLiteral("Tovrek569")));
            for (const QString &key : list().toStringList())
                QVERIFY2(!key.isEmpty() && !key.startsWith(QLatin1Char(' ')), qPrintable(key));
        }
    }

    void setsRelateAsDocumented()
    {
        using namespace KXModelTables;
        QVERIFY(setOf(layoutSetA()).contains(setOf(layoutSetM())));
        // The shared grid: set A without its knob models, set B and set K, 66 models in all.
        const QSet<QString> shared = (setOf(layoutSetA()) - setOf(layoutSetM())) | setOf(layoutSetB())
                                     | setOf(layoutSetK());
        QCOMPARE(shared.size(), 66);
        // The newer-firmware family is the same eleven models wherever it is named.
        const QSet<QString> family = setOf(KXModelTables::sizeRule17());
        QCOMPARE(family.size(), 11);
        QCOMPARE(setOf(KXModelTables::rotationGroupH()), family);
        QVERIFY(setOf(layoutSetFNamed()).contains(family));
        QVERIFY(setOf(KXModelTables::hidRule8()).contains(family));
    }

    // A key spelt differently from the identity tables would never be looked up. Only these
    // models are known to the model tables alone.
    void everyModelIsKnownToTheIdentityTables()
    {
        const QSet<QString> onlyHere = {"DOXUM",    "Najal422", "Vriple240",     "Vutrir_870",
                                        "Taqued98", "Stazuk",   "KexoraKviton24"};
        for (ListGetter list : everyList()) {
            for (const QString &key : list().toStringList()) {
                const bool known = !KXCoreConfiguration::getDeviceInfo(key).isEmpty()
                                   || DeviceDatasheet::getDeviceVpidByUUID(key) != qMakePair(0u, 0u);
                QVERIFY2(known != onlyHere.contains(key), qPrintable(key));
            }
        }
    }
};

KX_TEST(TestModelTables)
#include "tst_modeltables.moc"
