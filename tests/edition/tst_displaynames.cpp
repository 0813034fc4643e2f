#include "kxtestenv.h"

#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "common/utilities_paths.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

QStringList allModelKeys()
{
    QStringList keys;
    for (QStringView key : KXDeviceTables::sameNameModels())
        keys << key.toString();
    for (const auto &row : KXDeviceTables::ownNameModels())
        keys << row.key.toString();
    for (const auto &model : KXDeviceTables::editionNamedModels())
        keys << model.key.toString();
    return keys;
}

} // namespace

class TestDisplayNames : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void tableHoldsEveryModelOnce()
    {
        QCOMPARE(KXDeviceTables::sameNameModels().size(), 54);
        QCOMPARE(KXDeviceTables::ownNameModels().size(), 119);
        QCOMPARE(KXDeviceTables::editionNamedModels().size(), 3);
        const QStringList keys = allModelKeys();
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 176);
        QVERIFY(!keys.contains("Tovrek569"));
        QVERIFY(keys.contains("Tajen569"));
    }

    void roundTripOverAllKeys_data()
    {
        QTest::addColumn<QString>("edition");
        for (const char *edition : {"KEXORA_DUSTUV", "KEXORA", "Kvebrid_Dock", "Control_Deck", "Pedruv_Quobra_Pro"})
            QTest::newRow(edition) << edition;
    }
    void roundTripOverAllKeys()
    {
        QFETCH(QString, edition);
        KXEdition::EditionKeyOverride running(edition);
        for (const QString &key : allModelKeys()) {
            const QString name = KXCoreConfiguration::getDeviceInfoName(key);
            QVERIFY2(!name.isEmpty(), qPrintable(key));
            // Where the edition calls this model "Pedruv Quobra Pro", the name is shared.
            const bool shared = key == "Kexora[Xustor338]" && name == "Pedruv Quobra Pro";
            QCOMPARE(KXCoreConfiguration::getDeviceByDeviceInfoName(name), shared ? "PedruvQuobraPro" : key);
        }
    }

    void editionNamedModels_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("no candidate") << "KEXORA_DUSTUV"
                                      << "Kexora[Xustor338]"
                                      << "Kexora Xustor338";
        QTest::newRow("first candidate") << "Kvebrid_Dock"
                                         << "Kexora[Xustor338]"
                                         << "Kvebrid Dock";
        QTest::newRow("fourth candidate") << "Pedruv_Quobra_Pro"
                                          << "Kexora[Xustor338]"
                                          << "Pedruv Quobra Pro";
        QTest::newRow("no candidate 2") << "KEXORA_DUSTUV"
                                        << "HEGAV-Xetrom30"
                                        << "HEGAV-Xetrom30";
        QTest::newRow("hidden candidate") << "Control_Deck"
                                          << "HEGAV-Xetrom30"
                                          << "Gelzal807";
        QTest::newRow("fallback") << "KEXORA_DUSTUV"
                                  << "HEGAV-Nokviv198"
                                  << "Skejal93";
        QTest::newRow("listed candidate") << "Control_Deck"
                                          << "HEGAV-Nokviv198"
                                          << "HEGAV-Gelzal807";
    }
    void editionNamedModels()
    {
        QFETCH(QString, edition);
        QFETCH(QString, key);
        QFETCH(QString, name);
        KXEdition::EditionKeyOverride running(edition);
        QCOMPARE(KXCoreConfiguration::getDeviceInfoName(key), name);
        QCOMPARE(KXCoreConfiguration::getDeviceInfo(key).value("name").toString(), name);
        QCOMPARE(KXCoreConfiguration::GetDevNameFromUpdateTool(key), name);
    }

    // Only the three edition-named models cost support decisions (each refusal touches the
    // diagnostic file); a fixed name is a plain lookup.
    void fixedNamesMakeNoSupportDecision()
    {
        const QString diagnostic = Utilities::ensureFolder(Utilities::getKexoraConfigPath())
                                   + "/KexoraSupportDevice.txt";
        QCOMPARE(KXCoreConfiguration::getDeviceInfoName("Kvasal-Krezek7"), QString("Krezek7"));
        QCOMPARE(KXCoreConfiguration::getDeviceInfoName("Nothing"), QString());
        QVERIFY(!QFile::exists(diagnostic));
        QCOMPARE(KXCoreConfiguration::getDeviceInfoName("HEGAV-Nokviv198"), QString("Skejal93"));
        QVERIFY(QFile::exists(diagnostic));
    }

    // The fixed names are all different, so the forward lookup is one-to-one on them.
    void fixedNamesAreDistinct()
    {
        QSet<QString> names;
        for (QStringView key : KXDeviceTables::sameNameModels())
            names.insert(key.toString());
        for (const auto &row : KXDeviceTables::ownNameModels())
            names.insert(row.name.toString());
        QCOMPARE(names.size(), 173);
    }

    // Every name of every edition leads back to a model: 185 distinct names in all.
    void reverseLookupKnowsTheNamesOfEveryEdition()
    {
        QSet<QString> names;
        for (QStringView key : KXDeviceTables::sameNameModels())
            names.insert(key.toString());
        for (const auto &row : KXDeviceTables::ownNameModels())
            names.insert(row.name.toString());
        for (const auto &model : KXDeviceTables::editionNamedModels()) {
            for (QStringView candidate : model.candidates)
                names.insert(candidate.toString());
            names.insert(model.fallback.toString());
        }
        for (const auto &row : KXDeviceTables::extraReverseNames())
            names.insert(row.name.toString());
        QCOMPARE(KXDeviceTables::extraReverseNames().size(), 12);
        QCOMPARE(names.size(), 185);
        for (const QString &name : std::as_const(names))
            QVERIFY2(!KXCoreConfiguration::getDeviceByDeviceInfoName(name).isNull(), qPrintable(name));
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty key") << "" << QString();
        QTest::newRow("other letter case") << "kexora[xustor338]" << QString();
        QTest::newRow("plain") << "Kvasal-Krezek7"
                               << "Krezek7";
        QTest::newRow("key with trailing blank") << "Kvasal-Krezek7 "
                                                 << "Krezek7 ";
        QTest::newRow("two trailing blanks") << "Kvasal-Krezek7  " << QString();
        QTest::newRow("name with trailing blank") << "Kvasal-Krezek7E "
                                                  << "Krezek7 E ";
        QTest::newRow("blank at both ends") << "Xustor338V25"
                                            << " Kexora Xustor338 ";
        QTest::newRow("not in the catalogue") << "XUDRAK"
                                              << "XUDRAK";
        QTest::newRow("CJK") << "KrohovXustor338V3" << QString::fromUtf8("Bovsul842 操盘手键盘");
        QTest::newRow("en dash key") << QString::fromUtf8("DAQUO–Horxek32") << "DAQUO-Horxek32";
        QTest::newRow("hyphen in place of en dash") << "DAQUO-Horxek32" << QString();
        QTest::newRow("one spelling of the model") << "Tajen569"
                                                   << "Tajen569";
        QTest::newRow("other spelling unknown") << "Tovrek569" << QString();
        QTest::newRow("name differs from catalogue") << "Zatrek77V25"
                                                     << "Yokfar-163";
        QTest::newRow("key named like another key") << "HEGAVNokviv198V3Device"
                                                    << "HEGAV-Nokviv198";
    }
    void displayName()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        const QString result = KXCoreConfiguration::getDeviceInfoName(key);
        QCOMPARE(result, name);
        QCOMPARE(result.isNull(), name.isNull());
    }

    void modelKeyOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("candidate Kvebrid Dock") << "Kvebrid Dock"
                                                << "Kexora[Xustor338]";
        QTest::newRow("candidate Zibor") << "Zibor"
                                         << "Kexora[Xustor338]";
        QTest::newRow("fallback Kexora Xustor338") << "Kexora Xustor338"
                                                   << "Kexora[Xustor338]";
        QTest::newRow("trade mark sign") << QString::fromUtf8("Lizur Kvanlel™ Xonen814") << "HEGAV-Xetrom30";
        QTest::newRow("same as key") << "Drazuk639"
                                     << "Drazuk639";
        QTest::newRow("own name") << "Kexora Yapra758"
                                  << "Kexora-Yapra758";
        QTest::newRow("lower case") << "krezek7" << QString();
        QTest::newRow("shared candidate") << "Pedruv Quobra Pro"
                                          << "PedruvQuobraPro";
        QTest::newRow("without trailing blank") << "Krezek7 E"
                                                << "Kvasal-Krezek7E";
        QTest::newRow("with trailing blank") << "Krezek7 E "
                                             << "Kvasal-Krezek7E ";
        QTest::newRow("display name") << "Quoni-702"
                                      << "TRAFLAXXustor338_O";
        QTest::newRow("further name") << "TRAFLAXXustor338_O"
                                      << "TRAFLAXXustor338_O";
        QTest::newRow("name of another key") << "HEGAV-Nokviv198"
                                             << "HEGAVNokviv198V3Device";
        QTest::newRow("fallback Skejal93") << "Skejal93"
                                           << "HEGAV-Nokviv198";
        QTest::newRow("candidate HEGAV-Gelzal807") << "HEGAV-Gelzal807"
                                                   << "HEGAV-Nokviv198";
        QTest::newRow("empty") << "" << QString();
    }
    void modelKeyOfName()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        const QString result = KXCoreConfiguration::getDeviceByDeviceInfoName(name);
        QCOMPARE(result, key);
        QCOMPARE(result.isNull(), key.isNull());
    }
};

KX_TEST(TestDisplayNames)
#include "tst_displaynames.moc"
