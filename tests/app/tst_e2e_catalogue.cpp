/*
 * Drives the real window together with a virtual keypad to check how a catalogue row becomes an
 * action on a key. Each test gets its fixture profile, window and keypad from init() and gives
 * them up in cleanup(), while the language and the plugin launch switch are set once for the whole
 * run. A test first connects and shows the keypad, since the action list follows it, then acts
 * through the tree or the window. Results are read back from the cells, the profile manager and
 * the manifest files on disk.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "profile/kxprofilemanager.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");

QString mainPath()
{
    return AppTest::pagesMainPath(mainId);
}

// Looks only at the children of the top-level items, which is where the action rows sit under
// their categories. A hidden row is returned as well, so a test that cares about visibility has to
// ask isHidden() itself. Without a match the result is null, which also lets a test poll until a
// row turns up.
QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c) {
            QTreeWidgetItem *row = tree->topLevelItem(i)->child(c);
            if (row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value("UUID").toString() == uuid)
                return row;
        }
    }
    return nullptr;
}

} // namespace

// The action list in the window: it follows the shown keypad's tabs, and a double-clicked
// action lands on the first free key of the page, in the profile store too.
class TestE2eCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    // Looked up anew on each call instead of being kept, so a test never holds on to an old view.
    // It is null while the canvas has none for this keypad.
    KXDeviceDisplayWidget *view() const { return window->actionCanvas()->getDeviceWidget(model, serial).data(); }

private slots:
    void initTestCase()
    {
        // The fixture plugins are only listed here; starting their pages is tested with the plugins.
        KXPluginManager::setLaunchingEnabledForTesting(false);
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // The switch is static and would outlive this test object, so it is put back at the end.
    void cleanupTestCase() { KXPluginManager::setLaunchingEnabledForTesting(true); }

    void init()
    {
        // The profile has to be on disk before openWindow() below, so that the window starts with
        // the fixture's pages.
        QVERIFY(AppTest::installPagesFixture(model, serial, mainId));
        KXBundle::setResourcesPathForTesting(QStringLiteral(KX_SOURCE_DIR "/resources/bundle"));
        QVERIFY(AppTest::openWindow(window, pad, model, serial));
    }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void doubleClickedActionLandsOnTheFirstFreeKey()
    {
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(view());
        KXActionTreeWidget *tree = window->actionCatalogue();
        QVERIFY(tree);
        // The list may follow the keypad with a delay, so this one is polled. The search box is
        // then compared once, without waiting, and has to have switched by the time the tree has.
        QTRY_COMPARE(tree->currentController, QString("Keypad"));
        QCOMPARE(window->actionSearch()->getCurrentController(), QString("Keypad"));

        // The canvas list can hold cells of other controllers too, so an empty cell counts only if
        // it belongs to the Keypad. The search ends at the first hit in list order, which is the
        // key the double click is expected to fill.
        QList<KXActionCanvasLabel *> cells = window->actionCanvas()->getCurrentDisplayActionCanvasLabel();
        KXActionCanvasLabel *firstFree = nullptr;
        for (KXActionCanvasLabel *cell : cells) {
            if (cell->record().getThisActionUUID().isEmpty()
                && cell->record().getController() == QLatin1String("Keypad")) {
                firstFree = cell;
                break;
            }
        }
        QVERIFY(firstFree);
        // Profiles key their actions by column, then row: a cell in column 3 of row 0 is stored
        // under "3,0".
        const QString place =
            QStringLiteral("%1,%2").arg(firstFree->record().getColumn()).arg(firstFree->record().getRow());

        window->show();
        // The click below goes to a position in the viewport, so the window has to be on screen
        // and laid out first.
        QVERIFY(KXTest::waitForExposed(window.get()));
        QTreeWidgetItem *row = rowOf(tree, QStringLiteral("com.brenwick.kexora.system.website"));
        QVERIFY(row);
        QVERIFY(!row->isHidden());
        // A row under a collapsed parent has no visual rectangle, and one scrolled out of view
        // lies outside the viewport. Expanding and scrolling come first so that the centre of the
        // rectangle is a point that can really be clicked.
        row->parent()->setExpanded(true);
        tree->scrollToItem(row);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());

        QTRY_COMPARE(firstFree->record().getThisActionUUID(), QString("com.brenwick.kexora.system.website"));
        const QJsonObject page = KXProfileManager::instance()->getProfilePages(mainId, mainPath());
        const QString current = page.value("Current").toString();
        // The main page's manifest lies directly in the main profile folder, while other pages
        // have a folder of their own under "profiles". The name of the current page decides which
        // of the two to read.
        const QString folder = current == mainId ? mainPath() : mainPath() + "/profiles/" + current;
        const QJsonObject stored =
            Utilities::getManifestJsonData(folder).value("Actions").toObject().value(place).toObject();
        QCOMPARE(stored.value("UUID").toString(), QString("com.brenwick.kexora.system.website"));
    }

    // With every key of the page taken, the action goes to a new page right after the shown one.
    void fullPageGetsANewPageAfterIt()
    {
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        KXActionTreeWidget *tree = window->actionCatalogue();
        // The row is dereferenced unchecked, so the website action has to be in the catalogue by
        // now.
        const ActionData website(
            rowOf(tree, "com.brenwick.kexora.system.website")->data(0, KXActionTreeWidget::DataRole).toJsonObject());
        int free = 0;
        for (KXActionCanvasLabel *cell : window->actionCanvas()->getCurrentDisplayActionCanvasLabel())
            free += cell->record().getThisActionUUID().isEmpty()
                    && cell->record().getController() == QLatin1String("Keypad");
        QVERIFY(free > 0);
        // Each call takes one free key. After as many calls as there were free keys the page is
        // full, and the page count is still the fixture's three.
        for (int i = 0; i < free; ++i)
            tree->AddAction(website);
        const QStringList before =
            KXProfileManager::instance()->getProfilePages(mainId, mainPath()).value("Pages").toVariant().toStringList();
        QCOMPARE(before.size(), 3);

        // One action more than the page can hold, which is what brings the new page.
        tree->AddAction(website);
        const QJsonObject pages = KXProfileManager::instance()->getProfilePages(mainId, mainPath());
        const QStringList after = pages.value("Pages").toVariant().toStringList();
        QCOMPARE(after.size(), 4);
        // The shown page is the first, so the new one is expected at index 1: pages A, B, C become
        // A, N, B, C. The old list from index 1 on (B, C) then has to equal the new list from
        // index 2 on.
        const QString added = after.at(1);
        QVERIFY(!before.contains(added));
        QCOMPARE(after.mid(2), before.mid(1));
        QCOMPARE(pages.value("Current").toString(), added);
        const QJsonObject actions =
            Utilities::getManifestJsonData(mainPath() + "/profiles/" + added).value("Actions").toObject();
        // Only the action that did not fit moves to the new page; the full page's actions are not
        // copied along.
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.begin().value().toObject().value("UUID").toString(),
                 QString("com.brenwick.kexora.system.website"));
    }

    // A plugin package handed to the running instance (a second start or an opened file) is
    // installed once the user agrees, and its action is listed for the shown keypad.
    void openedPluginPackageIsInstalledAfterAsking()
    {
        // Keeps the package away from the plugins folder, so the manifest found there at the end
        // can only come from the installation. The directory is deleted when the test returns.
        QTemporaryDir outside;
        const QString package = outside.path() + "/Clock.kxPlugin";
        // The action names Keypad as its controller, which is why its row is expected to be
        // visible while a keypad is shown.
        const QByteArray manifest = R"({"Name":"Clock","Version":"1.0","Author":"Tester","CodePath":"index.html",
            "SDKVersion":2,"Category":"Clocks","Actions":[{"UUID":"org.example.clock.show","Name":"Show time",
            "Controllers":["Keypad"],"States":[{"Image":"i"}]}]})";
        QProcess python;
        // The package path arrives as sys.argv[1] and the manifest as sys.argv[2]. They are passed
        // as separate arguments without a shell, so the quotes in the JSON need no escaping.
        python.start("python3", {"-c",
                                 "import zipfile,sys\n"
                                 "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                 "z.writestr('org.example.clock.kxPlugin/manifest.json',sys.argv[2])\n"
                                 "z.writestr('org.example.clock.kxPlugin/index.html','<html></html>')\n"
                                 "z.close()\n",
                                 package, QString::fromUtf8(manifest)});
        // waitForFinished() also returns false if python3 could not be started, so that case ends
        // the test here too.
        QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);

        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_COMPARE(tree->currentController, QString("Keypad"));

        // The answer has to be in place before restoreWindow(), because the question comes up as a
        // result of that call.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Yes));
        window->restoreWindow("exe;" + package);
        // Installing and listing may take a while, so the row itself is the sign that both are
        // done. The checks after it need no further waiting.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(tree, "org.example.clock.show"), 20000);
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains("Clock"));
        QVERIFY(!rowOf(tree, "org.example.clock.show")->isHidden());
        QVERIFY(QFileInfo::exists(Utilities::getKexoraPluginsPath() + "/org.example.clock.kxPlugin/manifest.json"));
    }
};

KX_TEST(TestE2eCatalogue)
#include "tst_e2e_catalogue.moc"
