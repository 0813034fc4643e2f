// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

#include <QDirIterator>

// Packages handed to the running program are measured from the archive's directory before
// anything is unpacked: one that would unpack to more than its kind allows, or to far more than
// it weighs, is refused with a message naming it and the sizes, and nothing of it is written.
class TestPackageLimits : public QObject
{
    Q_OBJECT

    static qint64 largestFile(const QString &folder)
    {
        qint64 largest = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            largest = qMax(largest, it.fileInfo().size());
        }
        return largest;
    }

private slots:
    void oversizedPackagesOfEveryKindAreRefused_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("filler");
        QTest::addColumn<QString>("said");
        // Random bytes: as large packed as unpacked; small limits for the sizes.
        QTest::newRow("larger than its kind allows") << QByteArray(
            "[PackageLimits]\nProfileMaxMB=4\nPluginMaxMB=4\nIconPackMaxMB=4\nActionMaxMB=4\nBundleMaxMB=4\n")
                                                     << QStringLiteral("filler.bin%") + QString::number(6 << 20)
                                                     << "would unpack to 6.0 MB, more than the 4.0 MB allowed";
        // Zero bytes: a tiny package that unpacks big; the default limits.
        QTest::newRow("far larger than it weighs")
            << QByteArray() << QStringLiteral("filler.bin#") + QString::number(40 << 20)
            << "more than the 100 times allowed";
    }

    void oversizedPackagesOfEveryKindAreRefused()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, filler);
        QFETCH(QString, said);
        BlackBox::Home home;
        home.answerUsageQuestion();
        if (!settings.isEmpty())
            home.write(QStringLiteral("config/KexoraConfig.plist"), settings);
        const QString folder = home.path() + QStringLiteral("/downloads/");
        QVERIFY(QDir().mkpath(folder));
        const QString profile = folder + QStringLiteral("p.kxprofile");
        QVERIFY(BlackBox::makeProfilePackage(profile, filler));
        const QString plugin = folder + QStringLiteral("p.kxplugin");
        QVERIFY(BlackBox::makePluginPackage(plugin, filler));
        const QString icons = folder + QStringLiteral("p.kxicon");
        QVERIFY(BlackBox::makePackage(icons, {QStringLiteral("Arrows.kxIconPack/manifest.json={\"Name\":\"Arrows\"}"),
                                              QStringLiteral("Arrows.kxIconPack/") + filler}));
        const QString action = folder + QStringLiteral("p.kxaction");
        QVERIFY(BlackBox::makePackage(action, {QStringLiteral("manifest.json={\"Name\":\"Site\"}"), filler}));
        const QString bundle = folder + QStringLiteral("p.kxbundle");
        QVERIFY(BlackBox::makePackage(bundle, {QStringLiteral("icons/readme.txt=x"), filler}));

        BlackBox::Run run(home, QStringLiteral("Bajem90E:LIMIT001"));
        QVERIFY(run.startAndWait());
        for (const QString &package : {profile, plugin, icons, action, bundle}) {
            BlackBox::Run second(home, QString(), {package});
            QVERIFY(second.start() && second.waitForExit(60000));
            const QString name = QFileInfo(package).fileName();
            const QString refused = QStringLiteral("Package refused: the package \"%1\"").arg(name);
            QVERIFY2(run.waitForLog(refused, 20000), qPrintable(name + QLatin1Char('\n') + run.log().right(2000)));
            // The sizes: what it weighs, what it would unpack to, and the limit it passes.
            const QString line = run.log().mid(run.log().indexOf(refused)).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(line.contains(said), qPrintable(line));
        }
        // Nothing of them was written: no file near their size anywhere in the data.
        QVERIFY2(largestFile(home.appData()) < (2 << 20), qPrintable(QString::number(largestFile(home.appData()))));
        QVERIFY(run.running());
    }
};

KX_TEST(TestPackageLimits)
#include "tst_packagelimits.moc"
