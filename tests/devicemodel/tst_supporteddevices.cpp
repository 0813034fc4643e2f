#include "kxtestenv.h"

#include "devicemodel/modelkeytables.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/devicedatasheet.h"
#include "edition/kxedition.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QSet>
#include <QTest>

namespace {

const QString kDashKey = QString::fromUtf8("DAQUO–Horxek32");

// An edition set that supports the given pairs and counts how often it is made.
class PairSet : public CustomSupportDevicesBase
{
public:
    explicit PairSet(QMultiHash<int, int> pairs)
        : m_pairs(std::move(pairs))
    {
    }
    void createHashMap() override { m_deviceSupportedMap = m_pairs; }
    void createNameSet() override { m_deviceNameSet = {QStringLiteral("Test")}; }

private:
    QMultiHash<int, int> m_pairs;
};

class PairSetFactory : public CustomSupportDevicesFactoryBase
{
public:
    explicit PairSetFactory(QMultiHash<int, int> pairs)
        : m_pairs(std::move(pairs))
    {
    }
    QSharedPointer<CustomSupportDevicesBase> CreateInstance() override
    {
        ++made;
        auto set = QSharedPointer<PairSet>::create(m_pairs);
        set->init();
        return set;
    }
    int made = 0;

private:
    QMultiHash<int, int> m_pairs;
};

bool inUsbTable(int vid, int pid)
{
    for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        if (row.vid == quint32(vid) && row.pid == quint32(pid))
            return true;
    }
    return false;
}

} // namespace

class TestSupportedDevices : public QObject
{
    Q_OBJECT
private slots:
    void byModelKey_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("supported");
        QTest::newRow("first") << "Kexora[Xustor338]" << true;
        QTest::newRow("HEGAV") << "HEGAV-Xetrom30" << true;
        QTest::newRow("Dialpod") << "Kvasal-Lokrov86-Dialpod" << true;
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << true;
        QTest::newRow("without it") << "Kvasal-Krezek7" << true;
        QTest::newRow("E with blank") << "Kvasal-Krezek7E " << true;
        QTest::newRow("E without") << "Kvasal-Krezek7E" << true;
        QTest::newRow("en dash") << kDashKey << true;
        QTest::newRow("renamed model") << "Tajen569" << true;
        QTest::newRow("Kepov373 family") << "Kepov373" << true;
        QTest::newRow("Bopuv401 family") << "Bopuv401Device" << true;
        QTest::newRow("Jigat78 family") << "Jigat78PlayDeck" << true;
        QTest::newRow("Bajem90 family") << "ZETOLBajem90" << true;
        QTest::newRow("hyphen for en dash") << "DAQUO-Horxek32" << false;
        QTest::newRow("letter case") << "kexora[xustor338]" << false;
        QTest::newRow("blank added") << "Xustor338V3 " << false;
        QTest::newRow("old spelling") << "Tovrek569" << false;
        QTest::newRow("no device") << "UnknownDevice" << false;
        QTest::newRow("empty") << "" << false;
    }
    void byModelKey()
    {
        QFETCH(QString, model);
        QFETCH(bool, supported);
        QCOMPARE(Utilities::isSoftwareSupportDevice(model), supported);
    }

    // Every model any model table names is a supported model.
    void everyTabledModelIsSupported()
    {
        using namespace KXModelTables;
        QCOMPARE(supportedModels().toSet().size(), 184);
        QCOMPARE(supportedModels().size(), 184);
        QStringList keys;
        for (const KeyList &list :
             {brightnessModels(), firmwareVersionModels(), pageModels(), logoAfterUploadModels(), motionGraphModels(),
              motionGraphByFlagModels(), motionGraphByVersionModels(), keyboardLightModels(), updatableModels(),
              updateToolSameNames(), profileGroupSameNames()})
            keys += list.toStringList();
        for (const KeyAndText &row : updateToolOwnNames())
            keys.append(row.key.toString());
        for (const KeyAndText &row : profileGroupOwnNames())
            keys.append(row.key.toString());
        for (const SizeRule &rule : descriptionSizeRules())
            keys += rule.keys.toStringList();
        for (const QString &key : keys)
            QVERIFY2(Utilities::isSoftwareSupportDevice(key), qPrintable(key));
    }

    void byUsbIds()
    {
        const VpidEntry tableRow = DeviceDatasheet::Vpid2UUID_Datasheet().first();
        const int tableVid = int(tableRow.vid), tablePid = int(tableRow.pid);
        QVERIFY(!inUsbTable(0x1234, 0x5678));

        auto factory = QSharedPointer<PairSetFactory>::create(QMultiHash<int, int>{{0x1234, 0x5678}, {0x1234, 0x0001}});
        SupportDevicesFactoryRegistry::instance().registerFactory("KX_TEST_PAIRS", factory);
        {
            KXEdition::EditionKeyOverride edition("KX_TEST_PAIRS");
            QVERIFY(Utilities::isSoftwareSupportDevice(0x1234, 0x5678));
            QVERIFY(Utilities::isSoftwareSupportDevice(0x1234, 0x0001));
            QVERIFY(Utilities::isSoftwareSupportDevice(tableVid, tablePid));
            QVERIFY(!Utilities::isSoftwareSupportDevice(0x1234, 0x9999));
            QCOMPARE(factory->made, 4); // a new set for every question
        }
        {
            KXEdition::EditionKeyOverride edition("KX_TEST_WITHOUT_FACTORY");
            QVERIFY(Utilities::isSoftwareSupportDevice(tableVid, tablePid));
            QVERIFY(!Utilities::isSoftwareSupportDevice(0x1234, 0x5678));
            // The lamp controller's ids are also in the USB id table (of a model without a name).
            QVERIFY(Utilities::isSoftwareSupportDevice(0x6603, 1));
        }
    }

    void lampController_data()
    {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<bool>("lamp");
        QTest::newRow("lamp") << 0x6603 << 1 << true;
        QTest::newRow("product 0") << 0x6603 << 0 << false;
        QTest::newRow("product 2") << 0x6603 << 2 << false;
        QTest::newRow("other vendor") << 0x0366 << 1 << false;
    }
    void lampController()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(bool, lamp);
        QCOMPARE(Utilities::isLampControlDevice(vid, pid), lamp);
    }

    void updatable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("updatable");
        QTest::newRow("listed") << "Kvasal-Zatrek77" << true;
        QTest::newRow("unmapped, listed") << "FovkerLikye12" << true;
        QTest::newRow("Bajem90 family") << "ZETOLBajem90" << true;
        QTest::newRow("not listed") << "Kexora[Xustor338V2]" << false;
        QTest::newRow("Kepov373 family") << "Kepov373" << false;
        QTest::newRow("empty") << "" << false;
    }
    void updatable()
    {
        QFETCH(QString, model);
        QFETCH(bool, updatable);
        QCOMPARE(Utilities::GetDevUpdateToolCanUpdate_dev(model), updatable);
        QCOMPARE(KXModelTables::updatableModels().toSet().size(), 45);
    }

    void updateToolNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("own name") << "Kvasal-Zatrek77"
                                  << "Kvasal-Zatrek77";
        QTest::newRow("Bajem90 family") << "ZETOLBajem90"
                                        << "ZETOLBajem90";
        QTest::newRow("Yiflan8Pro") << "Yiflan8Pro"
                                    << "Yiflan8ProZH";
        QTest::newRow("Yiflan8ProUS") << "Yiflan8ProUS"
                                      << "Yiflan8Pro";
        QTest::newRow("en dash to hyphen") << kDashKey << "DAQUO-Horxek32";
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 "
                                        << "Kvasal-Krezek7V25";
        QTest::newRow("blank in name") << "Bajem90E"
                                       << "Bajem90 E";
        // The rows this table knows and the edition configuration's does not, and the other way.
        QTest::newRow("renamed here only") << "QuoflitBehox29"
                                           << "Behox29";
        QTest::newRow("own name here only") << "Bajem90Mini"
                                            << "Bajem90Mini";
        QTest::newRow("not known 1") << "QuoflitJekron66"
                                     << "UnKnow";
        QTest::newRow("not known 2") << "QuoflitVahem247"
                                     << "UnKnow";
        QTest::newRow("blank-less key unknown") << "Kvasal-Krezek7"
                                                << "UnKnow";
        QTest::newRow("empty") << ""
                               << "UnKnow";
    }
    void updateToolNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QCOMPARE(Utilities::GetDevNameFromUpdateTool(model), name);
    }

    void updateToolTableHasUniqueKeys()
    {
        QSet<QString> keys = KXModelTables::updateToolSameNames().toSet();
        for (const KXModelTables::KeyAndText &row : KXModelTables::updateToolOwnNames())
            keys.insert(row.key.toString());
        QCOMPARE(keys.size(), 82);
    }
};

KX_TEST(TestSupportedDevices)
#include "tst_supporteddevices.moc"
