#include "kxtestenv.h"

#include "edition/devicedatasheet.h"
#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

QStringList catalogueKeys()
{
    QStringList keys;
    for (const auto &entry : KXDeviceTables::catalogueFixedEntries())
        keys << entry.key.toString();
    for (const auto &grid : KXDeviceTables::catalogueEditionNamedGrids())
        keys << grid.key.toString();
    return keys;
}

QJsonObject record(const QString &name, int columns, int rows)
{
    return QJsonObject{{"name", name}, {"size", QJsonObject{{"columns", columns}, {"rows", rows}}}, {"type", 0}};
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // 175 distinct keys; the grid counts over the whole catalogue catch a slipped row.
    void catalogueHoldsEveryModelWithItsGrid()
    {
        const QStringList keys = catalogueKeys();
        QCOMPARE(keys.size(), 175);
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 175);
        QMap<QString, int> grids;
        for (const QString &key : keys) {
            const QJsonObject info = KXCoreConfiguration::getDeviceInfo(key);
            QCOMPARE(info.keys(), QStringList({"name", "size", "type"}));
            QCOMPARE(info.value("type").toInt(-1), 0);
            QVERIFY(info.value("type").isDouble());
            const QJsonObject size = info.value("size").toObject();
            QCOMPARE(size.keys(), QStringList({"columns", "rows"}));
            ++grids[QString("%1x%2").arg(size.value("columns").toInt()).arg(size.value("rows").toInt())];
        }
        const QMap<QString, int> expected{{"5x3", 55}, {"4x3", 50}, {"6x3", 40}, {"3x5", 19},
                                          {"8x4", 6},  {"0x0", 3},  {"3x2", 1},  {"2x3", 1}};
        QCOMPARE(grids, expected);
    }

    // The catalogue names its models as the display-name table does, but for three models.
    void catalogueNamesFollowTheDisplayNames()
    {
        const QMap<QString, QString> ownNames{{"Kvegev534V25", "Kvegev534V25"},
                                              {"Zatrek77V25", "Zatrek77V25"},
                                              {"Gahix-268", "Gahix268"}};
        for (const QString &key : catalogueKeys()) {
            const QString name = KXCoreConfiguration::getDeviceInfo(key).value("name").toString();
            QCOMPARE(name, ownNames.value(key, KXCoreConfiguration::getDeviceInfoName(key)));
        }
        QVERIFY(KXCoreConfiguration::getDeviceInfoName("Kvegev534V25") != "Kvegev534V25");
    }

    void deviceInfo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("info");
        QTest::newRow("empty key") << "" << QJsonObject();
        QTest::newRow("lower case") << "bajem90" << QJsonObject();
        QTest::newRow("blank added") << "Kexora[Xustor338] " << QJsonObject();
        QTest::newRow("named but not catalogued") << "XUDRAK" << QJsonObject();
        QTest::newRow("other spelling") << "Tovrek569" << QJsonObject();
        QTest::newRow("hyphen for en dash") << "DAQUO-Horxek32" << QJsonObject();
        QTest::newRow("two trailing blanks") << "Kvasal-Krezek7  " << QJsonObject();
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << record("Krezek7 ", 4, 3);
        QTest::newRow("plain") << "Kvasal-Krezek7" << record("Krezek7", 4, 3);
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO–Horxek32") << record("DAQUO-Horxek32", 4, 3);
        QTest::newRow("no keys") << "Kexora[Jubun170]" << record("Kexora Jubun170", 0, 0);
        QTest::newRow("no keys either") << "KR-OQUA_HOME" << record("KR-OQUA HOME", 0, 0);
        QTest::newRow("blanks at both ends") << "Xustor338V25" << record(" Kexora Xustor338 ", 5, 3);
        QTest::newRow("CJK") << "KrohovXustor338V3" << record(QString::fromUtf8("Bovsul842 操盘手键盘"), 5, 3);
        QTest::newRow("one spelling") << "Tajen569" << record("Tajen569", 5, 3);
        QTest::newRow("catalogue's own name") << "Gahix-268" << record("Gahix268", 5, 3);
        QTest::newRow("eight by four") << "Bajem90" << record("Bajem90", 8, 4);
        QTest::newRow("three by two") << "Bajem90Mini" << record("Mini", 3, 2);
        QTest::newRow("two by three") << "Vubril-233" << record("Vubril-233", 2, 3);
        QTest::newRow("three by five") << "Kvasal-Mequal71" << record("Mequal71", 3, 5);
    }
    void deviceInfo()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, info);
        QCOMPARE(KXCoreConfiguration::getDeviceInfo(key), info);
    }

    // No edition of this build names these models by a candidate.
    void editionNamedModelsFallBack()
    {
        QCOMPARE(KXCoreConfiguration::getDeviceInfo("Kexora[Xustor338]"), record("Kexora Xustor338", 5, 3));
        QCOMPARE(KXCoreConfiguration::getDeviceInfo("HEGAV-Xetrom30"), record("HEGAV-Xetrom30", 5, 3));
        QCOMPARE(KXCoreConfiguration::getDeviceInfo("HEGAV-Nokviv198"), record("Skejal93", 6, 3));
    }

    void gridSize_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        QTest::newRow("differs from catalogue") << "Bajem90" << QSize(5, 3);
        QTest::newRow("two by three") << "Vubril-233" << QSize(2, 3);
        QTest::newRow("three by two") << "Bajem90Mini" << QSize(3, 2);
        QTest::newRow("three by six") << "Kvasal-Mequal71" << QSize(3, 6);
        QTest::newRow("six by three") << "Nokviv198" << QSize(6, 3);
        QTest::newRow("first of the list") << "Kexora[Xustor338]" << QSize(5, 3);
        QTest::newRow("last of its row") << "Kexora[Beprav205]" << QSize(5, 3);
        QTest::newRow("after the family tests") << "Drazuk639" << QSize(4, 3);
        QTest::newRow("family 10 only") << "ZETOLBajem90" << QSize(5, 3);
        QTest::newRow("family 13") << "Kepov373" << QSize(4, 3);
        QTest::newRow("family 13 too") << "Jigat78PlayDeck" << QSize(4, 3);
        QTest::newRow("no family, not listed") << "Kexora[Jubun170]" << QSize(-1, -1);
        QTest::newRow("not listed") << "Kexora-Yapra758" << QSize(-1, -1);
        QTest::newRow("empty") << "" << QSize(-1, -1);
        QTest::newRow("trailing blank") << "Kvasal-Krezek7 " << QSize(4, 3);
        QTest::newRow("en dash") << QString::fromUtf8("DAQUO–Horxek32") << QSize(4, 3);
    }
    void gridSize()
    {
        QFETCH(QString, key);
        QFETCH(QSize, size);
        QCOMPARE(KXCoreConfiguration::getDeviceInfoSize(key), size);
    }

    void unknownIdsNameNoDevice()
    {
        QCOMPARE(KXCoreConfiguration::getDeviceByVidPid(0x1234, 0x5678), QString("UnknownDevice"));
        QCOMPARE(KXCoreConfiguration::getDeviceByVidPid(0x5750, 0x0483), QString("UnknownDevice"));
        QCOMPARE(KXCoreConfiguration::getDeviceByVidPid(0, 0), QString("UnknownDevice"));
    }

    void updateToolName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed with blank") << "Bajem90E"
                                            << "Bajem90 E";
        QTest::newRow("en dash becomes hyphen") << QString::fromUtf8("DAQUO–Horxek32") << "DAQUO-Horxek32";
        QTest::newRow("renamed") << "Leldox352"
                                 << "DEZOR";
        QTest::newRow("display name") << "Kvasal-Krezek7"
                                      << "Krezek7";
        QTest::newRow("trailing blank key") << "Kvasal-Krezek7 "
                                            << "Kvasal-Krezek7V25";
        QTest::newRow("no display name") << "KexoraKviton24"
                                         << "Kviton24";
        QTest::newRow("itself, not its display name") << "QuoflitBehox29"
                                                      << "QuoflitBehox29";
        QTest::newRow("display name kept") << "Bajem90Mini"
                                           << "Mini";
        QTest::newRow("display name with blank") << "GukvonVipel107V3"
                                                 << "Vipel107 ";
        QTest::newRow("edition-named fallback") << "Kexora[Xustor338]"
                                                << "Kexora Xustor338";
        QTest::newRow("nowhere") << "Kexora[Xustor338] "
                                 << "UnKnow";
        QTest::newRow("no display name, no row") << "Quopar35"
                                                 << "UnKnow";
        QTest::newRow("empty") << ""
                               << "UnKnow";
    }
    void updateToolName()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(KXCoreConfiguration::GetDevNameFromUpdateTool(key), name);
    }

    void updateToolKnowsItsModels()
    {
        QCOMPARE(KXDeviceTables::updateToolSameNames(KXDeviceTables::CatalogueLookup).size(), 46);
        QCOMPARE(KXDeviceTables::updateToolRenames(KXDeviceTables::CatalogueLookup).size(), 33);
        for (QStringView key : KXDeviceTables::updateToolSameNames(KXDeviceTables::CatalogueLookup))
            QCOMPARE(KXCoreConfiguration::GetDevNameFromUpdateTool(key.toString()), key.toString());
    }
};

KX_TEST(TestCatalogue)
#include "tst_catalogue.moc"
