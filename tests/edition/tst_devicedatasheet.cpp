#include "kxtestenv.h"

#include "edition/devicedatasheet.h"
#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "common/utilities_paths.h"

#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTest>

using Ids = QPair<quint32, quint32>;
Q_DECLARE_METATYPE(DeviceOriginType)

class TestDeviceDatasheet : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void usbTableRows()
    {
        const QList<VpidEntry> &table = DeviceDatasheet::Vpid2UUID_Datasheet();
        QCOMPARE(table.size(), 183);
        QCOMPARE(&table, &VpidToUUID::datasheet());

        QMap<Ids, QStringList> byIds;
        QMap<QString, int> rowsPerKey;
        for (const VpidEntry &entry : table) {
            byIds[qMakePair(entry.vid, entry.pid)] << entry.uuid;
            ++rowsPerKey[entry.uuid];
        }
        // Ten pairs are carried by two models; the first listed is tried first.
        QMap<Ids, QStringList> shared;
        for (auto it = byIds.cbegin(); it != byIds.cend(); ++it) {
            if (it.value().size() > 1)
                shared.insert(it.key(), it.value());
        }
        const QMap<Ids, QStringList> expected{
            {{0x0483, 0x5750}, {"Kexora[Xustor338]", "HEGAV-Xetrom30"}},
            {{0x1500, 0x1000}, {"Nokviv198", "HEGAV-Nokviv198"}},
            {{0x5548, 0x6670}, {"Kexora[Xustor338S]", "HEGAV-Nokviv198"}},
            {{0x1100, 0x1000}, {"Xustor338S-R", "HEGAV-Nokviv198"}},
            {{0x0600, 0x1000}, {"VUVREK_Mefux324", "Kujim_Mefux324"}},
            {{0x6602, 0x1000}, {"Kvasal-Krezek7", "Vubril-233"}},
            {{0x1100, 0x1001}, {"Krezek7-R", "Vubril-233"}},
            {{0x1200, 0x2000}, {"Vubril233", "Vubril-233"}},
            {{0x5548, 0x6671}, {"Kvasal-Vralo88", "KR-OQUA_HOME"}},
            {{0x5548, 0x6672}, {"Jalsu64", "Gequa-415"}},
        };
        QCOMPARE(shared, expected);

        QStringList repeated;
        for (auto it = rowsPerKey.cbegin(); it != rowsPerKey.cend(); ++it) {
            if (it.value() > 1)
                repeated << QString("%1:%2").arg(it.key()).arg(it.value());
        }
        QCOMPARE(repeated, QStringList({"HEGAV-Nokviv198:3", "Kvasal-Lokrov86-Dialpod:2", "Vubril-233:3"}));

        QCOMPARE(table.at(170).uuid, QString::fromUtf8("DAQUO–Horxek32"));
        QVERIFY(rowsPerKey.contains("Tajen569"));
        QVERIFY(!rowsPerKey.contains("Tovrek569"));
        for (const char *absent : {"ZETOLYiflan8Pro", "JITEM-TWO", "JITEM-TWOV25"})
            QVERIFY(!rowsPerKey.contains(absent));
    }

    void reverseLookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("vid");
        QTest::addColumn<quint32>("pid");
        QTest::newRow("first of three rows") << "HEGAV-Nokviv198" << 0x5548u << 0x6670u;
        QTest::newRow("first of three rows again") << "Vubril-233" << 0x6602u << 0x1000u;
        QTest::newRow("first of two rows") << "Kvasal-Lokrov86-Dialpod" << 0x5548u << 0x1017u;
        QTest::newRow("wider than USB") << "Kepov373" << 0x27BC86AAu << 0x27BC86AAu;
        QTest::newRow("wider than USB too") << "Kvasal-Lokrov86-KeyPad" << 0x66031u << 0x10021u;
        QTest::newRow("plain") << "Kvasal-Krezek7" << 0x6602u << 0x1000u;
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << 0x6603u << 0x1002u;
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO–Horxek32") << 0x1200u << 0x2006u;
        QTest::newRow("one spelling") << "Tajen569" << 0x0500u << 0x1000u;
        QTest::newRow("last row") << "Kvasal-Lokrov86-KeyPad" << 0x66031u << 0x10021u;
        QTest::newRow("other case") << "kvasal-krezek7" << 0u << 0u;
        QTest::newRow("empty") << "" << 0u << 0u;
        QTest::newRow("only by rule") << "ZETOLYiflan8Pro" << 0u << 0u;
    }
    void reverseLookup()
    {
        QFETCH(QString, key);
        QFETCH(quint32, vid);
        QFETCH(quint32, pid);
        QCOMPARE(DeviceDatasheet::getDeviceVpidByUUID(key), qMakePair(vid, pid));
    }

    void familyTable()
    {
        QCOMPARE(KXDeviceTables::familyRows().size(), 112);
        QCOMPARE(DeviceUUIDToOriginalInfoMap::_datasheet().size(), 110);
        const QMap<int, int> members{{1, 7}, {2, 22}, {3, 10}, {4, 20}, {5, 11}, {6, 11}, {7, 5},
                                     {8, 7}, {9, 4},  {10, 6}, {11, 3}, {12, 1}, {13, 3}};
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            QCOMPARE(DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType(it.key())).size(), it.value());
        QVERIFY(DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType::Unmapped).isEmpty());
        QCOMPARE(DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType::Bajem90MiniFamily),
                 QSet<QString>{"Bajem90Mini"});
        QVERIFY(!DeviceUUIDToOriginalInfoMap::_datasheet().contains("Tovrek569"));
        QCOMPARE(int(DeviceOriginType::Kepov373Family), 13);
    }

    // Every member of a family sits in the catalogue with the family's grid, bar the one
    // five-column member of the six-column family.
    void familiesShareTheirGrid()
    {
        const QMap<int, QSize> grids{{1, {5, 3}},  {2, {6, 3}},  {3, {4, 3}}, {4, {4, 3}}, {5, {3, 5}},
                                     {6, {5, 3}},  {7, {5, 3}},  {8, {5, 3}}, {9, {4, 3}}, {10, {8, 4}},
                                     {11, {6, 3}}, {12, {3, 2}}, {13, {4, 3}}};
        const auto hash = DeviceUUIDToOriginalInfoMap::_datasheet();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            const QJsonObject size = KXCoreConfiguration::getDeviceInfo(it.key()).value("size").toObject();
            if (it.key() == "Nokviv198")
                continue;
            QCOMPARE(QSize(size.value("columns").toInt(), size.value("rows").toInt()), grids.value(int(it.value())));
        }
        QCOMPARE(KXCoreConfiguration::getDeviceInfo("Nokviv198").value("size").toObject().value("columns").toInt(), 5);
    }

    void originType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<DeviceOriginType>("type");
        QTest::newRow("empty") << "" << DeviceOriginType::Unmapped;
        QTest::newRow("other case") << "bajem90" << DeviceOriginType::Unmapped;
        QTest::newRow("hyphen for en dash") << "DAQUO-Horxek32" << DeviceOriginType::Unmapped;
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO–Horxek32") << DeviceOriginType::Vipel107Family;
        QTest::newRow("plain") << "Kvasal-Krezek7" << DeviceOriginType::Krezek7Family;
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << DeviceOriginType::Krezek7Family;
        QTest::newRow("written twice") << "Kvasal-Krezek7E" << DeviceOriginType::Krezek7Family;
        QTest::newRow("written twice, blank") << "Kvasal-Krezek7E " << DeviceOriginType::Krezek7Family;
        QTest::newRow("no usb row") << "ZETOLYiflan8Pro" << DeviceOriginType::Yiflan8Family;
        QTest::newRow("no family") << "FovkerLikye12" << DeviceOriginType::Unmapped;
        QTest::newRow("five-column member") << "Nokviv198" << DeviceOriginType::Xustor338SFamily;
        QTest::newRow("keyboard with screen") << "Jigat78PlayDeck" << DeviceOriginType::Kepov373Family;
        QTest::newRow("one spelling") << "Tajen569" << DeviceOriginType::Unmapped;
    }
    void originType()
    {
        QFETCH(QString, key);
        QFETCH(DeviceOriginType, type);
        QCOMPARE(DeviceDatasheet::getOriginType(key), type);
        QVERIFY(DeviceDatasheet::isMappedToType(key, type));
    }

    void sameOriginType_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("itself") << "Bajem90"
                                << "Bajem90" << true;
        QTest::newRow("unlisted itself") << "Nothing"
                                         << "Nothing" << true;
        QTest::newRow("empty itself") << ""
                                      << "" << true;
        QTest::newRow("two unlisted") << "Nothing"
                                      << "Else" << false;
        QTest::newRow("unlisted and empty") << "Nothing"
                                            << "" << false;
        QTest::newRow("both family 8") << "Zatrek77Pro"
                                       << "XogralGrakvotGMax" << true;
        QTest::newRow("8 and 6") << "Zatrek77Pro"
                                 << "Kvasal-Zatrek77" << false;
        QTest::newRow("both family 4") << "Kvasal-Krezek7"
                                       << "Maqua67" << true;
        QTest::newRow("listed and unlisted") << "Maqua67"
                                             << "Nothing" << false;
    }
    void sameOriginType()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(DeviceDatasheet::isSameOriginType(a, b), same);
        QCOMPARE(DeviceDatasheet::isSameOriginType(b, a), same);
    }

    void mappedToType()
    {
        QVERIFY(DeviceDatasheet::isMappedToType("Nothing", DeviceOriginType::Unmapped));
        QVERIFY(DeviceDatasheet::isMappedToType("Bajem90", DeviceOriginType::Bajem90Family));
        QVERIFY(!DeviceDatasheet::isMappedToType("Bajem90Mini", DeviceOriginType::Bajem90Family));
    }

    // Ids resolved by neither a row nor a rule, or whose models have no display name.
    void forwardLookupWithoutAModel_data()
    {
        QTest::addColumn<quint32>("vid");
        QTest::addColumn<quint32>("pid");
        QTest::newRow("swapped") << 0x5750u << 0x0483u;
        QTest::newRow("unknown") << 0x1234u << 0x5678u;
        QTest::newRow("model without name") << 0x6603u << 0x0001u;
        QTest::newRow("first row of a model without name") << 0x5548u << 0x1017u;
        QTest::newRow("wider than USB") << 0x27BC86AAu << 0x27BC86AAu;
        QTest::newRow("wider than USB too") << 0x66031u << 0x10021u;
    }
    void forwardLookupWithoutAModel()
    {
        QFETCH(quint32, vid);
        QFETCH(quint32, pid);
        QCOMPARE(DeviceDatasheet::getDeviceUUIDByVpid(vid, pid), QString());
    }

    // The first row whose model the edition supports wins; then the two pairs resolved by rule.
    void forwardLookup_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<quint32>("vid");
        QTest::addColumn<quint32>("pid");
        QTest::addColumn<int>("greaterThanV2"); // -1: not stored
        QTest::addColumn<QString>("uuid");
        QTest::newRow("listed model") << "KEXORA_DUSTUV" << 0x0300u << 0x1010u << -1 << "Xamon49E";
        QTest::newRow("first of two, by the set") << "KEXORA_DUSTUV" << 0x0483u << 0x5750u << -1 << "Kexora[Xustor338]";
        QTest::newRow("first of two, by candidate name")
            << "Kvebrid_Dock" << 0x0483u << 0x5750u << -1 << "Kexora[Xustor338]";
        QTest::newRow("second of two") << "Control_Deck" << 0x0483u << 0x5750u << -1 << "HEGAV-Xetrom30";
        QTest::newRow("neither of two") << "JITEM_ONE" << 0x0483u << 0x5750u << -1 << "";
        QTest::newRow("first, trailing-blank name") << "Control_Deck" << 0x1500u << 0x1000u << -1 << "Nokviv198";
        QTest::newRow("first refused, second named by edition")
            << "Control_Deck" << 0x5548u << 0x6670u << -1 << "HEGAV-Nokviv198";
        QTest::newRow("first of that pair") << "KEXORA_DUSTUV" << 0x5548u << 0x6670u << -1 << "Kexora[Xustor338S]";
        QTest::newRow("keyboard, Brenwick") << "KEXORA" << 0x5548u << 0x1025u << -1 << "Yiflan8ProUS";
        QTest::newRow("keyboard, other edition") << "KEXORA_DUSTUV" << 0x5548u << 0x1025u << -1 << "ZETOLYiflan8Pro";
        QTest::newRow("keyboard, no edition") << "NO_SUCH_EDITION" << 0x5548u << 0x1025u << -1 << "ZETOLYiflan8Pro";
        QTest::newRow("firmware not recorded") << "JITEM_ONE" << 0x0B00u << 0x1001u << -1 << "JITEM-TWO";
        QTest::newRow("older firmware") << "JITEM_ONE" << 0x0B00u << 0x1001u << 0 << "JITEM-TWO";
        QTest::newRow("newer firmware") << "JITEM_ONE" << 0x0B00u << 0x1001u << 1 << "JITEM-TWOV25";
        QTest::newRow("firmware, unsupported") << "KEXORA_DUSTUV" << 0x0B00u << 0x1001u << -1 << "";
        QTest::newRow("newer firmware, unsupported") << "KEXORA_DUSTUV" << 0x0B00u << 0x1001u << 1 << "";
    }
    void forwardLookup()
    {
        QFETCH(QString, edition);
        QFETCH(quint32, vid);
        QFETCH(quint32, pid);
        QFETCH(int, greaterThanV2);
        QFETCH(QString, uuid);
        if (greaterThanV2 >= 0) {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue("greaterThanV2", greaterThanV2 == 1);
        }
        KXEdition::EditionKeyOverride running(edition);
        QCOMPARE(DeviceDatasheet::getDeviceUUIDByVpid(vid, pid), uuid);
        QCOMPARE(KXCoreConfiguration::getDeviceByVidPid(int(vid), int(pid)),
                 uuid.isEmpty() ? QString("UnknownDevice") : uuid);
    }

    void keyboardIdsAreNamedByTheEditionAlone()
    {
        // Whatever the edition supports; only the Brenwick edition sells it as the US model.
        QCOMPARE(DeviceDatasheet::getDeviceUUIDByVpid(0x5548, 0x1025), QString("ZETOLYiflan8Pro"));
        QCOMPARE(VpidToUUID::specialVpidProcess(0x5548, 0x1025), QString("ZETOLYiflan8Pro"));
        QCOMPARE(VpidToUUID::specialVpidProcess(0x0483, 0x5750), QString());
    }
};

KX_TEST(TestDeviceDatasheet)
#include "tst_devicedatasheet.moc"
