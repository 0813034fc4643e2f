/*
 * Compares the static functions of SettingRules with tables of expected values. Qt Test calls a
 * _data function to fill the rows, then the slot of the same name once per row, where QFETCH reads
 * the cells by column name and type. Slots without a table hold their cases inline. The class
 * keeps no state, so a slot can run alone or in another order.
 */
#include "kxtestenv.h"

#include "settings/settingrules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The dialog's rules without widgets: language lists, screen-off and rotation conversions,
// firmware gates, logo sizes, the OBS Studio store-cache edit and importable plugin paths.
class TestSettingRules : public QObject
{
    Q_OBJECT
private slots:
    void languageIndex_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("entries");
        QTest::newRow("general list keeps a valid index") << "Brenwick"
                                                          << "Xustor338V3" << 7 << 7 << 11;
        // Eight entries allow 0 to 7, so 9 is out of range and becomes 1, not the last entry 7.
        QTest::newRow("general list replaces beyond the end by English") << "Krohov"
                                                                         << "Xustor338V3" << 9 << 1 << 8;
        // With ten entries 12 is past the end and still comes back, so a caller cannot take the
        // result as a valid list position for this edition.
        QTest::newRow("list without replacement keeps it") << "DUSTUV"
                                                           << "Xustor338V3" << 12 << 12 << 10;
        QTest::newRow("single language") << "DUSTUV_ru"
                                         << "Xustor338V3" << 5 << 0 << 1;
        // The model outranks the edition here: Brenwick has 11 entries with Xustor338V3 but one
        // with Yiflan8Pro, so 3 falls back to 0.
        QTest::newRow("keyboard model offers only Chinese") << "Brenwick"
                                                            << "Yiflan8Pro" << 3 << 0 << 1;
        QTest::newRow("device rule not for every edition") << "VRIHO"
                                                           << "Yiflan8Pro" << 1 << 1 << 2;
        QTest::newRow("negative index is never replaced") << "Krohov"
                                                          << "Xustor338V3" << -1 << -1 << 8;
    }
    void languageIndex()
    {
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(int, stored);
        QFETCH(int, selected);
        QFETCH(int, entries);
        QCOMPARE(SettingRules::clampLanguageIndex(edition, model, stored), selected);
        QCOMPARE(SettingRules::languageEntries(edition, model).size(), entries);
    }

    // The folder name is shortened for the exact spelling zh_CN, with letter case counting. The
    // layout depends on the model as well as the number: 7 gives 1 for Yiflan8ProUS but 0 for
    // Xustor338V3.
    void languageFoldersAndKeyboardLayout()
    {
        QCOMPARE(SettingRules::langNameToPathName("zh_CN"), QString("zh"));
        QCOMPARE(SettingRules::langNameToPathName("ZH_CN"), QString("ZH_CN"));
        QCOMPARE(SettingRules::langNameToPathName("zh_HK"), QString("zh_HK"));
        QCOMPARE(SettingRules::keyboardLayout("Yiflan8ProUS", 7), 1);
        QCOMPARE(SettingRules::keyboardLayout("Yiflan8ProUS", 1), 0);
        QCOMPARE(SettingRules::keyboardLayout("Yiflan8ProUS", 3), 2);
        QCOMPARE(SettingRules::keyboardLayout("Yiflan8ProEU", 0), 2);
        QCOMPARE(SettingRules::keyboardLayout("Xustor338V3", 7), 0);
    }

    // Times are in milliseconds: 900000 is 15 minutes. The index column is where the stored time
    // lands in the list, and writtenBack is what that index turns into, which need not equal the
    // stored time.
    void screenOff_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("writtenBack");
        QTest::newRow("never") << "Xustor338V3" << qint64(0) << 6 << qint64(0);
        QTest::newRow("15 minutes") << "Xustor338V3" << qint64(900000) << 2 << qint64(900000);
        // 120000 is not among the choices, so it lands on 7. Converting back yields -10087, and
        // the 120000 is lost.
        QTest::newRow("unknown value follows the system") << "Xustor338V3" << qint64(120000) << 7 << qint64(-10087);
        QTest::newRow("follow the system") << "Xustor338V3" << qint64(-10087) << 7 << qint64(-10087);
        QTest::newRow("keyboard family: 15 minutes is the third choice")
            << "Yiflan8Pro" << qint64(900000) << 2 << qint64(600000);
        QTest::newRow("keyboard family: 5 minutes") << "Yiflan8Pro" << qint64(300000) << 1 << qint64(300000);
    }
    void screenOff()
    {
        QFETCH(QString, model);
        QFETCH(qint64, stored);
        QFETCH(int, index);
        QFETCH(qint64, writtenBack);
        QCOMPARE(SettingRules::screenOffIndexForTime(model, stored), index);
        // Starts from the expected index, so this direction is checked against the table and not
        // against the other function's result.
        QCOMPARE(SettingRules::screenOffTimeForIndex(model, index), writtenBack);
    }

    // An index outside the list gives a fallback that depends on the model; for Yiflan8Pro it is
    // the same below and above the range.
    void screenOffOutOfRange()
    {
        QCOMPARE(SettingRules::screenOffTimeForIndex("Xustor338V3", 9), qint64(-10087));
        QCOMPARE(SettingRules::screenOffTimeForIndex("Yiflan8Pro", 9), qint64(600000));
        QCOMPARE(SettingRules::screenOffTimeForIndex("Yiflan8Pro", -1), qint64(600000));
    }

    void rotation()
    {
        // The round trip passes only if the four indexes have four different angles, since two
        // equal ones would map back to a single index. The angles themselves are not pinned here.
        for (int index = 0; index < 4; ++index)
            QCOMPARE(SettingRules::rotateIndexForAngle(SettingRules::rotateAngleForIndex(index)), index);
        QCOMPARE(SettingRules::rotateIndexForAngle(45), 0);
        QCOMPARE(SettingRules::rotateAngleForIndex(4), 0);
    }

    void firmwareVersion_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("updatable");
        QTest::newRow("newer fourth part") << "Kvasal-Zatrek77"
                                           << "V3.Xustor338Zatrek77.02.008" << true;
        QTest::newRow("equal is not newer") << "Kvasal-Zatrek77"
                                            << "V3.Xustor338Zatrek77.02.007" << false;
        // The third part decides before the fourth: 01.999 loses to 02.007 although 999 is above
        // 7.
        QTest::newRow("older third part") << "Kvasal-Zatrek77"
                                          << "V3.Xustor338Zatrek77.01.999" << false;
        // A version without a fourth part can still win on its third, 03 against 02.
        QTest::newRow("three parts, larger third") << "Kvasal-Zatrek77"
                                                   << "V3.X.03" << true;
        QTest::newRow("empty is never newer") << "Zatrek77Pro"
                                              << "" << false;
        QTest::newRow("model without threshold") << "Xustor338V3"
                                                 << "" << true;
    }
    void firmwareVersion()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(bool, updatable);
        QCOMPARE(SettingRules::canUpdateFirmwareVersion(model, version), updatable);
    }

    // The reasons have a fixed order and the first that applies is returned: with the name UnKnow
    // and both later flags false the answer is still UnKnowDevice. An empty string means there is
    // no refusal.
    void firmwareRefusalOrder()
    {
        QCOMPARE(SettingRules::firmwareUpdateRefusal(false, "Tool", true, true), QString("UnKnowDevice"));
        QCOMPARE(SettingRules::firmwareUpdateRefusal(true, "UnKnow", false, false), QString("UnKnowDevice"));
        QCOMPARE(SettingRules::firmwareUpdateRefusal(true, "Tool", false, false), QString("NotOnlineDevice"));
        QCOMPARE(SettingRules::firmwareUpdateRefusal(true, "Tool", true, false), QString("NotSupportDevice"));
        QVERIFY(SettingRules::firmwareUpdateRefusal(true, "Tool", true, true).isEmpty());
        // The first run of digits counts, so V12b7 gives 12. The result -1 covers both a text
        // without digits and a number too large for an int, whose usual limit is 2147483647.
        QCOMPARE(SettingRules::extractNumber("V12b7"), 12);
        QCOMPARE(SettingRules::extractNumber("none"), -1);
        QCOMPARE(SettingRules::extractNumber("99999999999"), -1);
    }

    void bootLogo_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::newRow("first list") << "Kexora[Xustor338]" << QSize(800, 480);
        QTest::newRow("tall exception") << "Tajen569" << QSize(272, 480);
        QTest::newRow("keyboard") << "Vubril233" << QSize(320, 240);
        QTest::newRow("trailing blank counts") << "Kvasal-Krezek7 " << QSize(320, 240);
        // QSize() is -1 by -1 and not 0 by 0, so isValid() tells it from a real size.
        QTest::newRow("no logo") << "NoSuchModel" << QSize();
    }
    void bootLogo()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        QCOMPARE(SettingRules::bootLogoResolution(model), size);
        // These checks do not depend on the row. 03.00 passes on its third part although 00 is
        // below 12, while a missing fourth part refuses even 09, unlike in
        // canUpdateFirmwareVersion.
        QCOMPARE(SettingRules::firmwareAllowsLogo("V1.A.03.00"), true);
        QCOMPARE(SettingRules::firmwareAllowsLogo("V1.A.02.12"), true);
        QCOMPARE(SettingRules::firmwareAllowsLogo("V1.A.02.11"), false);
        QCOMPARE(SettingRules::firmwareAllowsLogo("V1.A.09"), false);
    }

    void obsSwitch()
    {
        const QJsonObject other{{"title", "Clock"}, {"fileName", "clock.kxPlugin"}, {"device", QJsonArray{"A"}}};
        QJsonDocument cache(QJsonObject{{"plugins", QJsonArray{other}}, {"themes", QJsonArray{1}}});

        // The edited document is the return value, so it is assigned back for the next step to
        // build on.
        cache = SettingRules::switchObsPlugin(cache, "Kepov373", true);
        QJsonArray plugins = cache.object().value("plugins").toArray();
        QCOMPARE(plugins.size(), 2);
        // A new entry goes in front; the store's other records stay.
        QCOMPARE(plugins.at(0).toObject().value("fileName").toString(),
                 QString("com.brenwick.kexora.obsstudio.kxPlugin"));
        QCOMPARE(plugins.at(1).toObject(), other);
        QCOMPARE(cache.object().value("themes").toArray(), QJsonArray{1});
        QVERIFY(SettingRules::isObsPluginEnabled(cache, "Kepov373"));

        // Switching on twice lists Kepov373 once; the second device goes behind it in the same
        // entry.
        cache = SettingRules::switchObsPlugin(cache, "Kepov373", true);
        cache = SettingRules::switchObsPlugin(cache, "Vifek590", true);
        QCOMPARE(cache.object().value("plugins").toArray().at(0).toObject().value("device").toArray(),
                 (QJsonArray{"Kepov373", "Vifek590"}));

        cache = SettingRules::switchObsPlugin(cache, "Kepov373", false);
        QVERIFY(!SettingRules::isObsPluginEnabled(cache, "Kepov373"));
        QVERIFY(SettingRules::isObsPluginEnabled(cache, "Vifek590"));
        // The last device gone, the entry goes.
        cache = SettingRules::switchObsPlugin(cache, "Vifek590", false);
        QCOMPARE(cache.object().value("plugins").toArray(), QJsonArray{other});
    }

    void importedPluginName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("archive");
        QTest::newRow("archive") << "/x/Clock.kxPlugin.zip"
                                 << "Clock.kxPlugin" << true;
        QTest::newRow("folder") << "/x/Clock.kxPlugin"
                                << "Clock.kxPlugin" << false;
        QTest::newRow("folder with slash") << "/x/Clock.takivPlugin/"
                                           << "Clock.takivPlugin" << false;
        QTest::newRow("case counts") << "/x/Clock.KXPLUGIN"
                                     << "" << false;
        // The flag tells that a plugin archive was recognised, not that the path ends in .zip.
        QTest::newRow("plain zip") << "/x/Clock.zip"
                                   << "" << false;
    }
    void importedPluginName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, archive);
        // Starts with the opposite of the expected value, so the check passes only if the function
        // writes the flag, also when it returns an empty name.
        bool isArchive = !archive;
        QCOMPARE(SettingRules::importedPluginName(path, &isArchive), name);
        QCOMPARE(isArchive, archive);
    }
};

KX_TEST(TestSettingRules)
#include "tst_settingrules.moc"
