/*
 * Checks DesktopEntry by writing small desktop files and reading them back: the name for a locale,
 * the Exec line as program and arguments with and without files, and which paths count as desktop
 * files. The data rows rewrite the same file before each read, so a row depends only on its own
 * content. Several files carry a second group, which shows that values are taken from the main
 * group alone.
 */
#include "kxtestenv.h"

#include "system/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The one reader of desktop entries, on files of its own in a private folder.
class TestDesktopEntry : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests here and deleted with its content along with the test object, so each
    // test uses file names of its own.
    QTemporaryDir m_root;

    QString path(const QString &name) const { return m_root.path() + QLatin1Char('/') + name; }

private slots:
    // When this check fails, QtTest runs none of the tests, so nothing is written below an empty
    // path.
    void initTestCase() { QVERIFY(m_root.isValid()); }

    // The closest key wins: de_CH has its own name, de_DE falls back to de, sr_RS@latin drops the
    // country but keeps the modifier and finds sr@latin, and fr_FR ends at the plain Name.
    void nameFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("country") << "de_CH"
                                 << "Rechner (Schweiz)";
        QTest::newRow("language only") << "de_DE"
                                       << "Rechner";
        QTest::newRow("with modifier") << "sr_RS@latin"
                                       << "Računar";
        QTest::newRow("other") << "fr_FR"
                               << "Calculator";
    }
    void nameFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        // The blanks around the first equals sign must not become part of the key or the value,
        // and the Name of the later group must not replace the one above it.
        KXTest::writeFile(
            path("calc.desktop"),
            "# comment\n[Desktop Entry]\nName = Calculator\nName[de]=Rechner\nName[de_CH]=Rechner (Schweiz)\n"
            "Name[sr@latin]=Računar\nType=Application\nExec=true\n[Desktop Action New]\nName=Other group\n");
        QCOMPARE(DesktopEntry::fromFile(path("calc.desktop"), locale).name(), name);
    }

    void execLineBecomesProgramAndArguments_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("command");
        // %U gives one argument per file. The blank in "/a b" does not split it, because files are
        // put in after the line has been split.
        QTest::newRow("file list") << QByteArray("viewer --new %U") << QStringList{"/a b", "/c"}
                                   << QStringList{"viewer", "--new", "/a b", "/c"};
        // A field code with no file to fill it disappears and leaves no empty argument behind.
        QTest::newRow("no files") << QByteArray("viewer %f") << QStringList() << QStringList{"viewer"};
        // Two layers are undone in turn. The file holds \\" inside the quotes, string decoding
        // makes that \", and the quoting rule then makes it a plain quote. %% stands for one
        // percent sign.
        QTest::newRow("quoted") << QByteArray("\"/opt/My App/run\" \"a \\\\\"b\\\\\"\" 100%%") << QStringList()
                                << QStringList{"/opt/My App/run", "a \"b\"", "100%"};
        // %u is replaced inside its argument, %c becomes the entry's Name, and %i becomes two
        // arguments, --icon and the value of Icon.
        QTest::newRow("embedded") << QByteArray("tool --open=%u %c %i") << QStringList{"x.txt"}
                                  << QStringList{"tool", "--open=x.txt", "Tool", "--icon", "tool-icon"};
        // A line that cannot be split gives an empty list, not a program with half its arguments.
        QTest::newRow("unclosed quote") << QByteArray("\"tool --x") << QStringList() << QStringList();
    }
    void execLineBecomesProgramAndArguments()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, files);
        QFETCH(QStringList, command);
        KXTest::writeFile(path("tool.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Tool\nIcon=tool-icon\nExec=" + exec + "\n");
        QCOMPARE(DesktopEntry::fromFile(path("tool.desktop")).commandLine(files), command);
    }

    void commandLineWithoutFieldCodes_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("field codes dropped")
            << QByteArray("fakebrowser --new-window %U %i %c %k") << QStringList({"fakebrowser", "--new-window"});
        // Only the code itself is dropped: --file=%f leaves --file= as an argument.
        QTest::newRow("embedded code and percent")
            << QByteArray("prog --file=%f 100%%") << QStringList({"prog", "--file=", "100%"});
        // A quoted empty string is a real argument and stays in the list as an empty one.
        QTest::newRow("quoted") << QByteArray("\"/opt/My App/run\" \"a \\\\\"b\\\\\" c\" \"\"")
                                << QStringList({"/opt/My App/run", "a \"b\" c", ""});
        // String escapes are decoded before the command line is split.
        QTest::newRow("string escapes") << QByteArray("prog a\\sb \"c\\sd\" e\\\\f")
                                        << QStringList({"prog", "a", "b", "c d", "e\\f"});
        QTest::newRow("unclosed quote") << QByteArray("prog \"a b") << QStringList();
    }
    void commandLineWithoutFieldCodes()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, command);
        // The Exec line of a later group must not count.
        KXTest::writeFile(path("app.desktop"), "[Desktop Entry]\nName=app\nType=Application\nExec=" + exec
                                                   + "\n\n[Desktop Action other]\nExec=other\n");
        QCOMPARE(DesktopEntry::fromFile(path("app.desktop")).commandLineWithoutFieldCodes(), command);
    }

    void desktopFilesGoByTheirExactSuffix()
    {
        const QByteArray content = "[Desktop Entry]\nType=Application\nName=App\nExec=true\n";
        const QString folder = path("apps");
        KXTest::writeFile(folder + "/lower.desktop", content);
        KXTest::writeFile(folder + "/UPPER.DESKTOP", content);
        QDir().mkpath(folder + "/folder.desktop");
        // The link lies outside the listed folder, so it can be checked here without adding a
        // second application to the listing below.
        QVERIFY(QFile::link(folder + "/lower.desktop", path("linked.desktop")));

        QVERIFY(DesktopEntry::isDesktopFile(folder + "/lower.desktop"));
        QVERIFY(DesktopEntry::isDesktopFile(path("linked.desktop")));
        QVERIFY(!DesktopEntry::isDesktopFile(folder + "/UPPER.DESKTOP"));
        QVERIFY(!DesktopEntry::isDesktopFile(folder + "/folder.desktop"));
        QVERIFY(!DesktopEntry::isDesktopFile(folder + "/missing.desktop"));

        // Listing follows the same rule, so whatever is listed can be started.
        const QList<DesktopEntry> shown = DesktopEntry::shownApplications({folder});
        // A failed comparison leaves the test at once, so first() is not reached on an empty list.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().path(), folder + "/lower.desktop");
    }
};

KX_TEST(TestDesktopEntry)
#include "tst_desktopentry.moc"
