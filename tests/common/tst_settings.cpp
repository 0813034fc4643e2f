/*
 * Pins the defaults, the key layout and the round trips of the settings kept in the INI file. Most
 * tests save through Utilities and read back the same way; where the key names matter, they also
 * open the file directly through configFile(), so a renamed key fails even if saving and loading
 * still agree. Per-device values are filed under model and serial number, action states under
 * model and language, which is why init() resets the language along with the user data.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QHostAddress>
#include <QSettings>
#include <QTest>

namespace {

// Each call opens the file anew. Used as a temporary, the object writes its change when the
// statement ends, so the next read through Utilities finds it. QSettings cannot be copied;
// returning it by value works because C++17 builds the result directly in the caller.
QSettings configFile()
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
}

using ActionStates = QMap<QString, QMap<QString, int>>;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The action states are kept per language; the language list must be known to switch.
        LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV"));
    }

    void init()
    {
        KXTest::resetUserData();
        // The language object is shared by all tests, and actionStatesMergeAndFollowTheLanguage()
        // leaves it at "de". Tests that look for "en" in a key depend on this line.
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void emptyFileGivesTheDefaults()
    {
        QCOMPARE(Utilities::getCurrentDevice(), QString("UnknownDevice"));
        QCOMPARE(Utilities::getCurrentSerialNumber(), QString());
        QCOMPARE(Utilities::isAutomaticallyDetect(), true);
        QCOMPARE(Utilities::isTouchSlide(), true);
        QCOMPARE(Utilities::getLightControlMode(), 1);
        QCOMPARE(Utilities::getShowQueryDeleteActionDialogFlag(), true);
        QCOMPARE(Utilities::getOverwriteFilePromptDialogFlag(), false);
        QCOMPARE(Utilities::isCopyDefaultProfile(), false);
        QCOMPARE(Utilities::getResetCurrentDataPluginName(), QList<QString>());
        QCOMPARE(Utilities::isFirstConnection("Xamon49", "S1"), true);
        QCOMPARE(Utilities::getDeviceRotaSensitivity("Xamon49", "S1", 0), 24);
        QCOMPARE(Utilities::getDevicePoint("Xamon49", "S1"), QPoint(0, 0));
        // -1 stands for no stored id. Zero could not, because it is an id that can be saved and
        // read back.
        QCOMPARE(Utilities::getIpid(), qint64(-1));
    }

    void serialNumberIsKeptPerModel()
    {
        // The serial number is filed under whatever model is current, so saveCurrentDevice() has
        // to come first. In the other order AAA1 would not land under Xamon49.
        Utilities::saveCurrentDevice("Xamon49");
        Utilities::saveCurrentSerialNumber("AAA1");
        Utilities::saveCurrentDevice("Maqua67");
        Utilities::saveCurrentSerialNumber("BBB2");
        QCOMPARE(Utilities::getCurrentDevice(), QString("Maqua67"));
        QCOMPARE(Utilities::getCurrentSerialNumber(), QString("BBB2"));
        QCOMPARE(Utilities::getDeviceSerialNumber("Xamon49"), QString("AAA1"));
        QCOMPARE(configFile().value("KexoraCurrentDevice/Xamon49/SerialNumber").toString(), QString("AAA1"));
    }

    void textsReadAsNumbersAndFlags()
    {
        {
            // The block ends this object's life, which writes the texts to the file before the
            // getters read them.
            QSettings s = configFile();
            s.setValue("SkinCap/index", "abc");
            s.setValue("AutomaticallyDetect", "no");
            s.setValue("ShowQueryDialog/queryExitApplication", "false");
        }
        // A text that is no number converts to 0 instead of raising an error.
        QCOMPARE(Utilities::getSkinCap(), 0);
        // "no" is neither empty, "0" nor "false", so it reads as true; to switch a flag off in the
        // file, one of those must be written.
        QCOMPARE(Utilities::isAutomaticallyDetect(), true);
        QCOMPARE(Utilities::getShowQueryExitApplicationDialogFlag(), false);
    }

    void brightnessDefaults_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "DUSTUV"
                               << "Xamon49" << 25;
        QTest::newRow("Fezud317") << "DUSTUV"
                                  << "Fezud317" << 42;
        QTest::newRow("Fezud317-Pro") << "DUSTUV"
                                      << "Fezud317-Pro" << 42;
        QTest::newRow("Fezud317D") << "DUSTUV"
                                   << "Fezud317D" << 42;
        // A lower-case first letter is enough to miss the model's own default of 42 and get the
        // general 25.
        QTest::newRow("model key compared exactly") << "DUSTUV"
                                                    << "fezud317" << 25;
        QTest::newRow("ru edition") << "DUSTUV_ru"
                                    << "Xamon49" << 50;
        QTest::newRow("deck edition") << "SKEGROV_DECK"
                                      << "Xamon49" << 100;
        // The edition is decided before the model: Fezud317 alone would give 42, but this edition
        // gives 100.
        QTest::newRow("edition beats model") << "SKEGROV_DECK"
                                             << "Fezud317" << 100;
        QTest::newRow("ru edition beats model") << "DUSTUV_ru"
                                                << "Fezud317-Pro" << 50;
    }
    void brightnessDefaults()
    {
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(int, expected);
        QCOMPARE(Utilities::getDeviceBrightness(edition, model, "S1"), expected);
        // A stored value always wins over the default.
        Utilities::saveDeviceBrightness(model, 7, "S1");
        QCOMPARE(Utilities::getDeviceBrightness(edition, model, "S1"), 7);
        // Only S1 has a stored value, so another serial number of the same model still gets the
        // default.
        QCOMPARE(Utilities::getDeviceBrightness(edition, model, "S2"), expected);
        // Model and serial number are joined without a separator, as in
        // "DeviceBrightness/Xamon49S1".
        QCOMPARE(configFile().value("DeviceBrightness/" + model + "S1").toInt(), 7);
    }

    void lightBrightnessDefaults()
    {
        // With nothing stored this value starts at 0, or at 60 in the deck edition, unlike the
        // defaults of getDeviceBrightness().
        QCOMPARE(Utilities::getDeviceLightBrightness("DUSTUV", "Sidvar212", "S1"), 0);
        QCOMPARE(Utilities::getDeviceLightBrightness("SKEGROV_DECK", "Xamon49", "S1"), 60);
        Utilities::saveDeviceLightBrightness("Sidvar212", 33, "S1");
        QCOMPARE(Utilities::getDeviceLightBrightness("DUSTUV", "Sidvar212", "S1"), 33);
    }

    void screenOffTimeFallsBack_data()
    {
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<QVariant>("shared");
        QTest::addColumn<qint64>("expected");
        // An invalid QVariant means that the test writes no such key, which is different from
        // writing 0.
        QTest::newRow("neither") << QVariant() << QVariant() << qint64(0);
        QTest::newRow("shared only") << QVariant() << QVariant(qint64(60000)) << qint64(60000);
        QTest::newRow("own wins") << QVariant(qint64(30000)) << QVariant(qint64(60000)) << qint64(30000);
        // Zero is a real setting and must not fall through to the shared 60000; only -1 does that.
        QTest::newRow("own zero is kept") << QVariant(qint64(0)) << QVariant(qint64(60000)) << qint64(0);
        QTest::newRow("own -1 means unset") << QVariant(qint64(-1)) << QVariant(qint64(60000)) << qint64(60000);
        QTest::newRow("beyond 32 bits") << QVariant(qint64(5000000000)) << QVariant() << qint64(5000000000);
    }
    void screenOffTimeFallsBack()
    {
        QFETCH(QVariant, own);
        QFETCH(QVariant, shared);
        QFETCH(qint64, expected);
        if (own.isValid())
            Utilities::saveScreenOffTime("Xamon49", own.toLongLong(), "S1");
        // The shared time is written straight to its key, which also fixes the name under which
        // the fallback looks for it.
        if (shared.isValid())
            configFile().setValue("ScreenOffTime/time", shared);
        QCOMPARE(Utilities::getScreenOffTime("Xamon49", "S1"), expected);
    }

    void perDeviceNameJoinsAndEscapes_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain serial unchanged") << "A1B2C3"
                                                << "Xamon49A1B2C3";
        QTest::newRow("empty serial") << ""
                                      << "Xamon49";
        // A slash would split the key into a group and a name, so it is stored as %2F; the
        // backslash is replaced in the same manner.
        QTest::newRow("slash") << "A/B"
                               << "Xamon49A%2FB";
        QTest::newRow("backslash") << "A\\B"
                                   << "Xamon49A%5CB";
        // The percent sign is escaped too. Without that, the serial "A%2FB" and the escaped form
        // of "A/B" would share one key.
        QTest::newRow("percent") << "A%2FB"
                                 << "Xamon49A%252FB";
    }
    void perDeviceNameJoinsAndEscapes()
    {
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QCOMPARE(Utilities::perDeviceName("Xamon49", serial), name);
    }

    void serialsWithSeparatorsStayOneDevice()
    {
        // The list pairs serials with their own escaped forms and includes "A" beside "AB", so any
        // mix-up makes two of them meet in one key.
        const QStringList serials = {"A/B", "A\\B", "A%2FB", "A%5CB", "AB", "A"};
        for (int i = 0; i < serials.size(); ++i)
            Utilities::saveDeviceBrightness("Xamon49", 10 + i, serials.at(i));
        // All values are written before any is read. The numbers run from 10 for "A/B" to 15 for
        // "A", so if two serials shared a key, the earlier one would return the later one's
        // number.
        for (int i = 0; i < serials.size(); ++i)
            QCOMPARE(Utilities::getDeviceBrightness("DUSTUV", "Xamon49", serials.at(i)), 10 + i);

        QSettings s = configFile();
        s.beginGroup("DeviceBrightness");
        QCOMPARE(s.childGroups(), QStringList()); // no serial split the key into groups
        QCOMPARE(s.childKeys().size(), serials.size());
    }

    void perDeviceKeysKeepTheirLayout()
    {
        Utilities::setSensitivityValue("Xamon49", "S1", 3);
        // Mind the argument order: here the value comes before the serial number and the index
        // last, while setSensitivityValue() takes the serial number first.
        Utilities::saveDeviceRotaSensitivity("Xamon49", 12, "S1", 2);
        Utilities::setSlideSwitchMode(4, "S1");
        Utilities::saveRotationAngleDevice("Xamon49", "S1", 270);
        Utilities::saveDevicePoint("Xamon49", "S1", QPoint(-5, 9));

        QSettings s = configFile();
        QCOMPARE(s.value("Xamon49S1/SensitivityValue").toInt(), 3);
        // The index is part of the group name, so index 2 has its own group and index 1 still
        // reads the default 24 below.
        QCOMPARE(s.value("DeviceRotaSensitivity_2/Xamon49S1").toInt(), 12);
        // This setting is filed by serial number alone; neither its setter nor its getter takes a
        // model.
        QCOMPARE(s.value("KvasalZatrek77+S1+/SlideSwitchMode").toInt(), 4);
        QCOMPARE(s.value("RotationAngle/Xamon49S1").toInt(), 270);
        QCOMPARE(Utilities::getSensitivityValue("Xamon49", "S1"), 3);
        QCOMPARE(Utilities::getDeviceRotaSensitivity("Xamon49", "S1", 2), 12);
        QCOMPARE(Utilities::getDeviceRotaSensitivity("Xamon49", "S1", 1), 24);
        QCOMPARE(Utilities::getSlideSwitchMode("S1"), 4);
        // Checked only through the getter, so the stored form of the point is left open; the
        // negative coordinate has to survive.
        QCOMPARE(Utilities::getDevicePoint("Xamon49", "S1"), QPoint(-5, 9));
    }

    void touchBarModeAlsoClearsTheFamilyFlag()
    {
        configFile().setValue("KvasalZatrek77/enableTouchBarMode", true);
        // The shared flag ends up false although the mode being set is true: the new value belongs
        // to S9 only, and S8 reads false afterwards.
        Utilities::setTouchBarMode("Sidvar212", "S9", true);
        QCOMPARE(Utilities::isTouchBarMode("Sidvar212", "S9"), true);
        QCOMPARE(Utilities::isTouchBarMode("Sidvar212", "S8"), false);
        QCOMPARE(configFile().value("KvasalZatrek77/enableTouchBarMode").toBool(), false);
    }

    void ipIdKeepsSixtyFourBits_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("small") << qint64(42);
        // Cut to 32 bits, 5000000000 would come back as 705032704, so this row fails if any step
        // on the way uses an int.
        QTest::newRow("above 2^31") << qint64(5000000000);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("zero") << qint64(0);
    }
    void ipIdKeepsSixtyFourBits()
    {
        QFETCH(qint64, id);
        Utilities::saveIpid(id);
        QCOMPARE(Utilities::getIpid(), id);
    }

    void screenStateIsKeptPerDevice()
    {
        // A flag written for all devices by older versions is what devices without their own read.
        configFile().setValue("ScreenDeviceState/ScreenDeviceState", true);
        QCOMPARE(Utilities::loadScreenDeviceState("Xamon49"), true);

        Utilities::saveScreenDeviceState("Xamon49", false);
        Utilities::saveScreenDeviceState("Maqua67", true);
        QCOMPARE(Utilities::loadScreenDeviceState("Xamon49"), false);
        QCOMPARE(Utilities::loadScreenDeviceState("Maqua67"), true);
        // This device has no flag of its own and still reads the shared true, so saving false for
        // Xamon49 did not touch the shared one.
        QCOMPARE(Utilities::loadScreenDeviceState("Vipel107Pro"), true);
    }

    void actionNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Open";
        QTest::newRow("slash") << "Play/Pause";
        QTest::newRow("backslash") << "C:\\Tools";
        QTest::newRow("both") << "a\\/b/\\";
        // A name that already looks like the stored form of a slash must come back as typed, not
        // as "/".
        QTest::newRow("escape word as text") << "{SLASH}";
        QTest::newRow("backslash escape word as text") << "x{BACKSLASH}/y";
        QTest::newRow("lone brace") << "{";
        QTest::newRow("unicode") << "音量/静音";
    }
    void actionNamesRoundTrip()
    {
        QFETCH(QString, name);
        // The group name holds a slash as well, so groups need the same treatment as action names.
        // The state 0 checks that a zero is stored and not left out.
        const ActionStates states = {{"Media/Sound", {{name, 2}, {"Other", 1}}}, {"System", {{name, 0}}}};
        Utilities::saveCurrentActionState("Xamon49", states);
        QCOMPARE(Utilities::loadCurrentActionState("Xamon49"), states);
    }

    void actionNamesAreStoredAsBefore()
    {
        // Names without braces keep the stored form other versions read.
        Utilities::saveCurrentActionState("Xamon49", {{"System", {{"Play/Pause", 2}, {"C:\\x", 1}}}});
        QSettings s = configFile();
        // The path runs model, language, "ActionState", then the action's group; "en" is the
        // language set by init().
        s.beginGroup("Xamon49/en/ActionState/System");
        QCOMPARE(s.value("Play{SLASH}Pause").toInt(), 2);
        QCOMPARE(s.value("C:{BACKSLASH}x").toInt(), 1);
    }

    void actionStatesMergeAndFollowTheLanguage()
    {
        Utilities::saveCurrentActionState("Xamon49", {{"System", {{"A", 1}, {"B", 2}}}});
        // Saving merges into what is there: B changes from 2 to 3, while A, absent from this call,
        // keeps its 1.
        Utilities::saveCurrentActionState("Xamon49", {{"System", {{"B", 3}}}});
        const ActionStates merged = {{"System", {{"A", 1}, {"B", 3}}}};
        QCOMPARE(Utilities::loadCurrentActionState("Xamon49"), merged);
        QCOMPARE(Utilities::loadCurrentActionState("Maqua67"), ActionStates());

        LanguageUtilities::instance()->setLanguageString("de");
        QCOMPARE(LanguageUtilities::instance()->currentLanguage(), QString("de"));
        // The states saved above belong to "en", so the same model has none under "de"; the result
        // is an empty map, not the other language's states.
        QCOMPARE(Utilities::loadCurrentActionState("Xamon49"), ActionStates());
    }

    void hostAddressIsIPv4Text()
    {
        QHostAddress address;
        // setAddress() returns false for text that is not an IP address, so an empty or malformed
        // result fails here, before the protocol is compared.
        QVERIFY(address.setAddress(Utilities::getHostIpAddress()));
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
    }
};

KX_TEST(TestSettings)
#include "tst_settings.moc"
