/*
 * Installs default profile packages from a temporary resource folder and checks what the profile
 * manager lists and what the manifests on disk contain. makePackage() lays files out as the
 * installer looks for them, by model, then language, then file name, and namesOf() reads the
 * result back in list order. The installer and the manager are shared instances that live through
 * the whole run, so init() clears user data, lists, packages and language before each test. The
 * tests go from a single package up to the device install, the reset and the sequence of starts.
 */
#include "kxtestenv.h"
#include "kxtestzip.h"

#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "provisioning/kxdefaultprofileinstaller.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A package of one profile of the model with the given display name.
QByteArray manifestOf(const QString &model, const QString &name, const QJsonObject &extra = {})
{
    QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceModel", model}, {"DeviceUUID", model},
                         {"DeviceSerialNumber", ""}, {"Name", name},         {"Version", "1.0"}};
    // An extra key that already exists replaces the standard value, since insert() overwrites.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        manifest.insert(it.key(), it.value());
    return QJsonDocument(manifest).toJson();
}

// Returns display names in the order the manager lists them, which lets tests check order as well
// as content. The serial defaults to empty, which is how profiles installed without a device are
// read back.
QStringList namesOf(const QString &model, const QString &serial = QString())
{
    QStringList names;
    for (const ProfileInformation &entry :
         KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, serial))
        names << entry.name;
    return names;
}

// Lists files as well as folders, so an archive left beside the profiles is noticed too.
QStringList profileFolders()
{
    return QDir(Utilities::getKexoraProfilePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

QJsonObject manifestOnDisk(const ProfileInformation &entry)
{
    return QJsonDocument::fromJson(KXTest::readFile(entry.kxProfilePath + "/manifest.json")).object();
}

// A key that was not written yet counts as false.
bool flag(const QString &key)
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value(key, false).toBool();
}

} // namespace

// One package becomes one profile, nothing half-made stays behind, and the first start, the
// supplementary set and a connected device each install what their folders hold.
class TestDefaultProfileInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir resources;
    KXDefaultProfileInstaller *installer = nullptr;

    // Only builds the path; nothing is created until makePackage() or a test writes there.
    QString package(const QString &relative) const
    {
        return resources.path() + "/defaultData/defaultProfiles/" + relative;
    }

    // The model written to the manifest is independent of the folder in the relative path.
    // deviceInstallFallsBackToTheFamily() uses that to place a package for one model in another
    // model's folder.
    void makePackage(const QString &relative, const QString &model, const QString &name, const QJsonObject &extra = {})
    {
        QDir().mkpath(QFileInfo(package(relative)).path());
        QVERIFY(KXTest::makeZip(package(relative), {{"manifest.json", manifestOf(model, name, extra)}}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(resources.isValid());
        // Redirected before the installer is used, so that it reads the packages made here.
        KXBundle::setResourcesPathForTesting(resources.path());
        installer = KXDefaultProfileInstaller::instance();
        installer->setWaitLimitForTesting(20000);
        // The compiled edition is the default one; its English folder is "en".
        QCOMPARE(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("DUSTUV"));
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    }

    void init()
    {
        KXTest::resetUserData();
        // The store lives for the whole run: the lists of the models used here start empty.
        for (const char *model : {"Bajem90E", "Zatrek77Pro", "Xamon49E", "Golval80EPro"})
            KXProfileManager::instance()->updateDeviceProfileData(QString::fromLatin1(model), {});
        // removeRecursively() deletes the folder itself along with its contents, so it is created
        // again at the same path, the one set in initTestCase().
        QDir(resources.path()).removeRecursively();
        QDir().mkpath(resources.path());
        // The language is reset both in the saved settings and in the running instance, because
        // one test switches the running one to Japanese.
        Utilities::saveLanguage(Utilities::getEnglishCode(QStringLiteral("DUSTUV")));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void cleanupTestCase() { KXBundle::setResourcesPathForTesting(QString()); }

    void packageBecomesProfile()
    {
        makePackage("p/Desk.kexoraProfile", "Bajem90E", "Desk", {{"AppIdentifier1", "org.example.editor"}});
        QVERIFY(installer->installPackage(QFileInfo(package("p/Desk.kexoraProfile")),
                                          KXDefaultProfileInstaller::Variant::FirstStart, QString()));
        // Registered when the call returns; the archive copy beside the profiles is gone.
        QCOMPARE(namesOf("Bajem90E"), QStringList{"Desk"});
        QVERIFY(profileFolders().filter(".zip").isEmpty());

        // The same display name again gets the copy name, written to disk with the bindings.
        QVERIFY(installer->installPackage(QFileInfo(package("p/Desk.kexoraProfile")),
                                          KXDefaultProfileInstaller::Variant::FirstStart, QString()));
        // The copy is expected second, after the profile installed first.
        const QList<ProfileInformation> entries =
            KXProfileManager::instance()->getDeviceSerialNumberProfileNameList("Bajem90E", QString());
        QCOMPARE(entries.size(), 2);
        // The wording of the copy name is left open: it must differ from "Desk" and start with it.
        QVERIFY(entries.at(1).name != QLatin1String("Desk"));
        QVERIFY(entries.at(1).name.startsWith("Desk"));
        const QJsonObject onDisk = manifestOnDisk(entries.at(1));
        QCOMPARE(onDisk.value("Name").toString(), entries.at(1).name);
        // The package sets just AppIdentifier1. The other keys must be present as empty strings
        // after the rewrite: a missing key would read as undefined, which does not equal "".
        QCOMPARE(onDisk.value("AppIdentifier1"), QJsonValue("org.example.editor"));
        QCOMPARE(onDisk.value("AppIdentifier0"), QJsonValue(""));
        QCOMPARE(onDisk.value("AppIdentifier2"), QJsonValue(""));
        QCOMPARE(onDisk.value("AppIdentifier"), QJsonValue(""));
    }

    void brokenPackagesLeaveNothing()
    {
        const QStringList before = profileFolders();
        // Two kinds of failure are tried: a file that cannot be opened as an archive at all, and a
        // proper archive that unpacks but has no manifest. The second gets further, so it has more
        // to clean up.
        KXTest::writeFile(package("p/Broken.kexoraProfile"), "this is no zip archive");
        QVERIFY(!installer->installPackage(QFileInfo(package("p/Broken.kexoraProfile")),
                                           KXDefaultProfileInstaller::Variant::FirstStart, QString()));
        QDir().mkpath(package("p"));
        QVERIFY(KXTest::makeZip(package("p/Empty.kexoraProfile"), {{"readme.txt", "no manifest"}}));
        QVERIFY(!installer->installPackage(QFileInfo(package("p/Empty.kexoraProfile")),
                                           KXDefaultProfileInstaller::Variant::FirstStart, QString()));
        // No empty or half-unpacked folder for a later start to trip over.
        QCOMPARE(profileFolders(), before);
    }

    void deviceInstallStampsTheSerial()
    {
        // Files are selected by file name but listed by the name in their manifest, so "KeyBoard"
        // shows up as "Keys". The packages are made in the opposite order to the one expected.
        makePackage("Bajem90E/en/Music Console.kexoraProfile", "Bajem90E", "Music");
        makePackage("Bajem90E/en/KeyBoard.kexoraProfile", "Bajem90E", "Keys");
        // A file whose name is not in the list is never installed.
        makePackage("Bajem90E/en/Extra.kexoraProfile", "Bajem90E", "Extra");
        installer->importCurrentDefaultProfile("Bajem90E", "SN-1", true);
        // List order, not file order.
        QCOMPARE(namesOf("Bajem90E", "SN-1"), (QStringList{"Keys", "Music"}));
        // The packages carry an empty serial, so finding "SN-1" on disk shows that the install
        // wrote it to the manifest and not just to the list.
        for (const ProfileInformation &entry :
             KXProfileManager::instance()->getDeviceSerialNumberProfileNameList("Bajem90E", "SN-1"))
            QCOMPARE(manifestOnDisk(entry).value("DeviceSerialNumber").toString(), QStringLiteral("SN-1"));
    }

    void deviceInstallFallsBackToTheFamily()
    {
        // Its preferred folder ships nothing in Japanese: the family folder in English is used.
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("ja"));
        // Makes sure the switch took effect; otherwise the English folder would be found directly
        // and the fallback would go untested.
        QCOMPARE(LanguageUtilities::instance()->currentLanguage(), QStringLiteral("ja"));
        makePackage("Zatrek77Pro/en/OBS.kexoraProfile", "Zatrek77Pro", "Stream");
        // A decoy: it sits in another model's folder but its manifest names Zatrek77Pro, so it
        // would appear in the list checked below if the installer picked it up.
        makePackage("Golval80EPro/en/OBS.kexoraProfile", "Zatrek77Pro", "Not this");
        installer->importCurrentDefaultProfile("Zatrek77Pro", "Z1", true);
        QCOMPARE(namesOf("Zatrek77Pro", "Z1"), QStringList{"Stream"});
    }

    void resetOnlyInstallsWhenPending()
    {
        makePackage("Bajem90E/en/LOL.kexoraProfile", "Bajem90E", "Game");
        // The calls below pass no model, so the saved current device has to supply it.
        Utilities::saveCurrentDevice("Bajem90E");
        // With the last argument false and no reset pending, the call must leave the list empty
        // although a matching package is there.
        installer->importCurrentDefaultProfile(QString(), QString(), false);
        QVERIFY(namesOf("Bajem90E").isEmpty());

        Utilities::updateResetCurrentDataState(true);
        installer->importCurrentDefaultProfile(QString(), QString(), false);
        QCOMPARE(namesOf("Bajem90E"), QStringList{"Game"});
        // The install clears the pending state, so a reset is carried out once and not again at
        // the next call.
        QVERIFY(!Utilities::isResetCurrentData());
    }

    void firstStartThenSupplementaryThenNothing()
    {
        makePackage("Xamon49E/en/Favorite Web.kexoraProfile", "Xamon49E", "Web");
        makePackage("Golval80EPro/en/Music Console.kexoraProfile", "Golval80EPro", "Music");
        // Another language's folder is not this start's.
        makePackage("Xamon49E/zh/Favorite Web.kexoraProfile", "Xamon49E", "Chinese web");

        installer->importDefaultProfile();
        QCOMPARE(namesOf("Xamon49E"), QStringList{"Web"});
        QCOMPARE(namesOf("Golval80EPro"), QStringList{"Music"});
        // Two flags record the progress. With neither set, a start installs the defaults and sets
        // the first; with just the first set, it closes the supplementary step and sets the
        // second; with both set, it adds nothing.
        QVERIFY(Utilities::isCopyDefaultProfile());
        QVERIFY(!flag(KXDefaultProfileInstaller::supplementaryFlagKey()));

        // The second start only closes the supplementary step (this edition has none).
        installer->importDefaultProfile();
        QVERIFY(flag(KXDefaultProfileInstaller::supplementaryFlagKey()));
        QCOMPARE(namesOf("Xamon49E"), QStringList{"Web"});

        // The third start installs nothing again.
        installer->importDefaultProfile();
        QCOMPARE(namesOf("Xamon49E"), QStringList{"Web"});
        QCOMPARE(namesOf("Golval80EPro"), QStringList{"Music"});
    }
};

KX_TEST(TestDefaultProfileInstall)
#include "tst_defaultprofileinstall.moc"
