/*
 * Checks how Utilities reads facts from the machine (a derived machine id, processor and board
 * texts, installed and default browsers), then its helpers for command lines, JSON, file names and
 * images. initTestCase() points XDG_DATA_DIRS into m_root, so the desktop entries in play are
 * those written below the user's data folder. Qt runs the slots in the order they are declared,
 * and the list of browsers is kept after its first lookup, so its entries must exist before that
 * call. PATH stays narrowed from defaultBrowserFromXdgSettings() until cleanupTestCase() restores
 * it.
 */
#include "kxtestenv.h"

#include "common/utilities.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestSysInfo : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QByteArray m_savedDataDirs;
    QByteArray m_savedPath;
    QString m_userApps;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        m_savedPath = qgetenv("PATH");
        // XDG_DATA_HOME must already be set when this runs; without it the path would shrink to
        // /applications at the root of the file system.
        m_userApps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        // Nothing here creates this folder, so desktop entries installed on the machine stay out
        // of the results.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.path() + "/system"));
    }
    void cleanupTestCase()
    {
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
        qputenv("PATH", m_savedPath);
    }

    void machineIdIsDerivedNotRaw()
    {
        // Expected value computed independently (HMAC-SHA256 keyed with the id's 16 bytes over the
        // application id, cut to 16 bytes, shaped as a version 4 UUID).
        QCOMPARE(Utilities::applicationMachineId("0123456789abcdef0123456789abcdef\n"),
                 QString("87949340-EBE9-4E40-B768-56E2728BFB94"));
        QVERIFY(Utilities::applicationMachineId("").isEmpty());

        const QString raw = QString::fromUtf8(KXTest::readFile("/etc/machine-id")).trimmed();
        if (raw.isEmpty())
            QSKIP("this machine has no /etc/machine-id");
        const QString id = Utilities::getOSUniqueID();
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(id)
                    .hasMatch());
        QCOMPARE(id, Utilities::applicationMachineId(raw.toLatin1()));
        QCOMPARE(Utilities::getOSUniqueID(), id);
        QString bare = id;
        bare.remove('-');
        // Hyphens are removed first, as the raw id is 32 bare hex digits and would otherwise
        // differ by its shape alone.
        QVERIFY(bare.compare(raw, Qt::CaseInsensitive) != 0);
        QVERIFY(!bare.contains(raw.left(8), Qt::CaseInsensitive));
    }

    void processorAndBoardTexts()
    {
        const QString chip = Utilities::getChipInfo();
        QVERIFY(!chip.isEmpty());
        QCOMPARE(chip, chip.trimmed());
        // MultilineOption lets ^ and $ match at each line, so the first "model name" line decides.
        // Some processors have no such line; then the looser checks above must do.
        const QRegularExpression modelName("^model name\\s*:\\s*(.+)$", QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = modelName.match(QString::fromUtf8(KXTest::readFile("/proc/cpuinfo")));
        if (match.hasMatch()) {
            QCOMPARE(chip, match.captured(1).trimmed());
            QCOMPARE(Utilities::getCpuInfo(), chip);
        }
        const QString board = Utilities::getMotherboardInfo();
        QVERIFY(!board.isEmpty());
        QCOMPARE(board, board.trimmed());
        QVERIFY(Utilities::getDefaultBrowserProgId().isEmpty());
    }

    void browsersComeFromDesktopEntries()
    {
        // Webby qualifies by its category, Mimey by the types it handles, without any category.
        // Editor has neither and Ghost is hidden by NoDisplay, so these two must be left out.
        KXTest::writeFile(
            m_userApps + "/webby.desktop",
            "[Desktop Entry]\nType=Application\nName=Webby\nExec=webby %u\nCategories=Network;WebBrowser;\n");
        KXTest::writeFile(
            m_userApps + "/mimey.desktop",
            "[Desktop Entry]\nType=Application\nName=Mimey\nExec=mimey\nMimeType=text/html;x-scheme-handler/https;\n");
        KXTest::writeFile(
            m_userApps + "/editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Editor\nExec=ed\nCategories=Utility;\nMimeType=text/plain;\n");
        KXTest::writeFile(
            m_userApps + "/ghost.desktop",
            "[Desktop Entry]\nType=Application\nName=Ghost\nExec=g\nNoDisplay=true\nCategories=WebBrowser;\n");

        const QMap<QString, QString> browsers = Utilities::getBrowsersFromStartMenuInternet();
        QMap<QString, QString> expected;
        expected.insert(m_userApps + "/mimey.desktop", "Mimey");
        expected.insert(m_userApps + "/webby.desktop", "Webby");
        QCOMPARE(browsers, expected);

        // Found once, kept for the run.
        KXTest::writeFile(m_userApps + "/late.desktop",
                          "[Desktop Entry]\nType=Application\nName=Late\nExec=late\nCategories=WebBrowser;\n");
        QCOMPARE(Utilities::getBrowsersFromStartMenuInternet(), expected);
    }

    void defaultBrowserFromXdgSettings()
    {
        // Only our own stand-ins of the desktop tools are on the search path.
        const QString bin = m_root.path() + "/bin";
        QDir().mkpath(bin);
        qputenv("PATH", QFile::encodeName(bin));
        KXTest::writeFile(m_userApps + "/webby.desktop",
                          "[Desktop Entry]\nType=Application\nName=Webby\nExec=webby %u\nCategories=WebBrowser;\n");

        // This must precede the call, and the test fails if the announced warning does not arrive.
        // The bin folder is still empty, so there is no tool to ask.
        QTest::ignoreMessage(QtWarningMsg, "The default browser's bundle id was not found");
        QVERIFY(Utilities::getDefaultBrowserPath().isEmpty());

        // An answer that points outside the application folders finds nothing.
        const QString runs = m_root.path() + "/runs.txt";
        const QString tool = bin + "/xdg-settings";
        KXTest::writeFile(tool, "#!/bin/sh\necho \"$*\" >> '" + runs.toUtf8() + "'\necho ../../evil.desktop\n", true);
        QVERIFY(Utilities::getDefaultBrowserPath().isEmpty());

        KXTest::writeFile(tool, "#!/bin/sh\necho \"$*\" >> '" + runs.toUtf8() + "'\necho webby.desktop\n");
        // The two failed lookups before this one were not kept; a remembered empty result would
        // fail here.
        QCOMPARE(Utilities::getDefaultBrowserPath(), m_userApps + "/webby.desktop");
        // Two lines for three calls: the first call found no tool to run.
        QCOMPARE(QString::fromUtf8(KXTest::readFile(runs)),
                 QString("get default-web-browser\nget default-web-browser\n"));

        // Kept: the second call runs no program.
        QCOMPARE(Utilities::getDefaultBrowserPath(), m_userApps + "/webby.desktop");
        QCOMPARE(QString::fromUtf8(KXTest::readFile(runs)).count('\n'), 2);
    }

    void cleanBrowserExePath_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("program");
        QTest::newRow("quoted") << "\"C:\\Program Files\\Web\\Application\\web.exe\" --single-argument %1"
                                << "C:/Program Files/Web/Application/web.exe";
        QTest::newRow("bare") << "C:\\Tools\\browser.EXE -url %1"
                              << "C:/Tools/browser.EXE";
        // Leading blanks go, but the blank before D: stays: the whole text up to .exe counts as
        // the program, not just its last word.
        QTest::newRow("after blank") << "  run D:\\apps\\my-web.exe"
                                     << "run D:/apps/my-web.exe";
        QTest::newRow("no program") << "no program here"
                                    << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void cleanBrowserExePath()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, program);
        QCOMPARE(Utilities::cleanBrowserExePath(commandLine), program);
    }

    void keyboardField_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("has");
        QTest::addColumn<bool>("stored"); // the bool starts as true: untouched stays true
        QTest::newRow("true") << QByteArray("{\"IsKeyBoard\": true}") << true << true;
        QTest::newRow("false") << QByteArray("{\"IsKeyBoard\": false, \"Name\": \"x\"}") << true << false;
        // The key is present, so the answer is true, while a text taken as a boolean reads as
        // false.
        QTest::newRow("not a boolean") << QByteArray("{\"IsKeyBoard\": \"yes\"}") << true << false;
        QTest::newRow("absent") << QByteArray("{\"Name\": \"x\"}") << false << true;
        // The outermost value must be an object: a field inside an array is not found, and the
        // caller's bool keeps its value.
        QTest::newRow("array") << QByteArray("[{\"IsKeyBoard\": true}]") << false << true;
        QTest::newRow("broken") << QByteArray("{\"IsKeyBoard\": tr") << false << true;
    }
    void keyboardField()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, has);
        QFETCH(bool, stored);
        const QString path = m_root.path() + "/manifest.json";
        KXTest::writeFile(path, content);
        bool value = true;
        QCOMPARE(Utilities::hasIsKeyBoardField(path, &value), has);
        QCOMPARE(value, stored);
        QCOMPARE(Utilities::hasIsKeyBoardField(path), has);
        QVERIFY(!Utilities::hasIsKeyBoardField(m_root.path() + "/missing.json", &value));
    }

    void modifySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("result");
        QTest::newRow("replace") << "photo.jpeg"
                                 << "png"
                                 << "photo.png";
        QTest::newRow("add") << "photo"
                             << "png"
                             << "photo.png";
        // Nothing follows the last dot, so there is no suffix to replace and ".png" is added
        // whole, giving two dots.
        QTest::newRow("final dot") << "photo."
                                   << "png"
                                   << "photo..png";
        QTest::newRow("last suffix only") << "archive.tar.gz"
                                          << "zip"
                                          << "archive.tar.zip";
        // The last dot lies in .local; cutting there would give /home/u/.kxIconPack, so a dot
        // counts only after the last slash.
        QTest::newRow("dot in folder") << "/home/u/.local/pack"
                                       << "kxIconPack"
                                       << "/home/u/.local/pack.kxIconPack";
        QTest::newRow("path with suffix") << "/home/u/.local/pack.zip"
                                          << "kxIconPack"
                                          << "/home/u/.local/pack.kxIconPack";
    }
    void modifySuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, result);
        QCOMPARE(Utilities::modifySuffix(name, suffix), result);
    }

    void imageEncodingTurnsThePicture()
    {
        QImage image(100, 50, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QByteArray turned = Utilities::QImageToQByteArray(image, "PNG", -1, true, 90.0, false, false);
        // A quarter turn swaps the sides, 100 by 50 to 50 by 100. Decoding the bytes also shows
        // that they form a readable picture.
        QCOMPARE(QImage::fromData(turned).size(), QSize(50, 100));
        const QByteArray jpeg = Utilities::QImageToQByteArray(image, "JPG", 60, true, 270.0, false, false);
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        // A null image yields no bytes at all, which callers can test with isEmpty().
        QVERIFY(Utilities::QImageToQByteArray(QImage(), "PNG", -1, false, 0, false, false).isEmpty());
    }
};

KX_TEST(TestSysInfo)
#include "tst_sysinfo.moc"
