// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

// Nothing half done stays for good: a logout's SIGTERM in the middle of a profile import or a
// plugin installation winds the work up, and a start removes what an earlier run of ours left
// behind when it was killed (only names the program gives its own work).
class TestLeftovers : public QObject
{
    Q_OBJECT

    // Work of ours anywhere in the application data.
    static QStringList workLeft(const BlackBox::Home &home)
    {
        return home.find(
            QString(),
            QRegularExpression(QStringLiteral(
                "^(\\.kxunpack-.+|\\.kxwork-.+|\\.unpack-.+|\\.store-.+|tmp-[A-Za-z0-9]{6}|.+\\.kxProfile\\.zip)$")));
    }

    // Profile folders of the root that hold no manifest.
    static QStringList profilesWithoutManifest(const BlackBox::Home &home)
    {
        QStringList found;
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &name : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!QFileInfo::exists(profiles.filePath(name + QStringLiteral("/manifest.json"))))
                found << name;
        }
        return found;
    }

private slots:
    void aQuitInTheMiddleOfAnInstallationLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("profile import") << "profile";
        QTest::newRow("plugin installation, while it asks") << "plugin";
    }

    void aQuitInTheMiddleOfAnInstallationLeavesNothing()
    {
        QFETCH(QString, kind);
        BlackBox::Home home;
        home.answerUsageQuestion();
        BlackBox::Run run(home, QStringLiteral("Bajem90E:LEFT0001"));
        QVERIFY(run.startAndWait());
        // Random bytes do not compress: the package is large and takes its time to unpack.
        const QString package = home.path()
                                + (kind == QLatin1String("profile") ? QStringLiteral("/big.kxprofile")
                                                                    : QStringLiteral("/big.kxplugin"));
        const QString filler = QStringLiteral("filler.bin%") + QString::number(40 * 1000 * 1000);
        QVERIFY(kind == QLatin1String("profile") ? BlackBox::makeProfilePackage(package, filler)
                                                 : BlackBox::makePluginPackage(package, filler));
        BlackBox::Run second(home, QString(), {package});
        QVERIFY(second.start() && second.waitForExit(60000));
        QVERIFY(run.waitForLog(QStringLiteral("Request of another instance")));
        if (kind == QLatin1String("plugin")) {
            // The package is unpacked and the program asks whether to install it.
            QTRY_VERIFY(!home.find(QStringLiteral("plugins"),
                                   QRegularExpression(QStringLiteral("^com\\.example\\.packaged\\.kxPlugin$")))
                             .isEmpty());
            // Its question comes right after; the quit is to find it asking.
            QVERIFY(KXTest::passDelay(500));
        }
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit(30000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(run.log().contains(QStringLiteral("Quitting on signal 15")));
        // No unpacking folder, no half profile; the package copy of an import may wait for the
        // next start.
        QCOMPARE(home.find(QString(), QRegularExpression(QStringLiteral("^(\\.kxunpack-.+|tmp-[A-Za-z0-9]{6})$"))),
                 QStringList());
        QCOMPARE(profilesWithoutManifest(home), QStringList());
        QCOMPARE(home.find(QStringLiteral("plugins"), QRegularExpression(QStringLiteral("packaged"))), QStringList());

        BlackBox::Run next(home, QStringLiteral("Bajem90E:LEFT0001"));
        QVERIFY2(next.startAndWait(),
                 qPrintable(next.log().right(3000) + QString::fromUtf8(next.output().right(2000))));
        QCOMPARE(workLeft(home), QStringList());
        QVERIFY(QFileInfo::exists(package));
    }

    void aStartRemovesOnlyWhatAnEarlierRunLeftHalfDone()
    {
        BlackBox::Home home;
        // What runs that were killed leave behind...
        const QStringList leftovers{
            QStringLiteral(".kxwork-Ab12Cd/pack-123456/pack.zip"),
            QStringLiteral("profiles/.kxunpack-Q1w2E3/manifest.json"),
            QStringLiteral("profiles/5A5A5A5A-0000-4000-8000-00000000AAAA.kxProfile.zip"),
            QStringLiteral("plugins/tmp-Zx9Yw8/com.example.x.kxPlugin/manifest.json"),
            QStringLiteral("plugins/.store-4f6c1e0a-1d2b-4c3d-9e8f-0a1b2c3d4e5f/x.bin"),
            QStringLiteral("icons/.unpack-77aa88bb/unpacked/pack.json"),
        };
        for (const QString &path : leftovers)
            home.write(path, "half");
        QVERIFY(QDir().mkpath(home.data(QStringLiteral("profiles/6B6B6B6B-0000-4000-8000-00000000BBBB.kxProfile"))));
        // ...and what only looks a little like it, which is the user's.
        const QStringList kept{
            QStringLiteral("plugins/tmp-notes.txt"),
            QStringLiteral("plugins/tmp-longer-name/readme.txt"),
            QStringLiteral("plugins/com.example.mine.kxPlugin/tmp-Zx9Yw8/keep.txt"),
            QStringLiteral("profiles/my.kxProfile.zip.txt"),
            QStringLiteral("profiles/7C7C7C7C-0000-4000-8000-00000000CCCC.kxProfile/notes.txt"),
            QStringLiteral("icons/my-pack/.unpack-note"),
            QStringLiteral(".kxwork-note"),
        };
        for (const QString &path : kept)
            home.write(path, "mine");

        BlackBox::Run run(home, QStringLiteral("Bajem90E:LEFT0002"));
        QVERIFY(run.startAndWait());
        // The top entry of each goes whole.
        for (const QString &path : leftovers) {
            const QString top = path.section(QLatin1Char('/'), 0, path.startsWith(QLatin1Char('.')) ? 0 : 1);
            QVERIFY2(!QFileInfo::exists(home.data(top)), qPrintable(top));
        }
        QVERIFY(
            !QFileInfo::exists(home.data(QStringLiteral("profiles/6B6B6B6B-0000-4000-8000-00000000BBBB.kxProfile"))));
        for (const QString &path : kept)
            QVERIFY2(QFileInfo::exists(home.data(path)), qPrintable(path));
        QCOMPARE(run.count(QStringLiteral("Removed what an earlier run left half done")), 7);
    }
};

KX_TEST(TestLeftovers)
#include "tst_leftovers.moc"
