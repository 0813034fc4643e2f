/*
 * Exercises the plugin page of the settings dialog, the import of plugin packages and the helpers
 * that move files into backup folders. An import runs from the dialog to the installer registered
 * with KXServices, which here passes it to the catalogue's tree; the tree reports the end with an
 * installed or a refused signal. That may come after the call has returned, so cases wait for a
 * signal before looking at the disk. The tree and the installer therefore have to exist before the
 * import starts and live until it is over.
 */
#include "../catalogue/cataloguetestsupport.h"
#include "settingstestsupport.h"

#include "common/kxservices.h"
#include "common/uiprompts.h"
#include "settings/pluginpackageinstaller.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace CatalogueTest;

namespace {

// Doubles as the top folder inside the archive, the name of a folder import and the name under
// which the plugin is installed.
const QString folderName = QStringLiteral("org.example.clock.kxPlugin");

// The window's plugin installer, the catalogue's list; each package handed over is counted.
class ListInstaller final : public PluginPackageInstaller
{
public:
    explicit ListInstaller(KXActionTreeWidget &tree)
        : m_tree(tree)
    {
        // Registers the object's own address for its lifetime, and the destructor takes it back.
        // That is why copying is deleted: a destroyed copy would run the withdrawal as well.
        // Declare it after the tree it refers to, so that it goes first.
        KXServices::provide<PluginPackageInstaller>(this);
    }
    ~ListInstaller() override { KXServices::withdraw<PluginPackageInstaller>(this); }
    ListInstaller(const ListInstaller &) = delete;
    ListInstaller &operator=(const ListInstaller &) = delete;

    bool isReady() const override { return true; }
    bool install(const QString &packagePath) override
    {
        // Counted before the tree sees the package, so packages that are refused later are
        // included.
        ++handed;
        return m_tree.importThirdPartyPlugins(packagePath);
    }

    int handed = 0;

private:
    KXActionTreeWidget &m_tree;
};

using Entries = QList<QPair<QString, QByteArray>>;

// The same plugin serves both import forms. With the default the names read
// "org.example.clock.kxPlugin/manifest.json" for an archive; with an empty top they read
// "/manifest.json", ready to be appended to a folder's path.
Entries pluginEntries(const QString &top = folderName)
{
    const QByteArray manifestBytes =
        QJsonDocument(manifest("Clock", "1.0", {action("org.example.clock.keys", "Clock", {"Keypad"})}, "Clocks"))
            .toJson();
    return {{top + "/manifest.json", manifestBytes}, {top + "/index.html", "<html></html>"}};
}

// A snapshot of names under the plugins folder, hidden files and broken links included, relative
// and sorted so that two snapshots compare equal whatever order the iterator used. File contents
// are not part of it.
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

// Reads the file anew on each call, so it shows what a click has just written. Text that is not a
// JSON object gives an empty object, and the lookups on it then fail the comparisons.
QJsonObject storeCache()
{
    return QJsonDocument::fromJson(KXTest::readFile(KXSetting::storeCacheFilePath())).object();
}

} // namespace

// The Plugins tab: the OBS Studio switch edits the store cache for the current model, and
// imports go through the application's one plugin installer, which refuses hostile packages.
class TestSettingPlugins : public QObject
{
    Q_OBJECT
private slots:
    // The switch is static and would affect whatever runs later in the process, so cleanupTestCase
    // puts it back.
    void initTestCase() { KXPluginManager::setLaunchingEnabledForTesting(false); }
    void cleanupTestCase() { KXPluginManager::setLaunchingEnabledForTesting(true); }

    // On a model whose action list offers the OBS actions once the switch is on.
    void obsSwitch()
    {
        SettingsTest::Dialog d(QString(), "Vifek590", "K1");
        // The cache starts with one foreign plugin and a foreign key, "other", both of which must
        // survive the switch. It is written after the dialog was built, hence the refresh that
        // follows.
        KXTest::writeFile(
            KXSetting::storeCacheFilePath(),
            R"({"plugins":[{"title":"Clock","fileName":"clock.kxPlugin","device":["Vifek590"]}],"other":1})");
        d->updateDisplay("Vifek590", "K1");
        QVERIFY(!d->toolButton(KXSetting::PluginsPage)->isHidden());
        QVERIFY(!d->obsPluginCheckBox()->isChecked());
        QSignalSpy list(d.dialog.get(), &KXSetting::sigUpdateActionList);

        d->obsPluginCheckBox()->click();
        // The new entry goes to the front, so Clock moves from index 0 to index 1. Its device list
        // names the current model and no other.
        QJsonArray plugins = storeCache().value("plugins").toArray();
        QCOMPARE(plugins.size(), 2);
        QCOMPARE(plugins.at(0).toObject().value("title").toString(), QString("OBS Studio"));
        QCOMPARE(plugins.at(0).toObject().value("device").toArray(), QJsonArray{"Vifek590"});
        QCOMPARE(storeCache().value("other").toInt(), 1);
        QCOMPARE(list.size(), 1);
        // The first argument names the plugin and the third says whether it was added; the second
        // is not looked at here.
        QCOMPARE(list.first().at(0).toString(), QString("com.brenwick.kexora.obsstudio.kxPlugin"));
        QCOMPARE(list.first().at(2).toBool(), true);

        // A refresh derives the box from the store cache, so it stays checked only because the
        // entry was really written.
        d->updateDisplay("Vifek590", "K1");
        QVERIFY(d->obsPluginCheckBox()->isChecked());
        d->obsPluginCheckBox()->click();
        // Switching off takes out the OBS entry alone: two entries become one again.
        QCOMPARE(storeCache().value("plugins").toArray().size(), 1);
        QCOMPARE(list.last().at(2).toBool(), false);
    }

    // Where the action list never offers the OBS actions the switch would change nothing, so the
    // page that holds it is not shown.
    void noObsSwitchWhereObsIsNotOffered_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Jobram72E") << "Jobram72E";
        QTest::newRow("Kepov373") << "Kepov373";
        QTest::newRow("Vipel107V3") << "Vipel107V3";
    }
    void noObsSwitchWhereObsIsNotOffered()
    {
        QFETCH(QString, model);
        SettingsTest::Dialog d(QString(), model, "K1");
        d->updateDisplay(model, "K1");
        QVERIFY(d->toolButton(KXSetting::PluginsPage)->isHidden());
        // Checked apart from the tab, since a hidden tab button says nothing about the box's own
        // state.
        QVERIFY(d->obsPluginCheckBox()->isHidden());
        // Another model of the same page list still shows it.
        d->updateDisplay("Jorlom-74", "K2");
        // The tab is decided again on each refresh with a new model, not once when the dialog is
        // built.
        QVERIFY(!d->toolButton(KXSetting::PluginsPage)->isHidden());
    }

    void import_data()
    {
        QTest::addColumn<QString>("packageName");
        QTest::addColumn<Entries>("entries"); // empty: a folder import of a valid plugin
        QTest::addColumn<bool>("installed");
        // The archive's file name differs from the plugin's folder name on purpose: the installed
        // folder is looked up by the name inside the archive.
        QTest::newRow("archive") << "Clock.kxPlugin.zip" << pluginEntries() << true;
        QTest::newRow("folder") << folderName << Entries{} << true;
        // The refused rows keep the complete valid plugin of the first row and add one entry, so
        // the refusal can only be caused by that entry.
        QTest::newRow("climbs out of the folder")
            << "Clock.kxPlugin.zip" << (pluginEntries() << qMakePair(QString("../../escaped.txt"), QByteArray("x")))
            << false;
        QTest::newRow("absolute path inside")
            << "Clock.kxPlugin.zip"
            << (pluginEntries() << qMakePair(QString("/tmp/kexora-absolute.txt"), QByteArray("x"))) << false;
        QTest::newRow("link leaving the folder")
            << "Clock.kxPlugin.zip"
            << (pluginEntries() << qMakePair(QString("link:" + folderName + "/passwd=/etc/passwd"), QByteArray()))
            << false;
    }
    void import()
    {
        QFETCH(QString, packageName);
        QFETCH(Entries, entries);
        QFETCH(bool, installed);
        freshStart("Xustor338V3");
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        KXSetting dialog;
        ListInstaller installer(tree);
        // Taken before the import, so that a refusal can be shown to leave not even a partly
        // unpacked folder behind.
        const QStringList before = pluginsTree();

        QTemporaryDir outside;
        // The package sits one level below the temporary folder, which leaves a place above it,
        // still inside the test's own area, where a climbing entry could be noticed.
        const QString path = outside.path() + "/work/" + packageName;
        if (entries.isEmpty()) {
            // Each name starts with a slash and is appended to the folder's path, giving for
            // example "work/org.example.clock.kxPlugin/manifest.json".
            for (const auto &entry : pluginEntries(QString()))
                KXTest::writeFile(path + entry.first, entry.second);
        } else {
            QDir().mkpath(outside.path() + "/work");
            QVERIFY(makeZip(path, entries));
        }

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));
        QSignalSpy done(&tree, &KXActionTreeWidget::sigPackageInstalled);
        QSignalSpy refused(&tree, &KXActionTreeWidget::sigPackageRefused);
        // True means that the package was handed over, not that it was installed: the refused rows
        // return true as well.
        QVERIFY(dialog.importPlugin(path));
        // Waits for one final signal of either kind, up to 20 seconds. Waiting for the installed
        // signal alone would run into the timeout in every refused row.
        QTRY_COMPARE_WITH_TIMEOUT(done.size() + refused.size(), 1, 20000);

        QCOMPARE(done.size(), installed ? 1 : 0);
        QVERIFY(!QFileInfo::exists(outside.path() + "/escaped.txt"));
        QVERIFY(!QFileInfo::exists("/tmp/kexora-absolute.txt"));
        if (installed) {
            QCOMPARE(Utilities::getManifestJsonData(Utilities::getKexoraPluginsPath() + "/" + folderName)
                         .value("Version")
                         .toString(),
                     QString("1.0"));
            // The files on disk are not enough; the plugin's action also has to turn up in the
            // tree.
            QVERIFY(findRow(tree, "org.example.clock.keys"));
        } else {
            QCOMPARE(pluginsTree(), before);
            QVERIFY(!findRow(tree, "org.example.clock.keys"));
        }
    }

    void existingPluginAsksFirst()
    {
        // One question, the installer's, naming the plugin and the version that would replace
        // the installed one; a no leaves the installed copy as it was.
        freshStart("Xustor338V3");
        // Installed before the catalogue is built, so the list starts out knowing version 0.9 and
        // the import of 1.0 counts as a replacement.
        writeInstalledPlugin(folderName,
                             manifest("Clock", "0.9", {action("org.example.clock.keys", "Clock", {"Keypad"})}));
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        KXSetting dialog;
        ListInstaller installer(tree);
        // A reference, so the later comparisons see the current count; a copy would stay at 0.
        const int &handed = installer.handed;
        QTemporaryDir outside;
        const QString path = outside.path() + "/" + folderName;
        for (const auto &entry : pluginEntries(QString()))
            KXTest::writeFile(path + entry.first, entry.second);

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::No));
        QSignalSpy refused(&tree, &KXActionTreeWidget::sigPackageRefused);
        // Answering no still returns true here, and the refusal arrives as a signal.
        QVERIFY(dialog.importPlugin(path));
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 20000);
        QCOMPARE(handed, 1);
        // The dialog must not ask a question of its own before the installer's; one package gives
        // one box.
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::Question);
        QVERIFY2(prompts.asked().first().text.contains("Clock") && prompts.asked().first().text.contains("1.0"),
                 qPrintable(prompts.asked().first().text));
        QCOMPARE(Utilities::getManifestJsonData(Utilities::getKexoraPluginsPath() + "/" + folderName)
                     .value("Version")
                     .toString(),
                 QString("0.9"));

        // A path that is no plugin is turned down by the dialog itself: the result is false and
        // the count stays at 1, so the installer was never reached.
        QVERIFY(!dialog.importPlugin(outside.path() + "/notaplugin"));
        QCOMPARE(handed, 1);
    }

    // A file moved into a folder of the application data, made with its parents when missing;
    // what is in the way is replaced when it is a file, and nothing leaves or enters the data.
    void CutFileToDirectory_data()
    {
        QTest::addColumn<QString>("from"); // "data" or "outside"
        QTest::addColumn<QString>("to");   // the kind of destination
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("logged"); // the start of the critical line, if any
        QTest::newRow("into a new folder") << "data"
                                           << "new" << true << true << "";
        QTest::newRow("over a file of its name") << "data"
                                                 << "file there" << true << true << "";
        // A file already in its destination counts as success without being moved, so the answer
        // is true while the source stays. This is the one row where the two flags differ.
        QTest::newRow("into its own folder") << "data"
                                             << "same" << true << false << "";
        // A file in the way is replaced, but a folder is not: the move fails, the source stays and
        // a critical line names the reason.
        QTest::newRow("a folder of its name in the way")
            << "data"
            << "folder there" << false << false << "Failed to remove existing file:";
        QTest::newRow("a file where the folder would be")
            << "data"
            << "file for folder" << false << false << "Failed to create directory:";
        QTest::newRow("from outside the data") << "outside"
                                               << "new" << false << false << "Refused to move";
        QTest::newRow("to outside the data") << "data"
                                             << "outside" << false << false << "Refused to move";
    }
    void CutFileToDirectory()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, answer);
        QFETCH(bool, moved);
        QFETCH(QString, logged);
        SettingsTest::Dialog d;
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString data = Utilities::getAppDataLocation() + "/moves";
        const QString file = (from == "data" ? data : outside.path()) + "/a.json";
        KXTest::writeFile(file, "new");
        // Two levels are missing by default, "deep" and "backup", so the "new" row shows that
        // parents are created too. In the "file for folder" row, "deep" is a plain file, which
        // makes creating "backup" below it impossible.
        QString folder = data + "/deep/backup";
        if (to == "file there")
            KXTest::writeFile(folder + "/a.json", "old");
        else if (to == "folder there")
            QVERIFY(QDir().mkpath(folder + "/a.json"));
        else if (to == "file for folder")
            KXTest::writeFile(data + "/deep", "a file");
        else if (to == "same")
            folder = data;
        else if (to == "outside")
            folder = outside.filePath("backup");

        // Starts listening after the files are laid out, so that only the move's own critical
        // messages are recorded.
        KXTest::MessageLog log({QtCriticalMsg});
        QCOMPARE(KXSetting::CutFileToDirectory(file, folder), answer);
        if (moved) {
            QVERIFY(!QFileInfo::exists(file));
            QCOMPARE(KXTest::readFile(folder + "/a.json"), QByteArray("new"));
        } else {
            // Whatever the reason for not moving, the source must still be there with its contents
            // unchanged.
            QCOMPARE(KXTest::readFile(file), QByteArray("new"));
        }
        // A refusal comes before any work on the destination: not even the folder may have been
        // made.
        if (to == "outside")
            QVERIFY(!QFileInfo::exists(folder));
        // Success has to be silent, so an unexpected critical line fails the row as well.
        if (logged.isEmpty())
            QCOMPARE(log.lines(), QStringList());
        else
            QVERIFY2(log.has(QtCriticalMsg, logged), qPrintable(log.lines().join('\n')));
    }

    // Each file directly in a folder goes into its "backup" sub-folder; sub-folders keep theirs,
    // and a folder outside the application data keeps everything.
    void traverseDirectoryAndCutFile()
    {
        SettingsTest::Dialog d;
        const QString folder = Utilities::getAppDataLocation() + "/kept";
        KXTest::writeFile(folder + "/a.json", "a");
        KXTest::writeFile(folder + "/b.txt", "b");
        KXTest::writeFile(folder + "/inner/c.json", "c");
        KXSetting::traverseDirectoryAndCutFile(QDir(folder));
        // Only "backup" is new at the top level and both files are gone from there, while "inner"
        // stays where it was.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"backup", "inner"}));
        QCOMPARE(QDir(folder + "/backup").entryList(QDir::Files, QDir::Name), (QStringList{"a.json", "b.txt"}));
        QCOMPARE(KXTest::readFile(folder + "/backup/a.json"), QByteArray("a"));
        // Sub-folders are not entered: c.json stays and no second "backup" appears beside it.
        QCOMPARE(QDir(folder + "/inner").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"c.json"});

        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        KXTest::writeFile(outside.filePath("d.json"), "d");
        KXSetting::traverseDirectoryAndCutFile(QDir(outside.path()));
        // Neither the file nor the folder is touched outside the application data: d.json is still
        // the only entry, so no "backup" was created.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"d.json"});
    }
};

KX_TEST(TestSettingPlugins)
#include "tst_settingplugins.moc"
