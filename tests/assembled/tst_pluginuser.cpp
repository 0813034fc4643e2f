#include "pluginsupport.h"
#include "signinsupport.h"

#include "kxservicestandin.h"

#include "account/kxuserbutton.h"
#include "cell/kxactioncanvaslabel.h"
#include "system/platformlauncher.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>

// A plugin learns who is signed in: the user signs in through the browser (the sign-in page
// sends the browser back to the program with a token), the running plugin hears of it at once,
// and a plugin that asks later gets the same answer. The user-info service is asked for an
// access token with the account's sign-in token each time.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("USR00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kActionId = QStringLiteral("f6f6f6f6-0000-4000-8000-000000000006");
const QByteArray kSignInToken = "tk-9f2c";

// The user objects the plugin heard in "sendUserInfo", in order.
QList<QJsonObject> heardUsers(const QSignalSpy &heard)
{
    QList<QJsonObject> users;
    for (const QList<QVariant> &line : heard) {
        const QString text = line.at(0).toString();
        if (!text.startsWith(QStringLiteral("heard {\"event\":\"sendUserInfo\"")))
            continue;
        users.append(
            QJsonDocument::fromJson(text.mid(6).toUtf8()).object().value(QStringLiteral("payload")).toObject());
    }
    return users;
}

} // namespace

class TestPluginUser : public QObject
{
    Q_OBJECT

    QUrl opened;

private slots:
    void init()
    {
        Assembled::prepare();
        opened = QUrl();
        // The browser is outside the program: the address it would open is kept.
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMetaObject::invokeMethod(
                this, [this, url] { opened = url; }, Qt::QueuedConnection);
            return true;
        });
    }
    void cleanup() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }

    void signedInUserReachesThePlugins()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        KXServiceStandIn service;
        service.addAccount(kSignInToken, {{QStringLiteral("nickName"), QStringLiteral("Mia")},
                                          {QStringLiteral("id"), QStringLiteral("42")},
                                          {QStringLiteral("avatar"), QString()}});
        service.route("GET", QStringLiteral("/auth/token_login"),
                      KXServiceStandIn::Reply::with(200, R"({"access_token":"at-1","expires_in":7200})"));
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
            settings.setValue(QStringLiteral("UserInfoService/BaseUrl"), service.baseUrl());
            // The content site of every edition (the common one, and the running edition's own).
            settings.setValue(QStringLiteral("PlavudSite/BaseUrl"), QStringLiteral("https://plavud.example"));
            settings.setValue(QStringLiteral("PlavudSite/BaseUrl_DUSTUV"), QStringLiteral("https://plavud.example"));
        }
        AssembledPlugins::installCommandPlugin(
            kPlugin, {{QStringLiteral("steps"),
                       QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("event"), QStringLiteral("getUserInfo")}}}}}});
        AssembledPlugins::installProfile(kModel, kSerial,
                                         {{QStringLiteral("0,0"),
                                           AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"),
                                                                          kActionId)}});
        Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        int location = -1;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getContext() == QString(kActionId).remove(QLatin1Char('-')))
                location = cell->record().getLocation();
        }
        QVERIFY(location >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QList<QVariant> &line : heard) {
                    if (line.at(0).toString().startsWith(QStringLiteral("heard {\"event\":\"willAppear\"")))
                        return true;
                }
                return false;
            }(),
            30000);

        // The account button's "Login" opens the sign-in page in the browser, which comes back
        // to the program with the token.
        QVERIFY(Assembled::signInThroughTheBrowser(
            window, [this] { return opened; }, QString::fromLatin1(kSignInToken)));

        // The running plugin hears of the sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(!heardUsers(heard).isEmpty(), 15000);
        const QJsonObject user = heardUsers(heard).first();
        QCOMPARE(user.value(QStringLiteral("loginName")).toString(), QStringLiteral("Mia"));
        QCOMPARE(user.value(QStringLiteral("loginID")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash("42", QCryptographicHash::Md5).toHex()));
        // The access token is for the program's own plugins only.
        QCOMPARE(user.value(QStringLiteral("token")).toString(), QString());
        QVERIFY(KXUserButton::isLoginState);
        const auto logins = service.requests("GET", QStringLiteral("/auth/token_login"));
        QCOMPARE(logins.size(), 1);
        QCOMPARE(QUrlQuery(logins.first().query).queryItemValue(QStringLiteral("token")),
                 QString::fromLatin1(kSignInToken));

        // A plugin that asks learns the same user.
        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("click")},
                                    {QStringLiteral("serial"), kSerial},
                                    {QStringLiteral("location"), location}}));
        QTRY_COMPARE_WITH_TIMEOUT(heardUsers(heard).size(), 2, 15000);
        QCOMPARE(heardUsers(heard).at(1).value(QStringLiteral("loginName")).toString(), QStringLiteral("Mia"));
        QTRY_COMPARE(service.requests("GET", QStringLiteral("/auth/token_login")).size(), 2);
    }
};

KX_TEST(TestPluginUser)
#include "tst_pluginuser.moc"
