#include "accountfixture.h"

#include "account/kxuserinfoanddeviceinfoupload.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

using namespace AccountFixture;

namespace {

QJsonObject bodyOf(const KXServiceStandIn::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

KXUserInfoAndDeviceInfoUpload::DeviceFacts device(const QString &serial)
{
    KXUserInfoAndDeviceInfoUpload::DeviceFacts facts;
    facts.modelKey = "Kvasal-Mequal71";
    facts.serialNumber = serial;
    facts.firmwareVersion = "1.0.7";
    facts.productId = 18;
    facts.vendorId = 171;
    return facts;
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT
private slots:
    void init() { fresh(); }

    // Consent and a configured address are both needed; no answer yet counts as no.
    void nothingLeavesWithoutConsentAndAddress_data()
    {
        QTest::addColumn<QString>("stored"); // "" : nothing stored
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("sent");
        QTest::newRow("agreed, configured") << "Agree" << true << true;
        QTest::newRow("not asked yet") << "" << true << false;
        QTest::newRow("declined") << "Disagree" << true << false;
        QTest::newRow("some other text") << "maybe" << true << false;
        QTest::newRow("agreed, no address") << "Agree" << false << false;
    }
    void nothingLeavesWithoutConsentAndAddress()
    {
        QFETCH(QString, stored);
        QFETCH(bool, configured);
        QFETCH(bool, sent);
        KXServiceStandIn server;
        if (configured)
            setSetting("TelemetryService/BaseUrl", server.baseUrl());
        if (!stored.isEmpty())
            QSettings().setValue("PrivacySecurityAgreeState", stored);
        KXUserInfoAndDeviceInfoUpload reporter;
        QCOMPARE(reporter.isAgreeUploadInformation(), stored == "Agree");
        reporter.uploadSoftwareAdd();
        if (sent) {
            QTRY_VERIFY(reporter.softwareRecordId() > 0);
            reporter.upLoadDeviceInfo(device("SN1"));
            reporter.uploadSoftwareQuit();
            QTRY_COMPARE(server.requests().size(), 3);
        } else {
            reporter.upLoadDeviceInfo(device("SN1"));
            reporter.uploadSoftwareQuit();
            // Time enough for a report to reach the stand-in.
            QVERIFY(KXTest::passDelay(300));
            QVERIFY(server.requests().isEmpty());
        }
    }

    void softwareRecordAndInstallationId()
    {
        KXServiceStandIn server;
        setSetting("TelemetryService/BaseUrl", server.baseUrl());
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        {
            KXUserInfoAndDeviceInfoUpload reporter;
            reporter.uploadSoftwareAdd();
            QTRY_COMPARE(reporter.softwareRecordId(), qint64(905));
            QCOMPARE(Utilities::getIpid(), qint64(17));
            const QJsonObject first = bodyOf(server.requests("POST", "/software/add").at(0));
            QVERIFY(!first.contains("ipId"));
            QCOMPARE(first.value("version").toString(), QString("3.10.200.0420"));
            QCOMPARE(first.value("name").toString(), KXCoreConfiguration::getSoftwareName());
            QVERIFY(first.contains("systemId"));
        }
        KXUserInfoAndDeviceInfoUpload next;
        next.uploadSoftwareAdd();
        QTRY_COMPARE(next.softwareRecordId(), qint64(906));
        QCOMPARE(bodyOf(server.requests("POST", "/software/add").at(1)).value("ipId").toInt(), 17);
    }

    void failedSoftwareRecord_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("code 500") << QByteArray("{\"code\":500}");
        QTest::newRow("not JSON") << QByteArray("<html>");
    }
    void failedSoftwareRecord()
    {
        QFETCH(QByteArray, reply);
        KXServiceStandIn server;
        server.route("POST", "/software/add", KXServiceStandIn::Reply::with(200, reply));
        setSetting("TelemetryService/BaseUrl", server.baseUrl());
        Utilities::saveIpid(33);
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        KXUserInfoAndDeviceInfoUpload reporter;
        reporter.uploadSoftwareAdd();
        QTRY_COMPARE(Utilities::getIpid(), qint64(0));
        QCOMPARE(reporter.softwareRecordId(), qint64(-1));
        // Without a record nothing else is reported.
        reporter.upLoadDeviceInfo(device("SN1"));
        reporter.uploadSoftwareQuit();
        QVERIFY(KXTest::passDelay(300));
        QCOMPARE(server.requests().size(), 1);
    }

    void deviceRecords()
    {
        KXServiceStandIn server;
        setSetting("TelemetryService/BaseUrl", server.baseUrl());
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        KXUserInfoAndDeviceInfoUpload reporter;
        qint64 now = 1000000;
        reporter.setClock([&] { return now; });

        // Before the record id is known the device waits for it, and the time counts.
        reporter.upLoadDeviceInfo(device("SN1"));
        now += 500;
        reporter.upLoadDeviceInfo(device("SN1")); // within 1999 ms of the last: the same visit
        reporter.uploadSoftwareAdd();
        QTRY_VERIFY(reporter.softwareRecordId() > 0);
        // The record's reply reports the device that waited, once.
        QTRY_COMPARE(server.requests("POST", "/device/add").size(), 1);
        now += 1500;
        reporter.upLoadDeviceInfo(device("SN1")); // within 1999 ms of that report: skipped
        reporter.upLoadDeviceInfo(device("SN2")); // another serial: sent
        reporter.upLoadDeviceInfo(device(""));    // no serial: sent
        now += 2500;
        reporter.upLoadDeviceInfo(device("SN1")); // later: sent
        QTRY_COMPARE(server.requests("POST", "/device/add").size(), 4);
        const auto records = server.requests("POST", "/device/add");
        QCOMPARE(bodyOf(records.first()).value("serialNumber").toString(), QString("SN1"));
        QStringList serials;
        for (const auto &record : records)
            serials << bodyOf(record).value("serialNumber").toString();
        const QString systemId = Utilities::getOSUniqueID();
        serials.sort();
        QStringList expected{"SN1", "SN2", systemId + "-0X0012-0X00AB", "SN1"};
        expected.sort();
        QCOMPARE(serials, expected);
        QJsonObject second, first;
        for (const auto &record : records) {
            if (bodyOf(record).value("unique").toString() == "0")
                second = bodyOf(record);
            else
                first = bodyOf(record);
        }
        QCOMPARE(second.value("pidvid").toString(), QString("0X0012-0X00AB"));
        QCOMPARE(first.value("unique").toString(), QString("1"));
        QCOMPARE(second.value("softwareId").toString(), QString::number(reporter.softwareRecordId()));
        QCOMPARE(second.value("version").toString(), QString("1.0.7"));
        QCOMPARE(second.value("name").toString(), KXCoreConfiguration::getDeviceInfoName("Kvasal-Mequal71"));
    }

    void keepAliveAndStop()
    {
        KXServiceStandIn server;
        setSetting("TelemetryService/BaseUrl", server.baseUrl());
        KXUserInfoAndDeviceInfoUpload::setConsent(true);
        KXUserInfoAndDeviceInfoUpload reporter;
        reporter.setKeepAliveInterval(50);
        reporter.uploadSoftwareAdd();
        QTRY_VERIFY(server.requests("POST", "/software/update").size() >= 2);
        QCOMPARE(bodyOf(server.requests("POST", "/software/update").at(0)).value("id").toString(), QString("905"));

        // A stop report that gets no answer: the quit does not wait for it.
        KXUserInfoAndDeviceInfoUpload quitting;
        quitting.uploadSoftwareAdd();
        QTRY_VERIFY(quitting.softwareRecordId() > 0);
        KXServiceStandIn::Reply hang;
        hang.hang = true;
        server.route("POST", "/software/software/stop", hang);
        quitting.setQuitWait(300);
        QElapsedTimer waited;
        waited.start();
        quitting.uploadSoftwareQuit();
        QTRY_COMPARE(server.requests("POST", "/software/software/stop").size(), 1);
        server.releaseHanging();
        QCOMPARE(bodyOf(server.requests("POST", "/software/software/stop").at(0)).value("id").toString(),
                 QString::number(quitting.softwareRecordId()));
        QVERIFY(waited.elapsed() < 5000); // the wait is bounded, not the answer's
    }
};

KX_TEST(TestReports)
#include "tst_reports.moc"
