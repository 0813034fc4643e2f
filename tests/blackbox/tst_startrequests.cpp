// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "kxservicestandin.h"
#include "packages.h"
#include "x11testwindow.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <memory>

// A package or a kexora:// address given to a start that finds no instance running (the
// desktop opens files and addresses with the program that way) is opened by that start once
// its window is up, as a second start's would be: a package is installed, an address asks
// first, one question at a time with the start's own. A start that finds the instance quitting
// waits until it has ended and then does the same.
class TestStartRequests : public QObject
{
    Q_OBJECT

    // A keypad whose first connection asks nothing of its own.
    static QString keypads() { return QStringLiteral("Xamon49E:OPEN0001"); }

    // The profile package of the tests' profile ("Scene 1"), in the home's downloads.
    static QString profilePackage(const BlackBox::Home &home)
    {
        const QString package = home.path() + QStringLiteral("/downloads/Opened.kxprofile");
        if (!QDir().mkpath(QFileInfo(package).path()) || !BlackBox::makeProfilePackage(package))
            return QString();
        return package;
    }

    static bool hasProfileNamed(const BlackBox::Home &home, const QString &name)
    {
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs)) {
            const QJsonObject manifest = QJsonDocument::fromJson(
                                             KXTest::readFile(profiles.filePath(id + QStringLiteral("/manifest.json"))))
                                             .object();
            if (manifest.value(QLatin1String("Name")).toString() == name)
                return true;
        }
        return false;
    }

    static QString shownAndLog(const BlackBox::Run &run)
    {
        return BlackBox::titlesShownBy(run).join(QLatin1Char('|')) + QLatin1Char('\n') + run.log().right(3000);
    }

    // Whether the window of that title stands centred over the main window, once it has laid
    // its words out and taken its size.
    static bool waitUntilCentred(const BlackBox::Run &run, const QString &title, QString *places)
    {
        const bool centred = KXTest::waitFor(
            [&] {
                return BlackBox::centredOver(X11TestWindow::geometry(BlackBox::windowTitled(run, title)),
                                             X11TestWindow::geometry(BlackBox::mainWindowOf(run)));
            },
            10000);
        *places = QStringLiteral("%1 at %2, the window at %3")
                      .arg(title, BlackBox::placeText(X11TestWindow::geometry(BlackBox::windowTitled(run, title))),
                           BlackBox::placeText(X11TestWindow::geometry(BlackBox::mainWindowOf(run))));
        return centred;
    }

    // Whether the window of that title is the program's window in front.
    static bool inFront(const BlackBox::Run &run, const QString &title)
    {
        const QList<X11TestWindow::Shown> shown = X11TestWindow::shownWindowsOf(long(run.pid()));
        return !shown.isEmpty() && shown.last().title == title;
    }

    // A default scene of the test keypad's model (its folder in a language's default scenes), as
    // a user who shared it would hand it on.
    static QString defaultScenePackage(const BlackBox::Home &home, const QString &scene)
    {
        const QString package = home.path() + QStringLiteral("/downloads/Shared.kxprofile");
        const QString manifest = BlackBox::sourcePath(QStringLiteral("resources/defaultProfiles/Xamon49E/") + scene
                                                      + QStringLiteral("/manifest.json"));
        if (!QDir().mkpath(QFileInfo(package).path())
            || !BlackBox::makePackage(package, {QStringLiteral("manifest.json@") + manifest}))
            return QString();
        return package;
    }

    // The names of the keypad's scenes, as its scene list shows them, and the one it shows.
    static QStringList sceneNamesOf(const BlackBox::Home &home, const QString &serial)
    {
        QStringList names;
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs)) {
            const QJsonObject manifest = QJsonDocument::fromJson(
                                             KXTest::readFile(profiles.filePath(id + QStringLiteral("/manifest.json"))))
                                             .object();
            if (manifest.value(QLatin1String("DeviceSerialNumber")).toString() == serial)
                names << manifest.value(QLatin1String("Name")).toString();
        }
        names.sort();
        return names;
    }
    static QString chosenSceneName(const BlackBox::Home &home, const QString &model, const QString &serial)
    {
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        const QString id = settings.value(model + serial + QStringLiteral("DeviceConfig/kxProfileName")).toString();
        if (id.isEmpty())
            return QString();
        return QJsonDocument::fromJson(
                   KXTest::readFile(home.data(QStringLiteral("profiles/") + id + QStringLiteral("/manifest.json"))))
            .object()
            .value(QLatin1String("Name"))
            .toString();
    }

    // The titles of the notices the bell keeps, newest first.
    static QStringList noticeTitles(const BlackBox::Home &home)
    {
        QStringList titles;
        const QJsonArray notices = QJsonDocument::fromJson(
                                       KXTest::readFile(home.data(QStringLiteral("data/application_cache.json"))))
                                       .object()
                                       .value(QLatin1String("notifications"))
                                       .toArray();
        for (const QJsonValue &notice : notices)
            titles << notice.toObject().value(QLatin1String("title")).toString();
        return titles;
    }

    // An icon pack of one picture that names itself "Arrows".
    static QString iconPackage(const BlackBox::Home &home)
    {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString png = home.path() + QStringLiteral("/up.png");
        const QString package = home.path() + QStringLiteral("/downloads/arrows.kxicon");
        if (!picture.save(png) || !QDir().mkpath(QFileInfo(package).path())
            || !BlackBox::makePackage(
                package, {QStringLiteral("Arrows.kxIconPack/manifest.json={\"Name\":\"Arrows\"}"),
                          QStringLiteral("Arrows.kxIconPack/icons.json=[{\"path\":\"up.png\",\"name\":\"up\"}]"),
                          QStringLiteral("Arrows.kxIconPack/icons/up.png@") + png}))
            return QString();
        return package;
    }

    // Hands the arguments to the instance that runs, as a start that finds it does.
    static bool handOver(const BlackBox::Home &home, const QStringList &arguments)
    {
        BlackBox::Run second(home, QString(), arguments);
        return second.start() && second.waitForExit(60000) && second.exitCode() == 1;
    }
    static bool handOver(const BlackBox::Home &home, const QString &argument)
    {
        return handOver(home, QStringList{argument});
    }

    // A bundle of the icon pack "Arrows" (offeredBundle) for sale at the stand-in as product 31, with a filler
    // that does not pack: its download sends the first KiB and then a byte every half second
    // until `released` is set, then the rest at once.
    static bool offerBundle(const BlackBox::Home &home, KXServiceStandIn &service,
                            const std::shared_ptr<std::atomic_bool> &released)
    {
        const QString pack = iconPackage(home);
        const QString bundle = offeredBundle(home);
        if (pack.isEmpty()
            || !BlackBox::makePackage(bundle, {QStringLiteral("icons/arrows.kxicon@") + pack,
                                               QStringLiteral("filler.bin%65536")}))
            return false;
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(bundle);
        file.acceptRanges = "none";
        file.holdAfter = 1024;
        file.released = released;
        service.serveFile(QStringLiteral("/files/set.kxbundle"), file);
        service.addProduct({{QStringLiteral("id"), QStringLiteral("31")},
                            {QStringLiteral("name"), QStringLiteral("Arrows set")},
                            {QStringLiteral("version"), QStringLiteral("1.0")},
                            {QStringLiteral("download"), service.url(QStringLiteral("/files/set.kxbundle"))}});
        QSettings(home.settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        return true;
    }

    // The bundle as it is offered, which the user may also have downloaded by hand.
    static QString offeredBundle(const BlackBox::Home &home)
    {
        return home.path() + QStringLiteral("/downloads/set.kxbundle");
    }

    static QString arrowsPicture(const BlackBox::Home &home)
    {
        return home.data(QStringLiteral("icons/Arrows.kxIconPack/icons/up.png"));
    }

    // Where the program keeps the store requests it has not seen answered, and the products
    // they name.
    static QString heldFile(const BlackBox::Home &home)
    {
        return home.data(QStringLiteral("held-store-requests.json"));
    }
    static QStringList heldProducts(const BlackBox::Home &home)
    {
        QStringList products;
        const QJsonArray requests = QJsonDocument::fromJson(KXTest::readFile(heldFile(home)))
                                        .object()
                                        .value(QLatin1String("requests"))
                                        .toArray();
        for (const QJsonValue &request : requests)
            products << request.toObject().value(QLatin1String("productID")).toString();
        return products;
    }

    // The files of the home that hold the text as it is.
    static QStringList filesHolding(const BlackBox::Home &home, const QByteArray &text)
    {
        QStringList found;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (KXTest::readFile(file).contains(text))
                found << QDir(home.path()).relativeFilePath(file);
        }
        return found;
    }

private slots:
    void aPackageGivenToTheOnlyStartIsInstalled()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {package});
        QVERIFY(run.startAndWait());
        // The first start's question first.
        QVERIFY2(BlackBox::waitForWindow(run, QStringLiteral("Usage reports")), qPrintable(shownAndLog(run)));
        BlackBox::closeWindow(run, QStringLiteral("Usage reports"));
        QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")), qPrintable(run.log().right(3000)),
                                  60000);
        QVERIFY(run.log().contains(QStringLiteral("Request of this start:")));
        QVERIFY(run.running());
    }

    // A scene given to the very first start (the desktop opens it with a program that never ran)
    // comes once the start's own work is done, as a second start's would: after the keypad's
    // default scenes were made and the keypad chosen, and after the usage question. It is
    // named apart from the default scene of the same name as a copy, in the user's language,
    // and the keypad shows it.
    void aSceneGivenToTheFirstStartComesAfterTheDefaultScenes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("reports"); // the usage question's title
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("copy");
        QTest::newRow("English") << QStringLiteral("en_US.UTF-8") << QStringLiteral("Usage reports")
                                 << QStringLiteral("en/Windows Controller") << QStringLiteral("Desktop Controller")
                                 << QStringLiteral("Desktop Controller (copy)");
        QTest::newRow("Chinese") << QStringLiteral("zh_CN.UTF-8") << QStringLiteral("使用报告")
                                 << QStringLiteral("zh/音乐控制台") << QStringLiteral("音乐控制台")
                                 << QStringLiteral("音乐控制台的副本");
    }
    void aSceneGivenToTheFirstStartComesAfterTheDefaultScenes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, reports);
        QFETCH(QString, scene);
        QFETCH(QString, name);
        QFETCH(QString, copy);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = defaultScenePackage(home, scene);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {package});
        // The first start takes the desktop's language.
        run.environment().insert(QStringLiteral("LANG"), locale);
        run.environment().insert(QStringLiteral("LC_ALL"), locale);
        QVERIFY(run.startAndWait());
        QVERIFY2(BlackBox::waitForWindow(run, reports), qPrintable(shownAndLog(run)));
        QVERIFY2(!run.log().contains(QStringLiteral("Request of this start:")), qPrintable(run.log().right(3000)));
        BlackBox::closeWindow(run, reports);

        QTRY_VERIFY2_WITH_TIMEOUT(chosenSceneName(home, QStringLiteral("Xamon49E"), QStringLiteral("OPEN0001")) == copy,
                                  qPrintable(sceneNamesOf(home, QStringLiteral("OPEN0001")).join(QLatin1Char('|'))
                                             + QLatin1Char('\n') + run.log().right(3000)),
                                  60000);
        const QStringList scenes = sceneNamesOf(home, QStringLiteral("OPEN0001"));
        QCOMPARE(scenes.count(name), 1);
        QCOMPARE(scenes.count(copy), 1);
        QVERIFY(run.running());
    }

    // What a request given to the first start asks comes after the first start's question about
    // usage reports has been answered, never beside or under it, and stands centred over the
    // window as a second start's does. Closed without agreeing, an address installs nothing.
    void aRequestGivenToTheFirstStartAsksAfterTheUsageQuestion()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {QStringLiteral("kexora://") + package});
        QVERIFY(run.startAndWait());

        const QString address = QStringLiteral("Install from a link");
        const QString reports = QStringLiteral("Usage reports");
        QVERIFY2(BlackBox::waitForWindow(run, reports), qPrintable(shownAndLog(run)));
        QVERIFY2(!BlackBox::titlesShownBy(run).contains(address), qPrintable(shownAndLog(run)));
        BlackBox::closeWindow(run, reports);
        QVERIFY2(BlackBox::waitForWindow(run, address), qPrintable(shownAndLog(run)));
        QVERIFY2(!BlackBox::titlesShownBy(run).contains(reports), qPrintable(shownAndLog(run)));

        QString places;
        QVERIFY2(waitUntilCentred(run, address, &places), qPrintable(places));

        BlackBox::closeWindow(run, address);
        QVERIFY2(run.waitForLog(QStringLiteral("The user did not install")), qPrintable(run.log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        QVERIFY(run.running());
    }

    // A request a second start hands over while the first start's usage question is open waits
    // for the answer as the start's own does: nothing of it opens under the question; once the
    // question is answered it opens, in front, centred over the window.
    void aSecondStartsRequestWaitsForTheUsageQuestion()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads());
        QVERIFY(run.startAndWait());
        const QString reports = QStringLiteral("Usage reports");
        const QString address = QStringLiteral("Install from a link");
        QVERIFY2(BlackBox::waitForWindow(run, reports), qPrintable(shownAndLog(run)));

        QVERIFY(handOver(home, QStringLiteral("kexora://") + package));
        QVERIFY2(run.waitForLog(QStringLiteral("Request of another instance:")), qPrintable(run.log().right(3000)));
        QVERIFY2(!KXTest::waitFor([&] { return BlackBox::titlesShownBy(run).contains(address); }, 3000),
                 qPrintable(shownAndLog(run)));
        QVERIFY(BlackBox::titlesShownBy(run).contains(reports));

        BlackBox::closeWindow(run, reports);
        QVERIFY2(BlackBox::waitForWindow(run, address), qPrintable(shownAndLog(run)));
        QVERIFY2(KXTest::waitFor([&] { return inFront(run, address); }), qPrintable(shownAndLog(run)));
        QString places;
        QVERIFY2(waitUntilCentred(run, address, &places), qPrintable(places));
        BlackBox::closeWindow(run, address);
        QVERIFY2(run.waitForLog(QStringLiteral("The user did not install")), qPrintable(run.log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        QVERIFY(run.running());
    }

    // A file of an ending the program does not open, given to the start or handed over by a
    // second one, is told in the window with the endings the program opens; nothing else of it
    // happens.
    void aFileOfAnotherEndingIsTold_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("the start's own") << false;
        QTest::newRow("a second start's") << true;
    }

    void aFileOfAnotherEndingIsTold()
    {
        QFETCH(bool, handedOver);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString notes = home.path() + QStringLiteral("/downloads/notes.txt");
        KXTest::writeFile(notes, "a text, no package");
        BlackBox::Run run(home, keypads(), handedOver ? QStringList() : QStringList{notes});
        QVERIFY(run.startAndWait());
        if (handedOver)
            QVERIFY(handOver(home, notes));
        QVERIFY2(BlackBox::waitForWindow(run, QStringLiteral("Not installed")), qPrintable(shownAndLog(run)));
        const QString told = QStringLiteral("Package refused: the file \"notes.txt\" is of no kind the application "
                                            "opens (it opens ");
        QVERIFY2(run.log().contains(told), qPrintable(run.log().right(3000)));
        const QString endings = run.log().section(told, 1).section(QLatin1Char(')'), 0, 0);
        for (const char *ending :
             {".kxprofile", ".kexoraprofile", ".kxplugin", ".kxicon", ".kxaction", ".kxbundle", ".kxcap"})
            QVERIFY2(endings.split(QStringLiteral(", ")).contains(QLatin1String(ending)), qPrintable(endings));
        QVERIFY(run.running());
    }

    // An icon pack opened with the program, by the start itself or handed over by a second
    // start, is listed and told as one from the store: a notice the bell keeps.
    void anIconPackOpenedWithTheProgramIsTold_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("the start's own") << false;
        QTest::newRow("a second start's") << true;
    }

    void anIconPackOpenedWithTheProgramIsTold()
    {
        QFETCH(bool, handedOver);
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString package = iconPackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), handedOver ? QStringList() : QStringList{package});
        QVERIFY(run.startAndWait());
        if (handedOver)
            QVERIFY(handOver(home, package));
        const QString told = QStringLiteral("The icon pack “Arrows” has been installed.");
        QTRY_VERIFY2_WITH_TIMEOUT(noticeTitles(home).contains(told),
                                  qPrintable(noticeTitles(home).join(QLatin1Char('|')) + QLatin1Char('\n')
                                             + run.log().right(3000)),
                                  60000);
        QVERIFY(QFileInfo::exists(home.data(QStringLiteral("icons/Arrows.kxIconPack/icons/up.png"))));
        QVERIFY(run.running());
    }

    // A package that is not there when its turn comes (removed while the first start asked its
    // question, or a wrong path handed over) is told in the window as a package that cannot be
    // read is, in a box of its own, and nothing is installed.
    void aPackageThatIsGoneIsTold_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("the start's own scene, removed meanwhile") << false << QStringLiteral("Gone.kxprofile");
        QTest::newRow("the start's own icon pack, removed meanwhile") << false << QStringLiteral("gone.kxicon");
        QTest::newRow("a second start's scene") << true << QStringLiteral("Gone.kxprofile");
        QTest::newRow("a second start's plugin") << true << QStringLiteral("gone.kxplugin");
    }

    void aPackageThatIsGoneIsTold()
    {
        QFETCH(bool, handedOver);
        QFETCH(QString, fileName);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = home.path() + QStringLiteral("/downloads/") + fileName;
        const QString reports = QStringLiteral("Usage reports");
        const QString refused = QStringLiteral("Not installed");
        std::unique_ptr<BlackBox::Run> run;
        if (handedOver) {
            home.answerUsageQuestion();
            run = std::make_unique<BlackBox::Run>(home, keypads());
            QVERIFY(run->startAndWait());
            QVERIFY(handOver(home, package));
        } else {
            // Still there as the start begins; gone by the time its question is answered.
            QVERIFY(QDir().mkpath(QFileInfo(package).path()));
            QVERIFY(BlackBox::makeProfilePackage(package));
            run = std::make_unique<BlackBox::Run>(home, keypads(), QStringList{package});
            QVERIFY(run->startAndWait());
            QVERIFY2(BlackBox::waitForWindow(*run, reports), qPrintable(shownAndLog(*run)));
            QVERIFY(QFile::remove(package));
            BlackBox::closeWindow(*run, reports);
        }
        QVERIFY2(BlackBox::waitForWindow(*run, refused), qPrintable(shownAndLog(*run)));
        QVERIFY2(run->log().contains(QStringLiteral("Package refused: the package \"%1\" is not there").arg(fileName)),
                 qPrintable(run->log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        QVERIFY(run->running());
    }

    // A bundle that arrives while a box stands waits for the box's answer and is installed
    // then. One bought in the store keeps its file until then and the file goes once it has
    // been opened; a program that ends before the answer keeps the file, and its next start
    // installs the bundle and removes the file. One the user opens with the program stays theirs.
    void aBundleThatArrivesUnderABoxIsInstalledAfterIt_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::addColumn<bool>("endedFirst");
        QTest::newRow("bought, the box answered") << true << false;
        QTest::newRow("bought, the program ended first") << true << true;
        QTest::newRow("opened by a second start") << false << false;
    }

    void aBundleThatArrivesUnderABoxIsInstalledAfterIt()
    {
        QFETCH(bool, bought);
        QFETCH(bool, endedFirst);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        home.answerUsageQuestion();
        KXServiceStandIn service;
        const auto released = std::make_shared<std::atomic_bool>(false);
        QVERIFY(offerBundle(home, service, released));
        const QString bundle = bought ? home.data(QStringLiteral("bundles/set.kxbundle")) : offeredBundle(home);

        auto run = std::make_unique<BlackBox::Run>(home, keypads());
        QVERIFY(run->startAndWait());
        if (bought) {
            QVERIFY(handOver(home, QStringLiteral("kexora://store?event=getKexoraBundle&token=tk&productID=31")));
            QVERIFY2(run->waitForLog(QStringLiteral("startDownload getKexoraBundle 31")),
                     qPrintable(run->log().right(3000)));
        }
        // A box stands when the bundle comes.
        const QString notes = home.path() + QStringLiteral("/downloads/notes.txt");
        KXTest::writeFile(notes, "a text, no package");
        QVERIFY(handOver(home, notes));
        const QString refused = QStringLiteral("Not installed");
        QVERIFY2(BlackBox::waitForWindow(*run, refused), qPrintable(shownAndLog(*run)));
        *released = true;
        if (!bought)
            QVERIFY(handOver(home, bundle));
        const QString arrived = QStringLiteral("Request of another instance: ");
        QVERIFY2(KXTest::waitFor(
                     [&] { return run->log().section(arrived, -1).section(QLatin1Char('\n'), 0, 0).contains(bundle); },
                     60000),
                 qPrintable(run->log().right(3000)));
        // Waiting for the answer, with its file.
        QVERIFY(BlackBox::titlesShownBy(*run).contains(refused));
        QVERIFY2(QFileInfo::exists(bundle), qPrintable(run->log().right(3000)));
        QVERIFY(!QFileInfo::exists(arrowsPicture(home)));

        if (endedFirst) {
            run->signal(SIGTERM);
            QVERIFY(run->waitForExit(60000));
            QCOMPARE(run->exitStatus(), QProcess::NormalExit);
            QVERIFY(QFileInfo::exists(bundle));
            QVERIFY(!QFileInfo::exists(arrowsPicture(home)));
            run = std::make_unique<BlackBox::Run>(home, keypads());
            QVERIFY(run->startAndWait());
        } else {
            BlackBox::closeWindow(*run, refused);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(arrowsPicture(home)), qPrintable(shownAndLog(*run)), 60000);
        if (bought) {
            QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(bundle), qPrintable(run->log().right(3000)), 60000);
            QCOMPARE(home.find(QStringLiteral("bundles"), QRegularExpression(QStringLiteral("."))), QStringList());
        } else {
            QVERIFY(QFileInfo::exists(bundle));
        }
        QVERIFY(run->running());
    }

    // A bought bundle's store address handed over while the start's usage question stands is kept
    // beside the data, its token nowhere in the clear, until the content service has answered
    // it. A program killed before the answer (at once after the hand-over, under the question,
    // while the service is silent) leaves it to the next start, which asks the service once and
    // installs the bundle once; one killed after the download began leaves nothing to ask again.
    // Answered in the same run, at once or late, it is installed once. Nothing is left held, and
    // a later start asks nothing more.
    void aStoreAddressOutlivesTheProgram_data()
    {
        QTest::addColumn<QString>("killed"); // the point where the program is killed; empty: never
        QTest::addColumn<bool>("askedAgain");
        QTest::addColumn<bool>("late"); // the service answers only once the test lets it
        QTest::newRow("killed as the hand-over ends") << QStringLiteral("handed over") << true << false;
        QTest::newRow("killed under the question") << QStringLiteral("held") << true << false;
        QTest::newRow("killed while the service is silent") << QStringLiteral("asked") << true << true;
        QTest::newRow("killed once the download began") << QStringLiteral("downloading") << false << false;
        QTest::newRow("answered at once in the same run") << QString() << false << false;
        QTest::newRow("answered late in the same run") << QString() << false << true;
    }

    void aStoreAddressOutlivesTheProgram()
    {
        QFETCH(QString, killed);
        QFETCH(bool, askedAgain);
        QFETCH(bool, late);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        KXServiceStandIn service;
        const auto released = std::make_shared<std::atomic_bool>(killed != QLatin1String("downloading"));
        QVERIFY(offerBundle(home, service, released));
        // The service's answer about the product waits, while `answer` is not set.
        const auto answer = std::make_shared<std::atomic_bool>(!late);
        const QString productPath = QStringLiteral("/user/productInfo/get/31");
        const QJsonObject product{{QStringLiteral("id"), QStringLiteral("31")},
                                  {QStringLiteral("name"), QStringLiteral("Arrows set")},
                                  {QStringLiteral("version"), QStringLiteral("1.0")},
                                  {QStringLiteral("download"), service.url(QStringLiteral("/files/set.kxbundle"))}};
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), product}}).toJson();
        service.route("GET", productPath, [answer, body](const KXServiceStandIn::Request &) {
            while (!*answer)
                QThread::msleep(20);
            return KXServiceStandIn::Reply::with(200, body);
        });
        // Whatever ends, the stand-in's threads are let go.
        const auto letGo = qScopeGuard([answer, released] {
            *answer = true;
            *released = true;
        });
        const QString token = QStringLiteral("Vq83kTzLm0hXr2");
        const QString address = QStringLiteral("kexora://store?event=getKexoraBundle&token=%1&productID=31").arg(token);
        const QString reports = QStringLiteral("Usage reports");
        const QString leftOver = QStringLiteral("A store request the last run held");

        auto run = std::make_unique<BlackBox::Run>(home, keypads());
        QVERIFY(run->startAndWait());
        QVERIFY2(BlackBox::waitForWindow(*run, reports), qPrintable(shownAndLog(*run)));
        QVERIFY(handOver(home, address));
        if (killed != QLatin1String("handed over")) {
            QVERIFY2(KXTest::waitFor([&] { return heldProducts(home) == QStringList{QStringLiteral("31")}; }),
                     qPrintable(run->log().right(3000)));
            QCOMPARE(filesHolding(home, token.toUtf8()), QStringList());
            // Nothing of it is asked under the question.
            QVERIFY(service.requests("GET", productPath).isEmpty());
        }
        if (killed.isEmpty() || killed == QLatin1String("asked") || killed == QLatin1String("downloading")) {
            BlackBox::closeWindow(*run, reports);
            QVERIFY2(KXTest::waitFor([&] { return !service.requests("GET", productPath).isEmpty(); }, 60000),
                     qPrintable(run->log().right(3000)));
        }
        if (late) {
            // Asked, not answered: it stays held.
            QCOMPARE(heldProducts(home), QStringList{QStringLiteral("31")});
            if (killed.isEmpty())
                *answer = true;
        }
        if (killed == QLatin1String("downloading")) {
            QVERIFY2(run->waitForLog(QStringLiteral("startDownload getKexoraBundle 31")),
                     qPrintable(run->log().right(3000)));
            QVERIFY2(KXTest::waitFor([&] { return !QFileInfo::exists(heldFile(home)); }),
                     qPrintable(run->log().right(3000)));
        }

        if (!killed.isEmpty()) {
            run->signal(SIGKILL);
            QVERIFY(run->waitForExit(60000));
            QCOMPARE(run->exitStatus(), QProcess::CrashExit);
            QCOMPARE(QFileInfo::exists(heldFile(home)), askedAgain);
            QVERIFY(!QFileInfo::exists(arrowsPicture(home)));
            *answer = true;
            *released = true;
            service.clearRequests();
            // The next start asks nothing of its own.
            home.answerUsageQuestion();
            run = std::make_unique<BlackBox::Run>(home, keypads());
            QVERIFY(run->start());
            QVERIFY2(run->waitForLog(QStringLiteral("Run a.exec()."), 60000), qPrintable(run->log().right(3000)));
            QCOMPARE(run->log().contains(leftOver), askedAgain);
            if (!askedAgain) {
                QVERIFY(!QFileInfo::exists(heldFile(home)));
                QVERIFY(service.requests("GET", productPath).isEmpty());
                QVERIFY(run->running());
                return;
            }
        }
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(arrowsPicture(home)), qPrintable(shownAndLog(*run)), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(heldFile(home)), qPrintable(run->log().right(3000)), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            home.find(QStringLiteral("bundles"), QRegularExpression(QStringLiteral("\\.kxbundle$"))).isEmpty(),
            qPrintable(run->log().right(3000)), 60000);
        const QString installed = QStringLiteral("The icon pack “Arrows” has been installed.");
        QTRY_COMPARE_WITH_TIMEOUT(noticeTitles(home).count(installed), 1, 60000);
        QCOMPARE(service.requests("GET", productPath).size(), 1);
        QCOMPARE(filesHolding(home, token.toUtf8()), QStringList());

        // The next start has nothing more to ask.
        run->signal(SIGTERM);
        QVERIFY(run->waitForExit(60000));
        service.clearRequests();
        home.answerUsageQuestion();
        run = std::make_unique<BlackBox::Run>(home, keypads());
        QVERIFY(run->start());
        QVERIFY2(run->waitForLog(QStringLiteral("Run a.exec()."), 60000), qPrintable(run->log().right(3000)));
        QVERIFY2(!run->log().contains(leftOver), qPrintable(run->log().right(3000)));
        QVERIFY(!QFileInfo::exists(heldFile(home)));
        QVERIFY(service.requests("GET", productPath).isEmpty());
        QCOMPARE(noticeTitles(home).count(installed), 1);
        QVERIFY(run->running());
    }

    // A second start (the program started again, in the background or not, or with a scene
    // package) shows the window at once, also when it was closed to the tray while a box of the
    // start waits for its answer: the box comes back with the window, in front, centred over it,
    // and only what the start carries waits for the answer.
    void aSecondStartShowsTheWindowWhileABoxWaits_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("started again") << QString();
        QTest::newRow("in the background") << QStringLiteral("--RunInBackground");
        QTest::newRow("with a scene package") << QStringLiteral("package");
    }

    void aSecondStartShowsTheWindowWhileABoxWaits()
    {
        QFETCH(QString, arguments);
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        home.answerUsageQuestion();
        const bool withPackage = arguments == QLatin1String("package");
        if (withPackage) {
            arguments = profilePackage(home);
            QVERIFY(!arguments.isEmpty());
        }
        // Cut short: the sign-in in it is lost, and the start tells so in a box.
        home.write(QStringLiteral("secrets.json"), "{\n    \"account/token\": \"q3Jd8xKvT0");
        BlackBox::Run run(home, keypads());
        QVERIFY(run.startAndWait());
        const QString account = QStringLiteral("Account");
        QVERIFY2(BlackBox::waitForWindow(run, account), qPrintable(shownAndLog(run)));
        const unsigned long window = BlackBox::mainWindowOf(run);
        QVERIFY(window);
        X11TestWindow::askToClose(window);
        QVERIFY2(KXTest::waitFor(
                     [&] { return !BlackBox::mainWindowOf(run) && !BlackBox::titlesShownBy(run).contains(account); }),
                 qPrintable(shownAndLog(run)));

        QVERIFY(handOver(home, arguments.isEmpty() ? QStringList() : QStringList{arguments}));
        QVERIFY2(KXTest::waitFor([&] { return BlackBox::mainWindowOf(run) != 0; }), qPrintable(shownAndLog(run)));
        QVERIFY2(BlackBox::waitForWindow(run, account), qPrintable(shownAndLog(run)));
        QVERIFY2(KXTest::waitFor([&] { return inFront(run, account); }), qPrintable(shownAndLog(run)));
        QString places;
        QVERIFY2(waitUntilCentred(run, account, &places), qPrintable(places));
        // The scene waits for the answer.
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        BlackBox::closeWindow(run, account);
        QVERIFY(KXTest::waitFor([&] { return !BlackBox::titlesShownBy(run).contains(account); }));
        if (withPackage)
            QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")), qPrintable(shownAndLog(run)),
                                      60000);
        QVERIFY(BlackBox::mainWindowOf(run));
        QVERIFY(run.running());
    }

    // The instance is quitting and held where it stands (stopped) while the next start comes:
    // that start neither hands its package to the ending instance nor runs beside it; it waits,
    // and once the instance is gone it runs and installs the package itself.
    void aStartThatFindsTheInstanceQuittingWaitsAndOpensItsPackage()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString package = profilePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run first(home, keypads());
        QVERIFY(first.startAndWait());
        first.signal(SIGTERM);
        QVERIFY2(first.waitForLog(QStringLiteral("no more requests of other starts are taken")),
                 qPrintable(first.log().right(3000)));
        first.signal(SIGSTOP);
        const bool ending = BlackBox::processAlive(first.pid());

        BlackBox::Run second(home, keypads(), {package});
        QVERIFY(second.start());
        if (ending) {
            QVERIFY2(second.waitForLog(QStringLiteral("The previous instance is still ending; this start waits")),
                     qPrintable(second.log().right(3000)));
            QVERIFY(second.running());
            QVERIFY(!second.log().contains(QStringLiteral("Init app")));
            first.signal(SIGCONT);
        }
        QVERIFY(first.waitForExit(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.waitForLog(QStringLiteral("Init app - end"), 60000), qPrintable(second.log().right(3000)));
        QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")),
                                  qPrintable(second.log().right(3000)), 60000);
        QVERIFY(second.log().contains(QStringLiteral("Request of this start:")));
        QVERIFY(second.running());
    }
};

KX_TEST(TestStartRequests)
#include "tst_startrequests.moc"
