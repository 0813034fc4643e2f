#include "kxtestenv.h"

#include "common/utilities.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

// Desktop entries stand for installed applications; every test writes its own in a private
// user folder ($XDG_DATA_HOME/applications) and a private system folder ($XDG_DATA_DIRS).
namespace {

// The process runs and is not on its way out (no zombie, not dying of a signal).
bool runsOn(const QProcess &process)
{
    const QByteArray stat = KXTest::readFile(QStringLiteral("/proc/%1/stat").arg(process.processId()));
    const int close = int(stat.lastIndexOf(')'));
    if (close < 0 || close + 2 >= stat.size())
        return false;
    const char state = stat.at(close + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

} // namespace

class TestInstalledApps : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QByteArray m_savedDataDirs;
    QString m_userApps;
    QString m_systemApps;

    static QByteArray entry(const QByteArray &name, const QByteArray &extra = QByteArray())
    {
        // An Exec line in extra stands in for the default one: a key may appear only once.
        const QByteArray exec = extra.startsWith("Exec=") || extra.contains("\nExec=") ? QByteArray() : "Exec=true\n";
        return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra + exec;
    }
    static QString script(const QString &path, const QByteArray &body)
    {
        KXTest::writeFile(path, "#!/bin/sh\n" + body, true);
        return QFileInfo(path).isExecutable() ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        m_userApps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        m_systemApps = m_root.path() + "/system/applications";
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.path() + "/system"));
    }
    void cleanupTestCase() { qputenv("XDG_DATA_DIRS", m_savedDataDirs); }
    void init()
    {
        QDir(m_userApps).removeRecursively();
        QDir(m_systemApps).removeRecursively();
        QDir().mkpath(m_userApps);
        QDir().mkpath(m_systemApps);
    }

    void listsAreSortedWithoutCaseAndStayParallel()
    {
        QImage red(4, 4, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString iconPath = m_root.path() + "/red.png";
        QVERIFY(red.save(iconPath));

        KXTest::writeFile(m_userApps + "/zeta.desktop", entry("Zeta"));
        KXTest::writeFile(m_userApps + "/alpha.desktop", entry("alpha"));
        KXTest::writeFile(m_userApps + "/Beta.desktop", entry("Beta", "Icon=" + iconPath.toUtf8() + "\n"));
        KXTest::writeFile(m_userApps + "/nodisplay.desktop", entry("NoDisplayApp", "NoDisplay=true\n"));
        KXTest::writeFile(m_userApps + "/tryexec.desktop", entry("Missing", "TryExec=/nonexistent/program\n"));
        KXTest::writeFile(m_userApps + "/link.desktop",
                          "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
        KXTest::writeFile(m_userApps + "/broken.desktop", "Name=No group\n");
        // The user's copy hides the system's entry of the same name, also when it hides itself.
        KXTest::writeFile(m_userApps + "/hidden.desktop", entry("HiddenApp", "Hidden=true\n"));
        KXTest::writeFile(m_systemApps + "/hidden.desktop", entry("HiddenApp"));
        KXTest::writeFile(m_systemApps + "/zeta.desktop", entry("SystemZeta"));
        KXTest::writeFile(m_systemApps + "/delta.desktop", entry("Delta", "Icon=no-such-theme-icon-anywhere\n"));

        Utilities::getApps();
        const Utilities::InstalledApplications apps = Utilities::installedApplications();
        QCOMPARE(apps.names, QStringList({"alpha", "Beta", "Delta", "Zeta"}));
        QCOMPARE(apps.paths, QStringList({m_userApps + "/alpha.desktop", m_userApps + "/Beta.desktop",
                                          m_systemApps + "/delta.desktop", m_userApps + "/zeta.desktop"}));
        QCOMPARE(apps.images.size(), 4);
        QVERIFY(apps.images.at(0).isNull());
        QCOMPARE(apps.images.at(1).pixelColor(1, 1), QColor(Qt::red));
        QVERIFY(apps.images.at(2).isNull());
        QCOMPARE(Utilities::nameList(), apps.names);
        QCOMPARE(Utilities::pathList(), apps.paths);
        QCOMPARE(Utilities::getMacExecutablefiles().size(), 4);

        Utilities::clearImageList();
        QVERIFY(Utilities::imageList().isEmpty());
        QCOMPARE(Utilities::nameList(), apps.names);
        QCOMPARE(Utilities::pathList(), apps.paths);
    }

    void listsStayConsistentWhileRebuiltOnSeveralThreads()
    {
        for (int i = 0; i < 30; ++i)
            KXTest::writeFile(m_userApps + QString("/app%1.desktop").arg(i),
                              entry(QString("App %1").arg(29 - i).toUtf8()));
        Utilities::getApps();
        QAtomicInt stop;
        QFuture<void> builders = QtConcurrent::run([&stop] {
            while (!stop.loadRelaxed())
                Utilities::getApps();
        });
        QFuture<void> second = QtConcurrent::run([&stop] {
            while (!stop.loadRelaxed())
                Utilities::getApps();
        });
        const auto stopBuilders = qScopeGuard([&] {
            stop.storeRelaxed(1);
            builders.waitForFinished();
            second.waitForFinished();
        });
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = 0; i < 300; ++i) {
            const Utilities::InstalledApplications apps = Utilities::installedApplications();
            QCOMPARE(apps.paths.size(), apps.names.size());
            QCOMPARE(apps.images.size(), apps.names.size());
            for (int n = 0; n < apps.names.size(); ++n) {
                // Name i belongs to path i: "App k" was written as app(29-k).
                const int k = apps.names.at(n).mid(4).toInt();
                QCOMPARE(apps.paths.at(n), m_userApps + QString("/app%1.desktop").arg(29 - k));
                if (n > 0)
                    QVERIFY(collator.compare(apps.names.at(n - 1), apps.names.at(n)) <= 0);
            }
        }
        QCOMPARE(Utilities::pathList().size(), 30);
    }

    void folderListingDoesNotDescend()
    {
        KXTest::writeFile(m_systemApps + "/top.desktop", entry("Top"));
        KXTest::writeFile(m_systemApps + "/sub/inner.desktop", entry("Inner"));
        QCOMPARE(Utilities::maclistApplications(m_systemApps), QStringList{m_systemApps + "/top.desktop"});
        QVERIFY(Utilities::maclistApplications(m_root.path() + "/missing").isEmpty());
    }

    void appIconComesFromTheEntry()
    {
        QImage blue(8, 6, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        const QString iconPath = m_root.path() + "/blue.png";
        QVERIFY(blue.save(iconPath));
        KXTest::writeFile(m_userApps + "/blue.desktop", entry("Blue", "Icon=" + iconPath.toUtf8() + "\n"));
        const QImage icon = Utilities::getAppsImage(m_userApps + "/blue.desktop");
        QCOMPARE(icon.size(), QSize(8, 6));
        QCOMPARE(icon.pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(Utilities::getAppsImage(m_root.path() + "/missing.desktop").isNull());
    }

    void openAppStartsTheEntryWithoutShell()
    {
        const QString marker = m_root.path() + "/opened.txt";
        const QString program = script(m_root.path() + "/record.sh",
                                       "for a in \"$@\"; do echo \"[$a]\"; done > \"" + marker.toUtf8() + "\"\n");
        QVERIFY(!program.isEmpty());
        KXTest::writeFile(m_userApps + "/record.desktop",
                          entry("Record", "Exec=\"" + program.toUtf8() + "\" one \"two words\" '$HOME;x'\n"));
        QFile::remove(marker);
        Utilities::OpenApp(m_userApps + "/record.desktop");
        QTRY_COMPARE_WITH_TIMEOUT(KXTest::readFile(marker), QByteArray("[one]\n[two words]\n['$HOME;x']\n"), 10000);

        // A program path starts the program itself.
        const QString direct = m_root.path() + "/direct.txt";
        const QString directProgram = script(m_root.path() + "/direct.sh",
                                             "echo started > \"" + direct.toUtf8() + "\"\n");
        Utilities::OpenApp(directProgram);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(direct), 10000);
    }

    void closeApplicationEndsOnlyThatProgram_data()
    {
        QTest::addColumn<bool>("backslashes");
        QTest::newRow("slashes") << false;
        QTest::newRow("backslashes") << true;
    }
    void closeApplicationEndsOnlyThatProgram()
    {
        QFETCH(bool, backslashes);
        const QString sleepProgram = QStandardPaths::findExecutable("sleep");
        QVERIFY(!sleepProgram.isEmpty());
        const QString folder = m_root.path() + "/app folder";
        QDir().mkpath(folder);
        const QString target = folder + "/napper";
        const QString longer = folder + "/napper2"; // same text at the start: must survive
        QFile::remove(target);
        QFile::remove(longer);
        QVERIFY(QFile::copy(sleepProgram, target));
        QVERIFY(QFile::copy(sleepProgram, longer));

        QProcess victim;
        QProcess prefixed;
        QProcess mentioning; // a shell whose command line holds the path as text
        victim.start(target, {"30"});
        prefixed.start(longer, {"30"});
        mentioning.start("/bin/sh", {"-c", "sleep 30; echo '" + target + "'"});
        QVERIFY(victim.waitForStarted());
        QVERIFY(prefixed.waitForStarted());
        QVERIFY(mentioning.waitForStarted());

        QString path = target;
        if (backslashes)
            path.replace('/', '\\');
        Utilities::closeApplication(path, false);
        QVERIFY(victim.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(victim.exitStatus(), QProcess::CrashExit);
        // The others were sent nothing: alive, not dying, when the victim is gone.
        QVERIFY(runsOn(prefixed));
        QVERIFY(runsOn(mentioning));
        QCOMPARE(prefixed.state(), QProcess::Running);
        QCOMPARE(mentioning.state(), QProcess::Running);

        prefixed.kill();
        mentioning.kill();
        prefixed.waitForFinished();
        mentioning.waitForFinished();
    }

    void forceClosesWhatIgnoresTheRequest()
    {
        // A copy of the shell that ignores the polite signal; its entry names the copy.
        const QString shell = m_root.path() + "/stubborn-sh";
        QFile::remove(shell);
        QVERIFY(QFile::copy("/bin/sh", shell));
        KXTest::writeFile(m_userApps + "/stubborn.desktop",
                          entry("Stubborn", "Exec=\"" + shell.toUtf8() + "\" -c x\n"));
        // It says when its trap is set, and ticks every fifth of a second.
        QProcess process;
        process.start(shell, {"-c", "trap '' TERM; echo trapped; while :; do sleep 0.2; echo tick; done"});
        QVERIFY(process.waitForStarted());
        QVERIFY(KXTest::waitFor([&process] { return process.readAllStandardOutput().contains("trapped"); }));

        Utilities::closeApplication(m_userApps + "/stubborn.desktop", false);
        // Still ticking after the polite request: two ticks more (the first may have been on
        // its way already).
        int ticks = 0;
        QVERIFY(KXTest::waitFor([&] {
            ticks += int(process.readAllStandardOutput().count("tick"));
            return ticks >= 2 || process.state() != QProcess::Running;
        }));
        QCOMPARE(process.state(), QProcess::Running);
        Utilities::closeApplication(m_userApps + "/stubborn.desktop", true);
        QVERIFY(process.waitForFinished(KXTest::waitLimitMs));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }

    void closeApplicationOfMissingPathDoesNothing()
    {
        // Must neither crash nor signal anything.
        Utilities::closeApplication(m_root.path() + "/not-there", true);
        Utilities::closeApplication(QString(), true);
    }

    void matchingFileName()
    {
        const QString folder = m_root.path() + "/media";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        KXTest::writeFile(folder + "/clip.png", "x");
        KXTest::writeFile(folder + "/CLIP.MBG", "x");
        KXTest::writeFile(folder + "/clip.GIF", "x");
        KXTest::writeFile(folder + "/[a].png", "x");
        KXTest::writeFile(folder + "/[a].gif", "x");
        KXTest::writeFile(folder + "/ab.gif", "x");
        KXTest::writeFile(folder + "/lonely.png", "x");
        KXTest::writeFile(folder + "/.hidden.gif", "x");

        QCOMPARE(Utilities::getMatchingFileName(folder + "/clip.png"), folder + "/clip.GIF");
        QCOMPARE(Utilities::getMatchingFileName(folder + "/[a].png"), folder + "/[a].gif");
        QCOMPARE(Utilities::getMatchingFileName(folder + "/lonely.png"), folder + "/lonely.png");
        QCOMPARE(Utilities::getMatchingFileName(folder + "/.hidden.png"), folder + "/.hidden.png");
        QCOMPARE(Utilities::getMatchingFileName("/"), QString("/"));
    }

    void resizeAndCenterPixmap_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("smaller") << QSize(10, 10) << QSize(15, 15) << QPoint(2, 2);
        QTest::newRow("larger") << QSize(20, 20) << QSize(15, 15) << QPoint(-2, -2);
        QTest::newRow("mixed") << QSize(4, 30) << QSize(9, 20) << QPoint(2, -5);
    }
    void resizeAndCenterPixmap()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        QFETCH(QPoint, origin);
        // A green source with a red pixel in its top-left corner and one in its bottom-right.
        QImage image(source, QImage::Format_ARGB32);
        image.fill(Qt::green);
        image.setPixelColor(0, 0, Qt::red);
        image.setPixelColor(source.width() - 1, source.height() - 1, Qt::red);
        const QImage result = Utilities::resizeAndCenterPixmap(QPixmap::fromImage(image), target).toImage();
        QCOMPARE(result.size(), target);
        const QPoint far = origin + QPoint(source.width() - 1, source.height() - 1);
        if (QRect(QPoint(), target).contains(origin))
            QCOMPARE(result.pixelColor(origin), QColor(Qt::red));
        if (QRect(QPoint(), target).contains(far))
            QCOMPARE(result.pixelColor(far), QColor(Qt::red));
        // Outside the source the canvas stays transparent; inside it shows the source.
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const bool inside = QRect(origin, source).contains(x, y);
                QCOMPARE(result.pixelColor(x, y).alpha(), inside ? 255 : 0);
            }
        }
    }
};

KX_TEST(TestInstalledApps)
#include "tst_installedapps.moc"
