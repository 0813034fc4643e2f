#include "accountfixture.h"

#include "account/kxsigninreceiver.h"
#include "kxlibrary/qtaeshandler.h"
#include "system/platformlauncher.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace AccountFixture;

namespace {


// Blocks in a local event loop, which also lets a receiver in this same thread answer. Without an
// answer in time the status attribute is missing and the result is 0, which fails any comparison
// with 200 or 400.
int get(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(KXTest::waitLimitMs);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

// Every file the application wrote, searched for a text.
QStringList filesContaining(const QByteArray &text)
{
    QStringList found;
    QDirIterator it(KXTest::homeDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (KXTest::readFile(path).contains(text))
            found << path;
    }
    return found;
}

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT
private slots:
    void init() { fresh(); }

    void startRecordsAreWrittenOnce()
    {
        KXUser user;
        user.initUser();
        QSettings native;
        const QString kxw = native.value("KXW").toString();
        const QString coefficient = native.value("system_coefficient").toString();
        const QString stamp = native.value("KXW_timestamp").toString();
        // The layout of a GUID, 8-4-4-4-12, but with the whole alphabet allowed and not just
        // hexadecimal digits.
        const QRegularExpression form("^[A-Z0-9]{8}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{12}$");
        QVERIFY(form.match(kxw).hasMatch());
        QVERIFY(form.match(coefficient).hasMatch());
        QVERIFY(kxw != coefficient);
        QVERIFY(QDateTime::fromString(stamp, Qt::ISODate).isValid());
        QCOMPARE(native.value("last_started_software_version").toString(), QString("3.10.200.0420"));

        // Only the version is to follow every start: "1.0" must be replaced, while the two
        // identifiers and the timestamp of the first start stay.
        native.setValue("last_started_software_version", "1.0");
        native.sync();
        KXUser again;
        again.initUser();
        QSettings reread;
        QCOMPARE(reread.value("KXW").toString(), kxw);
        QCOMPARE(reread.value("system_coefficient").toString(), coefficient);
        QCOMPARE(reread.value("KXW_timestamp").toString(), stamp);
        QCOMPARE(reread.value("last_started_software_version").toString(), QString("3.10.200.0420"));
    }

    void startAsksTheServiceOnlyWhenConfigured()
    {
        KXServiceStandIn server;
        {
            KXUser user;
            user.initUser();
            // The server alone could not show a request sent to some other address, so the user's
            // own count is checked as well.
            QCOMPARE(user.requestsUnderWay(), 0);
            QVERIFY(server.requests().isEmpty());
        }
        pointAt(server);
        QVERIFY(Utilities::saveUserToken("saved-token"));
        KXUser user;
        QSignalSpy state(&user, &KXUser::sigUpdateLoginState);
        user.initUser();
        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests("GET", "/user/info").at(0).header("authorization"), QByteArray("saved-token"));
        QCOMPARE(server.requests("POST", "/client/order/product").size(), 1);
        // Both answers heard.
        QTRY_COMPARE(user.requestsUnderWay(), 0);
        QCOMPARE(state.count(), 0); // the stand-in does not know this token
        QVERIFY(!user.isLogin());
    }

    void browserSignInThenSignOut()
    {
        KXServiceStandIn server;
        pointAt(server);
        // The characters +, / and = all change under percent-encoding, giving
        // Web-Token%2B9%2Fz%3D, so a token encoded once too often or too seldom would not arrive
        // as it left.
        const QByteArray token = "Web-Token+9/z=";
        server.addAccount(token, QJsonObject{{"nickName", "Ana"}, {"id", "u-1"}, {"avatar", ""}});
        KXTest::MessageLog log({QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        Browser browser;

        KXUser user;
        // What the account button does with the state.
        connect(&user, &KXUser::sigUpdateLoginState, &user, &KXUser::updateLoginState);
        QStringList printed;
        connect(&user, &KXUser::sigPrintLog, this, [&](const QString &line) { printed << line; });
        QSignalSpy state(&user, &KXUser::sigUpdateLoginState);

        user.login();
        QTRY_COMPARE(browser.urls().size(), 1);
        const QUrl page = browser.urls().at(0);
        QCOMPARE(page.host(), QString("site.example.test"));
        const QUrlQuery query(page);
        // The return address is itself percent-encoded inside the query of the page and needs full
        // decoding before it is parsed as a URL.
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QCOMPARE(redirect.host(), QString("127.0.0.1"));
        const QString stateValue = query.queryItemValue("state");
        QCOMPARE(stateValue.size(), 32);

        // The page sends the browser back with the token.
        QUrl back(redirect);
        QUrlQuery backQuery;
        backQuery.addQueryItem("state", stateValue);
        // QUrlQuery passes a plus sign through as it is, and a receiver may read that as a space,
        // so the token is encoded beforehand.
        backQuery.addQueryItem("token", QString::fromLatin1(QUrl::toPercentEncoding(token)));
        back.setQuery(backQuery);
        QCOMPARE(get(back), 200);
        QVERIFY(!user.signInReceiver()->isListening()); // one token per sign-in

        QTRY_COMPARE(state.count(), 1);
        QCOMPARE(state.at(0).at(0).toBool(), true);
        QVERIFY(user.isLogin());
        QCOMPARE(user.getInfo().value("nickName").toString(), QString("Ana"));
        QCOMPARE(server.requests("GET", "/user/info").last().header("satoken"), token);
        QCOMPARE(Utilities::getUserToken(), QString::fromLatin1(token));
        // getUserToken() just returned the token, so it is kept, yet no file may hold it in plain
        // text. The shorter text below also finds a percent-encoded copy, as encoding leaves
        // "Web-Token" unchanged.
        QCOMPARE(filesContaining(token), QStringList());
        QCOMPARE(filesContaining("Web-Token"), QStringList());

        user.logout();
        // Compared without waiting: logout() has to announce the change before it returns.
        QCOMPARE(state.count(), 2);
        QVERIFY(!user.isLogin());
        QVERIFY(Utilities::getUserToken().isEmpty());
        QCOMPARE(Utilities::getLocalUserInfo(), QString("{}"));

        const QString everything = log.lines().join('\n') + printed.join('\n');
        QVERIFY(!everything.contains("Web-Token"));
        QVERIFY(!everything.contains(QString::fromLatin1(QUrl::toPercentEncoding(token))));
    }

    void aRedirectWithoutTheRightStateIsRefused_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("wrong state") << "state=xyz&token=t";
        QTest::newRow("no state") << "token=t";
        // The state is asked of the running receiver, so %1 is filled in by the test itself.
        QTest::newRow("no token") << "state=%1";
    }
    void aRedirectWithoutTheRightStateIsRefused()
    {
        QFETCH(QString, query);
        KXSignInReceiver receiver;
        QSignalSpy tokens(&receiver, &KXSignInReceiver::tokenReceived);
        QVERIFY(receiver.start());
        QUrl url = receiver.redirectUrl();
        url.setQuery(query.contains("%1") ? query.arg(receiver.state()) : query);
        QCOMPARE(get(url), 400);
        // A refusal must not end the sign-in: the receiver keeps listening, so the right redirect
        // can still come.
        QVERIFY(receiver.isListening());
        QCOMPARE(tokens.count(), 0);
    }

    // Only a GET of the sign-in address itself hands over the token.
    void onlyTheSignInAddressTakesTheToken_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // Begins with the right path, so a mere prefix comparison would let it through.
        QTest::newRow("longer path") << QByteArray("GET") << "/signin2";
        QTest::newRow("other path") << QByteArray("GET") << "/";
        QTest::newRow("post") << QByteArray("POST") << "/signin";
    }
    void onlyTheSignInAddressTakesTheToken()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        KXSignInReceiver receiver;
        QSignalSpy tokens(&receiver, &KXSignInReceiver::tokenReceived);
        QVERIFY(receiver.start());
        QUrl url = receiver.redirectUrl();
        url.setPath(path);
        // State and token are both right, which leaves path or method as the only reason to
        // refuse.
        url.setQuery("state=" + receiver.state() + "&token=t");
        QNetworkAccessManager network;
        QNetworkReply *reply = network.sendCustomRequest(QNetworkRequest(url), method);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(KXTest::waitLimitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
        delete reply;
        QVERIFY(receiver.isListening());
        QCOMPARE(tokens.count(), 0);
    }

    void anEncipheredTokenIsSentDeciphered()
    {
        KXServiceStandIn server;
        pointAt(server);
        // With a cipher key stored, setToken() takes the received token as enciphered; the key
        // must therefore be there first.
        QVERIFY(KXSecretStore::store(Utilities::userTokenCipherKeyName(), "0123456789abcdef"));
        const QString received = QtAESHandler::encryptECB("clear-token", "0123456789abcdef");
        KXUser user;
        user.setToken(QPointer<QWebSocket>(), received);
        QTRY_COMPARE(server.requests().size(), 2);
        for (const auto &request : server.requests())
            QCOMPARE(request.header("authorization"), QByteArray("clear-token"));
    }

    void emptyTokens()
    {
        KXServiceStandIn server;
        pointAt(server);
        KXUser user;
        user.setToken(QPointer<QWebSocket>(), "first");
        QTRY_COMPARE(server.requests().size(), 2);
        user.loginWidthToken(QString());
        user.setToken(QPointer<QWebSocket>(), QString());
        // The count below means something only when nothing is under way: a request caused by an
        // empty token would have arrived by then.
        QTRY_COMPARE(user.requestsUnderWay(), 0);
        QCOMPARE(server.requests().size(), 2);
        // setToken empties the token: the account page carries none.
        user.updateLoginState(true, QJsonObject());
        QVERIFY(user.accountPageUrl().endsWith("&token="));
    }

    void accountPage_data()
    {
        QTest::addColumn<int>("language"); // 0: zh_CN, 1: zh_HK
        QTest::addColumn<QString>("lang");
        QTest::newRow("zh_CN becomes zh") << 0 << "zh";
        QTest::newRow("zh_HK stays") << 1 << "zh_HK";
    }
    void accountPage()
    {
        QFETCH(int, language);
        QFETCH(QString, lang);
        setSite();
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        // The index of a language depends on the edition, and a negative one means that the
        // edition lacks it; the row is then skipped, not failed.
        const int index = language == 0 ? Utilities::getSimplifiedChineseCode(edition)
                                        : Utilities::getTraditionalChinesesCode(edition);
        if (index < 0)
            QSKIP("this edition has no such language");
        Utilities::saveLanguage(index);
        // Reads the setting back, so that the URL checks below run only if the saved index really
        // gives the expected language.
        if (Utilities::getLanguageString(edition) != (language == 0 ? "zh_CN" : "zh_HK"))
            QSKIP("this edition maps the language otherwise");
        KXUser user;
        user.setToken(QPointer<QWebSocket>(), "a+b/c=");
        user.updateLoginState(true, QJsonObject());
        const QString url = user.accountPageUrl();
        QVERIFY2(url.startsWith("https://site.example.test/login?software=Kexora&client="),
                 qPrintable(url + " edition " + edition));
        // The text runs on into "&page" because "&lang=zh" alone would also match "&lang=zh_HK".
        // The token "a+b/c=" must appear encoded exactly once, as a%2Bb%2Fc%3D.
        QVERIFY2(url.contains("&lang=" + lang + "&page=userInfo&token=a%2Bb%2Fc%3D"), qPrintable(url));
        // Nothing may follow the token.
        QVERIFY(url.endsWith("token=a%2Bb%2Fc%3D"));
    }
};

KX_TEST(TestSignIn)
#include "tst_signin.moc"
