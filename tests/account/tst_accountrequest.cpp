#include "accountfixture.h"

#include "account/kxaccountrequest.h"

#include <QTest>

using namespace AccountFixture;

class TestAccountRequest : public QObject
{
    Q_OBJECT
private slots:
    void init() { fresh(); }

    void parse_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("values"); // event, token, product id
        QTest::newRow("login") << "kexora://open?event=login&token=abc%2B%2F%3D" << QStringList{"login", "abc+/=", ""};
        QTest::newRow("product, any order") << "exe;kexora://x?productID=42&event=downloadKexoraIcon&token=t"
                                            << QStringList{"downloadKexoraIcon", "t", "42"};
        QTest::newRow("no query") << "kexora://open" << QStringList{"", "", ""};
        QTest::newRow("a file, not an address") << "exe;/home/u/a.kxbundle?event=login" << QStringList{"", "", ""};
        QTest::newRow("lookalike keys ignored") << "kexora://x?myevent=login&tokens=1" << QStringList{"", "", ""};
    }
    void parse()
    {
        QFETCH(QString, arguments);
        QFETCH(QStringList, values);
        const KXAccountRequest request = KXAccountRequest::parse(arguments);
        QCOMPARE((QStringList{request.event, request.token, request.productId}), values);
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("productRequest"); // the tag of the product lookup, "" for none
        QTest::newRow("login") << "login" << true << "";
        QTest::newRow("getKexoraPlugin") << "getKexoraPlugin" << true << "getKexoraPlugin";
        QTest::newRow("downloadTakivPlugin") << "downloadTakivPlugin" << true << "getTakivPlugin";
        QTest::newRow("downloadKexoraIcon") << "downloadKexoraIcon" << true << "getKexoraIcon";
        QTest::newRow("getTakivIcon") << "getTakivIcon" << true << "getTakivIcon";
        QTest::newRow("downloadTakivScene") << "downloadTakivScene" << true << "getTakivScene";
        QTest::newRow("getKexoraNumberKeycap") << "getKexoraNumberKeycap" << true << "getKexoraNumberKeycap";
        QTest::newRow("downloadTakivKeycapSkin") << "downloadTakivKeycapSkin" << true << "getTakivKeycapSkin";
        QTest::newRow("getKexoraAnimatedBackground")
            << "getKexoraAnimatedBackground" << true << "getKexoraAnimatedBackground";
        QTest::newRow("downloadKexoraBundle") << "downloadKexoraBundle" << true << "getKexoraBundle";
        QTest::newRow("unknown") << "installEverything" << false << "";
    }
    void dispatch()
    {
        QFETCH(QString, event);
        QFETCH(bool, accepted);
        QFETCH(QString, productRequest);
        KXServiceStandIn server;
        pointAt(server);
        KXUser user;
        QStringList lines;
        connect(&user, &KXUser::sigPrintLog, this, [&](const QString &line) { lines << line; });
        const KXAccountRequest request = KXAccountRequest::parse("kexora://x?event=" + event + "&token=tk&productID=9");
        QCOMPARE(request.dispatch(&user), accepted);
        if (!accepted) {
            QCOMPARE(user.requestsUnderWay(), 0);
            QVERIFY(KXTest::drainPostedEvents());
            QVERIFY(server.requests().isEmpty());
            return;
        }
        // Signed out: every event signs in with its token first.
        QTRY_COMPARE(server.requests("GET", "/user/info").size(), 1);
        QCOMPARE(server.requests("GET", "/user/info").at(0).header("authorization"), QByteArray("tk"));
        if (!productRequest.isEmpty()) {
            QTRY_COMPARE(server.requests("GET", "/user/productInfo/get/9").size(), 1);
            QTRY_VERIFY(lines.join('\n').contains("/user/productInfo/get/9  " + productRequest + "  "));
        } else {
            QTRY_COMPARE(user.requestsUnderWay(), 0);
            QCOMPARE(server.requests("GET", "/user/productInfo/get/9").size(), 0);
        }
    }
};

KX_TEST(TestAccountRequest)
#include "tst_accountrequest.moc"
