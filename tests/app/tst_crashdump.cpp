/*
 * Follows a crash report from a process dying of a real signal, through its announcement at the
 * next start, to the upload of the report and its log files. Real crashes happen in a child
 * process; the later stages work on files laid out by leaveCrash. Uploads go either to a transport
 * that just records them or over HTTP to a small server on the loopback address. The test object
 * is itself the registered consent service, so its consented field is the user's answer during
 * each test.
 */
#include "kxtestenv.h"

#include "appchild.h"

#include "account/kxhttprequest.h"
#include "app/crashreportconsent.h"
#include "app/kxcrashhttptransport.h"
#include "app/kxcrashupload.h"
#include "app/loghandler.h"
#include "common/kxservices.h"
#include "common/kxsecretstore.h"
#include "common/utilities_paths.h"
#include "crash/qbreakpadhandler.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>

#include <csignal>

namespace {

// A small HTTP peer on 127.0.0.1 that answers 200 to everything and keeps what it received.
class RecordingServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    RecordingServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // emptied.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // No port was given to listen, so the system picks a free one and it has to be read back here.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QList<Request> requests;

private:
    void read(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, and one connection may carry several requests.
        // Bytes are therefore gathered per socket and the loop takes out complete requests until
        // the rest is too short.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Splitting at the line feed leaves a carriage return on the lines, which the
            // trimmed() calls below remove.
            const QList<QByteArray> head = buffer.left(end).split('\n');
            qsizetype length = 0;
            for (const QByteArray &line : head) {
                // The header name with its colon is 15 characters long, so "Content-Length: 42"
                // leaves 42. Without the header the length stays 0 and the body is empty.
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // The 4 is the blank-line separator. With the head ending at 100 and a length of 42,
            // nothing is taken until 146 bytes are there.
            if (buffer.size() < end + 4 + length)
                return;
            const QList<QByteArray> first = head.first().trimmed().split(' ');
            requests.append({first.value(0), first.value(1), buffer.mid(end + 4, length)});
            // Only this request's bytes go, so the next pass begins at the start of the following
            // one.
            buffer.remove(0, end + 4 + length);
            // The explicit zero length tells the client that the answer is complete although the
            // connection stays open.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Records what the upload would send.
class FakeTransport : public KXCrashUpload::Transport
{
public:
    QStringList keys;
    QList<QJsonObject> reports;
    bool storeFile(const QString &key, const QString &localPath) override
    {
        // The key is recorded before the file is looked for, so a missing file still shows up in
        // the list while the caller gets false.
        keys.append(key);
        return QFile::exists(localPath);
    }
    QString publicAddress(const QString &key) const override { return QStringLiteral("https://store.example/") + key; }
    void postErrorReport(const QJsonObject &report) override { reports.append(report); }
};

// Ties a report to its logs: leaveCrash writes it into the "run:" line and derives the log file
// names from it.
const QString crashedRun = QStringLiteral("2024-05-01-09-30-12");

void setSetting(const QString &key, const QString &value)
{
    // The settings object is destroyed on return, which writes the value out to the file.
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The object storage the crash files go to, at `endpoint` (empty: not configured).
void configureStorage(const QString &endpoint)
{
    // An empty endpoint is the only thing that differs in the unconfigured case; region, bucket,
    // key and secret are filled in regardless.
    setSetting(QStringLiteral("ObjectStorage/Endpoint"), endpoint);
    setSetting(QStringLiteral("ObjectStorage/Region"), QStringLiteral("region-1"));
    setSetting(QStringLiteral("ObjectStorage/Bucket"), QStringLiteral("crashes"));
    setSetting(QStringLiteral("ObjectStorage/AccessKeyId"), QStringLiteral("AKTESTKEY"));
    QVERIFY(KXSecretStore::store(KXHttpRequest::objectStorageSecretName(), QStringLiteral("test-secret")));
}

} // namespace

class TestCrashDump : public QObject, public CrashReportConsent
{
    Q_OBJECT

    // The user's answer to the usage-report question; no until a test says yes.
    bool consented = false;
    bool agreed() const override { return consented; }

    QString dumps() const { return Utilities::getAppDataLocation() + QStringLiteral("/dumps"); }

    // A report as the crashed run leaves it, with its marker, and the run's log files.
    QString leaveCrash(int pieces)
    {
        // The returned path has no extension: the report adds ".dmp" to it and the marker
        // ".pending". Log pieces are numbered from 1 and come on top of the first file, so pieces
        // = 3 leaves four log files.
        const QString path = dumps() + QStringLiteral("/6f1c2f84-2b1e-4f55-9a3e-0c2a5c1d7e10");
        KXTest::writeFile(path + QStringLiteral(".dmp"),
                          "crash report\nsignal: 11 SIGSEGV\ntime: 1714555812\npid: 42\nrun: " + crashedRun.toUtf8()
                              + "\nbacktrace:\n/opt/Kexora(+0x10)[0x55]\n");
        KXTest::writeFile(path + QStringLiteral(".pending"), "6f1c2f84-2b1e-4f55-9a3e-0c2a5c1d7e10.dmp\n");
        KXTest::writeFile(KXLog::logFolder() + KXLog::firstFileName(crashedRun), "first\r\n");
        for (int i = 1; i <= pieces; ++i)
            KXTest::writeFile(KXLog::logFolder() + KXLog::pieceFileName(crashedRun, i), "piece\r\n");
        return path;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        consented = false;
        KXServices::provide<CrashReportConsent>(this);
    }

    void cleanup()
    {
        // Uploads run on the global thread pool, so a worker left over from a test must finish
        // before its consent service is withdrawn and the next init resets the user data.
        QThreadPool::globalInstance()->waitForDone(30000);
        KXServices::withdraw<CrashReportConsent>(this);
    }

    // The kinds are the values runCrash reads from KX_CHILD_CRASH; "segv" is not named there and
    // reaches the null write as the remaining case.
    void crashingProcessLeavesAReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("signal");
        QTest::newRow("segmentation fault") << "segv" << int(SIGSEGV);
        QTest::newRow("abort") << "abort" << int(SIGABRT);
        QTest::newRow("division by zero") << "fpe" << int(SIGFPE);
    }
    void crashingProcessLeavesAReport()
    {
        QFETCH(QString, kind);
        QFETCH(int, signal);
        const QString folder = dumps() + QStringLiteral("/deeper"); // created with its parents
        QProcessEnvironment env = KXAppChild::environment(QStringLiteral("crash"));
        env.insert(QStringLiteral("KX_CHILD_DUMPS"), folder);
        env.insert(QStringLiteral("KX_CHILD_RUN"), crashedRun);
        env.insert(QStringLiteral("KX_CHILD_CRASH"), kind);

        // The report stores whole seconds, so the clock is read in whole seconds too and both
        // bounds of the later check are inclusive.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QProcess child;
        KXAppChild::start(child, QStringLiteral("crash"), {}, env);
        QVERIFY(child.waitForFinished(KXTest::waitLimitMs));
        // An exact match shows that the handler was in place before the fault and that the child
        // printed nothing after it.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), QStringLiteral("installed"));
        // The process still dies of its signal.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QStringList pending = QBreakpadHandler::pendingDumps(folder);
        QCOMPARE(pending.size(), 1);
        // Entries of pendingDumps carry no extension, which is why ".dmp" is appended for the
        // permission check below.
        const QBreakpadHandler::Report report = QBreakpadHandler::readReport(pending.first());
        QVERIFY(report.valid);
        QCOMPARE(report.signal, signal);
        QCOMPARE(report.run, crashedRun);
        QVERIFY(report.time >= before && report.time <= QDateTime::currentSecsSinceEpoch());
        // "[0x" marks the address of a stack frame, as in the sample line written by leaveCrash.
        QVERIFY2(report.backtrace.contains(QLatin1String("[0x")), qPrintable(report.backtrace));
        // Masking with the two read bits must leave nothing: neither the group nor others may read
        // the report.
        QCOMPARE(QFileInfo(pending.first() + QStringLiteral(".dmp")).permissions()
                     & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void nextStartAnnouncesEachReportOnce()
    {
        const QString path = leaveCrash(0);
        QSignalSpy announced(QBreakpadHandler::instance(), &QBreakpadHandler::sigDumpCallBack);
        QCOMPARE(QBreakpadHandler::instance()->reportPendingDumps(dumps()), 1);
        QCOMPARE(announced.size(), 1);
        // What is announced is the absolute path without extension, the same form that describe
        // and handleDumpCallBack take.
        QCOMPARE(announced.first().first().toString(), QDir(dumps()).absoluteFilePath(QFileInfo(path).fileName()));
        // The second call finds nothing pending although the .dmp file is still in the folder.
        QCOMPARE(QBreakpadHandler::instance()->reportPendingDumps(dumps()), 0);
        QVERIFY(QFile::exists(path + QStringLiteral(".dmp"))); // the report itself stays
    }

    void uploadOrderAndKeys_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("segment");
        QTest::newRow("no roll-over") << 0 << "DUSTUV"
                                      << "DUSTUV";
        QTest::newRow("three pieces") << 3 << "DUSTUV"
                                      << "DUSTUV";
        // The edition becomes one level of the storage key, so a blank, slash or backslash in it
        // has to turn into an underscore; a slash left in would add a level.
        QTest::newRow("blank, slash and backslash") << 0 << "A B/C\\D"
                                                    << "A_B_C_D";
    }
    void uploadOrderAndKeys()
    {
        QFETCH(int, pieces);
        QFETCH(QString, edition);
        QFETCH(QString, segment);
        const QString path = leaveCrash(pieces);
        const KXCrashUpload::Crash crash = KXCrashUpload::describe(path);
        QCOMPARE(crash.run, crashedRun);
        QCOMPARE(crash.time, QDateTime::fromSecsSinceEpoch(1714555812));

        consented = true;
        FakeTransport transport;
        KXCrashUpload::upload(crash, transport, edition, QStringLiteral("Product"), QStringLiteral("Model"),
                              QStringLiteral("3.10.200.0420"), KXLog::logFolder());

        // The day is taken from the crash time instead of being written out, because it depends on
        // the time zone: 1714555812 is 1 May 2024 at 09:30:12 UTC but still 30 April ten hours to
        // the west.
        const QString date = crash.time.toString(QStringLiteral("yyyy-MM-dd"));
        // The key carries the crash time in milliseconds, hence the three zeros after 1714555812.
        const QString stamp = QStringLiteral("1714555812000_linux_");
        const QString tail = QLatin1Char('/') + date + QLatin1Char('/') + segment + QStringLiteral("/3.10.200.0420/")
                             + stamp;
        // The order counts as well: the dump first, then the run's first log file, then the pieces
        // in rising number.
        QStringList expected{QStringLiteral("SoftwareManagement/error_log_v2/dmp") + tail + QFileInfo(path).fileName()
                                 + QStringLiteral(".dmp"),
                             QStringLiteral("SoftwareManagement/error_log_v2/txt") + tail
                                 + KXLog::firstFileName(crashedRun)};
        for (int i = 1; i <= pieces; ++i)
            expected.append(QStringLiteral("SoftwareManagement/error_log_v2/txt") + tail
                            + KXLog::pieceFileName(crashedRun, i));
        QCOMPARE(transport.keys, expected);
        // Two slashes come from the fixed prefix and four from the tail. The edition "A B/C\D"
        // would give seven if its slash were kept.
        for (const QString &key : std::as_const(transport.keys))
            QCOMPARE(key.count(QLatin1Char('/')), 6);

        QCOMPARE(transport.reports.size(), 1);
        const QJsonObject report = transport.reports.first();
        QCOMPARE(report.value(QLatin1String("describe")).toString(), QStringLiteral("软件崩溃，异常结束"));
        // The first log file counts too, so three pieces are reported as 4, while errorTxt below
        // gives the address of the first file alone.
        QCOMPARE(report.value(QLatin1String("errorTxtCount")).toInt(), pieces + 1);
        QCOMPARE(report.value(QLatin1String("errorDmp")).toString(),
                 QStringLiteral("https://store.example/") + expected.at(0));
        QCOMPARE(report.value(QLatin1String("errorTxt")).toString(),
                 QStringLiteral("https://store.example/") + expected.at(1));
        QCOMPARE(report.value(QLatin1String("version")).toString(), QStringLiteral("3.10.200.0420"));
        QCOMPARE(report.value(QLatin1String("deviceName")).toString(), QStringLiteral("Model"));
    }

    void withConsentTheNextStartSendsTheReport()
    {
        RecordingServer server;
        // The endpoint ends in a slash on purpose: the path checked below must still have a single
        // one after "/store".
        configureStorage(server.base() + QStringLiteral("/store/"));
        setSetting(KXCrashHttpTransport::telemetrySettingKey(), server.base() + QStringLiteral("/tele"));
        consented = true;
        const QString path = leaveCrash(1);

        KXCrashUpload::handleDumpCallBack(path); // returns at once; a worker sends
        // Four requests are the dump, the first log, one piece and the final report. The retrying
        // check also runs the event loop, which the server needs to answer, as it lives in this
        // thread.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 4, 20000);

        QCOMPARE(server.requests.at(0).method, QByteArray("PUT"));
        QVERIFY(server.requests.at(0).path.startsWith("/store/SoftwareManagement/error_log_v2/dmp/"));
        QVERIFY(server.requests.at(0).body.startsWith("crash report\nsignal: 11"));
        QVERIFY2(server.requests.at(1).path.endsWith("_linux_" + KXLog::firstFileName(crashedRun).toUtf8()),
                 server.requests.at(1).path.constData());
        QCOMPARE(server.requests.at(1).body, QByteArray("first\r\n"));
        QVERIFY(server.requests.at(2).path.endsWith("_linux_" + KXLog::pieceFileName(crashedRun, 1).toUtf8()));
        QCOMPARE(server.requests.at(3).method, QByteArray("POST"));
        QCOMPARE(server.requests.at(3).path, QByteArray("/tele/errorLogV2/add"));
        const QJsonObject report = QJsonDocument::fromJson(server.requests.at(3).body).object();
        QCOMPARE(report.value(QLatin1String("errorTxtCount")).toInt(), 2);
        // The address in the report must be the one the dump was really sent to, so it is rebuilt
        // from the first request's path.
        QCOMPARE(report.value(QLatin1String("errorDmp")).toString(),
                 server.base() + QString::fromUtf8(server.requests.at(0).path));
        QVERIFY(QFile::exists(path + QStringLiteral(".dmp")));
    }

    void withoutConsentOrServiceNothingIsSent_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("configured");
        // Each row leaves out one condition and meets the other, so the logged reason shows which
        // one held the report back.
        QTest::newRow("no consent") << false << true;
        QTest::newRow("service not configured") << true << false;
    }
    void withoutConsentOrServiceNothingIsSent()
    {
        QFETCH(bool, consent);
        QFETCH(bool, configured);
        RecordingServer server;
        configureStorage(configured ? server.base() : QString());
        // The telemetry address is set in both rows, so a report posted by mistake would reach the
        // server and be counted.
        setSetting(KXCrashHttpTransport::telemetrySettingKey(), server.base());
        consented = consent;
        const QString path = leaveCrash(0);

        KXTest::MessageLog log({QtInfoMsg, QtCriticalMsg});
        KXCrashUpload::handleDumpCallBack(path);
        // The order gives the zero below its meaning: first the worker ends, then the events it
        // left for this thread are handled, and only then are the requests counted.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(KXTest::waitLimitMs));
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(server.requests.size(), 0);
        QVERIFY(QFile::exists(path + QStringLiteral(".dmp")));
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("Software dump callback!!! ") + path));
        QVERIFY(log.has(QtInfoMsg, consent ? QStringLiteral("Crash report kept and not sent: service not configured")
                                           : QStringLiteral("Crash report kept and not sent: no consent")));
    }

    // The consent service is registered at this point and init has set its answer to no.
    void nobodyHasConsentedUntilAsked() { QVERIFY(!KXCrashUpload::hasConsent()); }
};

KX_TEST(TestCrashDump)
#include "tst_crashdump.moc"
