#include "accountfixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace AccountFixture;

namespace {

void install(const QString &folder, const QString &version)
{
    const QByteArray manifest = version.isNull() ? QByteArray("{\"Name\":\"x\"}")
                                                 : QJsonDocument(QJsonObject{{"Version", version}}).toJson();
    KXTest::writeFile(folder + "/manifest.json", manifest);
}

QJsonObject product(const QString &id, const QString &version, const QString &fileName)
{
    return QJsonObject{{"id", id},
                       {"version", version},
                       {"name", "Item " + id},
                       {"download", "https://cdn.example.test/files/" + fileName}};
}

} // namespace

class TestProductReplies : public QObject
{
    Q_OBJECT
private:
    // A signed-in account on the stand-in, with the recording installer.
    struct Session
    {
        KXServiceStandIn server;
        RecordingInstaller installer;
        KXUser user;
        QStringList printed;
        Session()
        {
            pointAt(server);
            server.addAccount("tok", QJsonObject{{"nickName", "Ana"}});
            user.setContentInstaller(&installer);
            QObject::connect(&user, &KXUser::sigUpdateLoginState, &user, &KXUser::updateLoginState);
            QObject::connect(&user, &KXUser::sigPrintLog, &user, [this](const QString &line) { printed << line; });
        }
        bool signIn()
        {
            user.setToken(QPointer<QWebSocket>(), "tok");
            return KXTest::waitFor([this] { return user.isLogin() && replies("/client/order/product") == 1; });
        }
        int replies(const QString &path) const
        {
            int n = 0;
            for (const QString &line : printed)
                n += line.startsWith(path) && line.endsWith("onHttpRequestReturn ==>");
            return n;
        }
    };

private slots:
    void init() { fresh(); }

    // Reply to a single-product request -> what the account does.
    void singleProduct_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QJsonObject>("served");       // the product the service has under id "p1"
        QTest::addColumn<QString>("installedFolder");  // relative to the application data, "" for none
        QTest::addColumn<QString>("installedVersion"); // null: manifest without "Version"
        QTest::addColumn<QStringList>("downloads");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QStringList>("reloaded"); // sigUpdatePlugin names (and cache deletions)
        QTest::addColumn<QStringList>("frontChecks");

        const QJsonObject plugin = product("p1", "1.2.0", "Tool.KXPLUGIN");
        const QString pluginDownload = "getKexoraPlugin p1 Item p1 https://cdn.example.test/files/Tool.KXPLUGIN new";
        QTest::newRow("plugin not installed")
            << "onGetPlugin" << plugin << ""
            << "" << QStringList{pluginDownload} << 0 << QStringList() << QStringList();
        QTest::newRow("plugin installed, same version")
            << "onGetPlugin" << plugin << "plugins/Tool.KXPLUGIN"
            << "1.2.0" << QStringList() << 1 << QStringList{"Tool.kxPlugin"} << QStringList();
        QTest::newRow("plugin installed, older")
            << "onGetPlugin" << plugin << "plugins/Tool.KXPLUGIN"
            << "1.1.9" << QStringList{pluginDownload} << 0 << QStringList() << QStringList();
        QTest::newRow("plugin installed without version")
            << "onGetPlugin" << plugin << "plugins/Tool.KXPLUGIN" << QString() << QStringList{pluginDownload} << 0
            << QStringList() << QStringList();
        QTest::newRow("sister plugin keeps its tag")
            << "onGetTakivPlugin" << plugin << ""
            << "" << QStringList{"getTakivPlugin p1 Item p1 https://cdn.example.test/files/Tool.KXPLUGIN new"} << 0
            << QStringList() << QStringList();

        const QJsonObject icons = product("p1", "2.0", "pack.zip");
        QTest::newRow("icon pack installed under its pack name")
            << "onGetIconPack" << icons << "icons/pack.kxIconPack"
            << "2.0" << QStringList() << 1 << QStringList() << QStringList();
        QTest::newRow("icon pack older")
            << "onGetIconPack" << icons << "icons/pack.kxIconPack"
            << "1.0" << QStringList{"getKexoraIcon p1 Item p1 https://cdn.example.test/files/pack.zip new"} << 0
            << QStringList() << QStringList();

        const QJsonObject scene = product("p1", "1.0", "Scene.kexoraProfile");
        QTest::newRow("scene always downloads, then checks its plugins")
            << "onGetScene" << scene << "profiles/Scene.kexoraProfile"
            << "1.0" << QStringList{"getKexoraScene p1 Item p1 https://cdn.example.test/files/Scene.kexoraProfile new"}
            << 0 << QStringList() << QStringList{"p1"};
        QTest::newRow("bundle always downloads")
            << "onGetKXbundle" << product("p1", "1.0", "b.kxbundle") << ""
            << "" << QStringList{"getKexoraBundle p1 Item p1 https://cdn.example.test/files/b.kxbundle new"} << 0
            << QStringList() << QStringList();

        QJsonObject otherId = plugin;
        otherId["id"] = "p2";
        QTest::newRow("reply for another id") << "onGetPlugin" << otherId << ""
                                              << "" << QStringList() << 0 << QStringList() << QStringList();
        QJsonObject numericId = plugin;
        numericId["id"] = 1;
        QTest::newRow("numeric id never matches") << "onGetPlugin" << numericId << ""
                                                  << "" << QStringList() << 0 << QStringList() << QStringList();
    }
    void singleProduct()
    {
        QFETCH(QString, slot);
        QFETCH(QJsonObject, served);
        QFETCH(QString, installedFolder);
        QFETCH(QString, installedVersion);
        QFETCH(QStringList, downloads);
        QFETCH(int, notices);
        QFETCH(QStringList, reloaded);
        QFETCH(QStringList, frontChecks);

        Session s;
        if (!installedFolder.isEmpty())
            install(Utilities::getAppDataLocation() + "/" + installedFolder, installedVersion);
        s.server.route(
            "GET", "/user/productInfo/get/p1",
            KXServiceStandIn::Reply::with(200, QJsonDocument(QJsonObject{{"code", 200}, {"data", served}}).toJson()));
        QVERIFY(s.signIn());
        QSignalSpy noticeSpy(&s.user, &KXUser::sigCreateTmpNotification);
        QSignalSpy updateSpy(&s.user, &KXUser::sigUpdatePlugin);

        QVERIFY(QMetaObject::invokeMethod(&s.user, qPrintable(slot), Q_ARG(QString, "tok"), Q_ARG(QString, "p1")));
        QTRY_COMPARE(s.replies("/user/productInfo/get/p1"), 1);

        QCOMPARE(s.installer.downloads, downloads);
        QCOMPARE(noticeSpy.count(), notices);
        if (notices)
            QCOMPARE(noticeSpy.at(0).at(3).toInt(), 1500);
        QStringList updated;
        for (const auto &call : updateSpy) {
            updated << call.at(0).toString();
            QCOMPARE(call.at(1).toString(), Utilities::getKexoraPluginsPath());
        }
        QCOMPARE(updated, reloaded);
        QCOMPARE(s.installer.cacheDeletions, reloaded);
        QCOMPARE(s.installer.frontChecks, frontChecks);
        QVERIFY(s.user.isLogin());
    }

    void productSlotSignsInOnlyForANewToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("signedInFirst");
        QTest::addColumn<int>("accountRequests");
        QTest::newRow("own token, signed in") << "tok" << true << 0;
        QTest::newRow("other token") << "other" << true << 2;
        QTest::newRow("signed out") << "tok" << false << 2;
    }
    void productSlotSignsInOnlyForANewToken()
    {
        QFETCH(QString, token);
        QFETCH(bool, signedInFirst);
        QFETCH(int, accountRequests);
        Session s;
        if (signedInFirst)
            QVERIFY(s.signIn());
        s.server.clearRequests();
        s.user.onGetIconPack(token, "p9");
        QTRY_COMPARE(s.replies("/user/productInfo/get/p9"), 1);
        // Every request the lookup brought has its answer.
        QTRY_COMPARE(s.user.requestsUnderWay(), 0);
        const int account = s.server.requests("GET", "/user/info").size()
                            + s.server.requests("POST", "/client/order/product").size();
        QCOMPARE(account, accountRequests);
        const auto lookups = s.server.requests("GET", "/user/productInfo/get/p9");
        QCOMPARE(lookups.size(), 1);
        QVERIFY(!lookups.at(0).hasHeader("authorization"));
        QVERIFY(lookups.at(0).hasHeader("lang"));
    }

    void emptyTokenDoesNothing()
    {
        Session s;
        s.user.onGetPlugin(QString(), "p1");
        QCOMPARE(s.user.requestsUnderWay(), 0);
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(s.server.requests().isEmpty());
        QVERIFY(s.printed.isEmpty());
    }

    void aProductIdCannotChangeThePath()
    {
        Session s;
        QVERIFY(s.signIn());
        s.user.onGetPlugin("tok", "../../user/info?x=1");
        QTRY_VERIFY(s.server.requests().size() > 2);
        const auto last = s.server.requests().last();
        QVERIFY2(last.path.startsWith("/user/productInfo/get/"), qPrintable(last.path));
    }

    void ownedProductsUpdateOnlyWhatIsInstalledAndOlder()
    {
        Session s;
        install(Utilities::getKexoraPluginsPath() + "/Old.kxPlugin", "1.0.0");
        install(Utilities::getKexoraPluginsPath() + "/Same.kxPlugin", "2.0.0");
        install(Utilities::getKexoraIconsPath() + "/Icons.kxIconPack", "1.0");
        s.server.setOwned(QJsonArray{product("a", "1.0.1", "Old.kxPlugin.zip"),
                                     product("b", "2.0.0", "Same.kxPlugin.zip"),
                                     product("c", "9.0", "Missing.kxPlugin.zip"), product("", "9.0", "NoId.zip")},
                          QJsonArray{product("d", "1.1", "Icons.kxIconPack.zip")});
        QVERIFY(s.signIn());
        QCOMPARE(s.installer.downloads,
                 QStringList({"getKexoraPlugin a Item a https://cdn.example.test/files/Old.kxPlugin.zip update",
                              "getKexoraIcon d Item d https://cdn.example.test/files/Icons.kxIconPack.zip update"}));
    }

    void failedRepliesAndSignIn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stillSignedIn");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("account data refused") << "/user/info" << QByteArray("{\"code\":401}") << false << false;
        QTest::newRow("account data not JSON") << "/user/info" << QByteArray("<html>") << false << true;
        QTest::newRow("owned products 500") << "/client/order/product" << QByteArray("{\"code\":500}") << false << true;
        QTest::newRow("unknown product") << "/user/productInfo/get/p1" << QByteArray("{\"code\":404}") << true << true;
        QTest::newRow("product lookup 500")
            << "/user/productInfo/get/p1" << QByteArray("{\"code\":500}") << true << true;
    }
    void failedRepliesAndSignIn()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, stillSignedIn);
        QFETCH(bool, tokenKept);
        Session s;
        QVERIFY(s.signIn());
        QSignalSpy state(&s.user, &KXUser::sigUpdateLoginState);
        KXServiceStandIn::Reply reply = KXServiceStandIn::Reply::with(200, body);
        // The owned-products answer comes after the account data, which would sign in again.
        if (path == "/client/order/product")
            reply.delayMs = 300;
        s.server.route(path == "/client/order/product" ? "POST" : "GET", path, reply);
        if (path.startsWith("/user/productInfo"))
            s.user.onGetPlugin("tok", "p1");
        else
            s.user.loginWidthToken("tok");
        // Sign-in sent the first account requests already.
        QTRY_COMPARE(s.replies(path), path.startsWith("/user/productInfo") ? 1 : 2);
        if (!path.startsWith("/user/productInfo"))
            QTRY_COMPARE(s.replies("/client/order/product"), 2);
        QCOMPARE(s.user.isLogin(), stillSignedIn);
        // Silently: nothing tells the button.
        for (const auto &call : state)
            QVERIFY(call.at(0).toBool());
        // A token the service refused goes from the store; after any other failure the next
        // start tries it again.
        QCOMPARE(Utilities::getUserToken(), tokenKept ? QString("tok") : QString());
    }

    void aTransportErrorChangesNothing()
    {
        Session s;
        QVERIFY(s.signIn());
        KXServiceStandIn::Reply broken = KXServiceStandIn::Reply::with(503, "{\"code\":503}");
        s.server.route("GET", "/user/info", broken);
        s.user.loginWidthToken("tok");
        QTRY_COMPARE(s.server.requests("GET", "/user/info").size(), 2);
        QTRY_COMPARE(s.user.requestsUnderWay(), 0);
        QVERIFY(s.user.isLogin());
    }
};

KX_TEST(TestProductReplies)
#include "tst_productreplies.moc"
