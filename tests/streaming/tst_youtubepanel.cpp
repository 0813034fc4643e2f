#include "kxtestenv.h"

#include "kxservicestandin.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "streaming/youtube.h"
#include "streaming/youtubepluginwidget.h"
#include "system/platformlauncher.h"

#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

// Keeps the addresses the application opens in the browser.
class PanelBrowser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    // Takes the desktop's opener's place, which runs off the interface thread.
    void follow()
    {
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            // The queued call moves the append to this object's thread, so the list is touched on
            // that thread alone. The opener returns before the address is in the list, and the
            // address shows up only once the event loop runs.
            QMetaObject::invokeMethod(
                this, [this, url] { opened.append(url); }, Qt::QueuedConnection);
            return true;
        });
    }
};

// The YouTube actions' panel: the chat editor's 200-character rule, the account line, and the
// key presses of the two actions against a local stand-in of Google's sign-in and YouTube's API.
class TestYouTubePanel : public QObject
{
    Q_OBJECT

    KXServiceStandIn *m_service = nullptr;
    // Shared by all tests and not emptied by init(); only signIn() clears it. The test that
    // expects no opened address is declared before the one that signs in, and Qt Test runs the
    // slots in declaration order.
    PanelBrowser m_browser;

    static KXServiceStandIn::Reply json(const QJsonObject &object, int status = 200)
    {
        return KXServiceStandIn::Reply::with(status, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    void serve()
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe holds it just long enough to read its
        // number into the settings, then closes so that the sign-in can listen there.
        probe.listen(QHostAddress::LocalHost, 0);
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(YouTube::accountsUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::googleApiUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::youTubeApiUrlKey(), m_service->baseUrl());
        settings.setValue(YouTube::clientIdKey(), "123456789012-abc.apps.example");
        settings.setValue(YouTube::clientSecretKey(), "client-secret");
        settings.setValue(YouTube::localPortKey(), probe.serverPort());
        probe.close();

        m_service->route("POST", "/o/oauth2/token", [](const KXServiceStandIn::Request &) {
            return json({{"access_token", "access-1"},
                         {"expires_in", 3599},
                         {"refresh_token", "refresh-1"},
                         {"token_type", "Bearer"}});
        });
        m_service->route("GET", "/oauth2/v1/userinfo", [](const KXServiceStandIn::Request &) {
            return json({{"email", "viewer@example.com"}, {"verified_email", true}});
        });
        m_service->route("GET", "/youtube/v3/liveBroadcasts", [](const KXServiceStandIn::Request &) {
            return json({{"items", QJsonArray{QJsonObject{{"id", "video-1"},
                                                          {"snippet", QJsonObject{{"liveChatId", "chat-1"}}},
                                                          {"status", QJsonObject{{"lifeCycleStatus", "live"}}}}}}});
        });
        m_service->route("GET", "/youtube/v3/videos", [](const KXServiceStandIn::Request &) {
            return json({{"items", QJsonArray{QJsonObject{
                                       {"liveStreamingDetails", QJsonObject{{"concurrentViewers", "321"}}}}}}});
        });
        // Echoes the posted snippet back, so the reply matches whatever text the test sent.
        m_service->route("POST", "/youtube/v3/liveChat/messages", [](const KXServiceStandIn::Request &request) {
            return json({{"kind", "youtube#liveChatMessage"},
                         {"snippet", QJsonDocument::fromJson(request.body).object().value("snippet")}});
        });
    }

    // Login through the panel's button and the browser's redirect.
    bool signIn(YouTubePluginWidget &panel)
    {
        m_browser.opened.clear();
        panel.findChild<QPushButton *>("login")->click();
        // The click returns before the address is recorded, so this has to run the event loop
        // until it arrives.
        if (!KXTest::waitFor([this] { return m_browser.opened.size() == 1; }))
            return false;
        const QUrlQuery query(m_browser.opened.first());
        // The redirect address is percent-encoded inside the outer query; it must be fully decoded
        // before it can serve as an address of its own.
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(
            QNetworkRequest(QUrl(redirect.toString() + "?code=c-1&state=" + query.queryItemValue("state"))));
        // No event loop runs between the request and the spy, so the finished signal cannot be
        // missed. The result of the wait is not checked: success is judged by the e-mail below.
        QSignalSpy(reply, &QNetworkReply::finished).wait(KXTest::waitLimitMs);
        reply->deleteLater();
        // The browser's reply alone does not prove the sign-in, so this waits until the client
        // holds the address served by the userinfo route.
        return KXTest::waitFor([&] { return panel.client()->getEmail() == QLatin1String("viewer@example.com"); }, 5000);
    }

    static QString label(YouTubePluginWidget &panel, const char *name)
    {
        // Looks the label up by object name and uses it unchecked: the name must exist in the
        // panel.
        return panel.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    static QString tip(YouTubePluginWidget &panel, const char *name)
    {
        return panel.findChild<QLabel *>(QString::fromLatin1(name))->toolTip();
    }

private slots:
    void initTestCase() { m_browser.follow(); }
    // The installed opener captures m_browser, so it is taken out before that object goes away
    // with the test class.
    void cleanupTestCase() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }
    void init()
    {
        KXTest::resetUserData();
        m_service = new KXServiceStandIn;
    }
    void cleanup()
    {
        // Panels are locals of the test functions, so they are already gone when their server is
        // deleted.
        delete m_service;
        m_service = nullptr;
    }

    void chatEditorPassesOnAtMost200Characters()
    {
        YouTubePluginWidget panel;
        QSignalSpy changed(&panel, &YouTubePluginWidget::chatMessageChanged);
        const QString stored(250, QLatin1Char('x'));
        panel.setChatMessage(stored, stored.size());
        QCOMPARE(label(panel, "chatCounter"), QStringLiteral("250/200"));
        // Of the 250 characters, the signal carries the first 200, while the counter and the
        // editor keep showing the full length.
        QCOMPARE(changed.last().first().toString(), stored.left(200));
        auto *editor = panel.findChild<QTextEdit *>("chatMessage");
        QCOMPARE(editor->toPlainText(), stored);

        editor->setPlainText(QString(12, QLatin1Char('y')));
        QCOMPARE(label(panel, "chatCounter"), QStringLiteral("12/200"));
        // 12 + 189 makes 201 characters, one over the limit: the counter stops at 200/200 and the
        // signal carries 200, yet the editor keeps all 201.
        QTest::keyClicks(editor, QString(189, QLatin1Char('z')));
        QCOMPARE(label(panel, "chatCounter"), QStringLiteral("200/200"));
        QCOMPARE(changed.last().first().toString().size(), 200);
        QCOMPARE(editor->toPlainText().size(), 201);
    }

    void sectionsSwitchBetweenChatAndViewers()
    {
        YouTubePluginWidget panel;
        panel.showViewersCountsWidget();
        // The panel is never shown, so isVisible() would be false for both sections; isHidden()
        // tells which one was explicitly hidden.
        QVERIFY(panel.findChild<QWidget *>("chatSection")->isHidden());
        QVERIFY(!panel.findChild<QWidget *>("viewersSection")->isHidden());
        panel.showChatMessageWidget();
        QVERIFY(!panel.findChild<QWidget *>("chatSection")->isHidden());
        QVERIFY(panel.findChild<QWidget *>("viewersSection")->isHidden());
    }

    void notSignedInSaysSoAndStaysUsable()
    {
        serve();
        YouTubePluginWidget panel;
        // The host's sign-in resume never opens the browser for an unlinked account.
        panel.doOAuth();
        QVERIFY(m_browser.opened.isEmpty());

        panel.sendChatMessage("hello");
        // The tip is compared because it holds the whole outcome, while the label's text may be
        // elided.
        QTRY_COMPARE(tip(panel, "chatOutcome"), QStringLiteral("ERROR: Application is not linked!"));
        QVERIFY(!panel.isChatBusy());
        QTRY_COMPARE(label(panel, "account"), QStringLiteral("User login failure!"));
        panel.showViewersCounts();
        QTRY_COMPARE(tip(panel, "viewersOutcome"), QStringLiteral("ERROR: Application is not linked!"));
        QVERIFY(!panel.isViewersBusy());
        QVERIFY(m_service->requests("POST", "/youtube/v3/liveChat/messages").isEmpty());
        // The browser opens off the interface thread: long after the resume, still nothing.
        QVERIFY(m_browser.opened.isEmpty());
    }

    void keyPressesRunTheChainsOnceAtATime()
    {
        serve();
        YouTubePluginWidget panel;
        QVERIFY(signIn(panel));
        QCOMPARE(label(panel, "account"), QStringLiteral("viewer@example.com"));
        QVERIFY(panel.findChild<QPushButton *>("login")->isHidden());
        QVERIFY(!panel.findChild<QPushButton *>("logout")->isHidden());

        // A second press while the first runs is ignored.
        panel.sendChatMessage("first");
        panel.sendChatMessage("second");
        QTRY_COMPARE(tip(panel, "chatOutcome"), QStringLiteral("Send chat message successfully!"));
        const auto posts = m_service->requests("POST", "/youtube/v3/liveChat/messages");
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.first().body.contains("first"));

        // An empty message sends the editor's text.
        panel.setChatMessage("from the editor", 15);
        // The stored text must go out as a second post, bringing the total for this test to two.
        panel.sendChatMessage(QString());
        QTRY_COMPARE(m_service->requests("POST", "/youtube/v3/liveChat/messages").size(), 2);
        QVERIFY(m_service->requests("POST", "/youtube/v3/liveChat/messages").last().body.contains("from the editor"));

        // Must exist before the request, since a spy records only what is emitted after its
        // creation.
        QSignalSpy counts(&panel, &YouTubePluginWidget::viewersCountsChanged);
        panel.showViewersCounts();
        panel.showViewersCounts();
        QTRY_COMPARE(counts.size(), 1);
        QCOMPARE(counts.first().first().toString(), QStringLiteral("321"));
        QCOMPARE(label(panel, "viewers"), QStringLiteral("321"));
        // Waits for the request to end before counting, so that a request from the second press
        // would have had time to show.
        QTRY_VERIFY(!panel.isViewersBusy());
        QCOMPARE(m_service->requests("GET", "/youtube/v3/videos").size(), 1);

        panel.findChild<QPushButton *>("logout")->click();
        // Compared without waiting: the label, the buttons and the linked status must all change
        // within the click itself. The expected text comes from the translation lookup, so it
        // follows the language in use.
        QCOMPARE(label(panel, "account"),
                 LanguageUtilities::instance()->getTranslation("PleaseLogin", "请登录", QString()));
        QVERIFY(!panel.findChild<QPushButton *>("login")->isHidden());
        QVERIFY(!panel.client()->getLinkedStatus());
    }

    void longOutcomesAreElidedWithTheWholeTextAsTip()
    {
        YouTubePluginWidget panel;
        const QString outcome = QStringLiteral("Unable to send chat message! ") + QString(300, QLatin1Char('e'));
        panel.updateChatMessageRequestResult(outcome);
        QCOMPARE(tip(panel, "chatOutcome"), outcome);
        // 0x2026 is the ellipsis character. The outcome has 29 + 300 = 329 characters, so the
        // label must be shorter than that and end in the ellipsis, while the tip keeps them all.
        QVERIFY(label(panel, "chatOutcome").endsWith(QChar(0x2026)));
        QVERIFY(label(panel, "chatOutcome").size() < outcome.size());
    }
};

KX_TEST(TestYouTubePanel)
#include "tst_youtubepanel.moc"
