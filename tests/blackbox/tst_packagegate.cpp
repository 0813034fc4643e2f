// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "packages.h"

// A plugin package handed to the running program by a second start, whose manifest asks for a
// newer application, is refused before anything installed is touched: the working plugin of
// the same folder stays as it was, and the refusal names the package and the versions.
class TestPackageGate : public QObject
{
    Q_OBJECT

    static QByteArray manifest(const QString &version, const QString &software)
    {
        QByteArray text =
            QStringLiteral(
                R"({"Name": "Packaged", "Version": "%1", "Author": "Kexora tests", "CodePath": "index.html", )"
                R"("SDKVersion": 2, "Actions": [{"UUID": "com.example.packaged.one", "Name": "One", "States": [{"Image": ""}]}])")
                .arg(version)
                .toUtf8();
        if (!software.isEmpty())
            text += QStringLiteral(R"(, "Software": {"MinimumVersion": "%1"})").arg(software).toUtf8();
        return text + "}";
    }

private slots:
    void aPluginForANewerApplicationLeavesTheWorkingOne()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString folder = QStringLiteral("plugins/com.example.packaged.kxPlugin/");
        home.write(folder + QStringLiteral("manifest.json"), manifest(QStringLiteral("1.0"), QString()));
        home.write(folder + QStringLiteral("index.html"), "<html></html>");
        const QString package = home.path() + QStringLiteral("/downloads/newer.kxplugin");
        QVERIFY(QDir().mkpath(QFileInfo(package).path()));
        const QString folderName = QStringLiteral("com.example.packaged.kxPlugin/");
        QVERIFY(BlackBox::makePackage(package,
                                      {folderName + QStringLiteral("manifest.json=")
                                           + QString::fromUtf8(manifest(QStringLiteral("2.0"), QStringLiteral("99.1"))),
                                       folderName + QStringLiteral("index.html=<html>new</html>")}));

        BlackBox::Run run(home, QStringLiteral("Bajem90E:GATE0001"));
        QVERIFY(run.startAndWait());
        BlackBox::Run second(home, QString(), {package});
        QVERIFY(second.start() && second.waitForExit(60000));
        const QString refused = QStringLiteral("Package refused: the package \"newer.kxplugin\" asks for version 99.1");
        QVERIFY2(run.waitForLog(refused, 30000), qPrintable(run.log().right(2000)));
        QCOMPARE(KXTest::readFile(home.data(folder + QStringLiteral("manifest.json"))),
                 manifest(QStringLiteral("1.0"), QString()));
        QCOMPARE(KXTest::readFile(home.data(folder + QStringLiteral("index.html"))), QByteArray("<html></html>"));
        QVERIFY(run.running());
    }

    // A bundle that unpacks but carries nothing where members are taken from (icon packs in
    // "icons", profiles in "profiles", plugins in "plugins") is refused by name, as damaged
    // or oversized packages are, instead of coming to nothing without a word.
    void aBundleWithNothingToInstallIsRefused()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QString folder = home.path() + QStringLiteral("/downloads/");
        QVERIFY(QDir().mkpath(folder));
        const QList<QPair<QString, QStringList>> bundles{
            {QStringLiteral("readme.kxbundle"), {QStringLiteral("icons/readme.txt=x")}},
            {QStringLiteral("top.kxbundle"), {QStringLiteral("set.kxicon=x"), QStringLiteral("set.kxplugin=x")}},
            {QStringLiteral("wrapped.kxbundle"), {QStringLiteral("set/icons/set.kxicon=x")}},
            {QStringLiteral("folders.kxbundle"),
             {QStringLiteral("icons/="), QStringLiteral("profiles/="), QStringLiteral("plugins/=")}},
            {QStringLiteral("unpacked.kxbundle"),
             {QStringLiteral("icons/Arrows.kxIconPack/manifest.json={\"Name\":\"Arrows\"}")}},
        };
        for (const auto &bundle : bundles)
            QVERIFY(BlackBox::makePackage(folder + bundle.first, bundle.second));

        BlackBox::Run run(home, QStringLiteral("Bajem90E:GATE0002"));
        QVERIFY(run.startAndWait());
        for (const auto &bundle : bundles) {
            BlackBox::Run second(home, QString(), {folder + bundle.first});
            QVERIFY(second.start() && second.waitForExit(60000));
            const QString refused =
                QStringLiteral("Package refused: the package \"%1\" holds nothing to install").arg(bundle.first);
            QVERIFY2(run.waitForLog(refused, 30000),
                     qPrintable(bundle.first + QLatin1Char('\n') + run.log().right(2000)));
        }
        QVERIFY(run.running());
    }
};

KX_TEST(TestPackageGate)
#include "tst_packagegate.moc"
