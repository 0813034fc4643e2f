/*
 * Checks the support sets that are registered under string keys: which keys exist, which class and
 * how many entries each one yields, and how lookups by name or by vendor and product behave. Two
 * tables hold the expectations, one mapping class names to type information and one listing key,
 * class name and sizes per registration. Tests that start from a key go through setOf, which asks
 * the registry's factory for an instance with its contents already in place. Tests that construct
 * a set directly get an empty one and must call init before its own contents can be asked for.
 */
#include "kxtestenv.h"

#include "edition/registry/customsupportdevices.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QTest>
#include <typeinfo>

namespace {

// The same token supplies both the text key and the typeid operand, so a name in the table cannot
// drift away from its type. Each class must be complete here, because typeid needs the full
// definition.
#define KX_SET_CLASS(Class) \
    { \
        QStringLiteral(#Class), &typeid(Class) \
    }

// The class each support key must hand out.
const QHash<QString, const std::type_info *> &setClasses()
{
    // Built on the first call and kept until the program ends, which lets the function return a
    // reference. The stored addresses stay valid too, since type_info objects live as long as the
    // program.
    static const QHash<QString, const std::type_info *> classes = {
        KX_SET_CLASS(DustuvECustomSupportDevices),
        KX_SET_CLASS(DustuvRCustomSupportDevices),
        KX_SET_CLASS(DustuvZCustomSupportDevices),
        KX_SET_CLASS(KvebridCustomSupportDevices),
        KX_SET_CLASS(GrivromCustomSupportDevices),
        KX_SET_CLASS(XogralHubCustomSupportDevices),
        KX_SET_CLASS(StazukCustomSupportDevices),
        KX_SET_CLASS(Bopuv401CustomSupportDevices),
        KX_SET_CLASS(KvatbimCustomSupportDevices),
        KX_SET_CLASS(taryorCustomSupportDevices),
        KX_SET_CLASS(QVreplalCustomSupportDevices),
        KX_SET_CLASS(BrenwickCustomSupportDevices),
        KX_SET_CLASS(BrenwickZODEKCustomSupportDevices),
        KX_SET_CLASS(PLEMVETCustomSupportDevices),
        KX_SET_CLASS(QuastimCustomSupportDevices),
        KX_SET_CLASS(JedredCustomSupportDevices),
        KX_SET_CLASS(DazatCustomSupportDevices),
        KX_SET_CLASS(FlogoxCustomSupportDevices),
        KX_SET_CLASS(SkegrovDeckCustomSupportDevices),
        KX_SET_CLASS(JITEMCustomSupportDevices),
        KX_SET_CLASS(VRIHOCustomSupportDevices),
        KX_SET_CLASS(NepluxCustomSupportDevices),
        KX_SET_CLASS(StetnovCustomSupportDevices),
        KX_SET_CLASS(GukvonCustomSupportDevices),
        KX_SET_CLASS(SadrivCustomSupportDevices),
        KX_SET_CLASS(SoxukCustomSupportDevices),
        KX_SET_CLASS(KexoraVavral471CustomSupportDevices),
        KX_SET_CLASS(KexoraKujimCustomSupportDevices),
        KX_SET_CLASS(Drequar_LOXARCustomSupportDevices),
        KX_SET_CLASS(KexoraNuvram142CustomSupportDevices),
        KX_SET_CLASS(DEZORCustomSupportDevices),
        KX_SET_CLASS(ZETOLCustomSupportDevices),
        KX_SET_CLASS(KreziXonen814CustomSupportDevices),
        KX_SET_CLASS(KreziGelzal807CustomSupportDevices),
        KX_SET_CLASS(KreziVikhonVibimCustomSupportDevices),
        KX_SET_CLASS(GAQUOCustomSupportDevices),
    };
    return classes;
}

// One expected registration. A new set needs a row here, an entry in setClasses and a higher key
// count in everySetIsRegisteredBeforeMain.
struct Registration
{
    const char *key;
    // Must equal a name in setClasses, as the row is matched to its type by this text.
    const char *className;
    // Vendor and product pairs, counted one by one: a vendor with 21 products adds 21.
    int pairs;
    // Independent of the pair count: KEXORA has 76 names for 10 pairs, KEXORA_ZODEK 31 names for
    // none.
    int names;
};

// Every set the program registers before main, with the size of a filled set.
const Registration registrations[] = {
    {"KEXORA_DUSTUV", "DustuvECustomSupportDevices", 24, 65},
    {"KEXORA_DUSTUV_ru", "DustuvRCustomSupportDevices", 7, 7},
    {"KEXORA_DUSTUV_zh_CN", "DustuvZCustomSupportDevices", 8, 8},
    {"KEXORA_DUSTUVKvebrid_Dock", "KvebridCustomSupportDevices", 0, 0},
    {"KEXORA_STOKVAN", "GrivromCustomSupportDevices", 0, 0},
    {"XogralHub", "XogralHubCustomSupportDevices", 0, 0},
    {"Stazuk", "StazukCustomSupportDevices", 1, 1},
    {"Bopuv401_Play_Deck", "Bopuv401CustomSupportDevices", 0, 0},
    {"Kvatbim_Zibor", "KvatbimCustomSupportDevices", 0, 0},
    {"taryor_Control_Deck", "taryorCustomSupportDevices", 0, 0},
    {"Q_Vreplal_Deck", "QVreplalCustomSupportDevices", 3, 3},
    {"KEXORA", "BrenwickCustomSupportDevices", 10, 76},
    {"KEXORA_ZODEK", "BrenwickZODEKCustomSupportDevices", 0, 31},
    {"PLEMVET", "PLEMVETCustomSupportDevices", 0, 0},
    {"Quastim", "QuastimCustomSupportDevices", 1, 1},
    {"unknow6", "JedredCustomSupportDevices", 0, 0},
    {"Vikhon_Vibim_Hurox75", "DazatCustomSupportDevices", 2, 2},
    {"Flogox_Deck", "FlogoxCustomSupportDevices", 0, 0},
    {"SKEGROV_DECK", "SkegrovDeckCustomSupportDevices", 0, 0},
    {"JITEM_ONE", "JITEMCustomSupportDevices", 6, 7},
    {"VRIHO", "VRIHOCustomSupportDevices", 0, 0},
    {"Neplux_Studio_Controller", "NepluxCustomSupportDevices", 0, 0},
    {"unknow5", "StetnovCustomSupportDevices", 0, 0},
    {"Gukvon", "GukvonCustomSupportDevices", 3, 3},
    {"Sadriv_Gezam_Quekol", "SadrivCustomSupportDevices", 1, 1},
    {"Soxuk_Mode_Controller", "SoxukCustomSupportDevices", 2, 2},
    {"KEXORA_Vavral471", "KexoraVavral471CustomSupportDevices", 1, 1},
    {"unknow4", "KexoraKujimCustomSupportDevices", 0, 0},
    {"Drequar_LOXAR", "Drequar_LOXARCustomSupportDevices", 1, 43},
    {"KEXORA_Nuvram142", "KexoraNuvram142CustomSupportDevices", 2, 2},
    {"DEZOR", "DEZORCustomSupportDevices", 1, 1},
    {"ZETOLXostol", "ZETOLCustomSupportDevices", 10, 53},
    {"unknow3", "KreziXonen814CustomSupportDevices", 0, 0},
    {"unknow2", "KreziGelzal807CustomSupportDevices", 0, 0},
    {"unknow1", "KreziVikhonVibimCustomSupportDevices", 0, 3},
    {"GAQUO_Studio_Controller", "GAQUOCustomSupportDevices", 0, 0},
};

// Gives a null pointer for a key without a factory. Only eachKeyGivesItsFilledSet checks for that;
// the other tests dereference the result at once, so their keys must be registered ones.
QSharedPointer<CustomSupportDevicesBase> setOf(const char *supportKey)
{
    const auto factory = SupportDevicesFactoryRegistry::instance().getFactory(QString::fromUtf8(supportKey));
    return factory ? factory->CreateInstance() : QSharedPointer<CustomSupportDevicesBase>();
}

} // namespace

class TestSupportSets : public QObject
{
    Q_OBJECT
private slots:
    void everySetIsRegisteredBeforeMain()
    {
        // Both lists are sorted before comparing, so the test depends on the keys themselves and
        // not on the order in which the registry returns them. A duplicate on either side still
        // fails, because lists keep repeats.
        QStringList expected;
        for (const Registration &row : registrations)
            expected.append(QString::fromUtf8(row.key));
        QStringList keys = SupportDevicesFactoryRegistry::instance().supportKeys();
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        // The literal count catches a registration that was dropped from the program and from the
        // table together, which the comparison above would accept.
        QCOMPARE(keys.size(), 36);
    }

    void eachKeyGivesItsFilledSet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("names");
        // The key doubles as the row's tag, so a failure names the registration concerned.
        for (const Registration &row : registrations)
            QTest::newRow(row.key) << row.key << row.className << row.pairs << row.names;
    }
    void eachKeyGivesItsFilledSet()
    {
        QFETCH(QString, key);
        QFETCH(QString, className);
        QFETCH(int, pairs);
        QFETCH(int, names);
        const auto set = setOf(qPrintable(key));
        QVERIFY(set);
        QVERIFY(setClasses().contains(className));
        // With a polymorphic base, typeid of the dereferenced pointer gives the class of the
        // object itself. The type_info objects are compared by value, not by address, because one
        // type may have more than one of them.
        QVERIFY(typeid(*set) == *setClasses().value(className));
        QCOMPARE(set->deviceSupportedMap().size(), pairs);
        QCOMPARE(set->deviceNameSet().size(), names);
        // For these rows emptiness follows the names alone: unknow1 has 0 pairs but 3 names and so
        // must not count as empty.
        QCOMPARE(set->isEmpty(), names == 0);
        // Every pair listed for a vendor is a distinct product.
        for (int vendor : set->deviceSupportedMap().uniqueKeys()) {
            // A multi-hash accepts the same pair twice. Turning the products into a QSet drops
            // repeats, so a list holding 0x1019 twice would shrink from 2 to 1 and fail.
            const QList<int> products = set->deviceSupportedMap().values(vendor);
            QCOMPARE(QSet<int>(products.begin(), products.end()).size(), products.size());
        }
    }

    void factoriesMakeANewSetEveryCall()
    {
        const auto factory = SupportDevicesFactoryRegistry::instance().getFactory("KEXORA_DUSTUV");
        const auto first = factory->CreateInstance();
        const auto second = factory->CreateInstance();
        // Compares the pointers, not the contents: two callers must not end up sharing one object,
        // or a change made by one would show up in the other.
        QVERIFY(first != second);
        QCOMPARE(first->deviceSupportedMap(), second->deviceSupportedMap());
        QCOMPARE(first->deviceNameSet(), second->deviceNameSet());
        first->init(); // filling again replaces, it does not add
        // The pair count is where adding would show, as a second round of plain inserts into a
        // multi-hash could give 48. Names sit in a set, where repeats vanish anyway.
        QCOMPARE(first->deviceSupportedMap().size(), 24);
        QCOMPARE(first->deviceNameSet(), second->deviceNameSet());
    }

    void mainDustuvSetCoversTheRegionalSets()
    {
        DustuvECustomSupportDevices main;
        DustuvRCustomSupportDevices russia;
        DustuvZCustomSupportDevices china;
        main.init();
        russia.init();
        china.init();
        // The braced list needs one element type, hence the casts of both sets to their common
        // base.
        for (const CustomSupportDevicesBase *regional :
             {static_cast<CustomSupportDevicesBase *>(&russia), static_cast<CustomSupportDevicesBase *>(&china)}) {
            // A missing pair is reported by its product in hexadecimal, the way the products are
            // written in this test.
            for (auto it = regional->deviceSupportedMap().cbegin(); it != regional->deviceSupportedMap().cend(); ++it)
                QVERIFY2(main.isSupported(it.key(), it.value()), qPrintable(QString::number(it.value(), 16)));
            for (const QString &name : regional->deviceNameSet())
                QVERIFY2(main.isSupported(name), qPrintable(name));
        }
        // These three vendors account for the whole set: 21 + 2 + 1 gives the 24 pairs of its
        // registration row.
        QCOMPARE(main.deviceSupportedMap().values(0x0300).size(), 21);
        QCOMPARE(main.deviceSupportedMap().values(0x5548).size(), 2);
        QCOMPARE(main.deviceSupportedMap().values(0x6603), QList<int>{0x1019});
        // The vendor is known here but these two products are not, so a lookup that looked at the
        // vendor alone would fail.
        QVERIFY(!main.isSupported(0x0300, 0x300A));
        QVERIFY(!main.isSupported(0x0300, 0x300F));

        // (0x5548, 0x6672) stands for both regions, 0x6674 for mainland China only.
        QVERIFY(russia.isSupported(0x5548, 0x6672));
        QVERIFY(china.isSupported(0x5548, 0x6672));
        QVERIFY(!russia.isSupported(0x5548, 0x6674));
        QVERIFY(china.isSupported(0x5548, 0x6674));
    }

    void compositesTakeOnlyTheirPartnersOwnContents()
    {
        const auto brenwick = setOf("KEXORA");
        // Names and pairs are answered separately: KEXORA knows this name, yet the pair asked for
        // next, under the vendor with most products in KEXORA_DUSTUV, stays unknown to it.
        QVERIFY(brenwick->isSupported("DUSTUV Xamon49E"));
        QVERIFY(!brenwick->isSupported(0x0300, 0x1010));
        QVERIFY(brenwick->isSupported(0x5548, 0x1025));
        QVERIFY(brenwick->isSupported("ZETOL Bajem90"));

        // The other direction. KEXORA_DUSTUV does not know a name that KEXORA does, so contents
        // must not leak back between the two.
        const auto dustuv = setOf("KEXORA_DUSTUV");
        QVERIFY(!dustuv->isSupported(0x5548, 0x1000));
        QVERIFY(!dustuv->isSupported("ZETOL Bajem90"));
        QVERIFY(dustuv->isSupported("Mini"));

        const auto drequar = setOf("Drequar_LOXAR");
        // Together with the next check this pins the only pair of the set.
        QCOMPARE(drequar->deviceSupportedMap().size(), 1);
        QVERIFY(drequar->isSupported(0x6603, 0x1019));
        QVERIFY(drequar->isSupported("YEGEMFadrix681"));
        QVERIFY(drequar->isSupported("Mini"));

        // One pair is common to these four keys. The key serves as the message, since a loop has
        // no row tag to tell them apart.
        for (const char *key : {"KEXORA_DUSTUV", "KEXORA", "Drequar_LOXAR", "ZETOLXostol"})
            QVERIFY2(setOf(key)->isSupported(0x6603, 0x1019), key);
    }

    void sharedContentsBelongToTheClass()
    {
        // Asked on sets that were never filled.
        const BrenwickCustomSupportDevices brenwick;
        const QMultiHash<int, int> pairs = brenwick.sharedHashMap();
        QCOMPARE(pairs.size(), 1);
        QVERIFY(pairs.contains(0x6603, 0x1019));
        QCOMPARE(brenwick.sharedNamesSet().size(), 42);
        // Asking for the shared contents must not fill the set itself.
        QVERIFY(brenwick.isEmpty());

        const StazukCustomSupportDevices stazuk;
        QVERIFY(stazuk.sharedHashMap().isEmpty());
        QVERIFY(stazuk.sharedNamesSet().isEmpty());
        // This class holds one pair once filled and still shares none, so whatever it took in is
        // not passed on to a further set.
        QVERIFY(Drequar_LOXARCustomSupportDevices().sharedHashMap().isEmpty());
    }

    void namesCompareExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        // The spellings with two blanks and with none are both listed while one blank is not, so
        // trimming or collapsing blanks in the lookup would break the third row.
        QTest::newRow("two trailing blanks") << "JITEM_ONE"
                                             << "JITEM-TWO  " << true;
        QTest::newRow("no blank") << "JITEM_ONE"
                                  << "JITEM-TWO" << true;
        QTest::newRow("one trailing blank") << "JITEM_ONE"
                                            << "JITEM-TWO " << false;
        QTest::newRow("lower case as listed") << "KEXORA_DUSTUV_zh_CN"
                                              << "dustuv Mequal71" << true;
        QTest::newRow("capitals not listed") << "KEXORA_DUSTUV_zh_CN"
                                             << "DUSTUV Mequal71" << false;
        // The dash is U+2013, three bytes in UTF-8, and a plain hyphen must not match it.
        QTest::newRow("en dash") << "Quastim" << QString::fromUtf8("DAQUO\u2013Horxek32") << true;
        QTest::newRow("hyphen for the en dash") << "Quastim"
                                                << "DAQUO-Horxek32" << false;
        QTest::newRow("names only set") << "unknow1"
                                        << "HEGAVNokviv198V3Device" << true;
        QTest::newRow("empty name") << "KEXORA_DUSTUV"
                                    << "" << false;
    }
    void namesCompareExactly()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, supported);
        QCOMPARE(setOf(qPrintable(key))->isSupported(name), supported);
    }

    void pairsCompareByVendorAndProduct()
    {
        const auto jitem = setOf("JITEM_ONE");
        QVERIFY(jitem->isSupported(0x0B00, 0x1005));
        QVERIFY(!jitem->isSupported(0x0B00, 0x1002)); // known vendor, product not listed
        QVERIFY(!jitem->isSupported(0x1005, 0x0B00)); // reversed
        QVERIFY(jitem->isSupported(0x6603, 0x1019));
        // The names only set again: it has no pairs at all, so only a name can match there.
        QVERIFY(setOf("unknow1")->deviceSupportedMap().isEmpty());
    }
};

KX_TEST(TestSupportSets)
#include "tst_supportsets.moc"
