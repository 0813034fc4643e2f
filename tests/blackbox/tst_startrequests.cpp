// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"
#include "x11testwindow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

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

    static QStringList titlesShownBy(const BlackBox::Run &run)
    {
        QStringList titles;
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid())))
            titles << window.title;
        return titles;
    }

    static void close(const BlackBox::Run &run, const QString &title)
    {
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (window.title == title)
                X11TestWindow::askToClose(window.window);
        }
    }

    static bool waitForWindow(const BlackBox::Run &run, const QString &title)
    {
        return KXTest::waitFor([&] { return titlesShownBy(run).contains(title); }, 60000);
    }

    static QString shownAndLog(const BlackBox::Run &run)
    {
        return titlesShownBy(run).join(QLatin1Char('|')) + QLatin1Char('\n') + run.log().right(3000);
    }

    // Where a window of that title and the main window (the largest that is no dialog) lie.
    static QRect placeOf(const BlackBox::Run &run, const QString &title)
    {
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (window.title == title)
                return X11TestWindow::geometry(window.window);
        }
        return QRect();
    }
    static QRect mainWindowPlace(const BlackBox::Run &run)
    {
        QRect largest;
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            const QRect place = X11TestWindow::geometry(window.window);
            if (!window.dialog && place.width() * place.height() > largest.width() * largest.height())
                largest = place;
        }
        return largest;
    }

    // A default scene of the test keypad's model, as a user who shared it would hand it on.
    static QString defaultScenePackage(const BlackBox::Home &home)
    {
        const QString package = home.path() + QStringLiteral("/downloads/Shared.kxprofile");
        const QString manifest = BlackBox::sourcePath(
            QStringLiteral("resources/defaultProfiles/Xamon49E/en/Windows Controller/manifest.json"));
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

    // Hands the argument to the instance that runs, as a start that finds it does.
    static bool handOver(const BlackBox::Home &home, const QString &argument)
    {
        BlackBox::Run second(home, QString(), {argument});
        return second.start() && second.waitForExit(60000) && second.exitCode() == 1;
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
        QVERIFY2(waitForWindow(run, QStringLiteral("Usage reports")), qPrintable(shownAndLog(run)));
        close(run, QStringLiteral("Usage reports"));
        QTRY_VERIFY2_WITH_TIMEOUT(hasProfileNamed(home, QStringLiteral("Scene 1")), qPrintable(run.log().right(3000)),
                                  60000);
        QVERIFY(run.log().contains(QStringLiteral("Request of this start:")));
        QVERIFY(run.running());
    }

    // A scene given to the very first start (the desktop opens it with a program that never ran)
    // comes once the start's own work is done, as a second start's would: after the keypad's
    // default scenes were made and the keypad chosen, and after the usage question. It is
    // named apart from the default scene of the same name, and the keypad shows it.
    void aSceneGivenToTheFirstStartComesAfterTheDefaultScenes()
    {
        QVERIFY(X11TestWindow::displayAvailable());
        BlackBox::Home home;
        const QString package = defaultScenePackage(home);
        QVERIFY(!package.isEmpty());
        BlackBox::Run run(home, keypads(), {package});
        QVERIFY(run.startAndWait());
        const QString reports = QStringLiteral("Usage reports");
        QVERIFY2(waitForWindow(run, reports), qPrintable(shownAndLog(run)));
        QVERIFY2(!run.log().contains(QStringLiteral("Request of this start:")), qPrintable(run.log().right(3000)));
        close(run, reports);

        const QString copy = QStringLiteral("Desktop Controller (copy)");
        QTRY_VERIFY2_WITH_TIMEOUT(chosenSceneName(home, QStringLiteral("Xamon49E"), QStringLiteral("OPEN0001")) == copy,
                                  qPrintable(sceneNamesOf(home, QStringLiteral("OPEN0001")).join(QLatin1Char('|'))
                                             + QLatin1Char('\n') + run.log().right(3000)),
                                  60000);
        const QStringList scenes = sceneNamesOf(home, QStringLiteral("OPEN0001"));
        QCOMPARE(scenes.count(QStringLiteral("Desktop Controller")), 1);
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
        QVERIFY2(waitForWindow(run, reports), qPrintable(shownAndLog(run)));
        QVERIFY2(!titlesShownBy(run).contains(address), qPrintable(shownAndLog(run)));
        close(run, reports);
        QVERIFY2(waitForWindow(run, address), qPrintable(shownAndLog(run)));
        QVERIFY2(!titlesShownBy(run).contains(reports), qPrintable(shownAndLog(run)));

        // Centred, once it has laid its words out and taken its size.
        const QRect window = mainWindowPlace(run);
        QVERIFY(window.isValid());
        QVERIFY2(KXTest::waitFor(
                     [&] {
                         const QPoint off = placeOf(run, address).center() - window.center();
                         return qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2;
                     },
                     10000),
                 qPrintable(QStringLiteral("question at %1,%2 %3x%4, window at %5,%6 %7x%8")
                                .arg(placeOf(run, address).x())
                                .arg(placeOf(run, address).y())
                                .arg(placeOf(run, address).width())
                                .arg(placeOf(run, address).height())
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));

        close(run, address);
        QVERIFY2(run.waitForLog(QStringLiteral("The user did not install")), qPrintable(run.log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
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
            QVERIFY2(waitForWindow(*run, reports), qPrintable(shownAndLog(*run)));
            QVERIFY(QFile::remove(package));
            close(*run, reports);
        }
        QVERIFY2(waitForWindow(*run, refused), qPrintable(shownAndLog(*run)));
        QVERIFY2(run->log().contains(QStringLiteral("Package refused: the package \"%1\" is not there").arg(fileName)),
                 qPrintable(run->log().right(3000)));
        QVERIFY(!hasProfileNamed(home, QStringLiteral("Scene 1")));
        QVERIFY(run->running());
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
