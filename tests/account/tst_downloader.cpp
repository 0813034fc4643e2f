#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "common/downloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Files next to the target that a download may have left behind.
QStringList leftovers(const QString &folder, const QString &target)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeAll(QFileInfo(target).fileName());
    return names;
}

QStringList rangesAsked(const KXServiceStandIn &server, const QString &path)
{
    QStringList ranges;
    for (const auto &request : server.requests("GET", path))
        ranges << QString::fromLatin1(request.header("range"));
    ranges.sort();
    return ranges;
}

} // namespace

Q_DECLARE_METATYPE(KXServiceStandIn::File)

class TestDownloader : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString target() const { return m_dir.path() + "/item.bin"; }

    struct Fetched
    {
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
    };
    static Fetched fetch(const QString &url, int timeoutMs = KXServicePolicy::transferTimeoutMs)
    {
        QObject context;
        Fetched fetched;
        bool came = false;
        Downloader::requestDocument(
            url, &context,
            [&](const QByteArray &body, QNetworkReply::NetworkError error) {
                came = true;
                fetched = {body, error};
            },
            timeoutMs);
        if (!KXTest::waitFor([&] { return came; }, 20000))
            fetched.error = QNetworkReply::UnknownNetworkError;
        return fetched;
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void tenBytesInFourRanges()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = "0123456789";
        server.serveFile("/f", file);
        Downloader downloader;
        QSignalSpy completed(&downloader, &Downloader::sigDownloadCompleted);
        QSignalSpy failed(&downloader, &Downloader::sigDownloadFailed);

        QCOMPARE(downloader.readyToDownload(server.url("/f"), target(), 4), quint64(10));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toString(), target());
        QCOMPARE(failed.count(), 0);
        QCOMPARE(KXTest::readFile(target()), QByteArray("0123456789"));
        QCOMPARE(rangesAsked(server, "/f"), QStringList({"bytes=0-1", "bytes=2-3", "bytes=4-5", "bytes=6-9"}));
        QCOMPARE(leftovers(m_dir.path(), target()), QStringList());
    }

    // Every row must end with the remote file whole at the target, or with nothing there.
    void faultMatrix_data()
    {
        QTest::addColumn<KXServiceStandIn::File>("file");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("ranged"); // the data came in byte ranges
        QTest::addColumn<int>("minErrors");

        KXServiceStandIn::File base;
        base.content = pattern(20000);

        KXServiceStandIn::File f = base;
        QTest::newRow("ranges") << f << 4 << true << true << 0;
        QTest::newRow("one thread") << f << 1 << true << false << 0;
        f.acceptRanges = "none";
        QTest::newRow("Accept-Ranges none") << f << 4 << true << false << 0;
        f.acceptRanges = "Bytes";
        QTest::newRow("Accept-Ranges Bytes") << f << 4 << true << false << 0;

        f = base;
        f.headStatus = 404;
        QTest::newRow("HEAD 404") << f << 4 << false << false << 1;
        f.headStatus = 405;
        QTest::newRow("HEAD refused, GET served") << f << 4 << true << false << 0;

        f = base;
        f.dropAfter = 1000;
        f.drops = 1;
        QTest::newRow("connection drops, range resumes") << f << 4 << true << true << 1;
        QTest::newRow("connection drops, single") << f << 1 << false << false << 1;

        f = base;
        f.rangeSizeError = 7;
        f.rangeSizeErrors = 1;
        QTest::newRow("one range answer too long") << f << 4 << true << true << 1;
        f.rangeSizeError = -7;
        QTest::newRow("one range answer too short") << f << 4 << true << true << 1;
        f.rangeSizeErrors = -1;
        QTest::newRow("range answers always short") << f << 4 << false << true << 1;

        f = base;
        f.ignoreRange = true;
        QTest::newRow("server ignores ranges") << f << 4 << false << true << 1;

        f = base;
        f.hangGet = true;
        QTest::newRow("GET never answers, single") << f << 1 << false << false << 1;
        QTest::newRow("GET never answers, ranges") << f << 4 << false << true << 1;

        f = base;
        f.content = QByteArray();
        QTest::newRow("empty file") << f << 4 << true << false << 0;
        f.content = "abc";
        QTest::newRow("fewer bytes than parts") << f << 4 << true << false << 0;
    }
    void faultMatrix()
    {
        QFETCH(KXServiceStandIn::File, file);
        QFETCH(int, threads);
        QFETCH(bool, whole);
        QFETCH(bool, ranged);
        QFETCH(int, minErrors);

        KXServiceStandIn server;
        server.serveFile("/f", file);
        Downloader downloader;
        downloader.setTransferTimeout(400);
        downloader.setRetryInterval(30);
        QSignalSpy completed(&downloader, &Downloader::sigDownloadCompleted);
        QSignalSpy failed(&downloader, &Downloader::sigDownloadFailed);
        QSignalSpy errors(&downloader, &Downloader::sigDownloadError);
        qint64 lastProgress = 0;
        qint64 lastTotal = 0;
        connect(&downloader, &Downloader::sigUpdateDownloadProgress, this, [&](int value) { lastProgress = value; });
        connect(&downloader, &Downloader::sigUpdateDownloadProgressWithTotalSize, this,
                [&](int, int total) { lastTotal = total; });

        downloader.readyToDownload(server.url("/f"), target(), threads);
        server.releaseHanging();

        QVERIFY(!downloader.isDownloading());
        QCOMPARE(completed.count(), whole ? 1 : 0);
        QCOMPARE(failed.count(), whole ? 0 : 1);
        QVERIFY2(errors.count() >= minErrors, qPrintable(QString::number(errors.count())));
        if (whole) {
            QCOMPARE(KXTest::readFile(target(), "missing"), file.content);
            // In one request or in ranges, every byte is counted once, against the file's size.
            QCOMPARE(lastProgress, qint64(file.content.size()));
            if (!file.content.isEmpty())
                QCOMPARE(lastTotal, qint64(file.content.size()));
        } else {
            QVERIFY(!QFileInfo::exists(target()));
        }
        QCOMPARE(leftovers(m_dir.path(), target()), QStringList());
        bool askedRange = false;
        for (const auto &request : server.requests("GET", "/f"))
            askedRange = askedRange || request.hasHeader("range");
        QCOMPARE(askedRange, ranged);
    }

    void droppedRangeAsksForTheRestOnly()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(20000);
        file.dropAfter = 1000;
        file.drops = 1;
        server.serveFile("/f", file);
        Downloader downloader;
        downloader.setRetryInterval(30);
        QVERIFY(downloader.readyToDownload(server.url("/f"), target(), 4) == 20000);
        const QStringList ranges = rangesAsked(server, "/f");
        QVERIFY2(ranges.size() >= 5, qPrintable(ranges.join(" ")));
        // The part that broke off after 1000 of its 5000 bytes asks for the remaining 4000.
        const QStringList resumed = {"bytes=1000-4999", "bytes=6000-9999", "bytes=11000-14999", "bytes=16000-19999"};
        bool found = false;
        for (const QString &range : ranges)
            found = found || resumed.contains(range);
        QVERIFY2(found, qPrintable(ranges.join(' ')));
    }

    void redirectedAddressIsUsedByTheParts()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(4096);
        file.redirectFrom = "/old";
        server.serveFile("/new", file);
        Downloader downloader;
        QCOMPARE(downloader.readyToDownload(server.url("/old"), target(), 4), quint64(4096));
        QCOMPARE(KXTest::readFile(target()), file.content);
        QCOMPARE(server.requests("GET", "/new").size(), 4);
        QCOMPARE(server.requests("GET", "/old").size(), 0);
    }

    void sizeDifferentFromTheProbeLeavesNothing()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(3000);
        file.acceptRanges = "none";
        server.serveFile("/f", file);
        KXServiceStandIn::Reply shorter;
        shorter.body = pattern(2000);
        shorter.contentType = "application/octet-stream";
        server.route("GET", "/f", shorter);
        Downloader downloader;
        QSignalSpy failed(&downloader, &Downloader::sigDownloadFailed);
        downloader.readyToDownload(server.url("/f"), target(), 4);
        QCOMPARE(failed.count(), 1);
        QVERIFY(!QFileInfo::exists(target()));
        QCOMPARE(leftovers(m_dir.path(), target()), QStringList());
    }

    void hashDecidesAndAnOlderFileStaysUntilThen_data()
    {
        QTest::addColumn<bool>("rightHash");
        QTest::newRow("right hash") << true;
        QTest::newRow("wrong hash") << false;
    }
    void hashDecidesAndAnOlderFileStaysUntilThen()
    {
        QFETCH(bool, rightHash);
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(9000);
        server.serveFile("/f", file);
        KXTest::writeFile(target(), "older version");
        Downloader downloader;
        const QByteArray hash = QCryptographicHash::hash(rightHash ? file.content : QByteArray("other"),
                                                         QCryptographicHash::Sha256)
                                    .toHex();
        downloader.setExpectedSha256(hash);
        QSignalSpy completed(&downloader, &Downloader::sigDownloadCompleted);
        downloader.readyToDownload(server.url("/f"), target(), 4);
        QCOMPARE(completed.count(), rightHash ? 1 : 0);
        QCOMPARE(KXTest::readFile(target()), rightHash ? file.content : QByteArray("older version"));
        QCOMPARE(leftovers(m_dir.path(), target()), QStringList());
    }

    void cancel_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("duringRetry");
        QTest::newRow("ranges, transferring") << 4 << false;
        QTest::newRow("single, transferring") << 1 << false;
        QTest::newRow("ranges, waiting to retry") << 4 << true;
    }
    void cancel()
    {
        QFETCH(int, threads);
        QFETCH(bool, duringRetry);
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(64 * 1024);
        if (duringRetry) {
            file.dropAfter = 100;
            file.drops = 1;
        } else {
            file.chunkDelayMs = 20;
        }
        server.serveFile("/f", file);
        KXTest::writeFile(target(), "installed before");
        Downloader downloader;
        downloader.setRetryInterval(60000);
        QSignalSpy completed(&downloader, &Downloader::sigDownloadCompleted);
        QSignalSpy failed(&downloader, &Downloader::sigDownloadFailed);
        bool cancelled = false;
        auto cancelOnce = [&] {
            if (!cancelled) {
                cancelled = true;
                QTimer::singleShot(0, &downloader, &Downloader::cancelDownload);
            }
        };
        if (duringRetry)
            connect(&downloader, &Downloader::sigDownloadError, this, cancelOnce);
        else if (threads > 1)
            connect(&downloader, &Downloader::sigUpdateDownloadProgress, this, cancelOnce);
        else
            QTimer::singleShot(200, this, cancelOnce);

        downloader.readyToDownload(server.url("/f"), target(), threads);
        QVERIFY(cancelled);
        QVERIFY(downloader.isCancel());
        QCOMPARE(completed.count(), 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(KXTest::readFile(target()), QByteArray("installed before"));
        QCOMPARE(leftovers(m_dir.path(), target()), QStringList());
    }

    void busyObjectRefusesASecondDownload()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = pattern(20000);
        file.chunkDelayMs = 5;
        server.serveFile("/f", file);
        Downloader downloader;
        quint64 nested = 99;
        connect(&downloader, &Downloader::sigUpdateDownloadProgress, this, [&] {
            if (nested == 99)
                nested = downloader.readyToDownload(server.url("/f"), target() + "2", 4);
        });
        QCOMPARE(downloader.readyToDownload(server.url("/f"), target(), 4), quint64(20000));
        QCOMPARE(nested, quint64(0));
        QVERIFY(!QFileInfo::exists(target() + "2"));
    }

    void twoDownloadsInARowKeepTheirOwnParts()
    {
        KXServiceStandIn server;
        KXServiceStandIn::File a, b;
        a.content = pattern(7001);
        b.content = QByteArray(5003, 'b');
        server.serveFile("/a", a);
        server.serveFile("/b", b);
        Downloader downloader;
        QCOMPARE(downloader.readyToDownload(server.url("/a"), target(), 4), quint64(7001));
        QCOMPARE(downloader.readyToDownload(server.url("/b"), target() + "2", 3), quint64(5003));
        QCOMPARE(KXTest::readFile(target()), a.content);
        QCOMPARE(KXTest::readFile(target() + "2"), b.content);
    }

    void onlyEncryptedAddressesLeaveTheMachine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain HTTP elsewhere") << "http://example.invalid/f";
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("ftp") << "ftp://example.invalid/f";
    }
    void onlyEncryptedAddressesLeaveTheMachine()
    {
        QFETCH(QString, url);
        Downloader downloader;
        QSignalSpy failed(&downloader, &Downloader::sigDownloadFailed);
        QCOMPARE(downloader.readyToDownload(url, target(), 4), quint64(0));
        QCOMPARE(failed.count(), 1);
        const Fetched document = fetch(url);
        QCOMPARE(document.error, QNetworkReply::ProtocolUnknownError);
        QVERIFY(document.body.isEmpty());
        QVERIFY(!QFileInfo::exists(target()));
    }

    void documents()
    {
        KXServiceStandIn server;
        server.route("GET", "/doc", KXServiceStandIn::Reply::with(200, "{\"a\":1}"));
        server.route("GET", "/missing", KXServiceStandIn::Reply::with(404, "gone"));
        KXServiceStandIn::Reply slow;
        slow.hang = true;
        server.route("GET", "/slow", slow);
        QCOMPARE(fetch(server.url("/doc")).body, QByteArray("{\"a\":1}"));
        const Fetched missing = fetch(server.url("/missing"));
        QVERIFY(missing.error != QNetworkReply::NoError);
        QVERIFY(missing.body.isEmpty());
        const Fetched stalled = fetch(server.url("/slow"), 300);
        QVERIFY(stalled.error != QNetworkReply::NoError);
        QVERIFY(stalled.body.isEmpty());
        server.releaseHanging();
    }

    // A whole file in one request, without waiting: it takes the target's place only when it
    // arrived whole with the named SHA-256; otherwise the older file stays.
    void fileWithoutWaiting_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("complete");
        QTest::newRow("whole") << "" << true;
        QTest::newRow("wrong hash") << "hash" << false;
        QTest::newRow("cut short") << "drop" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void fileWithoutWaiting()
    {
        QFETCH(QString, fault);
        QFETCH(bool, complete);
        const QByteArray content(5000, 'k');
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = content;
        if (fault == "drop") {
            file.dropAfter = 1000;
            file.drops = 1;
        }
        if (fault != "missing")
            server.serveFile("/f", file);
        const QByteArray hash = fault == "hash" ? QByteArray(64, 'a')
                                                : QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        KXTest::writeFile(target(), "older");
        QObject context;
        int answers = 0;
        bool whole = false;
        Downloader::requestFile(server.url("/f"), target(), QString::fromLatin1(hash), &context, [&](bool done) {
            ++answers;
            whole = done;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 20000);
        QCOMPARE(whole, complete);
        QCOMPARE(KXTest::readFile(target()), complete ? content : QByteArray("older"));
        QVERIFY(!QFileInfo::exists(Downloader::assemblyFileName(target())));
    }
};

KX_TEST(TestDownloader)
#include "tst_downloader.moc"
