// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

#include "kxlibrary/kxx11input.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QImage>
#include <QLayout>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSettings>

// A save that fails (a read-only profile folder, a full disk) is said in the window once,
// naming the folder and the reason; the old file stays as it was.
class TestFailedSaves : public QObject
{
    Q_OBJECT

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    // A folder of the data moved onto a small file system of its own, mounted in its place.
    static bool mountSmall(const QString &folder, const QString &keep)
    {
        return QDir().rename(folder, keep) && QDir().mkpath(folder)
               && run(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=1m,nr_inodes=400"), QStringLiteral("tmpfs"), folder})
               && run(QStringLiteral("cp"), {QStringLiteral("-a"), keep + QStringLiteral("/."), folder});
    }

    // Every byte and every file entry taken: neither a file nor a folder can be made there.
    static void fill(const QString &folder)
    {
        QProcess::execute(QStringLiteral("dd"),
                          {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + folder + QStringLiteral("/filler"),
                           QStringLiteral("bs=4k"), QStringLiteral("status=none")});
        QDir().mkpath(folder + QStringLiteral("/fillers"));
        for (int i = 0; i < 100000; ++i) {
            QFile entry(folder + QStringLiteral("/fillers/%1").arg(i));
            if (!entry.open(QIODevice::WriteOnly))
                break;
        }
    }

    // The disk fills up under the running program: a keypad plugged in then gets a new scene, and
    // a scene package handed over by a second start is imported, and both wait to be saved.
    // Empty when they wait, else what went otherwise.
    static QString letChangesWait(BlackBox::Run &run, const BlackBox::Home &home, const QStringList &folders,
                                  const QString &package)
    {
        for (const QString &folder : folders)
            fill(folder);
        const bool added = run.control({{QStringLiteral("cmd"), QStringLiteral("add")},
                                        {QStringLiteral("model"), QStringLiteral("Bajem90E")},
                                        {QStringLiteral("serial"), QStringLiteral("FULL0001")}})
                               .value(QStringLiteral("ok"))
                               .toBool();
        if (!added)
            return QStringLiteral("the keypad FULL0001 was not plugged in");
        if (!run.waitForLog(QStringLiteral("Told the user that changes could not be saved:"), 30000))
            return QStringLiteral("no failed save was told:\n") + run.log().right(3000);
        BlackBox::Run second(home, QString(), {package});
        if (!second.start() || !second.waitForExit(60000))
            return QStringLiteral("the second start with the package did not end");
        if (!run.waitForLog(QStringLiteral("could not be written and waits"), 30000))
            return QStringLiteral("the imported scene does not wait to be saved:\n") + run.log().right(3000);
        return QString();
    }

    // A home whose keypad PG000001 ran once, with a scene package waiting in its downloads, and
    // its profiles and settings on small file systems of their own (the logs stay): the start
    // of every full-disk run. Unmounted when it goes.
    struct SmallDataHome
    {
        BlackBox::Home home;
        const QString keypads = QStringLiteral("Bajem90E:PG000001");
        QString package;
        QStringList folders;
        QStringList mounted;

        ~SmallDataHome()
        {
            for (const QString &folder : std::as_const(mounted))
                run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
        }

        // Empty once ready, else what failed.
        QString prepare()
        {
            home.answerUsageQuestion();
            home.placeFixtureScene(QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile"));
            {
                BlackBox::Run first(home, keypads);
                if (!first.startAndWait())
                    return QStringLiteral("the first start did not come up");
                first.signal(SIGTERM);
                if (!first.waitForExit())
                    return QStringLiteral("the first start did not end");
            }
            package = home.path() + QStringLiteral("/downloads/Full.kexoraProfile");
            if (!QDir().mkpath(QFileInfo(package).path()) || !BlackBox::makeProfilePackage(package))
                return QStringLiteral("no scene package at ") + package;
            folders = QStringList{home.data(QStringLiteral("profiles")), home.data(QStringLiteral("config"))};
            for (const QString &folder : std::as_const(folders)) {
                if (!mountSmall(folder, folder + QStringLiteral(".kept")))
                    return QStringLiteral("no small file system at ") + folder;
                mounted << folder;
            }
            return QString();
        }
    };

    static void makeRoom(const QString &folder)
    {
        QFile::remove(folder + QStringLiteral("/filler"));
        QDir(folder + QStringLiteral("/fillers")).removeRecursively();
    }

    static QJsonObject manifestOf(const QString &folder)
    {
        return QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
    }

    // The main profiles on disk whose manifest holds the value.
    static QStringList profilesWith(const BlackBox::Home &home, const QString &key, const QString &value)
    {
        QStringList found;
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs)) {
            if (manifestOf(profiles.filePath(id)).value(key).toString() == value)
                found << id;
        }
        return found;
    }

    // What each change made while the disk was full left on disk: the new keypad's new profile
    // with its folders and manifest, its choice in the settings file and in the record beside
    // the profiles, and the imported package's profile. Empty when all of it is there.
    static QString missing(const BlackBox::Home &home, const QString &serial)
    {
        QStringList missing;
        QString chosen;
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        for (const QString &group : settings.childGroups()) {
            if (group.endsWith(serial + QStringLiteral("DeviceConfig")))
                chosen = settings.value(group + QStringLiteral("/kxProfileName")).toString();
        }
        const QStringList made = profilesWith(home, QStringLiteral("DeviceSerialNumber"), serial);
        if (made.size() != 1)
            missing << QStringLiteral("the profile of %1 (%2 found)").arg(serial).arg(made.size());
        else if (chosen != made.first())
            missing << QStringLiteral("the choice of %1 in the settings (\"%2\")").arg(serial, chosen);
        else if (!QFileInfo(home.data(QStringLiteral("profiles/") + chosen + QStringLiteral("/Images"))).isDir())
            missing << QStringLiteral("the Images folder of %1").arg(serial);
        const QJsonObject record = QJsonDocument::fromJson(
                                       KXTest::readFile(home.data(QStringLiteral("profiles/.profile-lists.json"))))
                                       .object();
        if (made.size() == 1 && !record.value(QStringLiteral("Profiles")).toObject().contains(made.first()))
            missing << QStringLiteral("%1 in the record beside the profiles").arg(serial);
        if (profilesWith(home, QStringLiteral("DeviceUUID"), QStringLiteral("Xustor338V3")).size() != 1)
            missing << QStringLiteral("the imported profile");
        return missing.join(QStringLiteral(", "));
    }

    static void click(const QPoint &at, int times = 1)
    {
        KXX11Input::movePointer(at.x(), at.y());
        for (int i = 0; i < times; ++i) {
            KXX11Input::sendButton(1, true);
            KXX11Input::sendButton(1, false);
        }
    }

    static void press(const char *key)
    {
        const quint32 keysym = KXX11Input::keysymFromName(QString::fromLatin1(key));
        KXX11Input::sendKeysym(keysym, true);
        KXX11Input::sendKeysym(keysym, false);
    }

    static QList<unsigned long> windowsTitled(const BlackBox::Run &run, const QString &title)
    {
        QList<unsigned long> found;
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (window.title == title)
                found << window.window;
        }
        return found;
    }

    // Where Qt lays these buttons of a box out on this desktop, left to right.
    static QList<QDialogButtonBox::StandardButton> leftToRight(QDialogButtonBox::StandardButtons buttons)
    {
        QDialogButtonBox box(buttons);
        box.resize(box.sizeHint());
        box.layout()->activate();
        QList<QAbstractButton *> shown = box.buttons();
        std::sort(shown.begin(), shown.end(), [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        QList<QDialogButtonBox::StandardButton> order;
        for (QAbstractButton *button : std::as_const(shown))
            order << box.standardButton(button);
        return order;
    }

    // A window as the user sees it on the screen: where it stands and the buttons drawn in it.
    struct Seen
    {
        QRect place;
        QImage picture;
        QList<QRect> buttons;
    };
    // Waits until the window stands above the program's other windows, drawn with that many
    // buttons (any number, with 0). What the screen shows at its place meanwhile may be another
    // window still: a window manager maps a window's frame after the window itself.
    static Seen seen(const BlackBox::Run &run, unsigned long window, int buttons = 0)
    {
        Seen seen;
        KXTest::waitFor([&] {
            const QList<X11TestWindow::Shown> shown = X11TestWindow::shownWindowsOf(long(run.pid()));
            if (shown.isEmpty() || shown.last().window != window)
                return false;
            seen.place = X11TestWindow::geometry(window);
            seen.picture = X11TestWindow::screen().copy(seen.place);
            seen.buttons = BlackBox::drawnButtons(seen.picture);
            const bool drawn = buttons ? seen.buttons.size() == buttons : !seen.buttons.isEmpty();
            return drawn && X11TestWindow::geometry(window) == seen.place;
        });
        return seen;
    }

    // The quit's box, read as the user reads it: its words drawn above its buttons, and each of
    // its buttons where Qt lays them out. Empty when so, else what the screen shows.
    static QString readable(const Seen &box, const QList<QDialogButtonBox::StandardButton> &order)
    {
        QStringList buttons;
        for (const QRect &button : box.buttons)
            buttons << BlackBox::placeText(button);
        const QString shown = QStringLiteral("the box at %1 shows %2 buttons (%3)")
                                  .arg(BlackBox::placeText(box.place))
                                  .arg(box.buttons.size())
                                  .arg(buttons.join(QStringLiteral(", ")));
        if (box.buttons.size() != order.size())
            return shown;
        const QRect words(0, 0, box.picture.width(), box.buttons.first().top());
        const int colours = BlackBox::coloursIn(box.picture, words);
        if (colours < 3)
            return shown + QStringLiteral(" and %1 colours above them, where its words stand").arg(colours);
        return QString();
    }

private slots:
    void aFailedSaveIsSaidOnce_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("said");
        QTest::newRow("read-only folder") << false << QStringLiteral("read-only");
        QTest::newRow("no space left") << true << QStringLiteral("no space left");
    }

    void aFailedSaveIsSaidOnce()
    {
        QFETCH(bool, full);
        QFETCH(QString, said);
        const bool root = ::geteuid() == 0;
        if (full && !root)
            QSKIP("a full disk is made with a small file system mounted for the test, which needs root");
        BlackBox::Home home;
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        home.placeFixtureScene(id);
        const QString folder = home.data(QStringLiteral("profiles/") + id);
        // Cut short with no backup: the start rebuilds it and has to save it.
        const QByteArray damaged = "{\"Actions\": {\"0,0\": {\"Na";
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), damaged);

        bool mounted = false;
        const auto cleanup = qScopeGuard([&] {
            if (mounted)
                run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (full) {
            // The folder's files on a small file system of its own, filled to the last byte.
            const QString keep = home.path() + QStringLiteral("/keep");
            QVERIFY(QDir().rename(folder, keep));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=256k"), QStringLiteral("tmpfs"), folder}));
            mounted = true;
            QVERIFY(run(QStringLiteral("cp"), {QStringLiteral("-a"), keep + QStringLiteral("/."), folder}));
            run(QStringLiteral("dd"),
                {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + folder + QStringLiteral("/filler"),
                 QStringLiteral("bs=4k")});
        } else if (root) {
            // Root writes whatever the modes say: a read-only mount of the folder on itself.
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, folder}));
            mounted = true;
            QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder}));
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        BlackBox::Run run(home, QStringLiteral("Bajem90E:PG000001"));
        QVERIFY(run.startAndWait());
        const QString told = QStringLiteral("Told the user that changes could not be saved:");
        QVERIFY2(run.waitForLog(told, 20000), qPrintable(run.log().right(3000)));
        const QString line = run.log().mid(run.log().indexOf(told)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.contains(folder) && line.contains(said), qPrintable(line));
        // The keypad's connection saves its claim on the profile too, and fails again.
        QVERIFY2(run.waitForLog(QStringLiteral("serial \"PG000001\""), 30000), qPrintable(run.log().right(3000)));
        QVERIFY(run.running());
        // Once, however many saves failed: counted over the whole run, up to the quit, which
        // names what still waits before the program ends (a second signal ends it).
        run.signal(SIGTERM);
        QVERIFY2(run.waitForLog(QStringLiteral("Told the user at quit that changes could not be saved"), 30000),
                 qPrintable(run.log().right(3000)));
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        QCOMPARE(run.count(told), 1);
        // Nothing half-written: the old file is as it was.
        QCOMPARE(KXTest::readFile(folder + QStringLiteral("/manifest.json")), damaged);
    }

    // The disk fills up while the program runs: a keypad plugged in then gets a new profile (its
    // folders, its manifest, the record beside the profiles and its choice in the settings
    // file), and a package is imported. Every one of these changes waits, in its order, and is
    // saved once there is room again: by the next change, or by the quit. A quit while they
    // still cannot be saved names them first.
    void changesOfEveryKindWaitForRoom_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("saved by the next change") << QStringLiteral("change");
        QTest::newRow("saved by the quit") << QStringLiteral("quit");
        QTest::newRow("still full at the quit") << QStringLiteral("full quit");
    }

    void changesOfEveryKindWaitForRoom()
    {
        QFETCH(QString, then);
        if (::geteuid() != 0)
            QSKIP("a full disk is made with small file systems mounted for the test, which needs root");
        SmallDataHome small;
        const QString ready = small.prepare();
        QVERIFY2(ready.isEmpty(), qPrintable(ready));
        BlackBox::Home &home = small.home;
        const QString &keypads = small.keypads;
        const QString &package = small.package;
        const QStringList &folders = small.folders;

        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        const QString waiting = letChangesWait(run, home, folders, package);
        QVERIFY2(waiting.isEmpty(), qPrintable(waiting));
        const QString saved = QStringLiteral("Every change that could not be saved is saved now");
        QVERIFY(!run.log().contains(saved));

        if (then == QLatin1String("full quit")) {
            run.signal(SIGTERM);
            const QString named = QStringLiteral("Told the user at quit that changes could not be saved");
            QVERIFY2(run.waitForLog(named, 30000), qPrintable(run.log().right(3000)));
            const QString line = run.log().mid(run.log().indexOf(named)).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(line.contains(QStringLiteral("no space left"))
                         && line.contains(QStringLiteral("KexoraConfig.plist"))
                         && line.contains(QStringLiteral(".profile-lists.json"))
                         && line.contains(QStringLiteral("Full.kexoraProfile")),
                     qPrintable(line));
            // The program waits for the user's answer; a second signal ends it.
            QVERIFY(run.running());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
            return;
        }

        for (const QString &folder : folders)
            makeRoom(folder);
        if (then == QLatin1String("change")) {
            QVERIFY(run.control({{QStringLiteral("cmd"), QStringLiteral("add")},
                                 {QStringLiteral("model"), QStringLiteral("Bajem90E")},
                                 {QStringLiteral("serial"), QStringLiteral("FULL0002")}})
                        .value(QStringLiteral("ok"))
                        .toBool());
            QVERIFY2(run.waitForLog(saved, 60000), qPrintable(run.log().right(3000)));
            // Said only once all of it is on disk.
            const QString left = missing(home, QStringLiteral("FULL0001"));
            QVERIFY2(left.isEmpty(), qPrintable(left));
            QTRY_VERIFY_WITH_TIMEOUT(missing(home, QStringLiteral("FULL0002")).isEmpty(), 30000);
            QVERIFY(run.running());
            return;
        }
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit(60000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(!run.log().contains(QStringLiteral("Told the user at quit")));
        const QString left = missing(home, QStringLiteral("FULL0001"));
        QVERIFY2(left.isEmpty(), qPrintable(left + QLatin1Char('\n') + run.log().right(3000)));
    }

    // A dialog of the window is open when the program is asked to quit with changes waiting on
    // a full disk (the image cropper, which runs a loop of its own, or the file picker before
    // it): the quit's box stands above it, drawn, and takes the user's answer by the pointer on
    // its buttons. Retry, once there is room, saves everything and ends the program; Cancel
    // (its button, Escape or its title bar's close) leaves it running with the dialog usable,
    // and a later quit asks again; "Quit without saving" ends it.
    void theQuitBoxIsAnsweredOverADialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("answer");
        QTest::newRow("image cropping, Retry") << QStringLiteral("Image cropping") << QStringLiteral("retry");
        QTest::newRow("file picker, Retry") << QStringLiteral("Select File") << QStringLiteral("retry");
        QTest::newRow("image cropping, Cancel") << QStringLiteral("Image cropping") << QStringLiteral("cancel");
        QTest::newRow("file picker, Cancel") << QStringLiteral("Select File") << QStringLiteral("cancel");
        QTest::newRow("image cropping, Escape") << QStringLiteral("Image cropping") << QStringLiteral("escape");
        QTest::newRow("image cropping, title bar's close")
            << QStringLiteral("Image cropping") << QStringLiteral("close");
        QTest::newRow("image cropping, quit without saving")
            << QStringLiteral("Image cropping") << QStringLiteral("discard");
    }

    void theQuitBoxIsAnsweredOverADialog()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, answer);
        if (::geteuid() != 0)
            QSKIP("a full disk is made with small file systems mounted for the test, which needs root");
        QVERIFY(X11TestWindow::displayAvailable());
        QVERIFY(KXX11Input::isAvailable());
        BlackBox::WindowManager manager;
        QVERIFY2(manager.start(), qPrintable(manager.output()));
        SmallDataHome small;
        const QString ready = small.prepare();
        QVERIFY2(ready.isEmpty(), qPrintable(ready));
        BlackBox::Home &home = small.home;
        const QString &keypads = small.keypads;
        const QString &package = small.package;
        const QStringList &folders = small.folders;
        const QString picture = home.path() + QStringLiteral("/downloads/picture.png");
        QImage drawn(240, 240, QImage::Format_RGB32);
        drawn.fill(Qt::darkCyan);
        QVERIFY(drawn.save(picture));


        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        QVERIFY(run.waitForPictures(QStringLiteral("PG000001")));
        unsigned long window = 0;
        QVERIFY(KXTest::waitFor([&] {
            window = BlackBox::mainWindowOf(run);
            return window && X11TestWindow::geometry(window).topLeft() != QPoint(0, 0);
        }));
        // The first key, then a double click on the picture of its action in the inspector below
        // the keys opens the file picker; the file chosen there opens the cropper.
        const QPoint origin = X11TestWindow::geometry(window).topLeft();
        const QRect well(origin + QPoint(322, 562), QSize(50, 50));
        const QImage empty = X11TestWindow::screen().copy(well);
        QVERIFY(!empty.isNull());
        click(origin + QPoint(332, 150));
        // The inspector shows the action's picture where there was none.
        QVERIFY(KXTest::waitFor([&] { return X11TestWindow::screen().copy(well) != empty; }));
        // A double click sent in one go is now and then taken as two single clicks: it is sent
        // again while no picker came (a picker that comes late is not clicked into).
        const auto pickerShown = [&] { return BlackBox::titlesShownBy(run).contains(QStringLiteral("Select File")); };
        QVERIFY2(KXTest::waitFor([&] {
                     if (pickerShown())
                         return true;
                     click(well.center(), 2);
                     return QTest::qWaitFor(pickerShown, 3000);
                 }),
                 qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))));
        if (dialog == QLatin1String("Image cropping")) {
            QVERIFY(KXX11Input::typeText(picture));
            // The picker's list of completions, when it shows, takes a Return of its own: Return
            // again while the picker stands and the cropper has not come.
            const auto cropperShown = [&] { return BlackBox::titlesShownBy(run).contains(dialog); };
            QVERIFY2(KXTest::waitFor([&] {
                         if (cropperShown())
                             return true;
                         if (pickerShown())
                             press("Return");
                         return QTest::qWaitFor(cropperShown, 3000);
                     }),
                     qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))));
        }
        const unsigned long open = BlackBox::windowTitled(run, dialog);
        QVERIFY(open);
        // The dialog as it stands in front, before the quit.
        const Seen opened = seen(run, open);
        QVERIFY2(!opened.buttons.isEmpty(), qPrintable(BlackBox::placeText(opened.place)));

        const QString waiting = letChangesWait(run, home, folders, package);
        QVERIFY2(waiting.isEmpty(), qPrintable(waiting));

        const QString title = QStringLiteral("Changes not saved");
        const QString named = QStringLiteral("Told the user at quit that changes could not be saved");
        // The quit's box: the window of that title that the quit brought up.
        const auto quitBox = [&](const QList<unsigned long> &before) {
            unsigned long box = 0;
            KXTest::waitFor([&] {
                for (const unsigned long shown : windowsTitled(run, title)) {
                    if (!before.contains(shown))
                        box = shown;
                }
                return box != 0;
            });
            return box;
        };
        const QList<QDialogButtonBox::StandardButton> order = leftToRight(
            QDialogButtonBox::Retry | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
        // The box read, then its button clicked where it is drawn.
        const auto answerBy = [&](unsigned long box, QDialogButtonBox::StandardButton button) {
            const Seen shown = seen(run, box, int(order.size()));
            const QString unread = readable(shown, order);
            if (unread.isEmpty())
                click(shown.place.topLeft() + shown.buttons.at(order.indexOf(button)).center());
            return unread;
        };
        QList<unsigned long> before = windowsTitled(run, title);
        run.signal(SIGTERM);
        QVERIFY2(run.waitForLog(named, 30000), qPrintable(run.log().right(3000)));
        unsigned long box = quitBox(before);
        QVERIFY2(box, qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))));

        if (answer == QLatin1String("discard")) {
            const QString unread = answerBy(box, QDialogButtonBox::Discard);
            QVERIFY2(unread.isEmpty(), qPrintable(unread));
            QVERIFY2(run.waitForExit(60000), qPrintable(run.log().right(3000)));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 0);
            QVERIFY(run.log().contains(QStringLiteral("Quitting without the changes that could not be saved")));
            return;
        }
        if (answer != QLatin1String("retry")) {
            if (answer == QLatin1String("cancel")) {
                const QString unread = answerBy(box, QDialogButtonBox::Cancel);
                QVERIFY2(unread.isEmpty(), qPrintable(unread));
            } else {
                const QString unread = readable(seen(run, box, int(order.size())), order);
                QVERIFY2(unread.isEmpty(), qPrintable(unread));
                if (answer == QLatin1String("escape"))
                    press("Escape");
                else
                    X11TestWindow::askToClose(box);
            }
            QVERIFY2(run.waitForLog(QStringLiteral("The quit was called off")), qPrintable(run.log().right(3000)));
            QVERIFY(KXTest::waitFor([&] { return !windowsTitled(run, title).contains(box); }));
            QVERIFY(run.running());
            // The dialog is still there, in front again, and takes the user's close as before the
            // quit: the cropper its own Cancel, its last button; the file picker its title bar's.
            QVERIFY(BlackBox::windowTitled(run, dialog));
            if (dialog == QLatin1String("Image cropping")) {
                const Seen cropper = seen(run, open, int(opened.buttons.size()));
                QVERIFY2(cropper.buttons == opened.buttons, qPrintable(BlackBox::placeText(cropper.place)));
                click(cropper.place.topLeft() + cropper.buttons.last().center());
            } else {
                X11TestWindow::askToClose(open);
            }
            QVERIFY2(KXTest::waitFor([&] { return !BlackBox::windowTitled(run, dialog); }),
                     qPrintable(BlackBox::titlesShownBy(run).join(QLatin1Char('|'))));
            QVERIFY(run.running());
            // A later quit asks again.
            before = windowsTitled(run, title);
            run.signal(SIGTERM);
            QVERIFY(KXTest::waitFor([&] { return run.count(named) == 2; }));
            box = quitBox(before);
            QVERIFY(box);
            QVERIFY(run.running());
        }
        for (const QString &folder : folders)
            makeRoom(folder);
        const QString unread = answerBy(box, QDialogButtonBox::Retry);
        QVERIFY2(unread.isEmpty(), qPrintable(unread));
        QVERIFY2(run.waitForExit(60000), qPrintable(run.log().right(3000)));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        const QString left = missing(home, QStringLiteral("FULL0001"));
        QVERIFY2(left.isEmpty(), qPrintable(left + QLatin1Char('\n') + run.log().right(3000)));
    }
};

KX_TEST(TestFailedSaves)
#include "tst_failedsaves.moc"
