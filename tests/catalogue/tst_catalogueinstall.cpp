#include "cataloguetestsupport.h"

#include "common/uiprompts.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CatalogueTest;

namespace {

const QString folderName = QStringLiteral("org.example.clock.kxPlugin");

QByteArray manifestBytes(const QString &version, const QString &actionUUID)
{
    return QJsonDocument(manifest("Clock", version, {action(actionUUID, "Clock", {"Keypad"})}, "Clocks")).toJson();
}

using Entries = QList<QPair<QString, QByteArray>>;

Entries pluginEntries(const QString &version, const QString &actionUUID = "org.example.clock.keys")
{
    return {{folderName + "/manifest.json", manifestBytes(version, actionUUID)},
            {folderName + "/index.html", "<html></html>"}};
}

// Everything below the plugins folder, as relative paths.
QStringList pluginsTree()
{
    QStringList files;
    const QString root = Utilities::getKexoraPluginsPath();
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// Plugin packages built here with Python's zipfile, installed through the list: valid ones ask
// and install, hostile or broken ones are reported and change nothing.
class TestCatalogueInstall : public QObject
{
    Q_OBJECT
private slots:
    // Installing lists the plugin and starts it; these tests look at the listing only, so the
    // fixture plugins' pages are never opened.
    void initTestCase() { KXPluginManager::setLaunchingEnabledForTesting(false); }
    void cleanupTestCase() { KXPluginManager::setLaunchingEnabledForTesting(true); }

    void packageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("any case") << "Clock.KxPlugin" << true;
        QTest::newRow("second kind") << "clock.TAKIVPLUGIN" << true;
        QTest::newRow("several dots") << "my.clock.kxplugin" << true;
        QTest::newRow("other spelling of the third kind") << "clock.SkegrovdeckPlugin" << false;
        QTest::newRow("third kind") << "clock.skegrovdeckPlugin" << true;
        QTest::newRow("plain zip") << "clock.zip" << false;
        QTest::newRow("no suffix") << "clock" << false;
    }
    void packageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(KXActionTreeWidget::isPluginPackageName(name), accepted);
    }

    void install_data()
    {
        QTest::addColumn<QString>("installedVersion"); // empty: nothing installed before
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("result");       // "installed", "refused", "declined"
        QTest::addColumn<QString>("versionAfter"); // of the installed copy; empty: none

        QTest::newRow("first installation") << "" << pluginEntries("1.0") << true << "installed"
                                            << "1.0";
        QTest::newRow("newer replaces") << "1.0" << pluginEntries("1.2", "org.example.clock.new") << true << "installed"
                                        << "1.2";
        QTest::newRow("same version") << "1.0" << pluginEntries("1.0") << true << "refused"
                                      << "1.0";
        QTest::newRow("older version") << "1.2" << pluginEntries("1.0") << true << "refused"
                                       << "1.2";
        QTest::newRow("user declines") << "" << pluginEntries("1.0") << false << "declined"
                                       << "";
        QTest::newRow("climbs out of the folder")
            << "" << (pluginEntries("1.0") << qMakePair(QString("../../escaped.txt"), QByteArray("x"))) << true
            << "refused"
            << "";
        QTest::newRow("link leaving the folder")
            << ""
            << (pluginEntries("1.0") << qMakePair(QString("link:" + folderName + "/passwd=/etc/passwd"), QByteArray()))
            << true << "refused"
            << "";
        QTest::newRow("broken manifest") << ""
                                         << Entries{{folderName + "/manifest.json", "{ not json"},
                                                    {folderName + "/index.html", "x"}}
                                         << true << "refused"
                                         << "";
        QTest::newRow("manifest without actions")
            << "" << Entries{{folderName + "/manifest.json", "{\"Name\":\"Clock\",\"CodePath\":\"index.html\"}"}}
            << true << "refused"
            << "";
        QTest::newRow("two top folders") << ""
                                         << (pluginEntries("1.0") << qMakePair(QString("other.kxPlugin/manifest.json"),
                                                                               manifestBytes("1.0", "x.y")))
                                         << true << "refused"
                                         << "";
        QTest::newRow("folder without plugin suffix")
            << "" << Entries{{"clock/manifest.json", manifestBytes("1.0", "x.y")}} << true << "refused"
            << "";
        QTest::newRow("not an archive") << "" << Entries{} << true << "refused"
                                        << "";
    }
    void install()
    {
        QFETCH(QString, installedVersion);
        QFETCH(Entries, entries);
        QFETCH(bool, agree);
        QFETCH(QString, result);
        QFETCH(QString, versionAfter);

        freshStart("Xustor338V3");
        if (!installedVersion.isEmpty())
            writeInstalledPlugin(folderName,
                                 manifest("Clock", installedVersion,
                                          {action("org.example.clock.keys", "Clock", {"Keypad"})}, "Clocks"));
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        const QStringList before = pluginsTree();

        QTemporaryDir outside;
        const QString package = outside.path() + "/work/Clock.kxplugin";
        QDir().mkpath(outside.path() + "/work");
        if (entries.isEmpty())
            KXTest::writeFile(package, "this is not a zip archive");
        else
            QVERIFY(makeZip(package, entries));

        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(agree ? QMessageBox::Yes : QMessageBox::No));
        QSignalSpy installed(&tree, &KXActionTreeWidget::sigPackageInstalled);
        QSignalSpy refused(&tree, &KXActionTreeWidget::sigPackageRefused);
        QSignalSpy listed(&tree, &KXActionTreeWidget::sigInstallPlugin);
        QVERIFY(tree.importThirdPartyPlugins(package));
        QTRY_COMPARE_WITH_TIMEOUT(installed.size() + refused.size(), 1, 20000);

        const QString folder = Utilities::getKexoraPluginsPath() + "/" + folderName;
        QCOMPARE(Utilities::getManifestJsonData(folder).value("Version").toString(), versionAfter);
        QVERIFY(!QFileInfo::exists(outside.path() + "/escaped.txt"));
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraPluginsPath() + "/escaped.txt"));
        const QList<UiPrompts::Request> asked = script.asked();
        if (result == "installed") {
            QCOMPARE(installed.size(), 1);
            QCOMPARE(listed.size(), 1);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().kind, UiPrompts::Kind::Question);
            QVERIFY2(asked.first().text.contains("Clock") && asked.first().text.contains(versionAfter)
                         && asked.first().text.contains("Tester"),
                     qPrintable(asked.first().text));
            // The rows are the new version's, filtered for the tab, and the old ones are gone.
            const QString uuid = installedVersion.isEmpty() ? "org.example.clock.keys" : "org.example.clock.new";
            QVERIFY(visibleActions(tree).contains(uuid));
            if (!installedVersion.isEmpty())
                QVERIFY(!findRow(tree, "org.example.clock.keys"));
            QStringList expected = before;
            for (const QString &file : {folderName, folderName + "/index.html", folderName + "/manifest.json"}) {
                if (!expected.contains(file))
                    expected.append(file);
            }
            expected.sort();
            QCOMPARE(pluginsTree(), expected);
        } else {
            QCOMPARE(installed.size(), 0);
            QCOMPARE(listed.size(), 0);
            // Nothing changed in the plugins folder, no leftovers of the attempt.
            QCOMPARE(pluginsTree(), before);
            if (result == "refused") {
                QVERIFY(!refused.first().at(1).toString().isEmpty());
                QCOMPARE(asked.last().kind, UiPrompts::Kind::Warning);
            } else {
                QVERIFY(refused.first().at(1).toString().isEmpty());
            }
            QCOMPARE(findRow(tree, "org.example.clock.keys") != nullptr, !installedVersion.isEmpty());
        }
    }
};

KX_TEST(TestCatalogueInstall)
#include "tst_catalogueinstall.moc"
