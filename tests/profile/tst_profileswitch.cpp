#include "kxtestenv.h"
#include "profiletesthelpers.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"

#include <QJsonArray>
#include <QTest>

using namespace ProfileTest;

namespace {

const QString model = QStringLiteral("Xustor338V3");
const QString serial = QStringLiteral("ABC123");
const QString profileId = QStringLiteral("SWCH1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
const QString pageOne = QStringLiteral("PAG11111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
const QString pageTwo = QStringLiteral("PAG21111-BB22-CC33-DD44-EEEEEE555555.kxProfile");

QString profileFolder()
{
    return QDir::toNativeSeparators(profileRoot() + "/" + profileId);
}

QString manifestPath()
{
    return profileFolder() + "/manifest.json";
}

void writeProfile(const QString &deviceUUID, const QString &owner, const QString &category)
{
    QJsonObject manifest{{"Actions", QJsonObject()},
                         {"DeviceModel", "Quagir16"},
                         {"DeviceSerialNumber", owner},
                         {"DeviceUUID", deviceUUID},
                         {"Name", "Mine"},
                         {"Version", "1.0"},
                         {"Pages",
                          QJsonObject{{"Current", profileId}, {"Pages", QJsonArray{profileId, pageOne, pageTwo}}}}};
    if (!category.isEmpty())
        manifest.insert("sceneCategory", category);
    QVERIFY(writeFile(manifestPath(), QJsonDocument(manifest).toJson()));
}

QPair<QString, QString> selection()
{
    QString id;
    QString path;
    Utilities::getDeviceConfig(model, id, path, serial);
    return {id, path};
}

} // namespace

class TestProfileSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(QStringLiteral("DUSTUV"));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        // What the caller recorded before asking; it stays unless the profile is replaced.
        Utilities::saveDeviceConfig(model, "caller", "caller path", serial, QString());
    }

    void cleanup() { KXProfileManager::release(); }

    void switchTable_data()
    {
        QTest::addColumn<QString>("deviceUUID"); // of the stored profile
        QTest::addColumn<QString>("owner");      // its serial number
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("path"); // "" = the profile's folder
        QTest::addColumn<bool>("kept");
        QTest::newRow("own profile") << model << serial << "" << true << "" << true;
        QTest::newRow("own profile, not cached yet") << model << serial << "" << false << "" << true;
        QTest::newRow("other model") << "Bajem90" << serial << "" << true << "" << false;
        QTest::newRow("other device of the model") << model << "OTHER"
                                                   << "" << true << "" << false;
        QTest::newRow("serial in other case") << model << "abc123"
                                              << "" << true << "" << false;
        QTest::newRow("other device, not cached") << model << "OTHER"
                                                  << "" << false << "" << false;
        QTest::newRow("test profile") << model << "OTHER"
                                      << "KexoraProfileTest" << true << "" << true;
        QTest::newRow("unclaimed profile") << model << ""
                                           << "" << true << "" << true;
        QTest::newRow("missing folder") << model << serial << "" << true << "/gone" << false;
        QTest::newRow("empty id and path") << model << serial << "" << true << "-" << false;
    }

    void switchTable()
    {
        QFETCH(QString, deviceUUID);
        QFETCH(QString, owner);
        QFETCH(QString, category);
        QFETCH(bool, cached);
        QFETCH(QString, path);
        QFETCH(bool, kept);
        writeProfile(deviceUUID, owner, category);
        KXProfileManager *store = KXProfileManager::instance();
        if (cached)
            QVERIFY(store->loadProfile(profileId).isValid());
        const QByteArray before = readFile(manifestPath());

        QString id = path == "-" ? QString() : profileId;
        QString folder = path == "-" ? QString() : profileFolder() + path;
        const QString askedId = id;
        const QString askedFolder = folder;
        const ProfileData result = store->switchProfile(model, id, folder, serial);

        if (kept) {
            QCOMPARE(result.kxProfileName, profileId);
            QCOMPARE(id, askedId);
            QCOMPARE(folder, askedFolder);
            QCOMPARE(selection(), qMakePair(QString("caller"), QString("caller path")));
            QCOMPARE(QDir(profileRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{profileId});
            // An unclaimed profile now belongs to the device, on disk and in its list entry.
            QCOMPARE(readObject(manifestPath()).value("DeviceSerialNumber").toString(),
                     owner.isEmpty() ? serial : owner);
            QCOMPARE(result.manifest.object().value("DeviceSerialNumber").toString(), owner.isEmpty() ? serial : owner);
            if (owner.isEmpty())
                QCOMPARE(store->getProfileData(profileId, profileFolder()).deviceSerialNumber, serial);
            else
                QCOMPARE(readFile(manifestPath()), before);
            if (!cached)
                QCOMPARE(store->getManifestProfileNameList().value(model).size(), 1);
            return;
        }
        // Replaced: a new profile of the device, recorded as its selection and handed back.
        QVERIFY(result.isValid());
        QVERIFY(result.kxProfileName != profileId);
        QCOMPARE(id, result.kxProfileName);
        QCOMPARE(folder, result.kxProfilePath);
        QCOMPARE(selection(), qMakePair(result.kxProfileName, result.kxProfilePath));
        const QJsonObject created = readObject(result.manifestPath);
        QCOMPARE(created.value("DeviceUUID").toString(), model);
        QCOMPARE(created.value("DeviceSerialNumber").toString(), serial);
        // The other profile is left as it was.
        QCOMPARE(readFile(manifestPath()), before);
    }

    void markerPathSwitchesNothing()
    {
        writeProfile(model, "OTHER", QString());
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(profileId).isValid());
        QString id = profileId;
        QString folder = "PIN_Spec_Path";
        QVERIFY(!store->switchProfile(model, id, folder, serial).isValid());
        QVERIFY(!store->switchProfile(model, id, folder, serial, 2).isValid());
        QCOMPARE(id, profileId);
        QCOMPARE(folder, QString("PIN_Spec_Path"));
        QCOMPARE(selection(), qMakePair(QString("caller"), QString("caller path")));
        QCOMPARE(QDir(profileRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{profileId});
    }

    void pageForm_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("current");
        QTest::newRow("second of three") << serial << 2 << pageOne;
        QTest::newRow("third of three") << serial << 3 << pageTwo;
        QTest::newRow("past the end") << serial << 4 << profileId;
        QTest::newRow("zero") << serial << 0 << profileId;
        QTest::newRow("other device") << "OTHER" << 2 << profileId;
    }

    void pageForm()
    {
        QFETCH(QString, owner);
        QFETCH(int, page);
        QFETCH(QString, current);
        writeProfile(model, owner, QString());
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(profileId).isValid());

        QString id = profileId;
        QString folder = profileFolder();
        const ProfileData result = store->switchProfile(model, id, folder, serial, page);
        const QString onDisk = readObject(manifestPath()).value("Pages").toObject().value("Current").toString();
        QCOMPARE(onDisk, current);
        QCOMPARE(store->getProfilePages(profileId, profileFolder()).value("Current").toString(), current);
        if (owner == serial) {
            QCOMPARE(result.kxProfileName, profileId);
            QCOMPARE(result.manifest.object().value("Pages").toObject().value("Current").toString(), current);
            QCOMPARE(selection(), qMakePair(QString("caller"), QString("caller path")));
        } else {
            QVERIFY(result.kxProfileName != profileId);
            QCOMPARE(selection(), qMakePair(result.kxProfileName, result.kxProfilePath));
        }
    }
};

KX_TEST(TestProfileSwitch)
#include "tst_profileswitch.moc"
