#include "pluginsupport.h"

#include "app/kxapplication.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/utilities_startup.h"
#include "crash/qbreakpadhandler.h"
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"

#include "kxservicestandin.h"
#include "kxtestzip.h"

#include <QSettings>

#include <QTemporaryDir>
#include <QTreeWidgetItem>

// The store's records of installed plugins decide for which models a plugin's actions are
// offered: the records a user's store downloads left, the edition's default records taken in at
// the first start, and a plugin set aside after it crashed a start.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("STR00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kAction = QStringLiteral("com.example.pictures.show");

QJsonObject record(const QStringList &models)
{
    return {{QStringLiteral("title"), QStringLiteral("Pictures")},
            {QStringLiteral("fileName"), kPlugin},
            {QStringLiteral("localFile"), QStringLiteral("Pictures.zip")},
            {QStringLiteral("serverFile"), QStringLiteral("https://store.example/Pictures.zip")},
            {QStringLiteral("device"), QJsonArray::fromStringList(models)}};
}

void writeStoreCache(const QJsonArray &plugins)
{
    KXTest::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                      QJsonDocument(QJsonObject{{QStringLiteral("plugins"), plugins}}).toJson());
}

// Whether the action list offers the action: its row and its category are shown.
bool offered(Kexora &window, const QString &uuid)
{
    const KXActionTreeWidget *tree = window.actionCatalogue();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        for (int c = 0; c < category->childCount(); ++c) {
            QTreeWidgetItem *row = category->child(c);
            if (row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString()
                == uuid)
                return !row->isHidden() && !category->isHidden();
        }
    }
    return false;
}

} // namespace

class TestStoreRecords : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Assembled::prepare();
        Utilities::saveCurrentDevice(kModel);
        Utilities::saveCurrentSerialNumber(kSerial);
    }
    void cleanup() { KXBundle::setResourcesPathForTesting(QString()); }

    void theRecordsDecideForWhichModelsAPluginIsOffered_data()
    {
        QTest::addColumn<QStringList>("models"); // empty: no record of the plugin
        QTest::addColumn<bool>("offeredHere");
        QTest::newRow("installed for this model") << QStringList{"Xamon49E", kModel} << true;
        QTest::newRow("installed for another model") << QStringList{"Xamon49E"} << false;
        QTest::newRow("no record") << QStringList() << true;
    }
    void theRecordsDecideForWhichModelsAPluginIsOffered()
    {
        QFETCH(QStringList, models);
        QFETCH(bool, offeredHere);
        AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        writeStoreCache(models.isEmpty() ? QJsonArray() : QJsonArray{record(models)});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        QTRY_COMPARE(offered(*window, kAction), offeredHere);
    }

    // A scene removal names the scene first and its folder second, as the store's signal sends
    // them; the scene's folder goes and its neighbours stay.
    void aSceneRemovalTakesTheNameFirst()
    {
        Assembled::Window window;
        const QString profiles = Utilities::getKexoraProfilePath();
        QVERIFY(QDir().mkpath(profiles + QStringLiteral("/Bought Scene")));
        QVERIFY(QDir().mkpath(profiles + QStringLiteral("/Other Scene")));
        QVERIFY(window->storeWindow());
        emit window->storeWindow()->sigUninstallScenes(QStringLiteral("Bought Scene"), profiles);
        QTRY_VERIFY(!QFileInfo::exists(profiles + QStringLiteral("/Bought Scene")));
        QVERIFY(QFileInfo::exists(profiles + QStringLiteral("/Other Scene")));
    }

    // The edition's default plugins come with their records: a first start takes both in.
    void theDefaultRecordsComeWithTheDefaultPlugins()
    {
        QTemporaryDir resources;
        QVERIFY(Utilities::copyDirectoryFiles(KXBundle::resourcesPath(), resources.path(), true));
        const QString defaults = resources.path() + QStringLiteral("/defaultData");
        QVERIFY(Utilities::copyDirectoryFiles(QStringLiteral(KX_SOURCE_DIR "/tests/plugins/installed/") + kPlugin,
                                              defaults + QStringLiteral("/defaultPlugins/") + kPlugin, true));
        KXTest::writeFile(
            defaults + QStringLiteral("/defaultPluginsCache.json"),
            QJsonDocument(QJsonObject{{QStringLiteral("plugins"), QJsonArray{record({"Xamon49E"})}}}).toJson());
        KXBundle::setResourcesPathForTesting(resources.path());
        qputenv("KX_COMMAND_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/commandplugin.cjs"));
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(kModel, kSerial));
        QVERIFY(QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + kPlugin
                                  + QStringLiteral("/manifest.json")));
        QCOMPARE(KXStoreCacheHandler::getDeviceArrayByPluginName(kPlugin), QStringList{"Xamon49E"});
        QTRY_VERIFY(!offered(*window, kAction));
    }

    // A plugin the account downloads starts over in the store's records: its old record goes.
    void aPluginTheAccountInstallsLeavesTheRecords()
    {
        KXServiceStandIn server;
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AccountService/BaseUrl"), server.baseUrl());
        settings.sync();
        const QString package = KXTest::homeDir() + QStringLiteral("/package.zip");
        QVERIFY(KXTest::makeZip(
            package,
            {{kPlugin + QStringLiteral("/manifest.json"),
              R"({"Name":"Pictures","Version":"2.0","CodePath":"plugin.js","Actions":[{"UUID":"com.example.pictures.show"}]})"}}));
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(package);
        server.serveFile(QStringLiteral("/files/") + kPlugin + QStringLiteral(".kxplugin"), file);
        server.addProduct({{QStringLiteral("id"), QStringLiteral("9")},
                           {QStringLiteral("name"), QStringLiteral("Pictures")},
                           {QStringLiteral("version"), QStringLiteral("2.0")},
                           {QStringLiteral("download"),
                            server.url(QStringLiteral("/files/") + kPlugin + QStringLiteral(".kxplugin"))}});
        writeStoreCache({record({kModel})});

        Assembled::Window window;
        // What a link of the store page hands over through a second start.
        Assembled::handOver(window, QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=9"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + kPlugin
                                                   + QStringLiteral("/manifest.json")),
                                 30000);
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());
    }

    // A plugin that crashed the last start is set aside, and the store no longer counts it
    // installed for the current model (other models keep their record).
    void aPluginThatCrashedTheStartIsNoLongerInstalledForThisModel()
    {
        const QString folder = AssembledPlugins::installCommandPlugin(kPlugin, QJsonObject());
        writeStoreCache({record({kModel, "Xamon49E"})});
        const QString report = KXTest::homeDir() + QStringLiteral("/lastrun");
        KXTest::writeFile(report + QBreakpadHandler::reportSuffix(), "crash report");
        Utilities::updateLoadingCrashReport(report);
        Utilities::updateLoadingState(4);
        Utilities::updateLoadingErrorInfo(QDir::toNativeSeparators(folder));

        Assembled::Window window;
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(KXStoreCacheHandler::getDeviceArrayByPluginName(kPlugin), QStringList{"Xamon49E"});
        QVERIFY(!offered(*window, kAction));
    }
};

KX_TEST(TestStoreRecords)
#include "tst_storerecords.moc"
