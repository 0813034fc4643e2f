#include "cataloguetestsupport.h"

#include "catalogue/pluginmarks.h"
#include "common/uiprompts.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace CatalogueTest;

namespace {

const QString clockPlugin = QStringLiteral("org.example.clockPlugin.kxPlugin");
const QString timer = QStringLiteral("org.example.timer.kxPlugin");
const QString noted = QStringLiteral("org.example.notes.kxPlugin");

// Two plugins in the shared custom category, one with a category of its own.
void installThree()
{
    writeInstalledPlugin(clockPlugin, manifest("Clock", "1.0",
                                               {action("org.example.clockPlugin.a", "Clock A", {"Keypad"}),
                                                action("org.example.clockPlugin.b", "Clock B", {"Keypad"})},
                                               "Clocks"));
    writeInstalledPlugin(timer, manifest("Timer", "1.0", {action("org.example.timer.a", "Timer A", {"Keypad"})}));
    writeInstalledPlugin(noted, manifest("Notes", "1.0", {action("org.example.notes.a", "Notes A", {"Keypad"})}));
}

QString root()
{
    return Utilities::getKexoraPluginsPath();
}

} // namespace

// Removing, hiding, showing and rebuilding installed plugins, and their new marks.
class TestCataloguePlugins : public QObject
{
    Q_OBJECT
private slots:
    // Installing lists the plugin and starts it; these tests look at the listing only, so the
    // fixture plugins' pages are never opened.
    void initTestCase() { KXPluginManager::setLaunchingEnabledForTesting(false); }
    void cleanupTestCase() { KXPluginManager::setLaunchingEnabledForTesting(true); }

    void installedRowsAndSharedCategory()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        QTreeWidgetItem *custom = tree.findCategory(tree.customCategoryName());
        QVERIFY(custom);
        QCOMPARE(custom->childCount(), 2);
        QTreeWidgetItem *clocks = findRow(tree, "org.example.clockPlugin.a")->parent();
        QCOMPARE(clocks->data(0, KXActionTreeWidget::PluginFolderRole).toString(), clockPlugin);
        QCOMPARE(clocks->childCount(), 2);
        // Without store records an installed plugin is offered on every model.
        QVERIFY(visibleActions(tree).contains("org.example.timer.a"));
        // Listing again (the store or the account announcing it) adds nothing twice.
        QSignalSpy listed(&tree, &KXActionTreeWidget::sigInstallPlugin);
        tree.requestShowPlugin(clockPlugin, root());
        tree.loadPlugin(clockPlugin, root());
        QCOMPARE(clocks->childCount(), 2);
        QCOMPARE(listed.size(), 1);
    }

    void removingTakesOnlyThatPlugin()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        QSignalSpy removed(&tree, &KXActionTreeWidget::sigUninstallPlugin);
        QSignalSpy store(&tree, &KXActionTreeWidget::sigUpdateKexoraStoreDownloadedData);
        const int categories = tree.topLevelItemCount();
        // Both plugins are known to the registry as running.
        KXPluginManager *manager = KXPluginManager::instance();
        QVERIFY(!manager->issuePluginUUID(root() + "/" + timer).isEmpty());
        QVERIFY(!manager->issuePluginUUID(root() + "/" + noted).isEmpty());
        QVERIFY(!manager->getPluginCode(timer, root()).uuid.isEmpty());

        tree.requestUninstallPlugin(timer, root());
        QVERIFY(manager->getPluginCode(timer, root()).uuid.isEmpty());
        QVERIFY(!manager->getPluginCode(noted, root()).uuid.isEmpty());
        QVERIFY(!findRow(tree, "org.example.timer.a"));
        QVERIFY(!QFileInfo::exists(root() + "/" + timer));
        QVERIFY(QFileInfo::exists(root() + "/" + noted));
        QTreeWidgetItem *custom = tree.findCategory(tree.customCategoryName());
        QVERIFY(custom);
        QCOMPARE(custom->childCount(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first(), (QVariantList{timer, root(), true}));
        QCOMPARE(store.first(), (QVariantList{"plugins", timer}));
        QVERIFY(!KXPluginManager::instance()->getThirdPartyPluginData(noted).isEmpty());
        QVERIFY(KXPluginManager::instance()->getThirdPartyPluginData(timer).isEmpty());

        // The last plugin of the shared category takes it along; an own category always goes.
        tree.requestUninstallPlugin(noted, root());
        QVERIFY(!tree.findCategory(tree.customCategoryName()));
        tree.requestUninstallPlugin(clockPlugin, root());
        QCOMPARE(tree.topLevelItemCount(), categories - 2);
        QVERIFY(!findRow(tree, "org.example.clockPlugin.b"));

        // Names without the plugin suffix and plugins without rows touch nothing.
        KXTest::writeFile(root() + "/stray.kxplugin/manifest.json", "{}");
        tree.requestUninstallPlugin("stray.kxplugin", root());
        tree.requestUninstallPlugin("never.kxPlugin", root());
        QVERIFY(QFileInfo::exists(root() + "/stray.kxplugin/manifest.json"));
        QCOMPARE(removed.size(), 3);
    }

    void removalNeverLeavesThePluginsFolder()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        // Rows claiming a root outside the application data: the folder there stays.
        QTemporaryDir elsewhere;
        KXTest::writeFile(elsewhere.path() + "/" + clockPlugin + "/keep.txt", "x");
        QTreeWidgetItem *row = findRow(tree, "org.example.clockPlugin.a");
        row->setData(0, KXActionTreeWidget::PluginsRootRole, elsewhere.path());
        findRow(tree, "org.example.clockPlugin.b")->setData(0, KXActionTreeWidget::PluginsRootRole, elsewhere.path());
        tree.requestUninstallPlugin(clockPlugin, elsewhere.path());
        QVERIFY(!findRow(tree, "org.example.clockPlugin.a"));
        QVERIFY(QFileInfo::exists(elsewhere.path() + "/" + clockPlugin + "/keep.txt"));
    }

    void confirmationAsksAndRemovesTheMarks()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        QVERIFY(PluginMarks::isNew(clockPlugin, "org.example.clockPlugin.a"));
        QVERIFY(findRow(tree, "org.example.clockPlugin.a")->data(0, KXActionTreeWidget::NewMarkRole).toBool());
        PluginData plugin = PluginData::parsePluginManifest(
            KXPluginManager::instance()->getThirdPartyPluginData(clockPlugin));
        plugin.PluginName = clockPlugin;
        plugin.PluginDirPath = root();
        QSignalSpy confirmed(&tree, &KXActionTreeWidget::sigClickUninstallPlugin);
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::press(QMessageBox::Cancel));
            tree.displayConfirmationUninstallPluginWindow(plugin);
            QCOMPARE(script.asked().first().kind, UiPrompts::Kind::Warning);
            QVERIFY(script.asked().first().text.contains("Clock"));
        }
        QCOMPARE(confirmed.size(), 0);
        QVERIFY(PluginMarks::isNew(clockPlugin, "org.example.clockPlugin.a"));
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::press(QMessageBox::Ok));
            tree.displayConfirmationUninstallPluginWindow(plugin);
        }
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first(), (QVariantList{clockPlugin, root()}));
        QVERIFY(!PluginMarks::isNew(clockPlugin, "org.example.clockPlugin.a"));
        QVERIFY(PluginMarks::isNew(timer, "org.example.timer.a"));
    }

    void marksLiveUntilSeen()
    {
        freshStart();
        installThree();
        {
            Catalogue catalogue;
            QVERIFY(PluginMarks::isNew(clockPlugin, "org.example.clockPlugin.b"));
        }
        PluginMarks::markSeen(clockPlugin, "org.example.clockPlugin.b");
        Catalogue again;
        // A seen action stays seen; another one stays new.
        QVERIFY(!findRow(*again.tree, "org.example.clockPlugin.b")->data(0, KXActionTreeWidget::NewMarkRole).toBool());
        QVERIFY(findRow(*again.tree, "org.example.clockPlugin.a")->data(0, KXActionTreeWidget::NewMarkRole).toBool());
    }

    void menuOnlyForInstalledActions()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::dismiss());
            tree.showRightClickMenu(findRow(tree, "com.brenwick.kexora.page.next"), QPoint());
            QCOMPARE(script.asked().size(), 0);
        }
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::chooseAt(1)).then(UiPrompts::Answer::press(QMessageBox::Ok));
        QSignalSpy confirmed(&tree, &KXActionTreeWidget::sigClickUninstallPlugin);
        tree.showRightClickMenu(findRow(tree, "org.example.clockPlugin.a"), QPoint());
        QCOMPARE(script.asked().first().kind, UiPrompts::Kind::Menu);
        QCOMPARE(script.asked().first().entries.first(), QString("Clock 1.0"));
        QCOMPARE(confirmed.size(), 1);
    }

    void hideAndShowFollowTheStoreRecords()
    {
        freshStart("Xustor338V3");
        installThree();
        StoreRecords records;
        KXServices::provide<PluginStoreRecords>(&records);
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        QVERIFY(visibleActions(tree).contains("org.example.clockPlugin.a"));

        QSignalSpy removed(&tree, &KXActionTreeWidget::sigUninstallPlugin);
        records.devices.insert(clockPlugin, {"Kvasal-Krezek7"});
        tree.requestHidePlugin(clockPlugin, root());
        QVERIFY(!visibleActions(tree).contains("org.example.clockPlugin.a"));
        QVERIFY(findRow(tree, "org.example.clockPlugin.a")->parent()->isHidden());
        QCOMPARE(removed.first(), (QVariantList{clockPlugin, root(), false}));
        QVERIFY(QFileInfo::exists(root() + "/" + clockPlugin));

        QSignalSpy listed(&tree, &KXActionTreeWidget::sigInstallPlugin);
        records.devices.insert(clockPlugin, {"Kvasal-Krezek7", "Xustor338V3"});
        tree.requestShowPlugin(clockPlugin, root());
        QVERIFY(visibleActions(tree).contains("org.example.clockPlugin.b"));
        QCOMPARE(listed.size(), 1);
        KXWindowServicesQuiet::provideInstead<PluginStoreRecords>();
    }

    void updateRebuildsOnlyThatPlugin()
    {
        freshStart();
        installThree();
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        writeInstalledPlugin(timer, manifest("Timer", "2.0",
                                             {action("org.example.timer.x", "Timer X", {"Keypad"}),
                                              action("org.example.timer.y", "Timer Y", {"Keypad"})}));
        tree.requestUpdatePlugin(timer, root());
        QVERIFY(!findRow(tree, "org.example.timer.a"));
        QVERIFY(visibleActions(tree).contains("org.example.timer.x"));
        QVERIFY(visibleActions(tree).contains("org.example.timer.y"));
        // The neighbour in the shared category keeps its row.
        QVERIFY(visibleActions(tree).contains("org.example.notes.a"));

        // A new manifest without any listable action keeps the rows.
        writeInstalledPlugin(timer, manifest("Timer", "3.0", {QJsonObject{{"UUID", "org.example.timer.z"}}}));
        QSignalSpy listed(&tree, &KXActionTreeWidget::sigInstallPlugin);
        tree.requestUpdatePlugin(timer, root());
        QVERIFY(findRow(tree, "org.example.timer.x"));
        QCOMPARE(listed.size(), 0);
    }

    void hiddenMarksAreStoredAndApplied()
    {
        freshStart("Xustor338V3");
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        tree.applyStoredActionState();
        QTreeWidgetItem *next = findRow(tree, "com.brenwick.kexora.page.next");
        const QString folder = next->data(0, KXActionTreeWidget::PluginFolderRole).toString();
        const QString name = next->data(0, KXActionTreeWidget::NameRole).toString();
        ImagebtnBox *toggle = catalogue.bar->toggle;

        QTreeWidgetItem *website = findRow(tree, "com.brenwick.kexora.system.website");
        QTreeWidgetItem *pageGoto = findRow(tree, "com.brenwick.kexora.page.goto");
        tree.onSearchContentChanged(website->data(0, KXActionTreeWidget::NameRole).toString());
        QVERIFY(pageGoto->isHidden());

        // Marking shows every row the device and tab offer, with its box.
        toggle->onToggled(true);
        QVERIFY(toggle->isChecked());
        QVERIFY(!pageGoto->isHidden());
        tree.actionStateMap[folder][name] = 1;
        tree.actionStateMap[folder]["A/B\\C"] = 1;
        toggle->onToggled(false);
        QVERIFY(!toggle->isChecked());
        QVERIFY(next->isHidden());
        // The search still holds once the marks are applied.
        QVERIFY(pageGoto->isHidden());
        QVERIFY(!website->isHidden());
        tree.onCancelSearch();
        tree.applyStoredActionState();
        QVERIFY(next->isHidden());
        QVERIFY(!pageGoto->isHidden());

        // A new list for the same device and language gets the marks back.
        Catalogue again;
        again.tree->setCurrentController("Keypad");
        again.tree->applyStoredActionState();
        QVERIFY(findRow(*again.tree, "com.brenwick.kexora.page.next")->isHidden());
        QCOMPARE(again.tree->actionStateMap.value(folder).value("A/B\\C"), 1);
        // Another device has marks of its own.
        Utilities::saveCurrentDevice("Kvasal-Krezek7");
        Catalogue other;
        other.tree->setCurrentController("Keypad");
        other.tree->applyStoredActionState();
        QVERIFY(!findRow(*other.tree, "com.brenwick.kexora.page.next")->isHidden());
    }

    void doubleClickHandsOutTheActionWithAFreshId()
    {
        freshStart("Xustor338V3");
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.resize(260, 600);
        tree.setCurrentController("Keypad");
        QTreeWidgetItem *next = findRow(tree, "com.brenwick.kexora.page.next");
        next->parent()->setExpanded(true);
        tree.show();
        QVERIFY(KXTest::waitForExposed(&tree));
        tree.scrollToItem(next);
        const QPoint at = tree.visualItemRect(next).center();
        QSignalSpy activated(&tree, &KXActionTreeWidget::actionActivated);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(activated.size(), 1);
        const ActionData action = activated.first().first().value<ActionData>();
        QCOMPARE(action.UUID, QString("com.brenwick.kexora.page.next"));
        QVERIFY(!action.ActionID.isEmpty());

        // While a multi-action's steps are edited nothing is handed out.
        tree.onMulticationsSetup(nullptr);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(next).center());
        QCOMPARE(activated.size(), 1);
    }
};

KX_TEST(TestCataloguePlugins)
#include "tst_catalogueplugins.moc"
