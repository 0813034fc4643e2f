#include "kxtestenv.h"
#include "kxtestzip.h"

#include "apptestsupport.h"

#include "app/kxapplication.h"
#include "app/kxstartup.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray actionManifest(const QString &name, const QString &controller)
{
    QJsonObject manifest{{"UUID", "com.brenwick.kexora.system.website"},
                         {"Name", name},
                         {"Controller", controller},
                         {"Settings", QJsonObject{{"path", "https://example.org"}}},
                         {"States", QJsonArray{QJsonObject{{"Title", name}}}}};
    return QJsonDocument(manifest).toJson();
}

QString copiedUuid(Kexora &window)
{
    const QList<QMimeData *> *records = window.copyRecordList();
    if (records->size() != 1)
        return QString();
    return records->first()->property("kxActionData").toJsonObject().value("UUID").toString();
}

} // namespace

// Requests from outside: a second start's arguments, a file the desktop opens with the
// program, an address of the program's scheme. Packages install by their suffix; the window
// comes to the front.
class TestRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    QTemporaryDir files;

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        window = std::make_unique<Kexora>();
        window->hide();
    }

    void cleanup()
    {
        window.reset();
        AppTest::resetSeams();
    }

    void packageKinds_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("kind");
        QTest::newRow("profile") << "/p/a.kxProfile" << int(Kexora::PackageKind::Profile);
        QTest::newRow("profile, long suffix") << "/p/a.KexoraProfile" << int(Kexora::PackageKind::Profile);
        QTest::newRow("plugin, upper case") << "/path/A.KXPLUGIN" << int(Kexora::PackageKind::Plugin);
        QTest::newRow("icon pack") << "/p/a.b.kxicon" << int(Kexora::PackageKind::IconPack);
        QTest::newRow("sister icon pack") << "/p/a.takivICON" << int(Kexora::PackageKind::SisterIconPack);
        QTest::newRow("action") << "/p/a.kxaction" << int(Kexora::PackageKind::ActionPackage);
        QTest::newRow("bundle") << "/p/a.kxbundle" << int(Kexora::PackageKind::Bundle);
        QTest::newRow("key-cap pack") << "/p/a.KXcap" << int(Kexora::PackageKind::KeycapPack);
        QTest::newRow("none") << "/p/a.zip" << int(Kexora::PackageKind::None);
        QTest::newRow("suffix inside") << "/p/a.kxbundle.txt" << int(Kexora::PackageKind::None);
    }

    void packageKinds()
    {
        QFETCH(QString, argument);
        QFETCH(int, kind);
        QCOMPARE(int(Kexora::packageKind(argument)), kind);
    }

    // What a start was given to open is a request (opened once the window is up); a restart
    // starts again with the rest, so the package or address is not opened twice.
    void startRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("request");
        QTest::addColumn<QStringList>("restart");
        const QString program = QStringLiteral("/usr/bin/kexora");
        QTest::newRow("package") << QStringList{program, "/home/a/b.kxprofile"} << true << QStringList{program};
        QTest::newRow("address") << QStringList{program, "kexora://open?event=login&token=t"} << true
                                 << QStringList{program};
        QTest::newRow("package and switch") << QStringList{program, "/a.kxplugin", "--RunInBackground"} << true
                                            << QStringList{program, "--RunInBackground"};
        QTest::newRow("plain start") << QStringList{program} << false << QStringList{program};
        QTest::newRow("in the background")
            << QStringList{program, "--RunInBackground"} << false << QStringList{program, "--RunInBackground"};
        // Told that it is not opened, and not again by the restart.
        QTest::newRow("unknown file") << QStringList{program, "/tmp/notes.txt"} << true << QStringList{program};
    }

    void startRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, request);
        QFETCH(QStringList, restart);
        QCOMPARE(Kexora::carriesRequest(arguments), request);
        QCOMPARE(Kexora::withoutRequest(arguments), restart);
    }

    // The second start's arguments arrive whole, ";" included; the older joined form still reads.
    void requestsDecode()
    {
        const QStringList arguments{"/usr/bin/kexora", "/home/a;b/c.kxprofile"};
        QCOMPARE(KXApplication::decodeRequest(QString::fromUtf8(KXApplication::encodeRequest(arguments))), arguments);
        QCOMPARE(KXApplication::decodeRequest("exe;/x.kxprofile"), QStringList({"exe", "/x.kxprofile"}));
        QCOMPARE(KXApplication::decodeRequest("[not json"), QStringList({"[not json"}));
    }

    void requestsWithoutPackageShowTheWindow_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("nothing after the separator") << "exe;";
        QTest::newRow("program only") << "/usr/bin/kexora";
        QTest::newRow("run in background") << "/usr/bin/kexora;--RunInBackground";
        QTest::newRow("unknown file") << "exe;/tmp/notes.txt";
    }

    void requestsWithoutPackageShowTheWindow()
    {
        QFETCH(QString, request);
        UiPrompts::Script prompts;
        QVERIFY(!window->isVisible());
        window->restoreWindow(request);
        QVERIFY(window->isVisible());
    }

    // An action package lands on the copy list, ready to paste on a key, and says so.
    void actionPackageIsCopied()
    {
        const QString package = files.filePath("Open site.kxaction");
        QVERIFY(KXTest::makeZip(package, {{"manifest.json", actionManifest("Open site", "Keypad")}}));
        QSignalSpy copied(window.get(), &Kexora::sigActionPackageCopied);
        window->restoreWindow("exe;" + package);
        QTRY_COMPARE(copied.count(), 1);
        QCOMPARE(copied.first().at(0).toString(), QString("Open site"));
        QCOMPARE(copied.first().at(1).toString(), QString("Keypad"));
        QCOMPARE(copiedUuid(*window), QString("com.brenwick.kexora.system.website"));
        QVERIFY(window->isVisible());
    }

    // A hostile archive leaves the copy list as it was.
    void hostileActionPackageIsRefused()
    {
        const QString package = files.filePath("evil.kxaction");
        QVERIFY(KXTest::makeZip(package,
                                {{"manifest.json", actionManifest("Evil", "Keypad")}, {"../../outside.txt", "x"}}));
        QSignalSpy copied(window.get(), &Kexora::sigActionPackageCopied);
        UiPrompts::Script prompts;
        window->restoreWindow("exe;" + package);
        // The refusal is told; by then nothing was copied.
        QTRY_VERIFY(!prompts.asked().isEmpty());
        QCOMPARE(copied.count(), 0);
        QVERIFY(window->copyRecordList()->isEmpty());
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + "/outside.txt"));
    }

    // A bundle installs its members: here an icon pack, unpacked into the icons folder. A path
    // holding ";" arrives whole in the array form.
    void bundleInstallsItsMembers()
    {
        QTemporaryDir work;
        const QString icon = work.filePath("pack.kxicon");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        QVERIFY(KXTest::makeZip(icon, {{"Arrows.kxIconPack/manifest.json", "{\"Name\":\"Arrows\"}"},
                                       {"Arrows.kxIconPack/icons.json", "[{\"path\":\"up.png\",\"name\":\"up\"}]"},
                                       {"Arrows.kxIconPack/icons/up.png", png}}));
        QFile iconFile(icon);
        QVERIFY(iconFile.open(QIODevice::ReadOnly));
        const QString bundleFolder = files.filePath("a;b");
        QVERIFY(QDir().mkpath(bundleFolder));
        const QString bundle = bundleFolder + "/set.kxbundle";
        QVERIFY(KXTest::makeZip(bundle, {{"icons/pack.kxicon", iconFile.readAll()}}));
        window->restoreWindow(QString::fromUtf8(KXApplication::encodeRequest({"exe", bundle})));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Utilities::getKexoraIconsPath() + "/Arrows.kxIconPack/icons/up.png"),
                                 10000);
        QVERIFY(window->isVisible());
    }

    // A bundle that is not there installs nothing, is told, and leaves the window as it was.
    void aMissingBundleIsToldWithoutShowingTheWindow()
    {
        UiPrompts::Script prompts;
        window->restoreWindow("exe;" + files.filePath("gone.kxbundle"));
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY2(prompts.asked().first().text.contains("“gone.kxbundle”"), qPrintable(prompts.asked().first().text));
        QVERIFY(!window->isVisible());
    }

    // A file of an ending the program does not open is told with the endings it does open,
    // every one of them an ending it opens.
    void aFileOfAnotherEndingIsTold()
    {
        UiPrompts::Script prompts;
        window->restoreWindow("exe;" + files.filePath("notes.txt"));
        QCOMPARE(prompts.asked().size(), 1);
        const QString text = prompts.asked().first().text;
        QVERIFY2(text.contains("“notes.txt”"), qPrintable(text));
        const QStringList endings = Kexora::packageEndings();
        QVERIFY(endings.size() > 1);
        for (const QString &ending : endings) {
            QVERIFY2(Kexora::packageKind("/p/a" + ending.toUpper()) != Kexora::PackageKind::None, qPrintable(ending));
            QVERIFY2(text.contains(ending), qPrintable(text));
        }
        QVERIFY(window->isVisible());
    }

    // The sign-in token of an address never reaches the log.
    void tokenIsNotLogged()
    {
        AppTest::LogCapture log;
        window->restoreWindow("exe;kexora://open?event=unknownEvent&token=secret42&productID=7");
        QVERIFY(window->isVisible());
        QStringList lines = log.lines(QtInfoMsg) + log.lines(QtWarningMsg) + log.lines(QtDebugMsg);
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(!line.contains("secret42"), qPrintable(line));
    }

    // The desktop learns that the program opens its addresses; the program's path is quoted so
    // that no part of it is read as an argument.
    void addressSchemeIsRegistered()
    {
        const QString program = files.filePath("my \"apps\"/kexora");
        const QString path = KXStartup::registerUrlScheme(program);
        QVERIFY(path.startsWith(KXTest::homeDir()));
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(text.contains("MimeType=x-scheme-handler/kexora;"), qPrintable(text));
        QVERIFY2(text.contains("Exec=\"" + files.filePath("my \\\"apps\\\"/kexora") + "\" %u"), qPrintable(text));
        // An hour back: a file written again would carry the time of now.
        QVERIFY(entry.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        const QDateTime written = QFileInfo(path).lastModified();
        QCOMPARE(KXStartup::registerUrlScheme(program), path);
        QCOMPARE(QFileInfo(path).lastModified(), written);
    }
};

KX_TEST(TestRequests)
#include "tst_requests.moc"
