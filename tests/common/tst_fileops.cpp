/*
 * Tests the file, command-line, request and launch helpers of Utilities on real files, local
 * sockets and recorded program runs. Two scripts at the front of PATH take the place of xdg-open
 * and of a browser; they append their name and arguments to a log, which the tests read back as
 * lists. The scripts stay for the whole run, while the working folder, the launch log and the
 * captured messages start afresh before each test and data row. Programs start in other processes,
 * so an expected launch is polled for, and a launch that must not happen is checked after a fixed
 * delay.
 */
#include "kxtestenv.h"

#include "common/utilities.h"
#include "system/platformlauncher.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program that records its name (or working folder) and arguments, one line per run.
// The line is written in one go, so a reader never sees half of it.
const QByteArray kRecorder = "#!/bin/sh\n"
                             "line=\"${KX_RECORD_AS:-$(basename \"$0\")}\"\n"
                             "[ -n \"$KX_RECORD_PWD\" ] && line=\"$line$(printf '\\037')$(pwd -P)\"\n"
                             "for a in \"$@\"; do line=\"$line$(printf '\\037')$a\"; done\n"
                             "printf '%s\\n' \"$line\" >> \"$KX_LAUNCH_LOG\"\n";

} // namespace

class TestFileOps : public QObject
{
    Q_OBJECT
private:
    // Holds the recorder scripts and the launch log. PATH and KX_LAUNCH_LOG point into it, so it
    // has to last for the whole run.
    QTemporaryDir m_bin;
    // Held by pointer so that init() can swap it: the new folder is created first, then the old
    // one is deleted with all it contains.
    QScopedPointer<QTemporaryDir> m_tmp;
    QString m_recordLog;
    // Log lines of every thread, kept for the checks.
    QScopedPointer<KXTest::MessageLog> m_log;

    // Joins text only and does not tidy the path, so spellings such as "./sub/../src.txt" reach
    // the tested function as written.
    QString tmp(const QString &relative) const { return m_tmp->path() + QLatin1Char('/') + relative; }

    // Returns one list per recorded run: the program name, the working folder if it was asked for,
    // then the arguments. A log with one complete line splits into that line and an empty rest,
    // and dropping the rest leaves one run. An empty log splits into a single empty piece, so
    // dropping it gives no runs.
    QList<QStringList> launches() const
    {
        QList<QStringList> runs;
        QList<QByteArray> lines = KXTest::readFile(m_recordLog).split('\n');
        lines.removeLast(); // a run still writing its line
        // 0x1f is the character the script writes as octal 037. Blanks and quotes in an argument
        // therefore survive, but a line break in one would read as a second run.
        for (const QByteArray &line : lines)
            runs.append(QString::fromUtf8(line).split(QChar(0x1f)));
        return runs;
    }

    // The launches once anything started in the background had the time to record itself.
    QList<QStringList> launchesAfterAWhile() const
    {
        // QVERIFY leaves with a bare return, which does not fit a function that returns a list, so
        // a delay that fails is reported as a warning.
        if (!KXTest::passDelay(400))
            qWarning("the delay did not pass");
        return launches();
    }

    // Writes an entry in the working folder and returns its path. The second group has an Exec
    // line of its own, so a launch that read the wrong group would not show up as the expected
    // program.
    QString desktopEntry(const QString &name, const QByteArray &exec, const QByteArray &type = "Application")
    {
        const QString path = tmp(name + QStringLiteral(".desktop"));
        KXTest::writeFile(path, "[Desktop Entry]\nName=" + name.toUtf8() + "\nType=" + type + "\nExec=" + exec
                                    + "\n\n[Desktop Action other]\nExec=other\n");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        // The last argument must make the script executable, since findExecutable() below accepts
        // nothing else.
        KXTest::writeFile(m_bin.path() + "/xdg-open", kRecorder, true);
        KXTest::writeFile(m_bin.path() + "/fakebrowser", kRecorder, true);
        m_recordLog = m_bin.path() + "/launch.log";
        // The started programs inherit this variable, and the scripts learn from it where to
        // write.
        qputenv("KX_LAUNCH_LOG", m_recordLog.toUtf8());
        // The folder goes in front of the old PATH, so the recorder is found before an installed
        // xdg-open, while the tools the scripts need, such as basename, are still found behind it.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + qgetenv("PATH"));
        // If another xdg-open were found, this fails and QtTest runs none of the tests, so no real
        // application is opened.
        QCOMPARE(QStandardPaths::findExecutable("xdg-open"), m_bin.path() + "/xdg-open");
        m_log.reset(new KXTest::MessageLog({QtWarningMsg, QtCriticalMsg}));
    }

    void cleanupTestCase() { m_log.reset(); }

    // Runs before every test and every data row, after the data function has already built its
    // table.
    void init()
    {
        KXTest::resetUserData();
        m_tmp.reset(new QTemporaryDir);
        QVERIFY(m_tmp->isValid());
        // The tests compare absolute numbers of launches, so runs of an earlier test must not be
        // counted.
        QFile::remove(m_recordLog);
        m_log->clear();
    }

    // One test installs an opener that refers to its own local variables, so it must not be left
    // in place for later tests. cleanup() also runs when a check has failed.
    void cleanup() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }

    // ---- copying -------------------------------------------------------------------------

    void copyFileToPath_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("sourceAfter");
        QTest::addColumn<QByteArray>("targetAfter");
        // Copying a file onto itself succeeds and keeps the content. Removing the target first
        // would destroy the only copy.
        QTest::newRow("same path") << "src.txt" << true << true << QByteArray("new") << QByteArray("new");
        // The same file under another path text, so comparing the two strings is not enough to
        // notice it.
        QTest::newRow("same file, other spelling")
            << "./sub/../src.txt" << true << true << QByteArray("new") << QByteArray("new");
        QTest::newRow("new target") << "out.txt" << false << true << QByteArray("new") << QByteArray("new");
        QTest::newRow("existing target kept") << "old.txt" << false << false << QByteArray("new") << QByteArray("old");
        QTest::newRow("existing target replaced")
            << "old.txt" << true << true << QByteArray("new") << QByteArray("new");
        // Overwriting is allowed here, yet the copy fails: the parent folder of the target must
        // already exist.
        QTest::newRow("missing folder not created")
            << "nofolder/out.txt" << true << false << QByteArray("new") << QByteArray("<missing>");
    }
    void copyFileToPath()
    {
        QFETCH(QString, target);
        QFETCH(bool, overwrite);
        QFETCH(bool, result);
        QFETCH(QByteArray, sourceAfter);
        QFETCH(QByteArray, targetAfter);
        KXTest::writeFile(tmp("src.txt"), "new");
        KXTest::writeFile(tmp("old.txt"), "old");
        // The file system resolves sub/../src.txt only if sub exists.
        QDir().mkpath(tmp("sub"));
        QCOMPARE(Utilities::copyFileToPath(tmp("src.txt"), tmp(target), overwrite), result);
        QCOMPARE(KXTest::readFile(tmp("src.txt")), sourceAfter);
        // The second argument is what comes back for a file that is not there, which tells a
        // missing target from an empty one.
        QCOMPARE(KXTest::readFile(tmp(target), "<missing>"), targetAfter);
        QVERIFY(!QFile::exists(tmp("nofolder")));
        // A missing source fails even when replacing is allowed.
        QVERIFY(!Utilities::copyFileToPath(tmp("absent.txt"), tmp("x.txt"), true));
    }

    void copyDirectoryFilesLeavesHiddenEntriesAndReplacesOnRequest()
    {
        KXTest::writeFile(tmp("src/a.txt"), "a2");
        KXTest::writeFile(tmp("src/.hidden"), "h");
        KXTest::writeFile(tmp("src/.cache/x"), "x");
        KXTest::writeFile(tmp("src/sub/b.txt"), "b2");
        KXTest::writeFile(tmp("dst/deep/a.txt"), "a1");

        // Neither er nor copy exists yet: unlike the single-file copy, this one creates the whole
        // chain of target folders.
        QVERIFY(Utilities::copyDirectoryFiles(tmp("src"), tmp("dst/deep/er/copy"), false));
        QCOMPARE(KXTest::readFile(tmp("dst/deep/er/copy/a.txt")), QByteArray("a2"));
        QCOMPARE(KXTest::readFile(tmp("dst/deep/er/copy/sub/b.txt")), QByteArray("b2"));
        QVERIFY(!QFile::exists(tmp("dst/deep/er/copy/.hidden")));
        QVERIFY(!QFile::exists(tmp("dst/deep/er/copy/.cache")));

        // Keeping an existing file is no failure: the call returns true and a.txt still holds a1.
        // Only the next call, which asks for replacement, brings a2.
        QVERIFY(Utilities::copyDirectoryFiles(tmp("src"), tmp("dst/deep"), false));
        QCOMPARE(KXTest::readFile(tmp("dst/deep/a.txt")), QByteArray("a1"));
        QVERIFY(Utilities::copyDirectoryFiles(tmp("src"), tmp("dst/deep"), true));
        QCOMPARE(KXTest::readFile(tmp("dst/deep/a.txt")), QByteArray("a2"));

        // A missing source fails before the target folder is created.
        QVERIFY(!Utilities::copyDirectoryFiles(tmp("absent"), tmp("dst2"), true));
        QVERIFY(!QFile::exists(tmp("dst2")));
    }

    void copyDirectoryFilesReportsAFailedFileCopy()
    {
        KXTest::writeFile(tmp("src/a.txt"), "a");
        KXTest::writeFile(tmp("src/b.txt"), "b");
        KXTest::writeFile(tmp("src/c.txt"), "c");
        // A folder stands where a file should go, and cannot be replaced by one.
        KXTest::writeFile(tmp("dst/b.txt/inside"), "keep");
        // One failure makes the whole result false but does not end the copy. By name, a.txt and
        // c.txt lie on either side of b.txt, so stopping there would leave one of them out in
        // either sort order.
        QVERIFY(!Utilities::copyDirectoryFiles(tmp("src"), tmp("dst"), true));
        QCOMPARE(KXTest::readFile(tmp("dst/a.txt")), QByteArray("a"));
        QCOMPARE(KXTest::readFile(tmp("dst/c.txt")), QByteArray("c"));
        QCOMPARE(KXTest::readFile(tmp("dst/b.txt/inside")), QByteArray("keep"));
    }

    void copyDirectoryFilesOntoItselfOrIntoItself()
    {
        KXTest::writeFile(tmp("src/a.txt"), "a");
        // Source and target are the same folder in two spellings, which counts as done and leaves
        // the files alone.
        QVERIFY(Utilities::copyDirectoryFiles(tmp("src"), tmp("src/../src"), true));
        QCOMPARE(KXTest::readFile(tmp("src/a.txt")), QByteArray("a"));
        // A target below the source is refused, since the copy would otherwise meet its own
        // output. Not even the folder inner may be left behind.
        QVERIFY(!Utilities::copyDirectoryFiles(tmp("src"), tmp("src/inner/copy"), true));
        QVERIFY(!QFile::exists(tmp("src/inner")));
    }

    // ---- looking and deleting ------------------------------------------------------------

    void judgeDir()
    {
        QDir().mkpath(tmp("empty"));
        QVERIFY(!Utilities::judgeDir(QDir(tmp("empty"))));
        // One hidden file is enough for the folder to count as filled.
        KXTest::writeFile(tmp("hidden/.only"), "x");
        QVERIFY(Utilities::judgeDir(QDir(tmp("hidden"))));
        QDir().mkpath(tmp("folder/sub"));
        QVERIFY(Utilities::judgeDir(QDir(tmp("folder"))));
        QDir().mkpath(tmp("dangling"));
        // A link whose target does not exist does not count as content, so this folder is judged
        // like an empty one.
        QVERIFY(QFile::link(tmp("nowhere"), tmp("dangling/link")));
        QVERIFY(!Utilities::judgeDir(QDir(tmp("dangling"))));
    }

    void deleteDirRemovesOnlyTheFolderAndNeverFollowsLinks()
    {
        KXTest::writeFile(tmp("outside/precious.txt"), "p");
        KXTest::writeFile(tmp("data/profiles/p1/.hidden"), "h");
        KXTest::writeFile(tmp("data/profiles/p1/ro.txt"), "r");
        // On Unix, removing a file needs write permission on its folder, not on the file, so a
        // read-only file must not stop the deletion.
        QVERIFY(QFile::setPermissions(tmp("data/profiles/p1/ro.txt"), QFileDevice::ReadOwner));
        KXTest::writeFile(tmp("data/profiles/p1/sub/x.txt"), "x");
        // If the deletion went through this link, precious.txt outside the folder would be lost.
        QVERIFY(QFile::link(tmp("outside"), tmp("data/profiles/p1/sub/outlink")));
        QVERIFY(QFile::link(tmp("outside/precious.txt"), tmp("data/profiles/p1/filelink")));

        Utilities::deleteDir(tmp("data/profiles/p1"));
        QVERIFY(!QFile::exists(tmp("data/profiles/p1")));
        // The emptied parent stays: later copies into it must still find it.
        QVERIFY(QFileInfo(tmp("data/profiles")).isDir());
        QCOMPARE(KXTest::readFile(tmp("outside/precious.txt")), QByteArray("p"));

        // A link given as the folder goes alone.
        QVERIFY(QFile::link(tmp("outside"), tmp("data/link")));
        Utilities::deleteDir(tmp("data/link"));
        QVERIFY(!QFileInfo(tmp("data/link")).isSymLink());
        QCOMPARE(KXTest::readFile(tmp("outside/precious.txt")), QByteArray("p"));

        // Qt reads an empty path as the current folder, so an empty path must end the call before
        // anything is deleted.
        Utilities::deleteDir(QString());
        QVERIFY(QFileInfo(tmp("data/profiles")).isDir());
    }

    // Each row says what deleteFile, deleteFolder and deleteFileOrFolder return for the entry. A
    // link is sorted by what it points to, but only the link itself is removed.
    void deleteOperations_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("viaFile");
        QTest::addColumn<bool>("viaFolder");
        QTest::addColumn<bool>("viaEither");
        QTest::newRow("file") << "file.txt" << true << false << true;
        QTest::newRow("folder") << "folder" << false << true << true;
        QTest::newRow("link to folder") << "dirlink" << false << true << true;
        QTest::newRow("link to file") << "filelink" << true << false << true;
        QTest::newRow("nothing") << "absent" << false << false << false;
        QTest::newRow("empty path") << "" << false << false << false;
    }
    void deleteOperations()
    {
        QFETCH(QString, entry);
        QFETCH(bool, viaFile);
        QFETCH(bool, viaFolder);
        QFETCH(bool, viaEither);
        // Called again before each of the three deletions to restore what the last one removed.
        // The results of link() are ignored, because it fails when the link is still there.
        const auto prepare = [this] {
            KXTest::writeFile(tmp("outside/keep.txt"), "k");
            KXTest::writeFile(tmp("file.txt"), "f");
            KXTest::writeFile(tmp("folder/sub/x.txt"), "x");
            QFile::link(tmp("outside"), tmp("dirlink"));
            QFile::link(tmp("outside/keep.txt"), tmp("filelink"));
        };
        // tmp("") would name the whole working folder, so the empty row passes a null string
        // instead.
        const QString path = entry.isEmpty() ? QString() : tmp(entry);
        // exists() follows links and reports a link with a missing target as absent, so the link
        // itself is asked about as well.
        const auto present = [&] { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); };

        prepare();
        const bool existed = present();
        QCOMPARE(Utilities::deleteFile(path), viaFile);
        // The entry must be gone exactly when the call reported success. For "folder", deleteFile
        // returns false and the folder must still be there; for "absent", nothing existed and both
        // sides are false.
        QCOMPARE(present(), existed && !viaFile);
        prepare();
        QCOMPARE(Utilities::deleteFolder(path), viaFolder);
        QCOMPARE(present(), existed && !viaFolder);
        prepare();
        QCOMPARE(Utilities::deleteFileOrFolder(path), viaEither);
        QCOMPARE(present(), existed && !viaEither);
        QCOMPARE(KXTest::readFile(tmp("outside/keep.txt")), QByteArray("k"));
    }

    void storedPathsAreDeletedOnlyInsideTheApplicationData_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("plugin folder") << "@data/plugins/p.kxPlugin" << true;
        QTest::newRow("file") << "@data/profiles/a.json" << true;
        // The link is itself an entry of the data folder, so it may go. The row with
        // outlink/keep.txt passes through the same link to a file that really lies outside, and is
        // refused.
        QTest::newRow("link inside, removed as a link") << "@data/plugins/outlink" << true;
        QTest::newRow("outside") << "@tmp/outside" << false;
        // The text begins with the data folder, but the .. parts lead out of it, so comparing the
        // start of the path is not enough.
        QTest::newRow("climbing out") << "@data/plugins/../../../../outside" << false;
        QTest::newRow("through a linked folder") << "@data/plugins/outlink/keep.txt" << false;
        QTest::newRow("the data folder itself") << "@data" << false;
        // Resolves to the data folder itself, which may not be deleted either.
        QTest::newRow("the data folder with a slash") << "@data/plugins/.." << false;
        QTest::newRow("relative") << "plugins/p.kxPlugin" << false;
        QTest::newRow("empty") << "" << false;
    }
    void storedPathsAreDeletedOnlyInsideTheApplicationData()
    {
        QFETCH(QString, stored);
        QFETCH(bool, deleted);
        const QString data = Utilities::getAppDataLocation();
        KXTest::writeFile(data + "/plugins/p.kxPlugin/manifest.json", "{}");
        KXTest::writeFile(data + "/profiles/a.json", "{}");
        KXTest::writeFile(tmp("outside/keep.txt"), "k");
        // link() fails if the name is taken, so this relies on init() having left no outlink from
        // the row before.
        QVERIFY(QFile::link(tmp("outside"), data + "/plugins/outlink"));
        QString path = stored;
        // The data function runs before init() creates the folder for the row, so the rows carry
        // placeholders that are filled in here.
        path.replace("@data", data).replace("@tmp", m_tmp->path());

        const auto present = [&] {
            // A relative path would be looked up from the working folder of the test program, so
            // it counts as not present.
            return QDir::isAbsolutePath(path) && (QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        };
        const bool existed = present();

        QCOMPARE(Utilities::deleteStoredPath(path), deleted);
        QCOMPARE(present(), existed && !deleted);
        QCOMPARE(KXTest::readFile(tmp("outside/keep.txt")), QByteArray("k"));
        // Deleting an entry must leave the folder it was in.
        QVERIFY(QFileInfo(data + "/plugins").isDir());
        QVERIFY(QFileInfo(data + "/profiles").isDir());
    }

    void storedPathCheckAgainstAGivenFolder()
    {
        KXTest::writeFile(tmp("a/x"), "x");
        // The name ab begins with a, so a plain comparison of the text would take ab/y for a path
        // inside a.
        KXTest::writeFile(tmp("ab/y"), "y");
        QVERIFY(Utilities::isPathInsideFolder(tmp("a/x"), tmp("a")));
        QVERIFY(!Utilities::isPathInsideFolder(tmp("ab/y"), tmp("a")));
        // The second argument sets the folder that limits the deletion, in place of the
        // application data folder.
        QVERIFY(!Utilities::deleteStoredPath(tmp("ab/y"), tmp("a")));
        QVERIFY(QFile::exists(tmp("ab/y")));
    }

    void findLnkFiles()
    {
        KXTest::writeFile(tmp("progs/tool.exe"), "x");
        // On Unix "C:" is an ordinary folder name, which lets the test build a path that contains
        // a Windows system folder.
        KXTest::writeFile(tmp("progs/C:/Windows/system.exe"), "x");
        KXTest::writeFile(tmp("progs/readme.txt"), "x");
        QDir().mkpath(tmp("menu/sub"));
        QVERIFY(QFile::link(tmp("progs/tool.exe"), tmp("menu/b.LNK")));
        QVERIFY(QFile::link(tmp("progs/C:/Windows/system.exe"), tmp("menu/c.lnk")));
        QVERIFY(QFile::link(tmp("progs/readme.txt"), tmp("menu/d.lnk")));
        KXTest::writeFile(tmp("menu/plain.lnk"), "not a link");
        QVERIFY(QFile::link(tmp("progs/tool.exe"), tmp("menu/sub/a.lnk")));
        // A hidden link to a program that would otherwise count. If it were followed, the result
        // below would have three entries.
        QVERIFY(QFile::link(tmp("progs/tool.exe"), tmp("menu/sub/.hidden.lnk")));
        const QString tool = QFileInfo(tmp("progs/tool.exe")).canonicalFilePath();
        // Two of the six entries count: b.LNK, as the suffix may be in any letter case, and
        // sub/a.lnk, as subfolders are searched. Both lead to the same program, and it is listed
        // twice. The system program, the text file, the plain file and the hidden link are left
        // out.
        QCOMPARE(Utilities::findLnkFiles(tmp("menu")), QStringList({tool, tool}));
        QVERIFY(Utilities::findLnkFiles(tmp("absent")).isEmpty());
    }

    // ---- command lines -------------------------------------------------------------------

    void splitCommandLineArguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("blanks") << "  a  b c " << QStringList({"a", "b", "c"});
        // Only blanks separate arguments; a tab stays inside one.
        QTest::newRow("tab is ordinary") << "a\tb c" << QStringList({"a\tb", "c"});
        // Inside one kind of quote the other kind is an ordinary character.
        QTest::newRow("quoted run") << "--name \"my 'file' x\" 'say \"hi\"'"
                                    << QStringList({"--name", "my 'file' x", "say \"hi\""});
        // Empty quotes add no argument here, unlike in the Exec line of a desktop entry.
        QTest::newRow("empty quotes") << "a \"\" '' b" << QStringList({"a", "b"});
        // Quotes do not end an argument: pre, the quoted "fix d" and post touch each other and
        // form one.
        QTest::newRow("joined pieces") << "pre\"fix d\"post" << QStringList({"prefix dpost"});
        QTest::newRow("no escapes") << "a\\ b" << QStringList({"a\\", "b"});
        // A quote that is never closed runs to the end of the line and keeps its double blank.
        QTest::newRow("unclosed") << "x 'rest of  line" << QStringList({"x", "rest of  line"});
        QTest::newRow("empty") << "" << QStringList();
    }
    void splitCommandLineArguments()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, args);
        QCOMPARE(Utilities::splitCommandLineArguments(line), args);
    }

    // ---- the background request ----------------------------------------------------------

    void sendHttpReqult_data()
    {
        // Codes 1, 3 and 4 choose POST, PUT and DELETE. The other codes tried here, 9 among them,
        // end as GET.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("0") << 0 << QByteArray("GET");
        QTest::newRow("1") << 1 << QByteArray("POST");
        QTest::newRow("2") << 2 << QByteArray("GET");
        QTest::newRow("3") << 3 << QByteArray("PUT");
        QTest::newRow("4") << 4 << QByteArray("DELETE");
        QTest::newRow("9") << 9 << QByteArray("GET");
    }
    void sendHttpReqult()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, method);
        QTcpServer server;
        // No port is given, so the system picks a free one, and the address below is built from
        // serverPort().
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost)));
        QByteArray request;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&request, socket] {
                request += socket->readAll();
                // The request can arrive in several pieces, so they are collected until the blank
                // line that ends the header.
                if (request.contains("\r\n\r\n")) {
                    socket->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                }
            });
        });
        QString address = QStringLiteral("  http://127.0.0.1:%1/hook?a=1 \n").arg(server.serverPort());
        // The call must come back without waiting for an answer: the server lives in this thread
        // and can reply only while QTRY_VERIFY runs the event loop.
        Utilities::sendHttpReqult(address, code);
        // The address is passed by reference and trimmed in place, so the caller sees the cleaned
        // text straight after the call.
        QCOMPARE(address, QStringLiteral("http://127.0.0.1:%1/hook?a=1").arg(server.serverPort()));
        QTRY_VERIFY(request.contains("\r\n\r\n"));

        const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
        QCOMPARE(lines.first().trimmed(), method + " /hook?a=1 HTTP/1.1");
        QStringList contentTypes;
        QByteArray length;
        for (const QByteArray &line : lines) {
            // The request line, for example "GET /hook?a=1 HTTP/1.1", has no colon and matches
            // neither header name below.
            const int colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-type")
                contentTypes << QString::fromLatin1(line.mid(colon + 1).trimmed());
            if (name == "content-length")
                length = line.mid(colon + 1).trimmed();
        }
        // Comparing the whole list also catches a header that is sent twice.
        QCOMPARE(contentTypes, QStringList{"application/json"});
        // POST and PUT are sent without a body here and must say so with a length of 0.
        if (method == "POST" || method == "PUT")
            QCOMPARE(length, QByteArray("0"));
        // The 4 skips the two line ends that close the header; what follows would be the body, and
        // there must be none.
        QCOMPARE(request.mid(request.indexOf("\r\n\r\n") + 4), QByteArray());
        // The sender's thread has had the time to hear the answer (and would have logged).
        QVERIFY(KXTest::passDelay(400));
        QVERIFY(!m_log->has(QtCriticalMsg, "request protobufHttp"));
    }

    void sendHttpRequltLogsAFailedRequest()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost)));
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        });
        QString address = QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort());
        Utilities::sendHttpReqult(address, 1);
        // The answer is handled in the background, so the message is polled for. The 500 in it is
        // the status this server sent.
        QTRY_VERIFY(m_log->has(QtCriticalMsg, "request protobufHttp found error ... code: 500 "));
    }

    // ---- opening addresses ---------------------------------------------------------------

    void webAddressesReachTheDesktopOpener()
    {
        Utilities::openWebUrl("  https://example.com/a?b=1&c=d \t");
        // The first run must be recorded before the second starts; otherwise the two programs
        // could write their lines in either order.
        QTRY_COMPARE(launches().size(), 1);
        Utilities::openWebUrl("example.com/x");
        QTRY_COMPARE(launches().size(), 2);
        QCOMPARE(launches().at(0), QStringList({"xdg-open", "https://example.com/a?b=1&c=d"}));
        QCOMPARE(launches().at(1), QStringList({"xdg-open", "https://example.com/x"}));
    }

    void refusedAddressesFallBackAndAreLogged()
    {
        // The opener may be called from another thread while the test reads the list, so both
        // sides take this lock.
        QMutex mutex;
        QStringList tried;
        bool acceptHttps = false;
        // Takes the place of the desktop's opener. It notes each address and returns false to
        // refuse it, which makes the fallback visible.
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            tried << url.toString();
            return acceptHttps && url.scheme() == "https";
        });
        // Returns a copy made under the lock, so comparing it needs no lock.
        const auto attempts = [&] {
            QMutexLocker lock(&mutex);
            return tried;
        };

        Utilities::openWebUrl("example.com");
        QTRY_VERIFY(m_log->has(QtCriticalMsg, "Could not open the web URL:"));
        // An address without a scheme is tried with https first and with http after that is
        // refused. The message comes after the last attempt, so the list is complete by now.
        QCOMPARE(attempts(), QStringList({"https://example.com", "http://example.com"}));

        {
            // The block ends the lock before the next call. The opener takes the same mutex, which
            // cannot be locked twice by one thread.
            QMutexLocker lock(&mutex);
            tried.clear();
        }
        Utilities::openWebUrl("mailto:someone@example.com");
        QTRY_VERIFY(m_log->has(QtCriticalMsg, "Could not open the URL with a scheme:"));
        // An address that brings its own scheme is tried once, as it stands.
        QCOMPARE(attempts(), QStringList({"mailto:someone@example.com"}));

        {
            QMutexLocker lock(&mutex);
            tried.clear();
            acceptHttps = true;
        }
        Utilities::openWebUrl("example.org");
        QTRY_COMPARE(attempts(), QStringList({"https://example.org"}));
    }

    // An empty second column means that the address must be refused.
    void pluginAddressesOpenOnlyOverHttp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://example.com/p?q=1"
                               << "https://example.com/p?q=1";
        // The scheme is accepted in any letter case and reaches the opener in lower case, with the
        // outer blanks removed.
        QTest::newRow("http upper case") << " HTTP://example.com/ "
                                         << "http://example.com/";
        QTest::newRow("no scheme") << "example.com/page"
                                   << "https://example.com/page";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("custom scheme") << "kexora://install?x=1"
                                       << "";
        // The scheme alone is not enough: without a host this address names just a local path, and
        // it is refused.
        QTest::newRow("no host") << "http:///usr/bin/xterm"
                                 << "";
    }
    void pluginAddressesOpenOnlyOverHttp()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QCOMPARE(Utilities::openWebUrlFromPlugin(address), !opened.isEmpty());
        if (opened.isEmpty()) {
            // Polling cannot show that nothing was started, so this waits before it looks.
            QVERIFY(launchesAfterAWhile().isEmpty());
            QVERIFY(m_log->has(QtWarningMsg, "openWebUrl: refused a plugin address"));
        } else {
            QTRY_COMPARE(launches().size(), 1);
            QCOMPARE(launches().first(), QStringList({"xdg-open", opened}));
        }
    }

    void webAddressInAChosenBrowser_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("run");
        QTest::addColumn<bool>("warned");
        QTest::newRow("program") << "@bin/fakebrowser"
                                 << " example.com/a b" << QStringList({"fakebrowser", "https://example.com/a%20b"})
                                 << false;
        QTest::newRow("desktop entry") << "@entry"
                                       << "http://example.com"
                                       << QStringList({"fakebrowser", "--new-window", "http://example.com"}) << false;
        // A browser that cannot be used does not lose the address: it goes to the desktop's
        // opener, and a warning tells why.
        QTest::newRow("no application") << "/nonexistent/Browser.app"
                                        << "example.com" << QStringList({"xdg-open", "https://example.com"}) << true;
        QTest::newRow("a document") << "@tmp/notes.txt"
                                    << "https://example.com/" << QStringList({"xdg-open", "https://example.com/"})
                                    << true;
        // No browser given is an ordinary case: the desktop's opener is used without a warning,
        // and ftp is kept as the scheme.
        QTest::newRow("no browser") << ""
                                    << "ftp://example.com" << QStringList({"xdg-open", "ftp://example.com"}) << false;
    }
    void webAddressInAChosenBrowser()
    {
        QFETCH(QString, browser);
        QFETCH(QString, address);
        QFETCH(QStringList, run);
        QFETCH(bool, warned);
        KXTest::writeFile(tmp("notes.txt"), "n");
        const QString entry = desktopEntry("browser", "fakebrowser --new-window %u");
        // The entry has to be written before this line, since its path is what replaces @entry.
        browser.replace("@bin", m_bin.path()).replace("@entry", entry).replace("@tmp", m_tmp->path());
        Utilities::openWebUrl(address, browser);
        QTRY_COMPARE(launches().size(), 1);
        QCOMPARE(launches().first(), run);
        QCOMPARE(m_log->has(QtWarningMsg, "openWebUrl: the browser path is not valid or not an application:"), warned);
    }

    void invalidAddressInAChosenBrowserDoesNothing()
    {
        // The browser is a valid one, so it is the address that stops the launch: a host name
        // cannot contain a blank. There is no fallback to xdg-open and no message either.
        Utilities::openWebUrl("exa mple.com:notaport", m_bin.path() + "/fakebrowser");
        QVERIFY(launchesAfterAWhile().isEmpty());
        QVERIFY(m_log->lines().isEmpty());
    }

    // ---- opening files and applications --------------------------------------------------

    void openFileWithoutArgumentsOpensTheDocument()
    {
        // The blank and the # test the encoding. Left as it is, # would start a fragment and cut
        // the file name short.
        KXTest::writeFile(tmp("my doc #1.txt"), "d");
        Utilities::openFile(tmp("my doc #1.txt"), true, {}, false);
        QTRY_COMPARE(launches().size(), 1);
        const QString expected = QUrl::fromLocalFile(tmp("my doc #1.txt")).toString(QUrl::FullyEncoded);
        QVERIFY(expected.startsWith("file:///") && !expected.startsWith("file:////"));
        QCOMPARE(launches().first(), QStringList({"xdg-open", expected}));

        // A missing file starts nothing, with or without arguments, so the count stays at the one
        // launch from above.
        Utilities::openFile(tmp("absent.txt"), false, {}, false);
        Utilities::openFile(tmp("absent.txt"), false, {"x"}, false);
        QCOMPARE(launchesAfterAWhile().size(), 1);
    }

    void openFileWithArgumentsStartsTheApplicationWithoutAShell_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("prefix");
        QTest::newRow("program") << "@bin/fakebrowser" << QStringList({"fakebrowser"});
        QTest::newRow("desktop entry") << "@entry" << QStringList({"fakebrowser", "--open"});
    }
    void openFileWithArgumentsStartsTheApplicationWithoutAShell()
    {
        QFETCH(QString, application);
        QFETCH(QStringList, prefix);
        // The entry takes the arguments through %F, one argument for each, so both rows must end
        // in the same list.
        application.replace("@bin", m_bin.path()).replace("@entry", desktopEntry("viewer", "fakebrowser --open %F"));
        // This file would appear if a shell ever read the arguments, since two of them hold a
        // touch command.
        const QString marker = tmp("pwned");
        const QStringList args{"it's", "$(touch " + marker + ")", "a b;touch " + marker, "--flag", "*"};
        Utilities::openFile(application, false, args, true);
        QTRY_COMPARE(launches().size(), 1);
        // Every argument arrives as one piece and unchanged: the lone quote, the blanks and the *
        // have no special meaning.
        QCOMPARE(launches().first(), prefix + args);
        QVERIFY(!QFile::exists(marker));
    }

    void openFileWithArgumentsOnADocumentIsRefused()
    {
        KXTest::writeFile(tmp("notes.txt"), "n");
        Utilities::openFile(tmp("notes.txt"), false, {"x"}, false);
        // Checked without polling, so the failure must be logged before openFile() returns.
        QVERIFY(m_log->has(QtCriticalMsg, "openWebUrl: the open command failed to start, arguments:"));
        QVERIFY(launchesAfterAWhile().isEmpty());
    }

    void openFileUrlStartsADesktopEntryAndOpensFileAddresses()
    {
        // The blanks around the path are trimmed, the entry is started and not opened as a
        // document, and %U vanishes because there are no files.
        Utilities::openFileUrl(" " + desktopEntry("app", "fakebrowser --started %U") + " ");
        QTRY_COMPARE(launches().size(), 1);
        QCOMPARE(launches().first(), QStringList({"fakebrowser", "--started"}));

        // Any other kind of entry is a document.
        const QString link = desktopEntry("link", "fakebrowser", "Link");
        Utilities::openFileUrl(link);
        QTRY_COMPARE(launches().size(), 2);
        QCOMPARE(launches().at(1), QStringList({"xdg-open", QUrl::fromLocalFile(link).toString()}));

        // A complete file address is passed on with its %20 kept and not encoded a second time.
        Utilities::openFileUrl("file:///srv/share/a%20b.txt");
        QTRY_COMPARE(launches().size(), 3);
        QCOMPARE(launches().at(2), QStringList({"xdg-open", "file:///srv/share/a%20b.txt"}));
    }

    void refusedFileIsLogged()
    {
        // This opener refuses everything, so the message must come from the refusal; no program is
        // run.
        PlatformLauncher::setUrlOpenerForTesting([](const QUrl &) { return false; });
        Utilities::openFileUrl(tmp("x.txt"));
        QTRY_VERIFY(m_log->has(QtCriticalMsg, "Could not open the file URL: "));
    }

    void openExecutableFileRunsInTheProgramsFolder()
    {
        KXTest::writeFile(tmp("real/tool"), kRecorder, true);
        // The program is started through a linked folder, so the folder it runs in can be compared
        // with the real one.
        QVERIFY(QFile::link(tmp("real"), tmp("linked")));
        // Makes the recorder add its working folder as the second field. The variable below sets
        // the name it records.
        qputenv("KX_RECORD_PWD", "1");
        qputenv("KX_RECORD_AS", "tool");
        Utilities::openExecutableFile(tmp("linked/tool"), {"a b", "$HOME"});
        // The variables go before the run is seen in the log. A program gets its environment when
        // it starts, so openExecutableFile() must have started it by the time it returns.
        qunsetenv("KX_RECORD_PWD");
        qunsetenv("KX_RECORD_AS");
        QTRY_COMPARE(launches().size(), 1);
        // The script reports its folder with links resolved, so the canonical path is expected.
        // $HOME arrives as text, since no shell expands it.
        QCOMPARE(launches().first(), QStringList({"tool", QFileInfo(tmp("real")).canonicalFilePath(), "a b", "$HOME"}));

        Utilities::openExecutableFile(QString(), {});
        QVERIFY(m_log->has(QtCriticalMsg, "openExecutableFile The path of the file to open must not be empty!"));
        QVERIFY(!Utilities::checkApplicationLaunchState(tmp("real/tool")));
    }
};

KX_TEST(TestFileOps)
#include "tst_fileops.moc"
