#include "kxtestenv.h"

#include "kxservicestandin.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "streaming/youtube.h"
#include "system/platformlauncher.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

// Plays the user's browser: keeps the addresses the application opens.
class Browser : public QObject
{
    Q_OBJECT
public:
    // Filled through queued calls, so an address shows up only after the event loop has run. Tests
    // wait for it and do not read it right after doOAuth().
    QList<QUrl> opened;
    // Takes the desktop's opener's place, which runs off the interface thread.
    void follow()
    {
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            // The opener can be called on another thread. Queuing the append to the thread this
            // object lives on keeps the list on one thread, so it needs no lock.
            QMetaObject::invokeMethod(
                this, [this, url] { opened.append(url); }, Qt::QueuedConnection);
            return true;
        });
    }
};

// The YouTube client against a local stand-in of Google's sign-in and the YouTube Data API:
// sign-in with PKCE and state, the chat and viewers chains, renewal after 401, time-outs.
class TestYouTube : public QObject
{
    Q_OBJECT

    KXServiceStandIn *m_service = nullptr;
    Browser m_browser;
    // Counts renewals and also numbers the tokens they hand out: the first renewal gives
    // "access-2".
    int m_refreshes = 0;
    // This body and the next are read when a request arrives, so a test can change them after
    // signing in without setting the route again.
    QByteArray m_broadcasts;
    QByteArray m_videos;
    QString m_currentToken;

    // Port 0 lets the system pick an unused port. The probe gives it up when it goes out of scope,
    // before the client needs it for its redirect address.
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    void configure(bool complete = true)
    {
        // QSettings writes its changes at the latest when it is destroyed, so the file is complete
        // when this method returns and a test goes on to create its client.
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(YouTube::accountsUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::googleApiUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::youTubeApiUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::clientIdKey(), complete ? "123456789012-abc.apps.example" : "");
        settings.setValue(YouTube::clientSecretKey(), "client-secret");
        settings.setValue(YouTube::localPortKey(), freePort());
    }

    static KXServiceStandIn::Reply json(const QJsonObject &object, int status = 200)
    {
        return KXServiceStandIn::Reply::with(status, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    // The whole header is compared, so a missing header or a different scheme is refused just like
    // an old token.
    bool authorized(const KXServiceStandIn::Request &request) const
    {
        return request.header("Authorization") == "Bearer " + m_currentToken.toUtf8();
    }

    // The whole browser sign-in; the client is linked and knows the e-mail afterwards.
    bool signIn(YouTube &youtube)
    {
        QSignalSpy status(&youtube, &YouTube::updateLoginStatus);
        // The list is shared by the tests. It is emptied so that the wait for one entry means the
        // address of this sign-in and not an earlier one.
        m_browser.opened.clear();
        youtube.doOAuth();
        if (!KXTest::waitFor([this] { return m_browser.opened.size() == 1; }))
            return false;
        const QUrlQuery query(m_browser.opened.first());
        // The redirect address is percent-encoded inside the query and has to be fully decoded
        // before it can be called. It also carries the port, so the test needs no knowledge of the
        // configured one.
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        // Hands the state from the opened address back, as the sign-in service would. The code is
        // "4/code-1" with its slash encoded, which the client has to decode.
        const QByteArray page = get(
            QUrl(redirect.toString() + "?code=4%2Fcode-1&state=" + query.queryItemValue("state")));
        // The empty page shows only that the client's listener answered. A redirect with a forged
        // state gets the same page, so success is judged by the e-mail below.
        if (!page.contains("<body></body>"))
            return false;
        // The e-mail comes last, since the request for it needs the access token from the code
        // exchange. Once it is there, the whole sign-in is done.
        return KXTest::waitFor([&] { return youtube.getEmail() == QLatin1String("viewer@example.com"); }, 5000);
    }

    static QByteArray get(const QUrl &url)
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QSignalSpy done(reply, &QNetworkReply::finished);
        // Waiting on the spy runs an event loop, which the client's listener needs in order to
        // answer on this same thread.
        done.wait(KXTest::waitLimitMs);
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    static QString outcomeOf(QSignalSpy &spy)
    {
        // Some outcomes are emitted before the call under test returns. Waiting in that case would
        // look for a second signal, so the spy is checked first. If none comes, the text returned
        // matches no expected outcome and the comparison shows it.
        if (spy.isEmpty() && !spy.wait(KXTest::waitLimitMs))
            return QStringLiteral("<no outcome>");
        return spy.first().first().toString();
    }

    // Carries what the chains need from a broadcast: the id for the viewers lookup, the liveChatId
    // for posting a message, and the life-cycle status, which has to be exactly "live".
    static QJsonObject liveBroadcast(const QString &lifeCycle = "live")
    {
        return QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "video-1"},
                                                            {"snippet", QJsonObject{{"liveChatId", "chat-1"}}},
                                                            {"status", QJsonObject{{"lifeCycleStatus", lifeCycle}}}}}}};
    }

private slots:
    void initTestCase() { m_browser.follow(); }
    // The opener holds a pointer to m_browser, so it is taken out before the test object goes
    // away.
    void cleanupTestCase() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }

    void init()
    {
        KXTest::resetUserData();
        m_service = new KXServiceStandIn;
        m_refreshes = 0;
        // Must equal the token the code exchange below hands out, or the request for the e-mail
        // would be refused right after sign-in.
        m_currentToken = "access-1";
        m_broadcasts = QJsonDocument(liveBroadcast()).toJson(QJsonDocument::Compact);
        m_videos = R"({"items":[{"liveStreamingDetails":{"concurrentViewers":"123"}}]})";
        // Serves both grants. A code is exchanged for the first pair of tokens, a known refresh
        // token yields a new access token, and anything else ends in a 400.
        m_service->route("POST", "/o/oauth2/token", [this](const KXServiceStandIn::Request &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            if (form.queryItemValue("grant_type") == "authorization_code")
                return json({{"access_token", "access-1"},
                             {"expires_in", 3599},
                             {"refresh_token", "refresh-1"},
                             {"scope", "openid"},
                             {"token_type", "Bearer"}});
            if (form.queryItemValue("grant_type") == "refresh_token"
                && form.queryItemValue("refresh_token") == "refresh-1") {
                ++m_refreshes;
                // The new token becomes the accepted one at once. With m_refreshes at 1 it is
                // "access-2", and requests still using "access-1" are refused.
                m_currentToken = QStringLiteral("access-%1").arg(m_refreshes + 1);
                return json({{"access_token", m_currentToken}, {"expires_in", 3599}});
            }
            return json({{"error", "invalid_grant"}}, 400);
        });
        m_service->route("GET", "/oauth2/v1/userinfo", [this](const KXServiceStandIn::Request &request) {
            return authorized(request) ? json({{"email", "viewer@example.com"}, {"verified_email", true}})
                                       : json({{"error", QJsonObject{{"code", 401}}}}, 401);
        });
        m_service->route("GET", "/youtube/v3/liveBroadcasts", [this](const KXServiceStandIn::Request &request) {
            return authorized(request) ? KXServiceStandIn::Reply::with(200, m_broadcasts)
                                       : json({{"error", QJsonObject{{"code", 401}}}}, 401);
        });
        m_service->route("GET", "/youtube/v3/videos", [this](const KXServiceStandIn::Request &request) {
            return authorized(request) ? KXServiceStandIn::Reply::with(200, m_videos)
                                       : json({{"error", QJsonObject{{"code", 401}}}}, 401);
        });
        m_service->route("POST", "/youtube/v3/liveChat/messages", [this](const KXServiceStandIn::Request &request) {
            if (!authorized(request))
                return json({{"error", QJsonObject{{"code", 401}}}}, 401);
            // The service echoes the message; its text may hold any word.
            const QJsonObject posted = QJsonDocument::fromJson(request.body).object();
            return json({{"kind", "youtube#liveChatMessage"}, {"snippet", posted.value("snippet")}});
        });
    }

    void cleanup()
    {
        delete m_service;
        m_service = nullptr;
    }

    void notConfiguredSaysSo()
    {
        YouTube youtube;
        QSignalSpy chat(&youtube, &YouTube::updateSendChatMessageRequestResult);
        QSignalSpy viewers(&youtube, &YouTube::updateGetViewersCountsRequestResult);
        QSignalSpy status(&youtube, &YouTube::updateLoginStatus);
        // configure() is not called, so the client has no settings to work with. The outcomes are
        // read without waiting, which means each call must report before it returns.
        youtube.sendChatMessage("hello");
        youtube.getViewersCounts();
        youtube.doOAuth();
        QCOMPARE(chat.first().first().toString(), QStringLiteral("ERROR: YouTube is not configured!"));
        QCOMPARE(viewers.first().first().toString(), QStringLiteral("ERROR: YouTube is not configured!"));
        QVERIFY(status.first().first().toString().startsWith("Unable to get google user information!"));
        // The browser's list is not emptied in this test, which works because it is declared ahead
        // of the tests that sign in.
        QVERIFY(m_browser.opened.isEmpty());
        QVERIFY(m_service->requests().isEmpty());
    }

    void signInUsesPkceAndState()
    {
        configure();
        YouTube youtube;
        QSignalSpy failed(&youtube, &YouTube::linkingFailed);
        QSignalSpy succeeded(&youtube, &YouTube::linkingSucceeded);
        m_browser.opened.clear();
        youtube.doOAuth();
        QTRY_COMPARE(m_browser.opened.size(), 1);
        const QUrl address = m_browser.opened.first();
        QCOMPARE(address.toString(QUrl::RemoveQuery), m_service->url("/o/oauth2/auth"));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(query.queryItemValue("client_id"), QStringLiteral("123456789012-abc.apps.example"));
        // QUrlQuery leaves "+" as it is, so replacing it lets the scope list match whether its
        // spaces were sent as "+" or as "%20".
        QCOMPARE(query.queryItemValue("scope", QUrl::FullyDecoded).replace('+', ' '),
                 QStringLiteral("openid %1/auth/userinfo.email %1/auth/youtube").arg(m_service->baseUrl()));
        QCOMPARE(query.queryItemValue("access_type"), QStringLiteral("offline"));
        QCOMPARE(query.queryItemValue("prompt"), QStringLiteral("select_account"));
        QCOMPARE(query.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        const QString state = query.queryItemValue("state");
        QVERIFY(!state.isEmpty());
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(redirect.path(), QStringLiteral("/"));

        // A redirect with a state of no sign-in of ours links nothing.
        QVERIFY(get(QUrl(redirect.toString() + "?code=stolen&state=forged")).contains("<body></body>"));
        QTRY_COMPARE(failed.count(), 1);
        // The forged code must not even be tried at the token address. The sign-in itself stays
        // open, because the genuine redirect that follows still has to succeed.
        QVERIFY(m_service->requests("POST", "/o/oauth2/token").isEmpty());

        get(QUrl(redirect.toString() + "?code=4%2Fcode-1&state=" + state));
        QTRY_COMPARE(youtube.getEmail(), QStringLiteral("viewer@example.com"));
        QCOMPARE(succeeded.count(), 1);
        QVERIFY(youtube.getLinkedStatus());
        const auto exchanges = m_service->requests("POST", "/o/oauth2/token");
        QCOMPARE(exchanges.size(), 1);
        const QUrlQuery form(QString::fromUtf8(exchanges.first().body));
        QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("authorization_code"));
        // The redirect carried "4%2Fcode-1". Getting "4/code-1" after one decoding shows that the
        // client neither dropped the escape nor encoded it twice.
        QCOMPARE(form.queryItemValue("code", QUrl::FullyDecoded), QStringLiteral("4/code-1"));
        QCOMPARE(form.queryItemValue("client_secret"), QStringLiteral("client-secret"));
        // The exchange has to repeat the redirect address the sign-in began with.
        QCOMPARE(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect.toString());
        const QByteArray verifier = form.queryItemValue("code_verifier").toLatin1();
        QVERIFY(verifier.size() >= 43);
        // Recomputes the PKCE challenge from the verifier sent later: SHA-256 of its text, in
        // URL-safe base64 without padding. Had the client sent a verifier from another sign-in,
        // the two would differ.
        QCOMPARE(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
                 query.queryItemValue("code_challenge").toLatin1());

        // The tokens outlive the client, and never stand in clear in the settings.
        YouTube later;
        // A second client counts as linked from the stored tokens alone, but the e-mail is not
        // there right after construction.
        QVERIFY(later.getLinkedStatus());
        QVERIFY(later.getEmail().isEmpty());
        const QByteArray settingsFile = KXTest::readFile(Utilities::getKexoraConfigFilePath());
        // Searches the raw settings file for the token texts, whatever key they might be stored
        // under.
        QVERIFY(!settingsFile.contains("access-1"));
        QVERIFY(!settingsFile.contains("refresh-1"));
    }

    void chatMessageReachesTheLiveChat()
    {
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        // Drops the requests of the sign-in. The loop at the end expects a bearer header on each
        // recorded request, and the token exchange is not one that this check is meant for.
        m_service->clearRequests();
        QSignalSpy outcome(&youtube, &YouTube::updateSendChatMessageRequestResult);
        const QString message = QStringLiteral("He said \"no error\" \\o/\nnext line ü");
        youtube.sendChatMessage(message);
        QCOMPARE(outcomeOf(outcome), QStringLiteral("Send chat message successfully!"));
        const auto posts = m_service->requests("POST", "/youtube/v3/liveChat/messages");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().query, QStringLiteral("part=snippet"));
        QCOMPARE(posts.first().header("Content-Type"), QByteArray("application/json"));
        const QJsonObject snippet = QJsonDocument::fromJson(posts.first().body).object().value("snippet").toObject();
        QCOMPARE(snippet.value("liveChatId").toString(), QStringLiteral("chat-1"));
        QCOMPARE(snippet.value("type").toString(), QStringLiteral("textMessageEvent"));
        QCOMPARE(snippet.value("textMessageDetails").toObject().value("messageText").toString(), message);
        // The token goes in the header only.
        for (const auto &request : m_service->requests()) {
            QVERIFY2(!request.query.contains("access_token"), qPrintable(request.path));
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        }
    }

    void chatOutcomes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("broadcasts");
        QTest::addColumn<QString>("outcome");
        const QString none = "Could not find an appropriate broadcast. Please make sure that you are live streaming.";
        const QByteArray refusal = R"({"error":{"code":403,"message":"liveChatDisabled"}})";
        QTest::newRow("no broadcast") << "hi" << QByteArray(R"({"items":[]})") << none;
        // The status is compared with regard to letter case, so "Live" does not count as live.
        QTest::newRow("letter case of live")
            << "hi" << QJsonDocument(liveBroadcast("Live")).toJson(QJsonDocument::Compact) << none;
        QTest::newRow("not live") << "hi" << QJsonDocument(liveBroadcast("testing")).toJson(QJsonDocument::Compact)
                                  << none;
        // The broadcasts route sends this body with status 200, so the client has to notice the
        // refusal from the "error" member. The outcome then repeats the body in full.
        QTest::newRow("refused") << "hi" << refusal << "Unable to get live broadcasts! " + QString::fromUtf8(refusal);
        QTest::newRow("not json") << "hi" << QByteArray("oops") << "Account response is undefined or null!";
        // The empty list of broadcasts would lead to the other message. Getting this one shows
        // that the text is checked before the broadcast lookup can decide the outcome.
        QTest::newRow("empty message") << QString() << QByteArray(R"({"items":[]})")
                                       << LanguageUtilities::instance()->getTranslation("ChatMessageCannotBeEmpty",
                                                                                        "聊天消息不能为空！",
                                                                                        QString());
    }
    void chatOutcomes()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, broadcasts);
        QFETCH(QString, outcome);
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        // Changed after signing in and before sending; the route picks the new body up when the
        // client asks for it.
        m_broadcasts = broadcasts;
        QSignalSpy result(&youtube, &YouTube::updateSendChatMessageRequestResult);
        youtube.sendChatMessage(message);
        QCOMPARE(outcomeOf(result), outcome);
        // None of the rows may get as far as posting a message.
        QVERIFY(m_service->requests("POST", "/youtube/v3/liveChat/messages").isEmpty());
    }

    void viewersCounts_data()
    {
        QTest::addColumn<QByteArray>("videos");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("outcome");
        const QString done = "Succeeded in get viewers counts.";
        QTest::newRow("count as text") << QByteArray(
            R"({"items":[{"liveStreamingDetails":{"concurrentViewers":"123"}}]})")
                                       << "123" << done;
        // A broadcast without a count is still a success, and the count is reported as an empty
        // text.
        QTest::newRow("no count") << QByteArray(R"({"items":[{"liveStreamingDetails":{"actualStartTime":"t"}}]})") << ""
                                  << done;
        // The count is accepted as text only. The number 42 is treated as if it were absent and
        // gives an empty text.
        QTest::newRow("count as number") << QByteArray(
            R"({"items":[{"liveStreamingDetails":{"concurrentViewers":42}}]})")
                                         << "" << done;
        // Without liveStreamingDetails no count is reported at all, and the outcome is the one for
        // a missing broadcast.
        QTest::newRow("no details")
            << QByteArray(R"({"items":[{"id":"video-1"}]})") << "<none>"
            << "Could not find an appropriate broadcast. Please make sure that you are live streaming.";
    }
    void viewersCounts()
    {
        QFETCH(QByteArray, videos);
        QFETCH(QString, counts);
        QFETCH(QString, outcome);
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        m_videos = videos;
        QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
        QSignalSpy count(&youtube, &YouTube::updateViewersCounts);
        youtube.getViewersCounts();
        QCOMPARE(outcomeOf(result), outcome);
        QCOMPARE(count.isEmpty() ? QStringLiteral("<none>") : count.first().first().toString(), counts);
        const auto lookups = m_service->requests("GET", "/youtube/v3/videos");
        QCOMPARE(lookups.size(), 1);
        // The id comes from the broadcast in the previous answer, so this also shows that the two
        // steps of the chain are connected.
        QCOMPARE(lookups.first().query, QStringLiteral("part=snippet,liveStreamingDetails&id=video-1"));
    }

    // An expired token is renewed once and the request sent again; the chain still ends with
    // its outcome although the renewal fetched the account again meanwhile.
    void expiredTokenIsRenewed()
    {
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        m_currentToken = "access-2-expected"; // the service no longer takes access-1
        // Replaces the token route after sign-in, so that the renewal's own form fields are
        // checked, the client id among them.
        m_service->route("POST", "/o/oauth2/token", [this](const KXServiceStandIn::Request &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            // Counts each token request, including those answered with 400. A final count of 1
            // therefore means that the client asked just once.
            ++m_refreshes;
            if (form.queryItemValue("grant_type") != "refresh_token"
                || form.queryItemValue("refresh_token") != "refresh-1"
                || form.queryItemValue("client_id") != "123456789012-abc.apps.example")
                return json({{"error", "invalid_grant"}}, 400);
            return json({{"access_token", "access-2-expected"}, {"expires_in", 3599}});
        });
        QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
        QSignalSpy count(&youtube, &YouTube::updateViewersCounts);
        youtube.getViewersCounts();
        QCOMPARE(outcomeOf(result), QStringLiteral("Succeeded in get viewers counts."));
        QCOMPARE(count.first().first().toString(), QStringLiteral("123"));
        QCOMPARE(m_refreshes, 1);
        // Two lookups are expected: the one refused with 401 and its repeat with the new token.
        QCOMPARE(m_service->requests("GET", "/youtube/v3/liveBroadcasts").size(), 2);

        // A renewal the service refuses ends the chain with an error and signs out.
        m_currentToken = "access-3";
        // The token route now answers 400 whatever is asked. The client still holds
        // "access-2-expected", gets a 401 for it and then fails to renew.
        m_service->route("POST", "/o/oauth2/token", json({{"error", "invalid_grant"}}, 400));
        QSignalSpy again(&youtube, &YouTube::updateGetViewersCountsRequestResult);
        youtube.getViewersCounts();
        QVERIFY(outcomeOf(again).startsWith("Unable to get live broadcasts! Error: "));
        QVERIFY(!youtube.getLinkedStatus());
    }

    void slowServiceTimesOut()
    {
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        KXServiceStandIn::Reply slow = KXServiceStandIn::Reply::with(200, m_broadcasts);
        // The delay must stay longer than the client's own time limit, or the answer would arrive
        // in time and the message would be sent.
        slow.delayMs = 4500;
        m_service->route("GET", "/youtube/v3/liveBroadcasts", slow);
        QSignalSpy result(&youtube, &YouTube::updateSendChatMessageRequestResult);
        youtube.sendChatMessage("hi");
        QCOMPARE(outcomeOf(result), QStringLiteral("Unable to get live broadcasts! Error: 4"));
        m_service->releaseHanging();
    }

    // Each chain reads its own answers: a chat press while viewers are counted silences nothing.
    void chainsDoNotSilenceEachOther()
    {
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        QSignalSpy viewers(&youtube, &YouTube::updateGetViewersCountsRequestResult);
        QSignalSpy chat(&youtube, &YouTube::updateSendChatMessageRequestResult);
        // No event loop runs between these two calls, so the second chain starts while the first
        // is still waiting. Both ask for the live broadcasts, and each has to go on with its own
        // answer.
        youtube.getViewersCounts();
        youtube.sendChatMessage("hi");
        QCOMPARE(outcomeOf(viewers), QStringLiteral("Succeeded in get viewers counts."));
        // The chat chain may have finished during the wait for the viewers. outcomeOf() then takes
        // the signal already recorded.
        QCOMPARE(outcomeOf(chat), QStringLiteral("Send chat message successfully!"));
    }

    void logoutForgetsTheAccount()
    {
        configure();
        YouTube youtube;
        QVERIFY(signIn(youtube));
        youtube.logoutCurrentAccount();
        // Read without waiting, so the logout must have taken effect by the time the call returns.
        QVERIFY(!youtube.getLinkedStatus());
        QVERIFY(youtube.getEmail().isEmpty());
        QSignalSpy failed(&youtube, &YouTube::linkingFailed);
        QSignalSpy chat(&youtube, &YouTube::updateSendChatMessageRequestResult);
        m_service->clearRequests();
        youtube.sendChatMessage("hi");
        // The refusal is reported before sendChatMessage() returns, together with one
        // linkingFailed signal, and without a request to the service.
        QCOMPARE(chat.first().first().toString(), QStringLiteral("ERROR: Application is not linked!"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(m_service->requests().isEmpty());
        // A newly created client is not linked either, so the logout also reached the stored
        // tokens and not just this object's memory.
        QVERIFY(!YouTube().getLinkedStatus());
    }
};

KX_TEST(TestYouTube)
#include "tst_youtube.moc"
