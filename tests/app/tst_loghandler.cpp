/*
 * Checks the log in two layers: formatLine and redactSecrets are called directly with fixed input,
 * while outputMessage is run against real files in the log folder. The run name given to beginRun
 * decides the file names, and the global logFileName and logFileIndex carry the state from one
 * message to the next. Roll-over is provoked by stretching files on disk rather than by logging
 * megabytes, so the tests rely on the handler noticing a file's present size before it writes.
 * Every test starts from a reset folder and the same run name.
 */
#include "kxtestenv.h"

#include "app/loghandler.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

class TestLogHandler : public QObject
{
    Q_OBJECT

    static QString folder() { return KXLog::logFolder(); }
    // Both paths are worked out anew from the global logFileName at each call, so they follow the
    // latest beginRun.
    static QString firstFile() { return QDir(folder()).filePath(KXLog::firstFileName(logFileName)); }
    static QString piece(int index) { return QDir(folder()).filePath(KXLog::pieceFileName(logFileName, index)); }

    // A file that cannot be opened reads as empty, so a missing piece fails the caller's endsWith
    // check.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Calls the handler itself, so no message handler has to be installed in Qt and the test's own
    // output stays out of the log.
    static void info(const QString &text) { outputMessage(QtInfoMsg, QMessageLogContext(), text); }

    // A file of the given size, made without writing every byte.
    static void presize(const QString &path, qint64 size)
    {
        // WriteOnly empties an existing file before resize stretches it, so lines logged earlier
        // are lost and must be checked first. A QVERIFY that fails here leaves presize only; the
        // calling test is marked as failed but runs on.
        QDir().mkpath(folder());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

private slots:
    void init()
    {
        // The reset comes first so that no files of an earlier test count towards the cap or the
        // file lists. Beginning the run again also matters for the piece index, which the tests
        // expect to start at 1.
        KXTest::resetUserData();
        KXLog::beginRun(QStringLiteral("2024-05-01-09-30-12"));
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // The 45 ms of the time below must be padded to three digits, giving .045 and not .45.
        const QString stamp = QStringLiteral("[2024-05-01 09:30:12.045] ");
        QTest::newRow("info") << int(QtInfoMsg) << "started" << stamp + "Info: started\r\n";
        QTest::newRow("warning") << int(QtWarningMsg) << "w" << stamp + "Warning: w\r\n";
        QTest::newRow("critical") << int(QtCriticalMsg) << "c" << stamp + "Critical: c\r\n";
        QTest::newRow("fatal") << int(QtFatalMsg) << "f" << stamp + "Fatal: f\r\n";
        // An empty expected line means that formatLine drops the message altogether, without even
        // a stamp.
        QTest::newRow("debug is never written") << int(QtDebugMsg) << "d" << QString();
        // Guards against building the line with chained arg() calls, where a %1 inside the message
        // would be taken for a placeholder and replaced.
        QTest::newRow("placeholder kept") << int(QtInfoMsg) << "%1 and %2" << stamp + "Info: %1 and %2\r\n";
        // Noise is recognised by its whole text: the same warning with one full stop more is
        // written, as the next row shows.
        QTest::newRow("library noise dropped")
            << int(QtWarningMsg) << "libpng warning: iCCP: known incorrect sRGB profile" << QString();
        QTest::newRow("noise with a full stop is kept")
            << int(QtWarningMsg) << "libpng warning: iCCP: known incorrect sRGB profile."
            << stamp + "Warning: libpng warning: iCCP: known incorrect sRGB profile.\r\n";
        QTest::newRow("closed socket noise dropped")
            << int(QtCriticalMsg) << "Critical: WebSocket is already in CLOSING or CLOSED state." << QString();
        QTest::newRow("token in a request")
            << int(QtInfoMsg) << "exe;kexora://open?event=login&token=abc123&productID=7"
            << stamp + "Info: exe;kexora://open?event=login&token=***&productID=7\r\n";
        QTest::newRow("password in JSON") << int(QtInfoMsg) << "{\"user\":\"u\",\"password\": \"hunter2\"}"
                                          << stamp + "Info: {\"user\":\"u\",\"password\": \"***\"}\r\n";
        QTest::newRow("authorization header")
            << int(QtInfoMsg) << "Authorization: Bearer eyJabc.def" << stamp + "Info: Authorization: Bearer ***\r\n";
        QTest::newRow("user token member")
            << int(QtInfoMsg) << "userToken=zzz;next" << stamp + "Info: userToken=***;next\r\n";
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, line);
        const QDateTime time(QDate(2024, 5, 1), QTime(9, 30, 12, 45));
        QCOMPARE(KXLog::formatLine(QtMsgType(type), message, time), line);
    }

    // The mask takes the secret's value and nothing else: an empty value masks nothing.
    void secretsMaskTheirValueOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("query value") << "token=abc123&productID=7"
                                     << "token=***&productID=7";
        QTest::newRow("empty query value") << "token=&productID=7"
                                           << "token=&productID=7";
        QTest::newRow("value, then words") << "token=abc def"
                                           << "token=*** def";
        // With an equals sign, a plain word after a space is ordinary text and not the value, so
        // "attempt" stays readable. A quoted string after the space does count as the value, as in
        // "quoted after a space".
        QTest::newRow("empty value, then words") << "token= attempt 3 )"
                                                 << "token= attempt 3 )";
        QTest::newRow("empty value, two spaces") << "token=  3 )"
                                                 << "token=  3 )";
        QTest::newRow("quoted after a space") << "token= \"abc\" 3"
                                              << "token= \"***\" 3";
        QTest::newRow("empty quoted") << "token= \"\" 3 )"
                                      << "token= \"\" 3 )";
        QTest::newRow("empty JSON member") << R"({"token":"","user":"u"})"
                                           << R"({"token":"","user":"u"})";
        QTest::newRow("JSON member") << R"({"password": "hunter2"})"
                                     << R"({"password": "***"})";
        // The search for a value must stop at the line break, or the first word of the next line
        // would be masked.
        QTest::newRow("empty at the end of a line") << "token=\nnext line"
                                                    << "token=\nnext line";
        QTest::newRow("escaped JSON member") << R"({\"token\":\"abc\",\"user\":\"u\"})"
                                             << R"({\"token\":\"***\",\"user\":\"u\"})";
        // The value ends before the backslash, so the escaped quote survives and the surrounding
        // text keeps its form.
        QTest::newRow("quoted request") << R"(["kexora://open?token=abc\"]")"
                                        << R"(["kexora://open?token=***\"]")";
        QTest::newRow("header") << "satoken: abc"
                                << "satoken: ***";
        QTest::newRow("empty header") << "satoken: \nnext"
                                      << "satoken: \nnext";
        // The scheme word Bearer stays and the credential after it is masked up to the comma.
        QTest::newRow("authorization") << "Authorization: Bearer abc, next"
                                       << "Authorization: Bearer ***, next";
        QTest::newRow("empty authorization") << "Authorization: Bearer \nnext"
                                             << "Authorization: Bearer \nnext";
    }
    void secretsMaskTheirValueOnly()
    {
        QFETCH(QString, text);
        // QTEST compares with the "logged" column of the current row, which is why that column is
        // not fetched.
        QTEST(KXLog::redactSecrets(text), "logged");
    }

    void linesGoToTheRunsFileInUtf8WithCrLf()
    {
        info(QStringLiteral("第一行 one"));
        outputMessage(QtDebugMsg, QMessageLogContext(), QStringLiteral("hidden"));
        outputMessage(QtCriticalMsg, QMessageLogContext(), QStringLiteral("two"));
        QCOMPARE(firstFile(), QDir(folder()).filePath(QStringLiteral("log-2024-05-01-09-30-12.txt")));
        const QByteArray content = read(firstFile());
        // Splitting at the line feed leaves the carriage return on each line, so the checks below
        // prove the CR LF ending as well.
        const QList<QByteArray> lines = content.split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the end after the last
        QVERIFY(lines.at(0).endsWith("] Info: " + QStringLiteral("第一行 one").toUtf8() + '\r'));
        QVERIFY(lines.at(1).endsWith("] Critical: two\r"));
        // outputMessage stamps the line with the present time, so only the shape of the stamp can
        // be checked here.
        QVERIFY(QRegularExpression(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] Info: "))
                    .match(QString::fromUtf8(lines.at(0)))
                    .hasMatch());
        QVERIFY(!content.contains("hidden"));
        QCOMPARE(logFileIndex.load(), 1);
    }

    void rollOver_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rolls");
        // The size is tested before the line is written, not after: at 10485759 bytes the line
        // still goes into the same file and carries it past 10 MiB, while at 10485760 it opens
        // piece 1.
        QTest::newRow("one byte short of 10 MiB takes one more line") << qint64(10485759) << false;
        QTest::newRow("exactly 10 MiB rolls over") << qint64(10485760) << true;
    }
    void rollOver()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rolls);
        presize(firstFile(), size);
        info(QStringLiteral("next"));
        QCOMPARE(QFile::exists(piece(1)), rolls);
        // The index runs one ahead of the piece number: 1 while the first file is written, 2 once
        // piece 1 is in use.
        QCOMPARE(logFileIndex.load(), rolls ? 2 : 1);
        if (!rolls) {
            QVERIFY(QFileInfo(firstFile()).size() > size);
            return;
        }
        QCOMPARE(QFileInfo(firstFile()).size(), size);
        QVERIFY(read(piece(1)).endsWith("Info: next\r\n"));

        // Later lines stay in the newest piece, which rolls over in its turn.
        info(QStringLiteral("after"));
        QVERIFY(read(piece(1)).endsWith("Info: after\r\n"));
        // Fills the piece in use, so the next line has to open piece 2 and bring the index to 3.
        presize(piece(1), KXLog::pieceSize);
        info(QStringLiteral("third"));
        QCOMPARE(logFileIndex.load(), 3);
        QVERIFY(read(piece(2)).endsWith("Info: third\r\n"));
        QCOMPARE(QFileInfo(firstFile()).size(), size);
        QCOMPARE(KXLog::runFiles(folder(), logFileName), QStringList({firstFile(), piece(1), piece(2)}));
    }

    // A flood of messages rolls piece after piece: the run keeps its first file and the newest
    // pieces, never more files than the cap.
    void aRunKeepsAtMostItsCapOfFiles()
    {
        // The first file starts out full, so the very first line already goes to piece 1 and each
        // roll number equals its piece number.
        presize(firstFile(), KXLog::pieceSize);
        // A few rolls more than the cap, so that several old pieces have to be removed and not
        // just one.
        const int rolls = KXLog::maxRunFiles + 3;
        for (int roll = 1; roll <= rolls; ++roll) {
            info(QStringLiteral("line %1").arg(roll));
            QVERIFY(read(piece(roll)).endsWith(QStringLiteral("Info: line %1\r\n").arg(roll).toUtf8()));
            presize(piece(roll), KXLog::pieceSize); // as if filled by a flood
            QVERIFY(KXLog::runFiles(folder(), logFileName).size() <= KXLog::maxRunFiles);
        }
        info(QStringLiteral("last"));
        QStringList expected{firstFile()};
        // One place of the cap belongs to the first file, the others to the newest pieces, the
        // last of which is rolls + 1. With a cap of 5, rolls would be 8 and the pieces kept 6 to
        // 9.
        for (int index = rolls + 2 - (KXLog::maxRunFiles - 1); index <= rolls + 1; ++index)
            expected << piece(index);
        QCOMPARE(KXLog::runFiles(folder(), logFileName), expected);
        QCOMPARE(QFileInfo(firstFile()).size(), KXLog::pieceSize); // the start of the run stays
        QVERIFY(read(piece(rolls + 1)).endsWith("Info: last\r\n"));
        // Counts every file in the folder, so a piece that runFiles failed to list would still
        // show up here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), KXLog::maxRunFiles);
    }

    void threadsWriteWholeLines()
    {
        constexpr int threads = 8;
        constexpr int perThread = 400;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value because the loop changes t while the workers
            // run.
            workers.append(QThread::create([t] {
                for (int i = 0; i < perThread; ++i)
                    outputMessage(QtWarningMsg, QMessageLogContext(),
                                  QStringLiteral("thread %1 line %2 xxxxxxxxxxxxxxxx").arg(t).arg(i));
            }));
            workers.last()->start();
        }
        for (QThread *worker : std::as_const(workers)) {
            // A QThread must have finished before it is deleted; deleting a running one ends the
            // program.
            QVERIFY(worker->wait(30000));
            delete worker;
        }
        const QString content = QString::fromUtf8(read(firstFile()));
        const QStringList lines = content.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // 8 threads with 400 lines each make 3200 lines of about 70 bytes, far below the roll-over
        // size, so all of them are expected in the first file. A lost line breaks the count, and
        // mixed ones break the pattern below.
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression whole(QStringLiteral("^\\[[^\\]]+\\] Warning: thread \\d line \\d+ x{16}$"));
        for (const QString &line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }

    void oldRunsArePruned()
    {
        QDir().mkpath(folder());
        QStringList runs;
        // The day is padded to two digits, so the run names sort in the order of their dates.
        for (int day = 1; day <= 12; ++day)
            runs.append(QStringLiteral("2024-03-%1-08-00-00").arg(day, 2, 10, QLatin1Char('0')));
        for (const QString &run : std::as_const(runs)) {
            // The temporary QFile creates an empty file and closes it again at the end of the
            // statement.
            QFile(QDir(folder()).filePath(KXLog::firstFileName(run))).open(QIODevice::WriteOnly);
            QFile(QDir(folder()).filePath(KXLog::pieceFileName(run, 1))).open(QIODevice::WriteOnly);
        }
        QFile(QDir(folder()).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
        KXLog::beginRun(runs.first()); // the running run is never removed, however old

        // The ten newest runs are 03 to 12, and 01 stays because it is the running one. That
        // leaves 02 to go, and the expected 2 equals its two files, the first file and piece 1.
        QCOMPARE(KXLog::pruneOldRuns(folder(), 10), 2);
        QVERIFY(QFile::exists(QDir(folder()).filePath(KXLog::firstFileName(runs.at(0)))));
        QVERIFY(!QFile::exists(QDir(folder()).filePath(KXLog::firstFileName(runs.at(1)))));
        QVERIFY(!QFile::exists(QDir(folder()).filePath(KXLog::pieceFileName(runs.at(1), 1))));
        QVERIFY(QFile::exists(QDir(folder()).filePath(KXLog::firstFileName(runs.at(2)))));
        QVERIFY(QFile::exists(QDir(folder()).filePath(KXLog::pieceFileName(runs.last(), 1))));
        // A file whose name does not follow the run pattern is left alone by the pruning.
        QVERIFY(QFile::exists(QDir(folder()).filePath(QStringLiteral("notes.txt"))));
    }
};

KX_TEST(TestLogHandler)
#include "tst_loghandler.moc"
