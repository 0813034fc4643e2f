// The store window's page in its web view against a stand-in store service: runs under xvfb (web engine).
#include "assembledwindow.h"
#include "clippedtext.h"

#include "kxservicestandin.h"
#include "kxwebpagetest.h"

#include "kxtestzip.h"
#include "pluginsupport.h"
#include "windowplace.h"

#include "app/kxapplication.h"
#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxtoolbarwidget.h"
#include "cefview/qtcefviewwidget.h"
#include "common/kxradiobutton.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>

// A user whose store service is set up opens the store from the toolbar: the page lists what the
// service offers. The page may reach that one service and no other address.
class TestStorePage : public QObject
{
    Q_OBJECT

    // The window hands the engine back (deletes it) when it quits.
    QPointer<QCefContext> context;

    // Runs the code in the store's page as it is now (the window makes its view anew when it
    // loads the store again, for instance when a keypad connects).
    static QVariant run(KXStore *store, const QString &code)
    {
        auto *view = store->findChild<QtCefViewWidget *>(QStringLiteral("KXStoreWebView"));
        return view ? KXWebPageTest::evaluate(view, code) : QVariant();
    }

    static void useService(const KXServiceStandIn &service)
    {
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(KXStore::storeServiceKey(), service.baseUrl());
    }

    // The store as a user opens it: the toolbar's button of a window with a keypad.
    static KXStore *openStore(Assembled::Window &window)
    {
        if (!window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("STO00001")))
            return nullptr;
        QPushButton *storeButton = window->toolbar()->storeButton();
        if (!storeButton || !KXTest::waitFor([storeButton] { return storeButton->isVisible(); }, 10000))
            return nullptr;
        storeButton->click();
        return window->storeWindow();
    }

    // The store opened, once its page lists the service's `offered` items.
    static KXStore *openStoreListing(Assembled::Window &window, int offered)
    {
        KXStore *store = openStore(window);
        const auto listed = [store] {
            return run(store, QStringLiteral("document.querySelectorAll('#items li button').length")).toInt();
        };
        return store && KXTest::waitFor([&] { return listed() == offered; }, 30000) ? store : nullptr;
    }

    // A plugin package packed by Python's own archiver: `folder` with the manifest and a page, and
    // 24 MB beside them that are `filler`: "random" (they do not pack), "zeros" (they pack into
    // almost nothing) or nothing at all. Empty when it could not be made.
    static QByteArray pluginPackage(const QString &folder, const QString &manifest, const QString &filler)
    {
        QTemporaryDir work;
        const QString archive = work.filePath(QStringLiteral("package.zip"));
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral(
                          "import os, sys, zipfile\n"
                          "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                          "z.writestr(sys.argv[2] + '/manifest.json', sys.argv[3])\n"
                          "z.writestr(sys.argv[2] + '/index.html', '<html></html>')\n"
                          "if sys.argv[4]:\n"
                          "    filler = os.urandom(24 << 20) if sys.argv[4] == 'random' else bytes(24 << 20)\n"
                          "    z.writestr(sys.argv[2] + '/sounds.bin', filler)\n"
                          "z.close()\n"),
                      archive, folder, manifest, filler});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            return QByteArray();
        return KXTest::readFile(archive);
    }

    // The configured store service offers one plugin, "Weather Keys", as the package given.
    static void offerWeatherKeys(KXServiceStandIn &service, const QByteArray &package)
    {
        service.route(
            "GET", QStringLiteral("/store/items.json"),
            KXServiceStandIn::Reply::with(
                200, R"([{"kind":"plugins","title":"Weather Keys","url":"/files/com.example.weather.kxPlugin.zip"}])"));
        KXServiceStandIn::File file;
        file.content = package;
        service.serveFile(QStringLiteral("/files/com.example.weather.kxPlugin.zip"), file);
        useService(service);
    }

    // The page's row of an item of a list ("items" or "installed") as a script expression.
    static QString row(const QString &list, const QString &title)
    {
        return QStringLiteral("[...document.querySelectorAll('#%1 li')].find(li => li.textContent.includes('%2'))")
            .arg(list, title);
    }

    // A scene package as the profile editor exports one: the manifest at its root.
    static QByteArray scenePackage(const QString &name)
    {
        QTemporaryDir work;
        const QString archive = work.filePath(QStringLiteral("scene.zip"));
        const QJsonObject manifest{{QStringLiteral("Actions"), QJsonObject()},
                                   {QStringLiteral("DeviceUUID"), QStringLiteral("Xamon49E")},
                                   {QStringLiteral("Name"), name},
                                   {QStringLiteral("Version"), QStringLiteral("1.0")}};
        if (!KXTest::makeZip(archive, {{QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson()}}))
            return QByteArray();
        return KXTest::readFile(archive);
    }

    // The names of the scenes the profile panel lists.
    static QStringList listedScenes(Assembled::Window &window)
    {
        QStringList names;
        for (KXRadioButton *button : window->profilePanel()->findChildren<KXRadioButton *>()) {
            if (button->isVisible())
                names << button->text();
        }
        return names;
    }

private slots:
    void initTestCase() { context = KXWebPageTest::startWebEngine(); }
    void cleanupTestCase() { delete context.data(); }

    void theStoreListsWhatTheServiceOffers()
    {
        Assembled::prepare();
        KXServiceStandIn service;
        service.route("GET", QStringLiteral("/store/items.json"),
                      KXServiceStandIn::Reply::with(
                          200,
                          R"([{"kind":"plugins","title":"Weather Keys","url":"/files/com.example.weather.kxPlugin.zip"},
                                                             {"kind":"icons","title":"Neon Icons","url":"/files/neon.kxicon"}])"));
        KXServiceStandIn elsewhere;
        elsewhere.route("GET", QStringLiteral("/probe"), KXServiceStandIn::Reply::with(200, "{}"));
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(KXStore::storeServiceKey(), service.baseUrl());
        }
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("STO00001")));
        QPushButton *storeButton = window->toolbar()->storeButton();
        QVERIFY(storeButton);
        QTRY_VERIFY(storeButton->isVisible());
        storeButton->click();
        KXStore *store = window->storeWindow();
        QVERIFY(store);

        // The offered items are listed, each with its install button; no notice of a silent service.
        QTRY_COMPARE_WITH_TIMEOUT(
            run(store, QStringLiteral("document.querySelectorAll('#items li button').length")).toInt(), 2, 30000);
        const QString titles = run(store, QStringLiteral("document.getElementById('items').textContent")).toString();
        QVERIFY2(titles.contains(QStringLiteral("Weather Keys")) && titles.contains(QStringLiteral("Neon Icons")),
                 qPrintable(titles));
        QCOMPARE(service.requests("GET", QStringLiteral("/store/items.json")).size(), 1);

        // Any other address stays out of reach of the page.
        run(store, QStringLiteral("window.probe = 'waiting'; fetch('%1').then(() => window.probe = 'reached')"
                                  ".catch(() => window.probe = 'blocked')")
                       .arg(elsewhere.url(QStringLiteral("/probe"))));
        QTRY_COMPARE_WITH_TIMEOUT(run(store, QStringLiteral("window.probe")).toString(), QStringLiteral("blocked"),
                                  15000);
        QVERIFY(elsewhere.requests().isEmpty());

        // An install from the page goes through the package gate: a damaged package is refused,
        // named in the window, and nothing of it is installed.
        KXServiceStandIn::File damaged;
        damaged.content = QByteArray("this is no archive at all");
        service.serveFile(QStringLiteral("/files/com.example.weather.kxPlugin.zip"), damaged);
        const QStringList pluginsBefore =
            QDir(Utilities::getKexoraPluginsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelectorAll('#items li button')[0].click()"));
        auto refusal = [&] {
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning && request.text.contains(QStringLiteral("weather")))
                    return request.text;
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!refusal().isEmpty(), 30000);
        QVERIFY(!service.requests("GET", QStringLiteral("/files/com.example.weather.kxPlugin.zip")).isEmpty());
        QCOMPARE(QDir(Utilities::getKexoraPluginsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), pluginsBefore);

        // A file that is no archive at all is refused too, not recorded as installed.
        KXServiceStandIn::File loose;
        loose.content = QByteArray("a loose file");
        service.serveFile(QStringLiteral("/files/neon.kxicon"), loose);
        UiPrompts::Script iconPrompts;
        iconPrompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        // The page lists its items anew after the failed install: the click waits for the list.
        auto iconAsked = [&] {
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked()) {
                if (request.kind == UiPrompts::Kind::Question && request.text.contains(QStringLiteral("Neon Icons")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!iconAsked())
                    run(store,
                        QStringLiteral(
                            "var b = document.querySelectorAll('#items li button'); if (b.length == 2) b[1].click();"));
                return iconAsked();
            }(),
            30000);
        auto looseRefusal = [&] {
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning && request.text.contains(QStringLiteral("neon.kxicon")))
                    return true;
            }
            return false;
        };
        auto askedTexts = [&] {
            QStringList texts;
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked())
                texts << QString::number(int(request.kind)) + QLatin1Char(':') + request.text;
            return texts.join(QLatin1Char('|'));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(looseRefusal(), qPrintable(askedTexts()), 30000);
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraIconsPath() + QStringLiteral("/neon")));
    }

    // A download the store refuses (the service has no such file, or it is not the file the
    // store announced) says why: in a box, and in the page until the user has seen it, even
    // though the page lists the offer anew; the log names the item and the reason once.
    void aRefusedDownloadSaysWhyUntilSeen_data()
    {
        QTest::addColumn<bool>("served");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not on the service") << false << QStringLiteral("Not Found");
        QTest::newRow("not the announced file") << true << QStringLiteral("SHA-256");
    }
    void aRefusedDownloadSaysWhyUntilSeen()
    {
        QFETCH(bool, served);
        QFETCH(QString, reason);
        Assembled::prepare();
        KXServiceStandIn service;
        service.route("GET", QStringLiteral("/store/items.json"),
                      KXServiceStandIn::Reply::with(
                          200,
                          R"([{"kind":"plugins","title":"Weather Keys","url":"/files/com.example.weather.kxPlugin.zip",
                                                              "sha256":"0000000000000000000000000000000000000000000000000000000000000000"}])"));
        if (served) {
            KXServiceStandIn::File file;
            file.content = QByteArray("a package that is not the one announced");
            service.serveFile(QStringLiteral("/files/com.example.weather.kxPlugin.zip"), file);
        }
        useService(service);
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);
        run(store, QStringLiteral("document.querySelector('#items li').dataset.before = 'yes'"));

        Assembled::Log log;
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelector('#items li button').click()"));
        auto boxSays = [&] {
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning && request.text.contains(QStringLiteral("Weather Keys"))
                    && request.text.contains(reason))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(boxSays(), 30000);
        // The page has listed the offer again after the refusal, and still says why.
        QTRY_VERIFY_WITH_TIMEOUT(run(store, QStringLiteral("!!document.querySelector('#items li') && "
                                                           "!document.querySelector('#items li[data-before]')"))
                                     .toBool(),
                                 30000);
        const QString said = run(store, QStringLiteral("document.body.innerText")).toString();
        QVERIFY2(said.contains(reason), qPrintable(said));
        QCOMPARE(log.lines().filter(QStringLiteral("Weather Keys")).filter(reason).size(), 1);
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());

        // Once the user has seen it and put it away, it is gone.
        run(store, QStringLiteral("document.querySelector('#notices button').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(!run(store, QStringLiteral("document.body.innerText")).toString().contains(reason),
                                 10000);
    }

    // A package from the store that the gate refuses is said once in a box and logged once, the
    // line naming the store's item and the reason, whichever check (or the unpacker) refused it.
    void aRefusedPackageIsLoggedOnce_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("cannot be unpacked");
        QTest::newRow("without its folder")
            << QStringLiteral("other folder") << QStringLiteral("must hold the folder com.example.weather.kxPlugin");
        QTest::newRow("for a newer application") << QStringLiteral("newer") << QStringLiteral("asks for version 99.1");
        QTest::newRow("far larger unpacked") << QStringLiteral("compressed") << QStringLiteral("times its size");
    }
    void aRefusedPackageIsLoggedOnce()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, reason);
        Assembled::prepare();
        KXPluginManager::setLaunchingEnabledForTesting(false);
        const QString folder = QStringLiteral("com.example.weather.kxPlugin");
        const QString manifest =
            QStringLiteral(R"({"Name":"Weather","Version":"1.0","CodePath":"index.html","SDKVersion":2,"Actions":[],)"
                           R"("Software":{"MinimumVersion":"%1"}})")
                .arg(refusal == QLatin1String("newer") ? QStringLiteral("99.1") : QStringLiteral("1.0"));
        const QByteArray package =
            refusal == QLatin1String("damaged")
                ? QByteArray("this is no archive at all")
                : pluginPackage(refusal == QLatin1String("other folder") ? QStringLiteral("other.kxPlugin") : folder,
                                manifest, refusal == QLatin1String("compressed") ? QStringLiteral("zeros") : QString());
        QVERIFY(!package.isEmpty());
        KXServiceStandIn service;
        offerWeatherKeys(service, package);
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);

        KXTest::MessageLog log({QtWarningMsg, QtCriticalMsg});
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelector('#items li button').click()"));
        const auto boxes = [&] {
            QStringList said;
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning)
                    said << request.text;
            }
            return said;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!boxes().isEmpty(), 30000);
        // The page says it too: every road of the refusal has been taken by then.
        QTRY_VERIFY_WITH_TIMEOUT(run(store, QStringLiteral("document.querySelector('#notices .title')?.textContent"))
                                     .toString()
                                     .startsWith(QStringLiteral("Weather Keys: ")),
                                 30000);
        QCOMPARE(boxes().size(), 1);
        // Any thread's warning about the package counts: the unpacker's own as well.
        const QStringList logged = log.lines().filter(QStringLiteral("com.example.weather.kxPlugin.zip"));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(QStringLiteral("Weather Keys")) && logged.first().contains(reason),
                 qPrintable(logged.first()));
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + folder));
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());
        KXPluginManager::setLaunchingEnabledForTesting(true);
    }

    // A scene from the store is imported as a scene file the user opens: a new scene of its own
    // name beside one of the same name, listed at once, recorded and shown as installed, with no
    // package left behind. The window says which scene the item became and of which keypad, in
    // a tip and in the notices it keeps, and so does the page. In English every line the store
    // logs of it is English.
    void aSceneFromTheStoreBecomesAScene()
    {
        Assembled::prepare();
        KXServiceStandIn service;
        service.route("GET", QStringLiteral("/store/items.json"),
                      KXServiceStandIn::Reply::with(
                          200, R"([{"kind":"scenes","title":"Gaming Scene","url":"/files/Gaming.KXProfile"}])"));
        KXServiceStandIn::File file;
        file.content = scenePackage(QStringLiteral("Gaming"));
        QVERIFY(!file.content.isEmpty());
        service.serveFile(QStringLiteral("/files/Gaming.KXProfile"), file);
        useService(service);
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("STO00001"), QJsonObject(),
                                         {{QStringLiteral("Name"), QStringLiteral("Gaming")}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);
        QCOMPARE(listedScenes(window).filter(QStringLiteral("Gaming")), QStringList{QStringLiteral("Gaming")});

        Assembled::Log log;
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelector('#items li button').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(listedScenes(window).filter(QStringLiteral("Gaming")).size(), 2, 30000);
        // The new scene keeps its name apart from the one already there.
        const QStringList scenes = listedScenes(window).filter(QStringLiteral("Gaming"));
        QVERIFY2(scenes.contains(QStringLiteral("Gaming")) && scenes.at(0) != scenes.at(1),
                 qPrintable(scenes.join(QLatin1Char('|'))));
        const QString became = scenes.at(0) == QStringLiteral("Gaming") ? scenes.at(1) : scenes.at(0);
        const QString keypad = KXCoreConfiguration::getDeviceShownName(QStringLiteral("Xamon49E"),
                                                                       QStringLiteral("STO00001"));
        const QString said = QStringLiteral("It is the scene “%1” of %2.").arg(became, keypad);
        QTRY_VERIFY(window->animationTips()->isShown());
        QCOMPARE(window->animationTips()->firstTextLabel().text(), QStringLiteral("“Gaming Scene” is installed"));
        QCOMPARE(window->animationTips()->secondTextLabel().text(), said);
        QCOMPARE(ClippedText::inWindow(window->animationTips()), QStringList());
        QStringList kept;
        for (KXNotificationItem *notice : window->notificationCentre()->rows())
            kept << notice->titleLabel().text() + QLatin1Char('|') + notice->messageLabel().text();
        QCOMPARE(kept, QStringList{QStringLiteral("“Gaming Scene” is installed|") + said});
        window->notificationCentre()->showNotificationWidget();
        QTRY_VERIFY(window->notificationCentre()->isVisible());
        QCOMPARE(ClippedText::inWindow(window->notificationCentre()), QStringList());
        // The page in front of the window says it too, until the user puts it away.
        QTRY_COMPARE_WITH_TIMEOUT(
            run(store, QStringLiteral("document.querySelector('#notices .title')?.textContent")).toString(),
            QStringLiteral("Gaming Scene: ") + said, 30000);

        // Recorded with the scene's folder, and shown as installed: listed with its kind, and no
        // longer offered for installing.
        const QJsonArray records = KXStoreCacheHandler::getDownloadedStoreCacheData(QStringLiteral("scenes"),
                                                                                    QString());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Gaming Scene"));
        QVERIFY(QFileInfo::exists(records.at(0).toObject().value(QStringLiteral("localFile")).toString()
                                  + QStringLiteral("/manifest.json")));
        QTRY_VERIFY_WITH_TIMEOUT(run(store, row(QStringLiteral("installed"), QStringLiteral("Gaming Scene"))
                                                + QStringLiteral("?.textContent.includes('(scene)')"))
                                     .toBool(),
                                 30000);
        QTRY_COMPARE_WITH_TIMEOUT(run(store, row(QStringLiteral("items"), QStringLiteral("Gaming Scene"))
                                                 + QStringLiteral("?.querySelectorAll('button').length"))
                                      .toInt(),
                                  0, 30000);

        // No package lies about anywhere in the application data.
        QDirIterator it(Utilities::getAppDataLocation(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            QVERIFY2(!name.endsWith(QLatin1String(".KXProfile")) && !it.fileName().startsWith(QLatin1String(".store-")),
                     qPrintable(name));
        }
        const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        QCOMPARE(log.lines().filter(chinese), QStringList());
        QVERIFY(!log.lines().filter(QStringLiteral("Gaming Scene")).isEmpty());
    }

    // A plugin installed from the store is listed among the installed items as soon as it is
    // in place, without the page being opened again.
    void anInstalledPluginIsListedAtOnce()
    {
        Assembled::prepare();
        KXPluginManager::setLaunchingEnabledForTesting(false);
        // A plugin of some size, as plugins with their pictures and sounds are: it takes its
        // time to unpack, longer than the page takes to ask what is installed.
        const QByteArray package = pluginPackage(
            QStringLiteral("com.example.weather.kxPlugin"),
            QStringLiteral(
                R"({"Name":"Weather Keys","Version":"1.0","CodePath":"index.html","SDKVersion":2,"Actions":[]})"),
            QStringLiteral("random"));
        QVERIFY(!package.isEmpty());
        KXServiceStandIn service;
        offerWeatherKeys(service, package);
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);
        QSignalSpy loaded(store, &KXStore::sigLoadPlugin);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelector('#items li button').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(run(store, QStringLiteral("!!")
                                                + row(QStringLiteral("installed"), QStringLiteral("Weather Keys")))
                                     .toBool(),
                                 30000);
        KXPluginManager::setLaunchingEnabledForTesting(true);
    }

    // The store's page and a plugin file the user opens ask about the plugin alike: "Install the
    // plugin “…”", with what the file tells of it, as a question.
    void bothRoadsAskAboutAPluginAlike()
    {
        Assembled::prepare();
        KXPluginManager::setLaunchingEnabledForTesting(false);
        const QByteArray package = pluginPackage(
            QStringLiteral("com.example.weather.kxPlugin"),
            QStringLiteral(R"({"Name":"Weather Keys","Version":"1.0","Author":"Walker","CodePath":"index.html",)"
                           R"("SDKVersion":2,"Actions":[{"UUID":"com.example.weather.now","Name":"Now",)"
                           R"("States":[{}]}]})"),
            QString());
        QVERIFY(!package.isEmpty());
        KXServiceStandIn service;
        offerWeatherKeys(service, package);
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);
        const auto question = [](const UiPrompts::Script &prompts) {
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.kind == UiPrompts::Kind::Question)
                    return request.text;
            }
            return QString();
        };

        UiPrompts::Script storePrompts;
        storePrompts.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        run(store, QStringLiteral("document.querySelector('#items li button').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(!question(storePrompts).isEmpty(), 30000);
        const QString fromTheStore = question(storePrompts);

        const QString file = KXTest::homeDir() + QStringLiteral("/weather.kxPlugin");
        KXTest::writeFile(file, package);
        UiPrompts::Script filePrompts;
        filePrompts.then(UiPrompts::Answer::press(QMessageBox::No));
        Assembled::handOver(window, file);
        const auto asked = [&filePrompts] {
            QStringList texts;
            for (const UiPrompts::Request &request : filePrompts.asked())
                texts << request.text;
            return texts.join(QLatin1Char('|'));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(!question(filePrompts).isEmpty(), qPrintable(asked()), 30000);
        const QString fromTheFile = question(filePrompts);

        for (const QString &said : {fromTheStore, fromTheFile})
            QVERIFY2(said.startsWith(QStringLiteral("Install the plugin “Weather Keys”")) && said.endsWith(u'?'),
                     qPrintable(said));
        QVERIFY2(fromTheFile.contains(QStringLiteral("1.0")) && fromTheFile.contains(QStringLiteral("Walker")),
                 qPrintable(fromTheFile));
        // Neither answer installed anything.
        QVERIFY(
            !QFileInfo::exists(Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.weather.kxPlugin")));
        KXPluginManager::setLaunchingEnabledForTesting(true);
    }

    // The store opens centred on the window its button is in, titled as the store, and keeps
    // the place the user gives it when it is opened again.
    void theStoreOpensCentredOnTheWindow()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        // Away from the screen's corner, and large enough that the store centred on it stands
        // clear of the screen's edges.
        window->resize(900, 600);
        window->move(500, 300);
        QTRY_COMPARE(window->pos(), QPoint(500, 300));
        KXStore *store = openStore(window);
        QVERIFY(store);
        QTRY_VERIFY(store->isVisible());
        QVERIFY(KXTest::waitForExposed(store));
        QVERIFY2(WindowPlace::standsCentred(store, window.get()), qPrintable(WindowPlace::where(store)));
        QCOMPARE(store->windowTitle(),
                 LanguageUtilities::instance()->getTranslation(QStringLiteral("Store"), QString()));

        store->move(40, 30);
        QTRY_COMPARE(store->pos(), QPoint(40, 30));
        window->toolbar()->storeButton()->click();
        QVERIFY(KXTest::settle());
        QCOMPARE(store->pos(), QPoint(40, 30));
    }

    // What the store installed is listed once, under the name the store gave it and with its
    // uninstall, whatever its own manifest calls it and whether or not it calls itself built in;
    // built in are the plugins that ship with the program.
    void eachInstalledItemIsListedOnce()
    {
        Assembled::prepare();
        KXPluginManager::setLaunchingEnabledForTesting(false);
        // The folders and the record a store install leaves behind.
        const auto place = [](const QString &folder, const QJsonObject &manifest) {
            KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
            KXTest::writeFile(folder + QStringLiteral("/index.html"), "<html></html>");
        };
        const QString plugins = Utilities::getKexoraPluginsPath();
        place(plugins + QStringLiteral("/com.example.weather.kxPlugin"),
              {{QStringLiteral("Name"), QStringLiteral("Weather Station")},
               {QStringLiteral("Version"), QStringLiteral("1.0")},
               {QStringLiteral("CodePath"), QStringLiteral("index.html")},
               {QStringLiteral("SDKVersion"), 2},
               {QStringLiteral("Actions"), QJsonArray()}});
        place(plugins + QStringLiteral("/com.example.switcher.kxPlugin"),
              {{QStringLiteral("Name"), QStringLiteral("Scene Switcher")},
               {QStringLiteral("Version"), QStringLiteral("1.0")},
               {QStringLiteral("PrivateAPI"), true},
               {QStringLiteral("Actions"), QJsonArray()}});
        // Added by hand, though it calls itself built in.
        place(plugins + QStringLiteral("/com.example.handmade.kxPlugin"),
              {{QStringLiteral("Name"), QStringLiteral("Handmade Keys")},
               {QStringLiteral("Version"), QStringLiteral("1.0")},
               {QStringLiteral("PrivateAPI"), true},
               {QStringLiteral("Actions"), QJsonArray()}});
        place(Utilities::getKexoraIconsPath() + QStringLiteral("/neon.kxIconPack"),
              {{QStringLiteral("Name"), QStringLiteral("Neon Glow")}});
        const auto record = [](const QString &title, const QString &fileName, const QString &folder) {
            return QJsonObject{{QStringLiteral("title"), title},
                               {QStringLiteral("fileName"), fileName},
                               {QStringLiteral("localFile"), folder + QLatin1Char('/') + fileName},
                               {QStringLiteral("serverFile"),
                                QStringLiteral("http://127.0.0.1:9/files/") + fileName + QStringLiteral(".zip")},
                               {QStringLiteral("device"), QJsonArray{QStringLiteral("Xamon49E")}}};
        };
        const QJsonObject cache{
            {QStringLiteral("plugins"),
             QJsonArray{record(QStringLiteral("Weather Keys"), QStringLiteral("com.example.weather.kxPlugin"), plugins),
                        record(QStringLiteral("Live Scenes"), QStringLiteral("com.example.switcher.kxPlugin"),
                               plugins)}},
            {QStringLiteral("icons"), QJsonArray{record(QStringLiteral("Neon Icons"), QStringLiteral("neon.kxIconPack"),
                                                        Utilities::getKexoraIconsPath())}}};
        KXTest::writeFile(KXStoreCacheHandler::storeCacheFilePath(), QJsonDocument(cache).toJson());

        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStore(window);
        QVERIFY(store);
        const auto rows = [&] {
            return run(store, QStringLiteral("[...document.querySelectorAll('#installed li')].map(li => "
                                             "li.querySelector('.title')?.textContent + ' [' + "
                                             "[...li.querySelectorAll('button')].map(b => b.textContent).join() + ']')"
                                             ".join('|')"))
                .toString()
                .split(QLatin1Char('|'));
        };
        QTRY_VERIFY_WITH_TIMEOUT(!rows().filter(QStringLiteral("Neon")).isEmpty(), 30000);
        const QStringList listed = rows();
        const QString all = listed.join(QLatin1Char('|'));
        QCOMPARE(listed.filter(QStringLiteral("Weather")),
                 QStringList{QStringLiteral("Weather Keys (plugin) [Uninstall]")});
        QVERIFY2(listed.filter(QStringLiteral("Switcher")).isEmpty(), qPrintable(all));
        QCOMPARE(listed.filter(QStringLiteral("Live Scenes")),
                 QStringList{QStringLiteral("Live Scenes (plugin) [Uninstall]")});
        QCOMPARE(listed.filter(QStringLiteral("Neon")),
                 QStringList{QStringLiteral("Neon Icons (icon pack) [Uninstall]")});
        // Only the program's own plugins are built in; none has an uninstall.
        QVERIFY2(listed.contains(QStringLiteral("Browser (plugin, built in) []")), qPrintable(all));
        QCOMPARE(listed.filter(QStringLiteral("Handmade")), QStringList{QStringLiteral("Handmade Keys (plugin) []")});
        KXPluginManager::setLaunchingEnabledForTesting(true);
    }

    // Another program holds the store's usual port: the store listens on another one, and the
    // page, told of it once it listens, connects and lists the offer. A page whose connection
    // closes connects again.
    void theStoreConnectsWhenItsUsualPortIsTaken()
    {
        Assembled::prepare();
        QTcpServer other;
        // Either this one or another program holds the port now.
        other.listen(QHostAddress::LocalHost, KXStore::DefaultPort);
        KXServiceStandIn service;
        service.route("GET", QStringLiteral("/store/items.json"),
                      KXServiceStandIn::Reply::with(
                          200, R"([{"kind":"icons","title":"Neon Icons","url":"/files/neon.kxIconPack.zip"}])"));
        useService(service);
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        KXStore *store = openStoreListing(window, 1);
        QVERIFY(store);
        QVERIFY(store->getServerPort() != KXStore::DefaultPort);
        QCOMPARE(run(store, QStringLiteral("document.getElementById('status').textContent")).toString(),
                 QStringLiteral("Connected"));

        const qsizetype asked = service.requests("GET", QStringLiteral("/store/items.json")).size();
        run(store, QStringLiteral("socket.close()"));
        QTRY_VERIFY_WITH_TIMEOUT(service.requests("GET", QStringLiteral("/store/items.json")).size() > asked, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            run(store, QStringLiteral("document.getElementById('status').textContent")).toString(),
            QStringLiteral("Connected"), 30000);
    }
};

KX_TEST(TestStorePage)
#include "tst_storepage.moc"
