#include "kxtestenv.h"

#include "apptestsupport.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "kxlibrary/qtsqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Preparing the application-data location at the start: the folder tree, the two tables of the
// cache database, the version record, the default plugins, and the resets asked for before a
// restart.
class TestEnvironment : public QObject
{
    Q_OBJECT

private:
    static QString appData() { return Utilities::getAppDataLocation(); }
    static QString databasePath() { return Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db"); }

    static void writeFile(const QString &path, const QByteArray &content = "{}")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Table name -> its CREATE statement.
    static QHash<QString, QString> tables(const QString &database)
    {
        QtSQLite sql;
        QStringList columns;
        QStringList values;
        sql.selectByGetTable(database.toUtf8(), "SELECT name, sql FROM sqlite_master WHERE type = 'table'", columns,
                             values);
        QHash<QString, QString> out;
        for (int i = 0; i + 1 < values.size(); i += 2)
            out.insert(values.at(i), values.at(i + 1));
        return out;
    }

    static QString defaultModel()
    {
        return KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
    }

    // A bundle whose default plugins hold one plugin.
    static void makeBundle(const QTemporaryDir &bundle)
    {
        writeFile(bundle.path() + QStringLiteral("/defaultData/defaultPlugins/com.x.kxPlugin/manifest.json"), "new");
        writeFile(bundle.path() + QStringLiteral("/defaultData/defaultPluginsCache.json"), "[]");
        KXBundle::setResourcesPathForTesting(bundle.path());
    }

    static QString copiedPlugin() { return appData() + QStringLiteral("/plugins/com.x.kxPlugin/manifest.json"); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    // Runs first in its process: the version record is written once per process.
    void firstStartPreparesEverything()
    {
        QVERIFY(!QFileInfo::exists(appData()));
        Utilities::saveCurrentDevice(QStringLiteral("UnknownDevice"));
        {
            Kexora window;
        }

        for (const QString &name : Kexora::runtimeFolderNames())
            QVERIFY2(QFileInfo(appData() + QLatin1Char('/') + name).isDir(), qPrintable(name));
        QCOMPARE(Kexora::runtimeFolderNames().size(), 11);

        // The remembered device is repaired to the edition's default model.
        QVERIFY(!defaultModel().isEmpty());
        QCOMPARE(Utilities::getCurrentDevice(), defaultModel());

        const QHash<QString, QString> found = tables(databasePath());
        const QString editionId = KXCoreConfiguration::getSoftwareUUID();
        const QString profileTable = Kexora::profileTableName(defaultModel(), editionId);
        // The OBS connection keeps its server in the same database.
        QCOMPARE(QSet<QString>(found.keyBegin(), found.keyEnd()),
                 (QSet<QString>{editionId, profileTable, QStringLiteral("OBSServerInfo")}));
        QVERIFY(found.value(editionId).contains(QLatin1String("Device TEXT")));
        QVERIFY(found.value(profileTable).contains(QLatin1String("Profile TEXT")));

        QCOMPARE(Utilities::getSoftwareVersionRecord(), QStringLiteral("3.10.200.0420"));
    }

    void tableNamesAreOnlyEverIdentifiers_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("profileTable");
        QTest::newRow("plain") << "DUSTUV"
                               << "Xamon49E"
                               << "Xamon49E";
        QTest::newRow("model is the edition") << "XUDRAK"
                                              << "XUDRAK"
                                              << "XUDRAKDevice";
        QTest::newRow("quotes") << "Ed\"it'ion"
                                << "Mo\"\"del"
                                << "Mo\"\"del";
        QTest::newRow("statement in the name") << "E\"; DROP TABLE victim; --"
                                               << "M'); DELETE FROM victim; --"
                                               << "M'); DELETE FROM victim; --";
        QTest::newRow("brackets and blanks") << "[E] x"
                                             << "`M` y;"
                                             << "`M` y;";
    }

    void tableNamesAreOnlyEverIdentifiers()
    {
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(QString, profileTable);

        QDir().mkpath(Utilities::getKexoraConfigPath());
        QtSQLite sql;
        QVERIFY(sql.executeSqlCmdBySetup(databasePath().toUtf8(), "CREATE TABLE victim (v TEXT)"));
        QVERIFY(sql.executeSqlCmdBySetup(databasePath().toUtf8(), "INSERT INTO victim VALUES ('kept')"));

        Kexora::createCacheTables(databasePath(), edition, model);
        Kexora::createCacheTables(databasePath(), edition, model); // existing tables stay

        const QHash<QString, QString> found = tables(databasePath());
        QCOMPARE(QSet<QString>(found.keyBegin(), found.keyEnd()),
                 (QSet<QString>{QStringLiteral("victim"), edition, profileTable}));
        QStringList columns;
        QStringList values;
        QVERIFY(sql.selectByGetTable(databasePath().toUtf8(), "SELECT v FROM victim", columns, values));
        QCOMPARE(values, QStringList{QStringLiteral("kept")});
    }

    // An edition id with quotes and a statement in it reaches the database only as a name.
    void hostileEditionIdThroughTheStart()
    {
        KXEdition::EditionKeyOverride edition(QStringLiteral("Kvotot_Link"));
        const QString editionId = KXCoreConfiguration::getSoftwareUUID();
        QVERIFY(editionId.contains(QLatin1String("DROP TABLE")));
        {
            Kexora window;
        }
        QVERIFY(tables(databasePath()).contains(editionId));
    }

    void defaultPluginDecision_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("profilesInstalled");
        QTest::addColumn<bool>("versionChanged");
        QTest::addColumn<bool>("secondSetInstalled");
        QTest::addColumn<bool>("copy");

        QTest::newRow("first start, edition of the set") << "DUSTUV" << false << false << false << true;
        QTest::newRow("first start, edition outside") << "Kvebrid" << false << false << false << false;
        QTest::newRow("first start, another outside") << "Krezi-Xonen814" << false << true << false << false;
        QTest::newRow("version changed, of the set") << "DUSTUV" << true << true << true << true;
        QTest::newRow("version changed, outside, second set missing") << "Kvebrid" << true << true << false << false;
        QTest::newRow("same version, second set missing, outside") << "Kvebrid" << true << false << false << true;
        QTest::newRow("same version, second set missing, of the set") << "VRIHO" << true << false << false << true;
        QTest::newRow("same version, all installed") << "DUSTUV" << true << false << true << false;
    }

    void defaultPluginDecision()
    {
        QFETCH(QString, edition);
        QFETCH(bool, profilesInstalled);
        QFETCH(bool, versionChanged);
        QFETCH(bool, secondSetInstalled);
        QFETCH(bool, copy);
        QCOMPARE(Kexora::shouldCopyDefaultPlugins(edition, profilesInstalled, versionChanged, secondSetInstalled),
                 copy);
    }

    void defaultPluginsAreCopiedOverExistingOnes()
    {
        QTemporaryDir bundle;
        makeBundle(bundle);
        writeFile(copiedPlugin(), "old");
        writeFile(appData() + QStringLiteral("/plugins/com.user.kxPlugin/manifest.json"), "mine");

        AppTest::LogCapture log;
        {
            Kexora window;
        }
        QCOMPARE(readFile(copiedPlugin()), QByteArray("new"));
        QCOMPARE(readFile(appData() + QStringLiteral("/plugins/com.user.kxPlugin/manifest.json")), QByteArray("mine"));
        QVERIFY(log.lines(QtInfoMsg).contains(QStringLiteral("The default plugin data is set!")));
    }

    void editionOutsideTheSetCopiesNothingOnFirstStart()
    {
        QTemporaryDir bundle;
        makeBundle(bundle);
        KXEdition::EditionKeyOverride edition(QStringLiteral("Kvebrid_Dock"));
        {
            Kexora window;
        }
        QVERIFY(!QFileInfo::exists(copiedPlugin()));
    }

    void noBundledPluginsNoCopyNoLog()
    {
        QTemporaryDir emptyBundle;
        KXBundle::setResourcesPathForTesting(emptyBundle.path());
        AppTest::LogCapture log;
        {
            Kexora window;
        }
        QVERIFY(QDir(appData() + QStringLiteral("/plugins")).isEmpty());
        QVERIFY(!log.lines(QtInfoMsg).contains(QStringLiteral("The default plugin data is set!")));
        QVERIFY(!log.lines(QtWarningMsg).contains(QStringLiteral("Could not set the default plugin data!")));
    }

    // A full reset empties the application data; only the language, the device and its serial
    // number survive into the new settings file.
    void fullResetKeepsLanguageDeviceAndSerial()
    {
        const QString model = defaultModel();
        Utilities::saveLanguage(3);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(QStringLiteral("SN-123"));
        Utilities::setShowQueryExitApplicationDialogFlag(false);
        writeFile(appData() + QStringLiteral("/profiles/P/manifest.json"));
        writeFile(appData() + QStringLiteral("/plugins/com.p.kxPlugin/manifest.json"));
        writeFile(appData() + QStringLiteral("/.hidden"));
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside-reset/keep.txt");
        writeFile(outside);
        Utilities::updateResetDataState(true);

        {
            Kexora window;
        }

        QCOMPARE(Utilities::getLanguage(KXCoreConfiguration::getSoftwareUUID()), 3);
        QCOMPARE(Utilities::getCurrentDevice(), model);
        QCOMPARE(Utilities::getCurrentSerialNumber(), QStringLiteral("SN-123"));
        QVERIFY(Utilities::getShowQueryExitApplicationDialogFlag()); // back to its default
        QVERIFY(!Utilities::isResetData());
        QVERIFY(!QFileInfo::exists(appData() + QStringLiteral("/profiles/P")));
        QVERIFY(!QFileInfo::exists(appData() + QStringLiteral("/plugins/com.p.kxPlugin")));
        QVERIFY(!QFileInfo::exists(appData() + QStringLiteral("/.hidden")));
        QVERIFY(QFileInfo::exists(outside));
        for (const QString &name : Kexora::runtimeFolderNames())
            QVERIFY2(QFileInfo(appData() + QLatin1Char('/') + name).isDir(), qPrintable(name));
        QVERIFY(tables(databasePath()).contains(KXCoreConfiguration::getSoftwareUUID()));
        QCOMPARE(Utilities::getLoadingState(), 0);
    }

    // The device reset removes its listed paths, each on its own, and only inside the data.
    void deviceResetRemovesListedPathsInsideTheData()
    {
        const QString kept = KXTest::homeDir() + QStringLiteral("/outside-device/keep.txt");
        writeFile(kept);
        writeFile(appData() + QStringLiteral("/profiles/Q/manifest.json"));
        writeFile(appData() + QStringLiteral("/profiles/R/manifest.json"));
        Utilities::setResetCurrentDataPluginName(
            {appData() + QStringLiteral("/profiles/missing"), appData() + QStringLiteral("/profiles/Q"), kept,
             appData() + QStringLiteral("/profiles/../../../../../outside-device")});
        Utilities::updateResetCurrentDataState(true);

        AppTest::LogCapture log;
        {
            Kexora window;
        }

        QVERIFY(!QFileInfo::exists(appData() + QStringLiteral("/profiles/Q")));
        QVERIFY(QFileInfo::exists(appData() + QStringLiteral("/profiles/R/manifest.json")));
        QVERIFY(QFileInfo::exists(kept));
        QCOMPARE(log.lines(QtCriticalMsg)
                     .count(QStringLiteral("Some files in the data folder are in use and could not all be deleted!")),
                 3);
    }
};

KX_TEST(TestEnvironment)
#include "tst_environment.moc"
