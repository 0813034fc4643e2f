#include "kxtestenv.h"

#include "common/utilities.h"
#include "devicemodel/modelkeytables.h"
#include "devicemodel/utilities_profileselection.h"

#include <QSet>
#include <QSettings>
#include <QTest>

namespace {

QSettings configFile()
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
}

void makeCurrent(const QString &model, const QString &serial)
{
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
}

} // namespace

class TestProfileSelection : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void groupNamesFormTheStoredKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("group");
        QTest::newRow("own name") << "Xustor338V3"
                                  << "ABC123"
                                  << "Xustor338V3ABC123DeviceConfig";
        QTest::newRow("bracketed key") << "Kexora[Xustor338]"
                                       << "S1"
                                       << "KexoraXustor338S1DeviceConfig";
        QTest::newRow("trailing blank in group") << "Povok53Vision02_Xustor338V3"
                                                 << "S1"
                                                 << "Povok53V2 S1DeviceConfig";
        QTest::newRow("same group without blank") << "Povok53Vision02"
                                                  << "S1"
                                                  << "Povok53V2S1DeviceConfig";
        QTest::newRow("key with trailing blank") << "Kvasal-Krezek7 "
                                                 << "S1"
                                                 << "Kvasal Krezek7V25S1DeviceConfig";
        QTest::newRow("key without it") << "Kvasal-Krezek7"
                                        << "S1"
                                        << "Kvasal Krezek7S1DeviceConfig";
        QTest::newRow("blanks inside") << "XogralGrakvotGMax"
                                       << "S1"
                                       << "Grakvot G Max"
                                          "S1DeviceConfig";
        QTest::newRow("en dash to hyphen") << QString::fromUtf8("DAQUO–Horxek32") << "S1"
                                           << "DAQUO-Horxek32S1DeviceConfig";
        QTest::newRow("renamed model") << "kexoraNuvram142"
                                       << "S1"
                                       << "KexoraPrebev975S1DeviceConfig";
        QTest::newRow("family member") << "Kepov373"
                                       << "S1"
                                       << "Kepov373S1DeviceConfig";
        QTest::newRow("empty serial") << "Bajem90E"
                                      << ""
                                      << "Bajem90 EDeviceConfig";
        QTest::newRow("slash in serial cannot split the key") << "Xamon49"
                                                              << "A/B"
                                                              << "Xamon49A%2FBDeviceConfig";
    }
    void groupNamesFormTheStoredKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, group);
        makeCurrent("SomeOtherModel", "X");
        QVERIFY(Utilities::saveDeviceConfig(model, "Main", "/profiles/main", serial, QString()));

        QSettings settings = configFile();
        QCOMPARE(settings.value(group + "/DeviceUUID").toString(), model);
        QCOMPARE(settings.value(group + "/kxProfileName").toString(), QString("Main"));
        QCOMPARE(settings.value(group + "/kxProfilePath").toString(), QString("/profiles/main"));

        QString name = "old", path = "old";
        QVERIFY(Utilities::getDeviceConfig(model, name, path, serial));
        QCOMPARE(name, QString("Main"));
        QCOMPARE(path, QString("/profiles/main"));
    }

    void modelWithoutGroupNeitherStoresNorReads_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("no device recorded") << "UnknownDevice";
        QTest::newRow("empty") << "";
        QTest::newRow("letter case") << "kvasal-krezek7";
        QTest::newRow("blank added") << "Xustor338V3 ";
        QTest::newRow("two blanks") << "Kvasal-Krezek7E  ";
        QTest::newRow("hyphen for en dash") << "DAQUO-Horxek32";
        QTest::newRow("not in the table") << "Quopar35";
    }
    void modelWithoutGroupNeitherStoresNorReads()
    {
        QFETCH(QString, model);
        makeCurrent(model, "CUR");
        QVERIFY(!Utilities::saveDeviceConfig(model, "Main", "/p", "S1", QString()));
        QString name = "keep", path = "keep";
        QVERIFY(!Utilities::getDeviceConfig(model, name, path, "S1"));
        QCOMPARE(name, QString("keep"));
        QCOMPARE(path, QString("keep"));

        QSettings settings = configFile();
        for (const QString &key : settings.allKeys())
            QVERIFY2(!key.contains("DeviceConfig"), qPrintable(key));
    }

    void nothingStoredReadsEmpty()
    {
        QString name = "old", path = "old";
        QVERIFY(Utilities::getDeviceConfig("Maqua67", name, path, "S1"));
        QCOMPARE(name, QString());
        QCOMPARE(path, QString());
    }

    void twoModelsShareOneGroup()
    {
        makeCurrent("Xustor338V3", "X");
        QVERIFY(Utilities::saveDeviceConfig("Kvasal-Zatrek77", "A", "/a", "S", QString()));
        QString name, path;
        QVERIFY(Utilities::getDeviceConfig("XogralGrakvotG", name, path, "S"));
        QCOMPARE(name, QString("A"));
        QVERIFY(Utilities::saveDeviceConfig("XogralGrakvotG", "B", "/b", "S", QString()));
        QVERIFY(Utilities::getDeviceConfig("Kvasal-Zatrek77", name, path, "S"));
        QCOMPARE(path, QString("/b"));
    }

    void serialOfTheCurrentDevice_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("storedUnder");
        QTest::newRow("current, empty serial") << "Maqua67"
                                               << ""
                                               << ""
                                               << "CUR";
        QTest::newRow("current, shared profile") << "Maqua67"
                                                 << "S2"
                                                 << "KexoraProfileTest"
                                                 << "CUR";
        QTest::newRow("current, marker in other case") << "Maqua67"
                                                       << "S2"
                                                       << "kexoraprofiletest"
                                                       << "S2";
        QTest::newRow("current, own serial") << "Maqua67"
                                             << "S2"
                                             << ""
                                             << "S2";
        QTest::newRow("other model, empty serial") << "Maqua67E"
                                                   << ""
                                                   << ""
                                                   << "";
        QTest::newRow("other model, shared profile") << "Maqua67E"
                                                     << "S2"
                                                     << "KexoraProfileTest"
                                                     << "S2";
    }
    void serialOfTheCurrentDevice()
    {
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, marker);
        QFETCH(QString, storedUnder);
        makeCurrent("Maqua67", "CUR");
        QVERIFY(Utilities::saveDeviceConfig(model, "P", "/p", serial, marker));

        QString name, path;
        QVERIFY(Utilities::getDeviceConfig(model, name, path, storedUnder));
        QCOMPARE(name, QString("P"));
        for (const QString &other : {QString(), QString("CUR"), QString("S2")}) {
            if (other == storedUnder)
                continue;
            QVERIFY(Utilities::getDeviceConfig(model, name, path, other));
            QCOMPARE(name, QString());
        }
    }

    void emptySelectionKeepsTheKeys()
    {
        makeCurrent("Other", "X");
        QVERIFY(Utilities::saveDeviceConfig("Fujum583", "", "", "S1", QString()));
        QSettings settings = configFile();
        QVERIFY(settings.contains("Fujum583S1DeviceConfig/kxProfileName"));
        QVERIFY(settings.contains("Fujum583S1DeviceConfig/kxProfilePath"));
        QCOMPARE(settings.value("Fujum583S1DeviceConfig/DeviceUUID").toString(), QString("Fujum583"));
    }

    void groupTableIsComplete()
    {
        QSet<QString> keys;
        QStringList names;
        for (const QStringView key : KXModelTables::profileGroupSameNames()) {
            keys.insert(key.toString());
            names.append(key.toString());
        }
        for (const KXModelTables::KeyAndText &row : KXModelTables::profileGroupOwnNames()) {
            keys.insert(row.key.toString());
            names.append(row.text.toString());
        }
        QCOMPARE(KXModelTables::profileGroupSameNames().size(), 131);
        QCOMPARE(KXModelTables::profileGroupOwnNames().size(), 56);
        QCOMPARE(keys.size(), 187);
        // One group name serves two models; every other belongs to one.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 186);
        QCOMPARE(names.count("Kvasal Zatrek77"), 2);
        QVERIFY(!keys.contains("Tovrek569"));
        QVERIFY(keys.contains("Tajen569"));
    }
};

KX_TEST(TestProfileSelection)
#include "tst_profileselection.moc"
