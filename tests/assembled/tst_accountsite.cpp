#include "assembledwindow.h"
#include "signinsupport.h"

#include "kxservicestandin.h"

#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "app/kxtoolbarwidget.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "system/platformlauncher.h"

#include <QAction>
#include <QMenu>
#include <QJsonDocument>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QUrlQuery>

// The account site in the window: while none is configured (the default) the account button's
// entries say so in words, instead of a line in the log only; once it is, the tool bar's Plavud
// button opens the home page of the user who signed in through the browser there.
class TestAccountSite : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void entriesSayTheSiteIsMissing_data()
    {
        QTest::addColumn<QString>("entryKey");
        QTest::newRow("login") << "Login";
        QTest::newRow("create an account") << "CreateAccount";
    }
    void entriesSayTheSiteIsMissing()
    {
        QFETCH(QString, entryKey);
        Assembled::Window window;
        KXUserButton *button = window->findChild<KXUserButton *>();
        QVERIFY(button);
        LanguageUtilities *language = LanguageUtilities::instance();
        QAction *entry = UiPrompts::findEntry(button->menu(), language->getTranslation(entryKey, QString()));
        QVERIFY(entry);

        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        entry->trigger();
        QTRY_COMPARE(script.asked().size(), 1);
        const UiPrompts::Request said = script.asked().first();
        QCOMPARE(said.text, language->getTranslation(QStringLiteral("AccountSiteNotConfigured"), QString()));
        QVERIFY(!said.text.contains(QLatin1Char('/')));
        QCOMPARE(said.parent ? said.parent->window() : nullptr, static_cast<QWidget *>(window.get()));
    }

    void thePlavudButtonOpensTheUsersHomePage_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::newRow("browser opens it") << true;
        QTest::newRow("browser refuses it") << false;
    }
    void thePlavudButtonOpensTheUsersHomePage()
    {
        QFETCH(bool, browserOpens);
        const QString token = QStringLiteral("Tq7&Zx9w=Mw4");
        KXServiceStandIn service;
        service.addAccount(token.toUtf8(), {{QStringLiteral("nickName"), QStringLiteral("Ines")},
                                            {QStringLiteral("id"), QStringLiteral("7")},
                                            {QStringLiteral("avatar"), QString()}});
        Assembled::configureAccountSites(service.baseUrl());
        Utilities::saveLanguage(2); // English
        // The browser is outside the program: the address it would open is kept. The sign-in
        // page always opens; the home page only when the browser takes it.
        QMutex mutex;
        QList<QUrl> opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened << url;
            return browserOpens || url.path() != QLatin1String("/home");
        });
        const auto openedNow = [&] {
            QMutexLocker lock(&mutex);
            return opened;
        };
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        UiPrompts::Script prompts;
        {
            Assembled::Window window;
            QVERIFY(Assembled::signInThroughTheBrowser(
                window, [&] { return openedNow().isEmpty() ? QUrl() : openedNow().last(); }, token));
            QTRY_VERIFY(KXUserButton::isLoginState);

            QPushButton *plavud = window->toolbarRight()->plavudButton();
            QVERIFY(plavud);
            QTRY_VERIFY(plavud->isVisible());
            QTest::mouseClick(plavud, Qt::LeftButton);
            QTRY_COMPARE(openedNow().size(), 2);
            const QUrl home = openedNow().last();
            QCOMPARE(home.host(), QStringLiteral("plavud.test"));
            QCOMPARE(home.path(), QStringLiteral("/home"));
            const QUrlQuery query(home);
            QCOMPARE(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), token);
            QCOMPARE(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
            QCOMPARE(query.queryItemValue(QStringLiteral("software")), QStringLiteral("Kexora"));
            if (browserOpens) {
                QVERIFY(prompts.asked().isEmpty());
            } else {
                QTRY_VERIFY(log.has(QtCriticalMsg, QStringLiteral("Could not open the URL with a scheme:")));
                // The window says so, naming the page without what carries the token.
                QTRY_COMPARE(prompts.asked().size(), 1);
                const QString said = prompts.asked().first().text;
                QCOMPARE(said, LanguageUtilities::instance()
                                   ->getTranslation(QStringLiteral("OpenAddressFailed"), QString())
                                   .arg(QStringLiteral("https://plavud.test/home")));
                QVERIFY2(!said.contains(QStringLiteral("Zx9w")), qPrintable(said));
            }
        }
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
        // The address carries the sign-in token: no line of the log shows it.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("Zx9w")), qPrintable(line));
    }

    // A start finds a kept sign-in that the account service no longer takes: it is gone from the
    // store with the refusal, so the Plavud button's address carries no token and the next start
    // sends none.
    void aRefusedSignInIsForgotten()
    {
        const QString refused = QStringLiteral("Rf4&Yq8u=Kd2");
        KXServiceStandIn service; // knows no account: every token is refused
        Assembled::configureAccountSites(service.baseUrl());
        QVERIFY(Utilities::saveUserToken(refused));
        QMutex mutex;
        QList<QUrl> opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened << url;
            return true;
        });
        const auto openedNow = [&] {
            QMutexLocker lock(&mutex);
            return opened;
        };
        const auto infoRequests = [&] { return service.requests("GET", QStringLiteral("/user/info")); };
        {
            Assembled::Window window;
            QTRY_COMPARE(infoRequests().size(), 1);
            QCOMPARE(infoRequests().first().header("satoken"), refused.toUtf8());
            QTRY_VERIFY(Utilities::getUserToken().isEmpty());

            QPushButton *plavud = window->toolbarRight()->plavudButton();
            QVERIFY(plavud);
            QTRY_VERIFY(plavud->isVisible());
            QTest::mouseClick(plavud, Qt::LeftButton);
            QTRY_COMPARE(openedNow().size(), 1);
            const QUrl home = openedNow().first();
            QCOMPARE(home.path(), QStringLiteral("/home"));
            const QUrlQuery query(home);
            QVERIFY(query.hasQueryItem(QStringLiteral("token")));
            QCOMPARE(query.queryItemValue(QStringLiteral("token")), QString());
        }
        service.clearRequests();
        {
            Assembled::Window window;
            QTRY_COMPARE(infoRequests().size(), 1);
            QVERIFY(infoRequests().first().header("satoken").isEmpty());
        }
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
    }

    // The refusal of a kept token that comes only after the user signed in anew through the
    // browser is of the token that sign-in replaced: the user stays signed in, and the account
    // page opens with the new token.
    void aLateRefusalLeavesTheNewSignIn()
    {
        const QString old = QStringLiteral("Ol3&Vd7q=Xp1");
        const QString fresh = QStringLiteral("Nw6&Hb2k=Tc9");
        KXServiceStandIn service;
        service.addAccount(fresh.toUtf8(), {{QStringLiteral("nickName"), QStringLiteral("Ines")},
                                            {QStringLiteral("id"), QStringLiteral("7")},
                                            {QStringLiteral("avatar"), QString()}});
        // The account data of the kept token is refused, but only once the test lets it go.
        QSemaphore letGo;
        const auto releaseRefusal = qScopeGuard([&] { letGo.release(); });
        const QByteArray accepted = QJsonDocument(
                                        QJsonObject{{QStringLiteral("code"), 200},
                                                    {QStringLiteral("data"), QJsonObject{{QStringLiteral("nickName"),
                                                                                          QStringLiteral("Ines")}}}})
                                        .toJson(QJsonDocument::Compact);
        service.route("GET", QStringLiteral("/user/info"), [&](const KXServiceStandIn::Request &request) {
            if (request.header("satoken") != old.toUtf8())
                return KXServiceStandIn::Reply::with(200, accepted);
            letGo.acquire();
            return KXServiceStandIn::Reply::with(200, R"({"code":401,"msg":"refused"})");
        });
        Assembled::configureAccountSites(service.baseUrl());
        Utilities::saveLanguage(2); // English
        QVERIFY(Utilities::saveUserToken(old));
        QMutex mutex;
        QList<QUrl> opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened << url;
            return true;
        });
        const auto lastOpened = [&] {
            QMutexLocker lock(&mutex);
            return opened.isEmpty() ? QUrl() : opened.last();
        };
        {
            Assembled::Window window;
            QTRY_COMPARE(service.requests("GET", QStringLiteral("/user/info")).size(), 1);
            QVERIFY(Assembled::signInThroughTheBrowser(window, lastOpened, fresh));
            KXUserButton *button = window->toolbarRight()->userButton();
            const QString viewAccount = LanguageUtilities::instance()->getTranslation(QStringLiteral("ViewAccount"),
                                                                                      QString());
            QTRY_VERIFY(UiPrompts::findEntry(button->menu(), viewAccount));

            letGo.release();
            QTRY_COMPARE(window->account()->requestsUnderWay(), 0);
            const qsizetype before = [&] {
                QMutexLocker lock(&mutex);
                return opened.size();
            }();
            UiPrompts::findEntry(button->menu(), viewAccount)->trigger();
            QTRY_VERIFY([&] {
                QMutexLocker lock(&mutex);
                return opened.size() == before + 1;
            }());
            QCOMPARE(QUrlQuery(lastOpened()).queryItemValue(QStringLiteral("page")), QStringLiteral("userInfo"));
            QCOMPARE(QUrlQuery(lastOpened()).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), fresh);
            QCOMPARE(Utilities::getUserToken(), fresh);
        }
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
    }
};

KX_TEST(TestAccountSite)
#include "tst_accountsite.moc"
