// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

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
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        home.placeFixtureScene(id);
        const QString keypads = QStringLiteral("Bajem90E:PG000001");
        {
            BlackBox::Run first(home, keypads);
            QVERIFY(first.startAndWait());
            first.signal(SIGTERM);
            QVERIFY(first.waitForExit());
        }
        const QString package = home.path() + QStringLiteral("/downloads/Full.kexoraProfile");
        QVERIFY(QDir().mkpath(QFileInfo(package).path()));
        QVERIFY(BlackBox::makeProfilePackage(package));

        // The profiles and the settings on small file systems of their own; the logs stay.
        const QStringList folders{home.data(QStringLiteral("profiles")), home.data(QStringLiteral("config"))};
        QStringList mounted;
        const auto cleanup = qScopeGuard([&] {
            for (const QString &folder : std::as_const(mounted))
                run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
        });
        for (const QString &folder : folders) {
            QVERIFY(mountSmall(folder, folder + QStringLiteral(".kept")));
            mounted << folder;
        }

        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForControl());
        for (const QString &folder : folders)
            fill(folder);

        const QString told = QStringLiteral("Told the user that changes could not be saved:");
        QVERIFY(run.control({{QStringLiteral("cmd"), QStringLiteral("add")},
                             {QStringLiteral("model"), QStringLiteral("Bajem90E")},
                             {QStringLiteral("serial"), QStringLiteral("FULL0001")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY2(run.waitForLog(told, 30000), qPrintable(run.log().right(3000)));
        BlackBox::Run second(home, QString(), {package});
        QVERIFY(second.start() && second.waitForExit(60000));
        QVERIFY2(run.waitForLog(QStringLiteral("could not be written and waits"), 30000),
                 qPrintable(run.log().right(3000)));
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
};

KX_TEST(TestFailedSaves)
#include "tst_failedsaves.moc"
