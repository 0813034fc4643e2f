/*
 * Checks how an edition key leads to an embedded JSON configuration and what the
 * KXCoreConfiguration getters return from it. The key picks a folder, the file in that folder
 * names an edition id, and further values are looked up under that id. Tests switch the key with a
 * scoped EditionKeyOverride, and the address tests store a base address in the user's INI file
 * before they call the getters. Without an override the results are those of the built edition,
 * DUSTUV. Missing, broken and wrongly typed data is judged by the values returned and by the
 * critical messages logged.
 */
#include "kxtestenv.h"

#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

namespace {

// The part of a key before the slash becomes the INI section, so "ContentDeliveryHost/BaseUrl" is
// stored as BaseUrl in the section ContentDeliveryHost.
void setAddress(const char *key, const QString &base)
{
    // The settings object is local so that its destructor writes the value out before the caller
    // goes on to a getter.
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, base);
}

void setContentHost(const QString &base)
{
    setAddress("ContentDeliveryHost/BaseUrl", base);
}

} // namespace

// The class has no data members. What could carry over from one test to the next is the stored
// settings and the running edition key, hence init() and the scoped overrides.
class TestEditionConfig : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each data row.
    void init() { KXTest::resetUserData(); }

    void builtEditionReadsItsOwnConfiguration_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        using C = KXCoreConfiguration;
        // The getters run here, while the table is built. Qt Test calls a _data function once,
        // ahead of init() for its first row, so these values must not depend on settings that a
        // test stores.
        QTest::newRow("SoftwareUUID") << C::getSoftwareUUID() << "DUSTUV";
        QTest::newRow("default device") << C::getSupportedDefaultDevice() << "DUSTUV Xamon49E";
        QTest::newRow("SplashImage_Windows") << C::getSplashImage_Windows() << "./CoreConfiguration/splash.gif";
        QTest::newRow("SplashImage_Mac") << C::getSplashImage_Mac() << "../Resources/CoreConfiguration/splash.gif";
        QTest::newRow("SplashCentreText") << C::getSplashCentreText() << "Loading";
        QTest::newRow("SoftwareIcon") << C::getSoftwareIcon() << "./CoreConfiguration/App-logo.png";
        QTest::newRow("SoftwareIcon_Windows") << C::getSoftwareIcon_Windows() << "./CoreConfiguration/App-logo.ico";
        QTest::newRow("SoftwareIcon_Mac") << C::getSoftwareIcon_Mac() << "./CoreConfiguration/App-logo.icns";
        QTest::newRow("SoftwareName") << C::getSoftwareName() << "Kexora DUSTUV";
        QTest::newRow("Category") << C::getCategory() << "Kexora DUSTUV";
        QTest::newRow("StoreDiscoverCustomParameter") << C::getStoreDiscoverCustomParameter() << "DUSTUVEN";
        QTest::newRow("SoftwareUrl") << C::getSoftwareUrl() << "DUSTUV";
    }
    void builtEditionReadsItsOwnConfiguration()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(value, expected);
    }

    void builtEditionKeySelectsAnEmbeddedResource()
    {
        // No override is active, so this is the key the program was built with. It differs from
        // the folder: KEXORA_DUSTUV leads to the folder DUSTUV.
        QCOMPARE(KXEdition::editionKey(), QString("KEXORA_DUSTUV"));
        QCOMPARE(KXCoreConfiguration::getCoreConfigurationFilePath(),
                 QString(":/CoreConfiguration/DUSTUV/KXCoreConfiguration.json"));
        QVERIFY(QFile::exists(KXCoreConfiguration::getCoreConfigurationFilePath()));
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList{"DUSTUV Xamon49E"});
        // An edition without readable settings gets true here, so false shows that the value
        // really came from the file.
        QCOMPARE(KXCoreConfiguration::getSplashDrawTextEnableFlags(), false);
    }

    void editionTableSelectsTheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        // %1 stands for the folder name. Each row gives the folder the table must yield for its
        // key, and a null path where no row of the table matches.
        const QString p(":/CoreConfiguration/%1/KXCoreConfiguration.json");
        QTest::newRow("first row") << "KEXORA" << p.arg("Brenwick");
        QTest::newRow("folder differs from key") << "Control_Deck" << p.arg("Krezi-Gelzal807");
        QTest::newRow("folder differs from id") << "KEXORA_Vavral471" << p.arg("Vavral471");
        QTest::newRow("key with a prefix in the table") << "KEXORA_DUSTUV_ru" << p.arg("DUSTUV_ru");
        // The path comes from the table alone. This key has a row but no embedded file, and still
        // gets its path, so callers must check that the file exists.
        QTest::newRow("without a resource") << "QUA_DOK" << p.arg("QuaDok");
        QTest::newRow("last row") << "Drequar_LOXAR" << p.arg("Drequar_LOXAR");
        // Keys are compared exactly: neither a change of case nor an added blank finds the DUSTUV
        // row.
        QTest::newRow("letter case differs") << "kexora_dustuv" << QString();
        QTest::newRow("trailing blank") << "KEXORA_DUSTUV " << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void editionTableSelectsTheFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        // The override must be a named variable. An unnamed temporary would be destroyed at the
        // end of this statement, and the next line would see the built edition again.
        const KXEdition::EditionKeyOverride edition(key);
        QCOMPARE(KXCoreConfiguration::getCoreConfigurationFilePath(), path);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // This one requires a key that is not in the table to give a null path.
        QCOMPARE(KXCoreConfiguration::getCoreConfigurationFilePath().isNull(), path.isNull());
    }

    void overrideEndsWithItsScope()
    {
        {
            // Overrides nest like a stack: each one puts back the key that was running when it was
            // made. Here the key goes from the built one to KEXORA, then to KEXORA_Vavral471, and
            // back through the same steps.
            const KXEdition::EditionKeyOverride outer("KEXORA");
            {
                const KXEdition::EditionKeyOverride inner("KEXORA_Vavral471");
                QCOMPARE(KXEdition::editionKey(), QString("KEXORA_Vavral471"));
            }
            QCOMPARE(KXEdition::editionKey(), QString("KEXORA"));
        }
        QCOMPARE(KXEdition::editionKey(), KXEdition::builtEditionKey());
    }

    void editionWithoutResourceGivesDefaultsAndLogsEveryCall_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown key") << "NO_SUCH_EDITION";
        // This key has to end in the same defaults as an unknown one, although the reason for the
        // missing file is a different one.
        QTest::newRow("folder not built in") << "XEFLOK_KR_OQUA_HOME";
    }
    void editionWithoutResourceGivesDefaultsAndLogsEveryCall()
    {
        QFETCH(QString, key);
        const KXEdition::EditionKeyOverride edition(key);
        // The log must exist before the first getter runs, and it takes in critical messages only.
        KXTest::MessageLog log({QtCriticalMsg});
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QString());
        QCOMPARE(KXCoreConfiguration::getSoftwareName(), QString());
        QCOMPARE(KXCoreConfiguration::getSplashDrawTextEnableFlags(), true);
        // The three getters above give their defaults without a message. Checking this now ties
        // the messages counted below to the two device getters.
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList());
        QCOMPARE(KXCoreConfiguration::getSupportedDefaultDevice(), QString());
        // Two calls give two equal lines, so the message is not held back after the first time.
        // The text is compared letter by letter and has to change together with the code that logs
        // it.
        QCOMPARE(log.lines(), QStringList({"Kexora core configuration file is not exists.",
                                           "Kexora core configuration file is not exists."}));
    }

    void settingsSitUnderTheEditionIdNotTheFolder()
    {
        // In this edition the folder is "Vavral471" while the id is "KEXORA_Vavral471". A lookup
        // by folder name would find no settings, and the name and device list below would come
        // back empty.
        const KXEdition::EditionKeyOverride edition("KEXORA_Vavral471");
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QString("KEXORA_Vavral471"));
        QCOMPARE(KXCoreConfiguration::getSoftwareName(), QString("Kexora Vavral471"));
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList{"Vavral471-1 V3"});
    }

    void byteOrderMarkIsAccepted()
    {
        QFile file(":/CoreConfiguration/Kvebrid/KXCoreConfiguration.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Makes sure the resource still begins with the three bytes of the UTF-8 byte order mark.
        // If the file were saved again without them, the rest of the test would pass without
        // testing the mark.
        QVERIFY(file.read(3) == "\xEF\xBB\xBF");

        const KXEdition::EditionKeyOverride edition("Kvebrid_Dock");
        // Key, folder and id can all differ: the key is "Kvebrid_Dock", but folder and id are both
        // "Kvebrid".
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QString("Kvebrid"));
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList{"Kvebrid Dock"});
        QCOMPARE(KXCoreConfiguration::getSoftwareUrl(), QString());
    }

    void addressesResolveAgainstTheContentHost()
    {
        // With no content host stored there is nothing to resolve against, so the getters return
        // an empty address rather than a bare path.
        QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Mac(), QString());
        QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Windows(), QString());
        QCOMPARE(KXCoreConfiguration::getFirmwareInformationUrl(), QString());

        // This base ends in a slash, and the expected addresses have a single slash before
        // "Custom". Other tests store the base without one, so both spellings must be accepted.
        setContentHost("http://127.0.0.1:8765/");
        QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Mac(),
                 QString("http://127.0.0.1:8765/Custom/DUSTUV/global/version/app-version-check-macOS_libcef.json"));
        QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Windows(),
                 QString("http://127.0.0.1:8765/Custom/DUSTUV/global/version/app-version-check-Windows_libcef.json"));
        QCOMPARE(KXCoreConfiguration::getFirmwareInformationUrl(),
                 QString("http://127.0.0.1:8765/Custom/DUSTUV/global/firmware/firmware-version-check.json"));
    }

    // A checking service's own address is the host of its document, whether the content host is
    // set or not; while it is not set, that check has no address.
    void addressesOfACheckingServiceLieOnItsHost()
    {
        // The argument is the settings key under which the service's host is stored, not an
        // address.
        const QString firmware("FirmwareService/BaseUrl");
        setContentHost("http://127.0.0.1:8765");
        // The content host is set at this point, which shows that the getter does not fall back to
        // it.
        QCOMPARE(KXCoreConfiguration::getFirmwareInformationUrl(firmware), QString());

        // Stored once, ahead of the loop: the two passes differ in the content host alone and must
        // give the same address.
        setAddress("FirmwareService/BaseUrl", "http://127.0.0.1:9001/");
        for (const char *contentHost : {"http://127.0.0.1:8765", ""}) {
            setContentHost(QString::fromLatin1(contentHost));
            QCOMPARE(KXCoreConfiguration::getFirmwareInformationUrl(firmware),
                     QString("http://127.0.0.1:9001/Custom/DUSTUV/global/firmware/firmware-version-check.json"));
        }
    }

    void addressesReadOnlyTheirOwnKeys()
    {
        // The host is set first so that an empty result below can only come from the edition's
        // file, not from a missing host.
        setContentHost("http://127.0.0.1:8765");
        {
            // Its file has the older "UpdateInformationUrl_Mac" only.
            const KXEdition::EditionKeyOverride edition("Kvebrid_Dock");
            QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Mac(), QString());
            QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Windows(), QString());
        }
        {
            const KXEdition::EditionKeyOverride edition("KEXORA_Flajok_81");
            QCOMPARE(KXCoreConfiguration::getFirmwareInformationUrl(), QString());
        }
        {
            // A full address stands as the file gives it.
            const KXEdition::EditionKeyOverride edition("Pedruv_Quobra_Pro");
            // The content host set above must not be put in front of an address that already has a
            // scheme and a host.
            QCOMPARE(KXCoreConfiguration::getUpdateInformationUrl_Mac(),
                     QString("https://updates.invalid/Custom/FAVAM/app-version-check-macOS_libcef.json"));
        }
    }

    void valuesOfTheWrongTypeReadAsEmpty()
    {
        const KXEdition::EditionKeyOverride edition("Pedruv_Quobra_Pro");
        KXTest::MessageLog log({QtCriticalMsg});
        // The list keeps the file's order and its duplicates: the first name appears again as the
        // third entry.
        QCOMPARE(KXCoreConfiguration::getSupportDevice(),
                 QStringList({"Pedruv Quobra Pro", "Pedruv Quobra Pro S", "Pedruv Quobra Pro"}));
        QCOMPARE(KXCoreConfiguration::getSupportedDefaultDevice(), QString("Pedruv Quobra Pro"));
        // A value of the wrong type is not the same as a missing one. The text "true" reads as
        // false, whereas the flag is true for an edition without settings.
        QCOMPARE(KXCoreConfiguration::getSplashDrawTextEnableFlags(), false); // given as the text "true"
        QCOMPARE(KXCoreConfiguration::getSplashCentreText(), QString());      // given as a number
        QVERIFY(log.lines().isEmpty());
    }

    void idNamingNoSettingsGivesDefaultsSilently()
    {
        const KXEdition::EditionKeyOverride edition("Sokrev_Dock");
        KXTest::MessageLog log({QtCriticalMsg});
        // The file is readable and gives the id "Jedred", but has no settings under it, so the id
        // is returned while the other getters give defaults.
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QString("Jedred"));
        QCOMPARE(KXCoreConfiguration::getSoftwareName(), QString());
        QCOMPARE(KXCoreConfiguration::getSplashDrawTextEnableFlags(), true);
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList());
        // getSupportDevice() logs when the file is missing or cannot be parsed. Here the file is
        // sound and only the settings are absent, so it stays silent.
        QVERIFY(log.lines().isEmpty());
    }

    void brokenFileGivesDefaultsAndLogsTheParserError()
    {
        const KXEdition::EditionKeyOverride edition("Flogox_Deck");
        // Separates this case from the missing file: the resource is there, and it is the parsing
        // that fails.
        QVERIFY(QFile::exists(KXCoreConfiguration::getCoreConfigurationFilePath()));
        KXTest::MessageLog log({QtCriticalMsg});
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QString());
        QCOMPARE(KXCoreConfiguration::getSoftwareName(), QString());
        QCOMPARE(KXCoreConfiguration::getSplashDrawTextEnableFlags(), true);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(KXCoreConfiguration::getSupportDevice(), QStringList());
        // Must come before the next check, because first() may not be called on an empty list.
        // QCOMPARE leaves the function when it fails.
        QCOMPARE(log.lines().size(), 1);
        // Requires some text within double quotes, the way Qt's logging stream prints a QString,
        // and leaves the parser's wording open.
        QVERIFY2(QRegularExpression("^\".+\"$").match(log.lines().first()).hasMatch(), qPrintable(log.lines().first()));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included below,
// after the class definition.
KX_TEST(TestEditionConfig)
#include "tst_editionconfig.moc"
