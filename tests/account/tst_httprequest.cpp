#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "account/kxhttprequest.h"
#include "common/utilities.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void setBase(const QString &key, const QString &value)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The order in which the two signals of a request arrived, with their first argument.
struct Outcome
{
    QStringList order;
    QList<QVariantList> returns;
    QList<QVariantList> errors;
};

void watch(KXHttpRequest &request, Outcome &outcome)
{
    QObject::connect(&request, &KXHttpRequest::onHttpRequestReturn, &request,
                     [&outcome](const QString &a, const QString &t, const QString &p, const QString &d) {
                         outcome.order << "return";
                         outcome.returns << QVariantList{a, t, p, d};
                     });
    QObject::connect(&request, &KXHttpRequest::onHttpRequestReturnError, &request,
                     [&outcome](const QString &a, QNetworkReply::NetworkError e, const QString &text) {
                         outcome.order << "error";
                         outcome.errors << QVariantList{a, int(e), text};
                     });
}

} // namespace

class TestHttpRequest : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // The call itself decides what is sent, for each form: nothing when the base is unset.
    void formsWithoutAConfiguredService_data()
    {
        QTest::addColumn<int>("form");
        for (int form = 0; form < 6; ++form)
            QTest::newRow(qPrintable(QString::number(form))) << form;
    }
    void formsWithoutAConfiguredService()
    {
        QFETCH(int, form);
        KXServiceStandIn server; // would see any request that leaks out
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        switch (form) {
        case 0: request.getHttpRequest("/user/info"); break;
        case 1: request.getHttpRequest("/user/productInfo/get/7", "getKexoraPlugin", "7"); break;
        case 2: request.getHttpRequest("tok", "/user/info"); break;
        case 3: request.postHttpRequest("tok", "/client/order/product", "getAll"); break;
        case 4: request.postHttpRequest2("tok", "/user/productInfo/save", "", "", "{}", true); break;
        case 5: request.postHttpRequest4("", "/software/add", "{}"); break;
        }
        // Reported on the next turn, never inside the call.
        QVERIFY(outcome.order.isEmpty());
        QTRY_COMPARE(outcome.order, QStringList({"error", "return"}));
        QCOMPARE(outcome.errors.at(0).at(1).toInt(), int(QNetworkReply::ProtocolUnknownError));
        QCOMPARE(outcome.errors.at(0).at(2).toString(), QString("service not configured"));
        QVERIFY(outcome.returns.at(0).at(3).toString().isEmpty());
        QVERIFY(server.requests().isEmpty());
        QCOMPARE(request.postAddErrorLogRequest("d", "dev", "soft", "", "", "1", 0),
                 QNetworkReply::ProtocolUnknownError);
    }

    void plainHttpElsewhereIsRefused()
    {
        setBase("AccountService/BaseUrl", "http://example.invalid/interface");
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        request.getHttpRequest("tok", "/user/info");
        QTRY_COMPARE(outcome.order, QStringList({"error", "return"}));
        QVERIFY(outcome.errors.at(0).at(2).toString().contains("HTTPS"));
    }

    void whatEachFormSends_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("token"); // Authorization and satoken, "-" when absent
        QTest::addColumn<QByteArray>("lang");  // "lang" header, "-" when absent
        QTest::addColumn<QByteArray>("Lang");  // "Lang" header of postHttpRequest2, "-" when absent
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("recorded"); // address, type, product id of the return signal

        QTest::newRow("GET path") << 0 << QByteArray("GET") << "/user/info" << QByteArray("-") << QByteArray("-")
                                  << QByteArray("-") << QByteArray() << QStringList({"/user/info", "", ""});
        QTest::newRow("GET with tag") << 1 << QByteArray("GET") << "/user/productInfo/get/7" << QByteArray("-")
                                      << QByteArray("en-US") << QByteArray("-") << QByteArray()
                                      << QStringList({"/user/productInfo/get/7", "getKexoraPlugin", "7"});
        QTest::newRow("GET with token") << 2 << QByteArray("GET") << "/user/info" << QByteArray("tok+/=")
                                        << QByteArray("-") << QByteArray("-") << QByteArray()
                                        << QStringList({"/user/info", "", ""});
        QTest::newRow("POST empty body") << 3 << QByteArray("POST") << "/client/order/product" << QByteArray("tok+/=")
                                         << QByteArray("-") << QByteArray("-") << QByteArray()
                                         << QStringList({"/client/order/product", "getAll", ""});
        QTest::newRow("POST2 lang false")
            << 4 << QByteArray("POST") << "/user/productInfo/save" << QByteArray("tok+/=") << QByteArray("-")
            << QByteArray("") << QByteArray("{\"a\":1}") << QStringList({"/user/productInfo/save", "t", "p"});
        QTest::newRow("POST2 lang true") << 5 << QByteArray("POST") << "/user/productInfo/save" << QByteArray("tok+/=")
                                         << QByteArray("-") << QByteArray("zh-CN") << QByteArray("{\"a\":1}")
                                         << QStringList({"/user/productInfo/save", "t", "p"});
        QTest::newRow("POST4 telemetry") << 6 << QByteArray("POST") << "/software/add" << QByteArray("-")
                                         << QByteArray("-") << QByteArray("-") << QByteArray("{\"b\":2}")
                                         << QStringList({"/software/add", "", ""});
    }
    void whatEachFormSends()
    {
        QFETCH(int, form);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, Lang);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, recorded);

        KXServiceStandIn server;
        setBase("AccountService/BaseUrl", server.baseUrl());
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        switch (form) {
        case 0: request.getHttpRequest("/user/info"); break;
        case 1: request.getHttpRequest("/user/productInfo/get/7", "getKexoraPlugin", "7"); break;
        case 2: request.getHttpRequest("tok+/=", "/user/info"); break;
        case 3: request.postHttpRequest("tok+/=", "/client/order/product", "getAll"); break;
        case 4: request.postHttpRequest2("tok+/=", "/user/productInfo/save", "t", "p", "{\"a\":1}", false); break;
        case 5: request.postHttpRequest2("tok+/=", "/user/productInfo/save", "t", "p", "{\"a\":1}", true); break;
        case 6: request.postHttpRequest4(server.baseUrl() + "/", "/software/add", "{\"b\":2}"); break;
        }
        QTRY_VERIFY(outcome.order.contains("return"));
        const auto seen = server.requests();
        QCOMPARE(seen.size(), 1);
        const auto &sent = seen.first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.hasHeader("authorization") ? sent.header("authorization") : QByteArray("-"), token);
        QCOMPARE(sent.hasHeader("satoken") ? sent.header("satoken") : QByteArray("-"), token);
        // Header names travel case-insensitively; the two forms are told apart by their value.
        // (An empty value reads as no header at the stand-in.)
        const QByteArray langSeen = sent.hasHeader("lang") || Lang.isEmpty() ? sent.header("lang") : QByteArray("-");
        QCOMPARE(langSeen, form == 4 || form == 5 ? Lang : lang);
        QCOMPARE(sent.body, body);
        if (method == "POST")
            QCOMPARE(sent.header("content-length"), QByteArray::number(body.size()));
        QCOMPARE(outcome.returns.at(0).mid(0, 3), (QVariantList{recorded[0], recorded[1], recorded[2]}));
        QVERIFY(!outcome.returns.at(0).at(3).toString().isEmpty());
    }

    void langValue_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("value");
        QTest::newRow("zh_CN") << "KEXORA_DUSTUV"
                               << "zh_CN"
                               << "zh-CN";
        QTest::newRow("en") << "KEXORA_DUSTUV"
                            << "en"
                            << "en-US";
        QTest::newRow("ja") << "KEXORA_DUSTUV"
                            << "ja"
                            << "en-US";
        QTest::newRow("zh_HK") << "KEXORA_DUSTUV"
                               << "zh_HK"
                               << "en-US";
        QTest::newRow("Q-Vreplal always English") << "Q-Vreplal"
                                                  << "zh_CN"
                                                  << "en-US";
    }
    void langValue()
    {
        QFETCH(QString, edition);
        QFETCH(QString, language);
        QFETCH(QString, value);
        QCOMPARE(KXHttpRequest::langHeaderValue(edition, language), value);
    }

    void failedStatusGivesErrorThenBody()
    {
        KXServiceStandIn server;
        server.route("GET", "/user/productInfo/get/x", KXServiceStandIn::Reply::with(404, "{\"code\":404}"));
        setBase("AccountService/BaseUrl", server.baseUrl());
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        request.getHttpRequest("/user/productInfo/get/x", "getKexoraIcon", "x");
        QTRY_COMPARE(outcome.order, QStringList({"error", "return"}));
        QCOMPARE(outcome.errors.at(0).at(1).toInt(), int(QNetworkReply::ContentNotFoundError));
        QCOMPARE(outcome.errors.at(0).at(0).toString(), QString("/user/productInfo/get/x"));
        QCOMPARE(outcome.returns.at(0).at(3).toString(), QString("{\"code\":404}"));
    }

    void twoRequestsOnOneObjectKeepTheirOwnValues()
    {
        KXServiceStandIn server;
        KXServiceStandIn::Reply slow = KXServiceStandIn::Reply::with(200, "{\"code\":200,\"n\":1}");
        slow.delayMs = 300;
        server.route("GET", "/user/productInfo/get/1", slow);
        server.route("GET", "/user/productInfo/get/2", KXServiceStandIn::Reply::with(200, "{\"code\":200,\"n\":2}"));
        setBase("AccountService/BaseUrl", server.baseUrl());
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        request.getHttpRequest("/user/productInfo/get/1", "getKexoraPlugin", "1");
        request.getHttpRequest("/user/productInfo/get/2", "getKexoraIcon", "2");
        QTRY_COMPARE(outcome.returns.size(), 2);
        QCOMPARE(outcome.returns.at(0),
                 (QVariantList{"/user/productInfo/get/2", "getKexoraIcon", "2", "{\"code\":200,\"n\":2}"}));
        QCOMPARE(outcome.returns.at(1),
                 (QVariantList{"/user/productInfo/get/1", "getKexoraPlugin", "1", "{\"code\":200,\"n\":1}"}));
    }

    void fullAddressFormReportsTheFullAddress()
    {
        KXServiceStandIn server;
        server.route("GET", "/auth/token_login", KXServiceStandIn::Reply::with(200, "{\"access_token\":\"a\"}"));
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        const QString address = server.url("/auth/token_login?token=t&nonce=1&timestamp=1");
        request.getHttpRequest_zdy(address);
        QTRY_COMPARE(outcome.returns.size(), 1);
        QCOMPARE(outcome.returns.at(0).at(0).toString(), address);
        QVERIFY(outcome.returns.at(0).at(1).toString().isEmpty());
    }

    void tokensNeverReachTheLog()
    {
        KXServiceStandIn server;
        setBase("AccountService/BaseUrl", server.baseUrl());
        KXTest::MessageLog log({QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        KXHttpRequest request;
        Outcome outcome;
        watch(request, outcome);
        request.getHttpRequest("SeCrEt-ToKeN-1", "/user/info");
        request.postHttpRequest("SeCrEt-ToKeN-1", "/client/order/product", "getAll");
        QTRY_COMPARE(outcome.returns.size(), 2);
        QVERIFY(!log.lines().join('\n').contains("SeCrEt-ToKeN-1"));
    }

    void blockingGet_data()
    {
        QTest::addColumn<QString>("path"); // "" for an invalid address
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("warning");
        QTest::newRow("answer") << "/ok" << QByteArray("body") << "";
        QTest::newRow("status 500 with a body") << "/fail" << QByteArray() << "Network error: ";
        QTest::newRow("never answers") << "/hang" << QByteArray() << "Request timed out (500 ms)";
        QTest::newRow("invalid address") << "" << QByteArray() << "Invalid URL: ";
    }
    void blockingGet()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, result);
        QFETCH(QString, warning);
        KXServiceStandIn server;
        server.route("GET", "/ok", KXServiceStandIn::Reply::with(200, "body", "text/plain"));
        server.route("GET", "/fail", KXServiceStandIn::Reply::with(500, "server says no", "text/plain"));
        KXServiceStandIn::Reply hang;
        hang.hang = true;
        server.route("GET", "/hang", hang);
        KXTest::MessageLog log({QtWarningMsg});
        const QString url = path.isEmpty() ? QString("http://") : server.url(path);
        QCOMPARE(KXHttpRequest::blockingGetWithTimeout(url, 500), result);
        server.releaseHanging();
        if (!warning.isEmpty())
            QVERIFY2(log.has(QtWarningMsg, warning), qPrintable(log.lines().join('\n')));
    }

    void errorLogRecord()
    {
        KXServiceStandIn server;
        setBase("TelemetryService/BaseUrl", server.baseUrl());
        KXHttpRequest request;
        QCOMPARE(request.postAddErrorLogRequest("软件崩溃，异常结束", "Kvasal-Mequal71", "Kexora", "https://x/d.dmp",
                                                "https://x/l.txt", "3.10.200.0420", 2),
                 QNetworkReply::NoError);
        const auto posts = server.requests("POST", "/errorLogV2/add");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).header("connection").toLower(), QByteArray("keep-alive"));
        QVERIFY(posts.at(0).body.contains("\n    \"")); // indented
        const QJsonObject body = QJsonDocument::fromJson(posts.at(0).body).object();
        QCOMPARE(body.value("errorTxtCount").toInt(), 2);
        QCOMPARE(body.value("platform").toString(), QSysInfo::productType());
        QCOMPARE(body.value("deviceName").toString(), QString("Kvasal-Mequal71"));
        QCOMPARE(body.value("describe").toString(), QString("软件崩溃，异常结束"));
    }

    void errorLogWithoutAnswerIsAFailure()
    {
        KXServiceStandIn server;
        KXServiceStandIn::Reply hang;
        hang.hang = true;
        server.route("POST", "/errorLogV2/add", hang);
        setBase("TelemetryService/BaseUrl", server.baseUrl());
        KXHttpRequest request;
        request.setErrorLogTimeout(300);
        const QNetworkReply::NetworkError result = request.postAddErrorLogRequest("d", "dev", "soft", "", "", "1", 0);
        server.releaseHanging();
        QVERIFY(result != QNetworkReply::NoError);
    }

    void objectUploadNeedsTheFile()
    {
        KXServiceStandIn server;
        KXHttpRequest request;
        QCOMPARE(request.uploadFileToALiYunOSS("id", "secret", server.baseUrl(), "region-1", "bucket", "a/b.txt",
                                               "/nonexistent/file"),
                 0);
        QVERIFY(server.requests().isEmpty());
    }
};

KX_TEST(TestHttpRequest)
#include "tst_httprequest.moc"
