#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "account/kxhttprequest.h"
#include "objectstore/kxobjectstore.h"
#include "common/kxsecretstore.h"
#include "common/utilities_paths.h"

#include <QSettings>

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// HMAC-SHA256 computed by the openssl program, so the signature is checked by code that is
// not ours. Keys and results are hex.
QByteArray opensslHmac(const QByteArray &hexKey, const QByteArray &message)
{
    QProcess openssl;
    openssl.start("openssl", {"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + QString::fromLatin1(hexKey)});
    openssl.write(message);
    openssl.closeWriteChannel();
    openssl.waitForFinished(KXTest::waitLimitMs);
    const QByteArray out = openssl.readAllStandardOutput().trimmed();
    return out.mid(out.lastIndexOf(' ') + 1);
}

} // namespace

class TestObjectStore : public QObject
{
    Q_OBJECT
private slots:
    void signedPutReachesTheStorage()
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("the openssl program is needed to check the signature");
        KXServiceStandIn server;
        QTemporaryDir dir;
        KXTest::writeFile(dir.path() + "/report.txt", "crash report body");
        KXHttpRequest request;
        QCOMPARE(request.uploadFileToALiYunOSS("AKID0123456789abcdefghij", "secret0123456789abcdefghijklmn",
                                               server.baseUrl(), "region-7", "bucket-a",
                                               "SoftwareManagement/error_log_v2/txt/a b.txt",
                                               dir.path() + "/report.txt"),
                 1);
        const auto puts = server.requests("PUT", "/SoftwareManagement/error_log_v2/txt/a b.txt");
        QCOMPARE(puts.size(), 1);
        const auto &put = puts.first();
        QCOMPARE(put.body, QByteArray("crash report body"));
        QCOMPARE(server.objects().value("/SoftwareManagement/error_log_v2/txt/a b.txt"),
                 QByteArray("crash report body"));

        const QByteArray authorization = put.header("authorization");
        QVERIFY(!authorization.contains("secret0123"));
        const QRegularExpression shape(
            "^OSS4-HMAC-SHA256 Credential=AKID0123456789abcdefghij/(\\d{8})/region-7/oss/aliyun_v4_request,"
            "AdditionalHeaders=host,Signature=([0-9a-f]{64})$");
        const QRegularExpressionMatch match = shape.match(QString::fromLatin1(authorization));
        QVERIFY2(match.hasMatch(), authorization.constData());
        const QByteArray date = match.captured(1).toLatin1();
        const QByteArray stamp = put.header("x-oss-date");
        QVERIFY(stamp.startsWith(date));

        // The signature over what the storage actually received.
        const QByteArray canonical = "PUT\n/bucket-a/SoftwareManagement/error_log_v2/txt/a%20b.txt\n\n"
                                     "content-type:"
                                     + put.header("content-type")
                                     + "\n"
                                       "host:"
                                     + put.header("host")
                                     + "\n"
                                       "x-oss-content-sha256:"
                                     + put.header("x-oss-content-sha256")
                                     + "\n"
                                       "x-oss-date:"
                                     + stamp + "\n\nhost\nUNSIGNED-PAYLOAD";
        const QByteArray toSign = "OSS4-HMAC-SHA256\n" + stamp + "\n" + date + "/region-7/oss/aliyun_v4_request\n"
                                  + QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex();
        QByteArray key = opensslHmac(QByteArray("aliyun_v4secret0123456789abcdefghijklmn").toHex(), date);
        key = opensslHmac(key, "region-7");
        key = opensslHmac(key, "oss");
        key = opensslHmac(key, "aliyun_v4_request");
        QCOMPARE(match.captured(2).toLatin1(), opensslHmac(key, toSign));
    }

    void storageFromTheSettings()
    {
        KXTest::resetUserData();
        KXSecretStore::resetCachedKey();
        KXServiceStandIn server;
        QTemporaryDir dir;
        KXTest::writeFile(dir.path() + "/dump", "dump bytes");
        KXHttpRequest request;
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue("ObjectStorage/Endpoint", server.baseUrl());
        settings.setValue("ObjectStorage/Region", "region-7");
        settings.setValue("ObjectStorage/Bucket", "bucket-a");
        settings.setValue("ObjectStorage/AccessKeyId", "AKID");
        settings.sync();
        // Without its secret the storage is not configured: nothing is sent.
        QVERIFY(!KXHttpRequest::isObjectStorageConfigured());
        QCOMPARE(request.uploadFileToConfiguredStorage("d/1.dmp", dir.path() + "/dump"), 0);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(KXSecretStore::store(KXHttpRequest::objectStorageSecretName(), "storage-secret"));
        QCOMPARE(request.uploadFileToConfiguredStorage("d/1.dmp", dir.path() + "/dump"), 1);
        QCOMPARE(server.objects().value("/d/1.dmp"), QByteArray("dump bytes"));
        QVERIFY(server.requests().at(0).header("authorization").startsWith("OSS4-HMAC-SHA256 Credential=AKID/"));
        QVERIFY(!KXTest::readFile(Utilities::getKexoraConfigFilePath()).contains("storage-secret"));
    }

    void refusalsGiveZero()
    {
        KXServiceStandIn server;
        server.route("PUT", "/*", KXServiceStandIn::Reply::with(403, "<Error/>", "application/xml"));
        QTemporaryDir dir;
        KXTest::writeFile(dir.path() + "/f", "x");
        KXHttpRequest request;
        QCOMPARE(request.uploadFileToALiYunOSS("id", "secret", server.baseUrl(), "r", "b", "k", dir.path() + "/f"), 0);
        // Unset credentials send nothing.
        QCOMPARE(request.uploadFileToALiYunOSS("", "", server.baseUrl(), "r", "b", "k2", dir.path() + "/f"), 0);
        QCOMPARE(server.requests().size(), 1);
        // Plain HTTP leaves only to the loopback host.
        QCOMPARE(request.uploadFileToALiYunOSS("id", "secret", "http://example.invalid", "r", "b", "k",
                                               dir.path() + "/f"),
                 0);
    }
};

KX_TEST(TestObjectStore)
#include "tst_objectstore.moc"
