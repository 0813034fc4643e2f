/*
 * Runs the plugin manager and plugin server together and checks what happens from both ends: the
 * manager's entries and signals, and what the started child processes report back. A launch test
 * puts a plugin folder in place, has the manager load it, then waits in QTRY macros, which keep
 * the event loop running, until spies have seen the launches, registrations or printed reports.
 * The other tests call functions on tables of values, or drive the monitor thread. Spies have to
 * exist before the load, because the first launch is announced while the load call is still
 * running. Restart delays and the resource path are settings that outlive a test, so they are put
 * back after each one.
 */
#include "kxtestenv.h"

#include "pluginlaunchtesthelpers.h"

#include "plugin/monitorpluginprogresstool.h"
#include "plugin/pluginmanifestcheck.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Script and program plugins started for real: their arguments, working folders, registration
// with the UUID they were given, and what happens when they stop.

using namespace PluginProtocolTest;
using namespace PluginLaunchTest;

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. The stage member is reused,
// but it is started and stopped around each row, so a row must install its own plugins and cannot
// count on entries left by an earlier one.
class TestPluginLaunch : public QObject
{
    Q_OBJECT

    Stage stage;

private slots:
    // Runs once before all tests. A failed check here makes Qt Test skip the test functions, so a
    // missing package shows up as one clear message instead of a series of long timeouts.
    void initTestCase()
    {
        QVERIFY2(peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        pointAtTheTestPlugin();
    }

    // Runs before each test and again before each data row. The resource path is set first, so
    // that it already points at the fixtures when the stage starts.
    void init()
    {
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
    }

    // Runs after each test or row, also when a check in it failed and returned early, which is why
    // the settings are restored here and not at the end of the tests that change them.
    void cleanup()
    {
        stage.stop();
        // Tests with crashing programs shorten these waits to a few milliseconds.
        // restartDelaysGrowToAMinute sets no delay itself and expects 1000 and 60000, so it would
        // fail if the short values stayed in force.
        KXPluginManager::setRestartDelayForTesting(1000, 60000);
        KXBundle::setResourcesPathForTesting(QString());
    }

    // Both kinds start at start-up with the four registration values, from their own folders,
    // and register with the UUID each was given; the info survives an apostrophe, quotes and a
    // backslash in the manifest.
    void scriptAndProgramPluginsStartAndRegister()
    {
        const QString script = install(QStringLiteral("installed/com.example.launchnode.kxPlugin"));
        const QString program = install(QStringLiteral("installed/com.example.launchprogram.kxPlugin"));
        const QString binary = program + QStringLiteral("/bin/plugin");
        // Installed without its execute bit: the start gives it to the owner.
        QVERIFY(
            QFile::setPermissions(binary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        // A spy records only what is emitted after it was made, so both are created before the
        // plugins start.
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        QSignalSpy printed(stage.server, &KXPluginServer::sigPrintLog);

        stage.manager->startThirdPartyPlugins();
        QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
        const QList<PluginCode> scripts = entriesOf(stage.manager, QStringLiteral("com.example.launchnode.kxPlugin"));
        const QList<PluginCode> programs = entriesOf(stage.manager,
                                                     QStringLiteral("com.example.launchprogram.kxPlugin"));
        QCOMPARE(scripts.size(), 1);
        QCOMPARE(programs.size(), 1);
        QVERIFY(scripts.first().process && programs.first().process);
        QVERIFY(!scripts.first().webView);
        // The code name without suffix is found as the script beside it.
        QCOMPARE(scripts.first().codePath,
                 QDir::toNativeSeparators(QDir(script).absoluteFilePath(QStringLiteral("plugin.js"))));
        // The execute bit goes to the owner alone. The next check makes sure that other users did
        // not get it as well.
        QVERIFY(QFileInfo(binary).permissions() & QFileDevice::ExeOwner);
        QVERIFY(!(QFileInfo(binary).permissions() & QFileDevice::ExeOther));

        // Registering and reporting are separate messages that arrive some time after the start,
        // so each gets its own wait. The entries checked above exist as soon as the start call
        // returns.
        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(launchReports(printed).size(), 2, 30000);
        // The two processes race each other, so the order of registration is not fixed. Comparing
        // sets accepts either order and still fails if one plugin registers twice or uses a UUID
        // it was not given.
        QCOMPARE(QSet<QString>({registered.at(0).at(0).toString(), registered.at(1).at(0).toString()}),
                 QSet<QString>({scripts.first().uuid, programs.first().uuid}));
        QVERIFY(stage.manager->getPluginCode(scripts.first().uuid).connected);

        const QMap<QString, QJsonObject> reports = launchReports(printed);
        const QJsonObject node = reports.value(QStringLiteral("script"));
        const QJsonArray arguments = node.value(QStringLiteral("argv")).toArray();
        // Four names, each followed by its value, make 8. Names sit at the even places 0, 2, 4 and
        // 6, and values at the odd ones, so the port is at 1, the UUID at 3, the event at 5 and
        // the info at 7.
        QCOMPARE(arguments.size(), 8);
        const QStringList names{QStringLiteral("-port"), QStringLiteral("-pluginUUID"),
                                QStringLiteral("-registerEvent"), QStringLiteral("-info")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(arguments.at(2 * i).toString(), names.at(i));
        QCOMPARE(arguments.at(1).toString(), QString::number(stage.server->getServerPort()));
        QCOMPARE(arguments.at(3).toString(), scripts.first().uuid);
        QCOMPARE(arguments.at(5).toString(), QStringLiteral("registerPlugin"));
        // The version in the info contains an apostrophe, yet the text handed over must not
        // contain one as it stands. The next check shows that the plugin still reads the
        // apostrophe back after parsing, so it has to travel in an escaped form.
        QVERIFY(!arguments.at(7).toString().contains(QLatin1Char('\'')));
        QCOMPARE(node.value(QStringLiteral("version")).toString(), QStringLiteral("1.0 it's \"quoted\" \\ back"));
        QCOMPARE(node.value(QStringLiteral("platform")).toString(), QStringLiteral("linux"));
        // Canonical paths are compared because the same folder can be reached through a link,
        // which would make equal folders differ as plain text.
        QCOMPARE(QDir(node.value(QStringLiteral("cwd")).toString()).canonicalPath(), QDir(script).canonicalPath());

        const QJsonObject native = reports.value(QStringLiteral("program"));
        QCOMPARE(native.value(QStringLiteral("argv")).toArray().at(3).toString(), programs.first().uuid);
        QCOMPARE(native.value(QStringLiteral("version")).toString(), QStringLiteral("2.0"));
        // A program starts in the folder that holds its binary, here bin, not in the top folder of
        // the plugin. The script above has its code directly in the plugin folder, so there the
        // two are the same.
        QCOMPARE(QDir(native.value(QStringLiteral("cwd")).toString()).canonicalPath(),
                 QDir(program + QStringLiteral("/bin")).canonicalPath());

        // Starting happens once, however often start-up asks.
        stage.manager->startThirdPartyPlugins();
        QCOMPARE(stage.manager->getAllRegisterUUID().size(), 2);
    }

    // The script call a web page runs hands over exactly the four texts; checked by Node itself.
    void theConnectCallPassesTheTextsUnchanged_data()
    {
        QTest::addColumn<QString>("apiVersion");
        QTest::addColumn<QString>("function");
        // The version decides which function name is called. In the second row the empty text
        // means that the manifest gets no APIVersion key at all, not a key with an empty value.
        QTest::newRow("API version named") << "1"
                                           << "connectVelmoraKXSocket";
        QTest::newRow("no API version") << ""
                                        << "connectRodevoDrequarSocket";
    }
    void theConnectCallPassesTheTextsUnchanged()
    {
        QFETCH(QString, apiVersion);
        QFETCH(QString, function);
        // Each part of this version can break a careless call: quotes and the backslash end or
        // alter a string literal, </script> closes an inline script element, and U+2028 counted as
        // a line end inside string literals in older JavaScript.
        const QString info = KXPluginManager::registrationInfoText(
            {{QStringLiteral("plugin"),
              QJsonObject{{QStringLiteral("version"), QStringLiteral("it's \"x\" \\ </script> \u2028")}}}});
        QJsonObject manifest;
        if (!apiVersion.isEmpty())
            manifest.insert(QStringLiteral("APIVersion"), apiVersion);
        const QString call = KXPluginManager::connectCall(manifest, 18618, QStringLiteral("ABC"), info);
        QVERIFY(call.startsWith(function + QLatin1Char('(')));
        QProcess node;
        // Node gets a small program that defines a function under the expected name, which prints
        // its arguments as JSON, and then runs the generated call. Passing both texts to one arg()
        // call fills %1 and %2 in a single pass, so a percent sign inside the call text would not
        // be replaced by mistake.
        node.start(
            QStringLiteral("node"),
            {QStringLiteral("-e"),
             QStringLiteral("function %1(...a){process.stdout.write(JSON.stringify(a))};%2").arg(function, call)});
        // Also false when node could not be started, so this covers a missing runtime as well as
        // one that hangs.
        QVERIFY(node.waitForFinished(30000));
        QCOMPARE(node.exitCode(), 0);
        const QJsonArray received = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
        // The port goes in as the number 18618 and must come out as the text "18618". Comparing
        // whole arrays also fails on an extra or missing argument.
        QCOMPARE(received,
                 (QJsonArray{QStringLiteral("18618"), QStringLiteral("ABC"), QStringLiteral("registerPlugin"), info}));
        // The info arrives as text that is itself JSON, so it is parsed a second time here to show
        // that the special characters survive both layers of quoting.
        QCOMPARE(QJsonDocument::fromJson(received.at(3).toString().toUtf8())
                     .object()
                     .value(QStringLiteral("plugin"))
                     .toObject()
                     .value(QStringLiteral("version"))
                     .toString(),
                 QStringLiteral("it's \"x\" \\ </script> \u2028"));
    }

    // Where the code is looked for when the manifest's name does not exist as it stands.
    void theCodeFileIsFoundBySuffix_data()
    {
        QTest::addColumn<QString>("codePath");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("kind");
        using K = PluginManifestCheck::CodeKind;
        // With "main" in the manifest and only main.html on disk, the suffix is added and the
        // result is a web page.
        QTest::newRow("page beside the name") << "main" << QStringList{"main.html"} << "main.html" << int(K::WebPage);
        // Both files fit the name, and the page wins although the script is listed, and so
        // written, first.
        QTest::newRow("page before script")
            << "main" << QStringList{"main.js", "main.html"} << "main.html" << int(K::WebPage);
        QTest::newRow("module script") << "main" << QStringList{"main.mjs"} << "main.mjs" << int(K::Script);
        // A name that exists as written is taken before any suffix is tried. Otherwise main.mjs
        // would turn into main.mjs.html and the plugin would become a page.
        QTest::newRow("named in full") << "main.mjs" << QStringList{"main.mjs", "main.mjs.html"} << "main.mjs"
                                       << int(K::Script);
        // The suffix search works below the plugin folder too, and the result keeps its
        // sub-folder: app/main becomes app/main.cjs.
        QTest::newRow("in a sub-folder") << "app/main" << QStringList{"app/main.cjs"} << "app/main.cjs"
                                         << int(K::Script);
    }
    void theCodeFileIsFoundBySuffix()
    {
        QFETCH(QString, codePath);
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QFETCH(int, kind);
        QTemporaryDir folder;
        for (const QString &file : files)
            KXTest::writeFile(folder.filePath(file), "x");
        const PluginManifestCheck::CodeChoice choice =
            PluginManifestCheck::chooseCode({{QStringLiteral("CodePath"), codePath}}, folder.path());
        QCOMPARE(choice.relativePath, found);
        // The kind is carried as an int so that the table column needs no registered meta type for
        // the enum.
        QCOMPARE(int(choice.kind), kind);
    }

    // A plugin that keeps crashing after it registered is started again, under a new UUID and
    // with a growing count each time, and stays stopped after the last allowed restart.
    void aCrashingPluginIsRestartedThenGivenUp()
    {
        // First wait and upper limit in milliseconds. With the normal values the full series of
        // restarts would take far longer than the timeout below allows.
        KXPluginManager::setRestartDelayForTesting(1, 4);
        const QString folder = install(QStringLiteral("installed/com.example.launchcrash.kxPlugin"));
        QSignalSpy launched(stage.manager, &KXPluginManager::pluginLaunched);
        QSignalSpy givenUp(stage.manager, &KXPluginManager::pluginGivenUp);
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        QList<int> counts;
        // The count is read while the launch signal is being delivered, because the entry under
        // that UUID is gone once the plugin has been restarted under the next one.
        connect(stage.manager, &KXPluginManager::pluginLaunched, this,
                [&](const QString &uuid) { counts.append(stage.manager->getPluginCode(uuid).restartCount); });
        KXTest::MessageLog log({QtCriticalMsg, QtWarningMsg});

        const QPair<QString, QJsonObject> loaded = stage.manager->loadPlugin(folder);
        QCOMPARE(loaded.first, QStringLiteral("com.example.launchcrash.kxPlugin"));
        QCOMPARE(loaded.second.value(QStringLiteral("Name")).toString(), QStringLiteral("Launch Crash"));
        QTRY_COMPARE_WITH_TIMEOUT(givenUp.count(), 1, 240000);

        // The first start is not a restart, so the launches number one more than maximumRestarts,
        // and the counts run from 0 up to maximumRestarts itself.
        QCOMPARE(launched.count(), KXPluginManager::maximumRestarts + 1);
        QList<int> expected;
        for (int i = 0; i <= KXPluginManager::maximumRestarts; ++i)
            expected.append(i);
        QCOMPARE(counts, expected);
        QSet<QString> uuids;
        for (const QList<QVariant> &call : launched)
            uuids.insert(call.at(0).toString());
        QCOMPARE(uuids.size(), KXPluginManager::maximumRestarts + 1);
        // Not every start is required to register before it crashes, so the only demand is that it
        // happened at least once.
        QVERIFY(registered.count() >= 1);
        QVERIFY(entriesOf(stage.manager, loaded.first).isEmpty());
        // The number 51 is written out here, while the checks above follow maximumRestarts.
        // Changing that constant means changing this text too.
        QVERIFY(
            log.has(QtWarningMsg, QStringLiteral("The plugin 'com.example.launchcrash.kxPlugin' stopped 51 times")));
        // The crashes are noted as such (the restarts come from the lost connections).
        QVERIFY(!log.lines(QtCriticalMsg)
                     .filter(QStringLiteral("The plugin 'com.example.launchcrash.kxPlugin' crashed: "))
                     .isEmpty());
        // Long past the few milliseconds a restart waits.
        QVERIFY(KXTest::passDelay(100));
        QCOMPARE(launched.count(), KXPluginManager::maximumRestarts + 1);

        // A fresh start counts from nothing again.
        stage.manager->loadPlugin(folder);
        // No wait is needed, since loadPlugin launches before it returns and the connected lambda
        // has already added the new count.
        QCOMPARE(counts.last(), 0);
    }

    // A program that ends before it registers is started again too; one that cannot be started
    // at all is not.
    void programsThatEndOrCannotStart_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("starts");
        // The shell script starts properly and then exits with code 3, so each start counts as a
        // loss and the series runs until the manager gives up.
        QTest::newRow("ends at once") << QByteArray("#!/bin/sh\nexit 3\n") << KXPluginManager::maximumRestarts + 1;
        QTest::newRow("not a program") << QByteArray("plain words\n") << 1;
    }
    void programsThatEndOrCannotStart()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, starts);
        KXPluginManager::setRestartDelayForTesting(1, 2);
        const QString folder = Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.ends.kxPlugin");
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"),
                          R"({"Name":"Ends","CodePathLin":"run","Actions":[{"UUID":"com.example.ends.a"}]})");
        KXTest::writeFile(folder + QStringLiteral("/run"), program, true);
        // These spies also show the difference between the rows: pluginLaunched is counted for a
        // start that fails too, which is why the second row expects 1 and not 0.
        QSignalSpy launched(stage.manager, &KXPluginManager::pluginLaunched);
        QSignalSpy givenUp(stage.manager, &KXPluginManager::pluginGivenUp);
        stage.manager->loadPlugin(folder);
        if (starts > 1)
            QTRY_COMPARE_WITH_TIMEOUT(givenUp.count(), 1, 120000);
        else {
            // It could not start (the manager has heard so); long past the few milliseconds a
            // restart would wait.
            QTRY_VERIFY([&] {
                // Either outcome shows that the failure has been handled: the entry has no process
                // any more, or it still has one that is not running. The entry itself must remain
                // in both cases.
                const QList<PluginCode> entries = entriesOf(stage.manager, QStringLiteral("com.example.ends.kxPlugin"));
                return entries.size() == 1
                       && (!entries.first().process || entries.first().process->state() == QProcess::NotRunning);
            }());
            QVERIFY(KXTest::passDelay(100));
        }
        QCOMPARE(launched.count(), starts);
        // A start that failed keeps its entry: nothing restarts it.
        QCOMPARE(entriesOf(stage.manager, QStringLiteral("com.example.ends.kxPlugin")).size(), starts > 1 ? 0 : 1);
    }

    // A built-in plugin with code names its folder as the start-up stage while it starts, and
    // clears the stage on every way out.
    void builtInPluginsMarkTheStartUpStage()
    {
        const QString builtIn = fixtures() + QStringLiteral("/builtin/plugins/com.brenwick.kexora.page.kxPlugin");
        // An existing folder with nothing in it, so loading has to stop early. It is paired with a
        // complete built-in plugin to cover both an early way out and the normal one.
        const QString empty = KXTest::homeDir() + QStringLiteral("/com.brenwick.kexora.system.monitor.kxPlugin");
        QVERIFY(QDir().mkpath(empty));
        for (const QString &folder : {empty, builtIn}) {
            // State and error text are given leftover values first. Without them the checks below
            // would pass even if loading never touched either one.
            Utilities::updateLoadingState(3);
            Utilities::updateLoadingErrorInfo(QStringLiteral("earlier"));
            stage.manager->LoadPrivatePlugin(folder);
            QCOMPARE(Utilities::getLoadingState(), 0);
            QCOMPARE(Utilities::getLoadingErrorInfo(), QString());
        }
        // The node plugin as a built-in one: listed by folder name and started.
        const QString copy = KXTest::homeDir() + QStringLiteral("/com.brenwick.kexora.system.monitor2.kxPlugin");
        copyFolder(fixtures() + QStringLiteral("/installed/com.example.launchnode.kxPlugin"), copy);
        QFile manifest(copy + QStringLiteral("/manifest.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QJsonObject object = QJsonDocument::fromJson(manifest.readAll()).object();
        manifest.close();
        object.insert(QStringLiteral("PrivateAPI"), true);
        KXTest::writeFile(copy + QStringLiteral("/manifest.json"), QJsonDocument(object).toJson());
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        stage.manager->LoadPrivatePlugin(copy);
        // The data is available under the folder name straight after loading, before the plugin
        // has registered.
        QVERIFY(stage.manager->getPrivatePluginData(QStringLiteral("com.brenwick.kexora.system.monitor2.kxPlugin"))
                    .value(QStringLiteral("PrivateAPI"))
                    .toBool());
        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 1, 30000);
        // Listed again (another device, another language): the running plugin is not started twice.
        QSignalSpy launched(stage.manager, &KXPluginManager::pluginLaunched);
        // The spy above was made after the first start, so it sees only launches caused by this
        // second call, and there must be none.
        stage.manager->LoadPrivatePlugin(copy);
        QCOMPARE(launched.count(), 0);
        QCOMPARE(entriesOf(stage.manager, QStringLiteral("com.brenwick.kexora.system.monitor2.kxPlugin")).size(), 1);
    }

    // The restart of a plugin whose folder went away stops it and starts nothing; an unknown
    // UUID changes nothing.
    void restartsNeedTheFolder()
    {
        const QString folder = install(QStringLiteral("installed/com.example.launchnode.kxPlugin"));
        QSignalSpy launched(stage.manager, &KXPluginManager::pluginLaunched);
        stage.manager->loadPlugin(folder);
        QCOMPARE(launched.count(), 1);
        const QString uuid = launched.first().first().toString();
        stage.manager->restartPlugin(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        // The list still holds exactly the one running plugin, so the unknown UUID neither stopped
        // it nor added an entry.
        QCOMPARE(stage.manager->getAllRegisterUUID(), QStringList{uuid});

        stage.manager->restartPlugin(uuid);
        QCOMPARE(launched.count(), 2);
        const QString second = launched.last().first().toString();
        QVERIFY(second != uuid);
        // A restart asked for by hand raises the count just like one that follows a crash.
        QCOMPARE(stage.manager->getPluginCode(second).restartCount, 1);
        // Looking up the old UUID yields an entry without a process, so callers holding on to a
        // UUID from before a restart find nothing running under it.
        QVERIFY(!stage.manager->getPluginCode(uuid).process);

        QVERIFY(QDir(folder).removeRecursively());
        // The running process is stopped even though nothing can replace it: the launch count
        // stays at 2 and no UUID is left.
        stage.manager->restartPlugin(second);
        QCOMPARE(launched.count(), 2);
        QVERIFY(stage.manager->getAllRegisterUUID().isEmpty());
    }

    // A program plugin runs its own code only: a path that leaves the folder, by "..", as an
    // absolute path or through a link, starts nothing and makes nothing executable.
    void codeOutsideThePluginFolderNeverRuns_data()
    {
        QTest::addColumn<QString>("codePath");
        QTest::addColumn<bool>("starts");
        QTest::newRow("inside") << "bin/plugin" << true;
        QTest::newRow("up and out") << "../outside/tool" << false;
        // "@outside" is only a marker. The absolute path depends on the plugins folder of the test
        // run, so the test itself puts the real path in.
        QTest::newRow("absolute") << "@outside" << false;
        QTest::newRow("link leaving the folder") << "bin/link" << false;
    }
    void codeOutsideThePluginFolderNeverRuns()
    {
        QFETCH(QString, codePath);
        QFETCH(bool, starts);
        const QString folder = install(QStringLiteral("installed/com.example.launchprogram.kxPlugin"));
        const QString outside = Utilities::getKexoraPluginsPath() + QStringLiteral("/outside/tool");
        KXTest::writeFile(outside, "#!/bin/sh\nexit 0\n");
        // By its name the link lies inside bin, so comparing path texts alone would accept it. It
        // is refused only if the link is followed before the check.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/bin/link")));
        if (codePath == QLatin1String("@outside"))
            codePath = outside;
        // Replaces the whole manifest that was installed. The plugin is still looked up by its
        // folder name below, so the new Name does not matter there.
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"),
                          QJsonDocument(
                              QJsonObject{{QStringLiteral("Name"), QStringLiteral("Confined")},
                                          {QStringLiteral("CodePathLin"), codePath},
                                          {QStringLiteral("Actions"),
                                           QJsonArray{QJsonObject{
                                               {QStringLiteral("UUID"), QStringLiteral("com.example.confined.a")}}}}})
                              .toJson());
        KXTest::MessageLog log({QtWarningMsg});
        stage.manager->loadPlugin(folder);
        // Refused code leaves no entry behind, unlike a program that was tried and failed to
        // start, which keeps its entry.
        QCOMPARE(entriesOf(stage.manager, QStringLiteral("com.example.launchprogram.kxPlugin")).size(), starts ? 1 : 0);
        // Starting a program gives its file the owner's execute bit, so a bit that is still clear
        // shows that the path was refused before that step.
        QVERIFY(!(QFileInfo(outside).permissions() & QFileDevice::ExeOwner));
        QCOMPARE(!log.lines(QtWarningMsg).filter(QStringLiteral("outside the plugin folder")).isEmpty(), !starts);
    }

    // A script plugin whose manifest says "enabled" or "disabled" for its debugging starts and
    // registers; the runtime gets the text only when it is one of its options. The note is
    // logged once, restarts included.
    void nodeDebugTextThatIsNoOptionIsLeftOut_data()
    {
        QTest::addColumn<QString>("debug");
        QTest::addColumn<bool>("noted");
        QTest::newRow("enabled") << "enabled" << true;
        QTest::newRow("disabled") << "disabled" << true;
        QTest::newRow("runtime option") << "--no-deprecation" << false;
    }
    void nodeDebugTextThatIsNoOptionIsLeftOut()
    {
        QFETCH(QString, debug);
        QFETCH(bool, noted);
        // The row name becomes part of the folder name with its spaces removed, so "runtime
        // option" gives com.example.debugruntimeoption.kxPlugin and each row has a plugin of its
        // own.
        const QString name =
            QStringLiteral("com.example.debug%1.kxPlugin").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
        const QString folder = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + name;
        copyFolder(fixtures() + QStringLiteral("/installed/com.example.launchnode.kxPlugin"), folder);
        QFile manifestFile(folder + QStringLiteral("/manifest.json"));
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
        manifestFile.close();
        // Node takes the first argument that is not an option as the script to run. A word such as
        // "enabled" placed before the script would therefore be run in its place, and the plugin
        // would never register.
        manifest.insert(QStringLiteral("Nodejs"), QJsonObject{{QStringLiteral("Debug"), debug}});
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        KXTest::MessageLog log({QtInfoMsg});
        QSignalSpy registered(stage.server, &KXPluginServer::sigRegisterPlugin);
        QSignalSpy printed(stage.server, &KXPluginServer::sigPrintLog);

        stage.manager->loadPlugin(folder);
        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 1, 30000);
        // The UUID comes from the first registration, so the restart acts on a plugin known to be
        // running. Waiting for the second registration makes sure that two starts have passed
        // before the notes are counted.
        stage.manager->restartPlugin(registered.first().first().toString());
        QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(launchReports(printed).contains(QStringLiteral("script")), 30000);
        // The script sees the same 8 registration arguments in each row. A real option such as
        // --no-deprecation is consumed by Node and does not appear among them.
        QCOMPARE(launchReports(printed).value(QStringLiteral("script")).value(QStringLiteral("argv")).toArray().size(),
                 8);
        QCOMPARE(log.lines(QtInfoMsg).filter(QStringLiteral("\"Debug\" is \"%1\"").arg(debug)).size(), noted ? 1 : 0);
    }

    // The monitor scans at its start and when woken, asks for no restart, and its release
    // ends the sleeping thread.
    void theMonitorScansUntilReleased()
    {
        // A QPointer turns null when its object is deleted, which lets the check after release()
        // see the deletion without touching freed memory.
        QPointer<MonitorPluginProgressTool> tool = MonitorPluginProgressTool::instance();
        QSignalSpy restarts(tool.data(), &MonitorPluginProgressTool::sigPluginProgressNeedToRestart);
        tool->startThread();
        // Starting a second time must not add a scan: the count is 1 after both calls and 2 after
        // the single wake-up.
        tool->startThread();
        QTRY_COMPARE(tool->scanCount(), 1);
        tool->onWakeupThread();
        QTRY_COMPARE(tool->scanCount(), 2);
        QVERIFY(tool->isRunning());
        MonitorPluginProgressTool::release();
        // Checked without waiting, so release() has to end the thread and delete the object before
        // it returns.
        QVERIFY(!tool);
        QCOMPARE(restarts.count(), 0);
        // Asking again after a release creates a working instance. It is released as well, so that
        // no thread outlives the test.
        QVERIFY(MonitorPluginProgressTool::instance() != nullptr);
        MonitorPluginProgressTool::release();
    }

    void restartDelaysGrowToAMinute_data()
    {
        QTest::addColumn<int>("restartCount");
        QTest::addColumn<int>("delay");
        // The wait doubles with each restart: 1000 times 2 to the power of the count. Count 5
        // gives 32000, while count 6 would give 64000 and is cut to 60000.
        QTest::newRow("first loss") << 0 << 1000;
        QTest::newRow("second") << 1 << 2000;
        QTest::newRow("sixth") << 5 << 32000;
        QTest::newRow("seventh") << 6 << 60000;
        // Doubling 1000 49 times goes far beyond what an int can hold, so this row checks that the
        // limit still applies there and the result does not wrap around.
        QTest::newRow("last") << 49 << 60000;
    }
    void restartDelaysGrowToAMinute()
    {
        QFETCH(int, restartCount);
        QFETCH(int, delay);
        QCOMPARE(KXPluginManager::restartDelayMs(restartCount), delay);
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header. Without it the meta-object code would be missing and the program would not
// link.
KX_TEST(TestPluginLaunch)
#include "tst_pluginlaunch.moc"
