#include "assembledwindow.h"
#include "keysupport.h"
#include "pluginsupport.h"
#include "signinsupport.h"

#include "kxservicestandin.h"

#include "account/kxuserbutton.h"
#include "common/kxsecretstore.h"
#include "common/kxsettings.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_paths.h"
#include "mcp/kxmcpserverdialog.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "mcp/mcpserver.h"
#include "streaming/youtube.h"
#include "system/platformlauncher.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QSettings>
#include <QScopeGuard>
#include <QTcpServer>

// A secrets store the program cannot use (a file cut short, emptied, overwritten, a folder or
// unreadable; its key gone or replaced; a value altered) takes what it held with it: the start
// that meets it keeps it aside, and the window says once what was lost (the sign-in only when
// one was kept, the AI tool server's token with the way to the new one) and where it went; the
// next start says nothing. A sign-in the store cannot write is told at once.
class TestDamagedSecrets : public QObject
{
    Q_OBJECT

    static QString text(const char *key)
    {
        return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

    static QString dataFile(const QString &name) { return Utilities::getAppDataLocation() + QLatin1Char('/') + name; }

    // What was kept aside beside the store, by pattern: files, folders and links alike.
    static QStringList keptAside(const QString &pattern)
    {
        // QDir::System is what makes Qt list links whose target does not exist; without it the
        // "loop" and "dangling" rows would find nothing kept aside.
        QStringList kept;
        for (const QString &name :
             QDir(Utilities::getAppDataLocation()).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System))
            kept << dataFile(name);
        return kept;
    }

    // The boxes that said secrets were lost.
    static QList<UiPrompts::Request> toldLost(const UiPrompts::Script &prompts)
    {
        // Other prompts may be asked in the same run, so boxes are told apart by their opening
        // words. A count of one from here means one such box since the script was made.
        QList<UiPrompts::Request> found;
        for (const UiPrompts::Request &request : prompts.asked()) {
            if (request.text.startsWith(text("SecretsLost")))
                found << request;
        }
        return found;
    }

    // The AI tool server switched on, at a port of its own.
    static void switchOnToolServer()
    {
        // Listening on port 0 lets the system pick a free port. The probe holds it until this
        // function returns, which frees it for the tool server that the window starts later; the
        // settings reach their file by then too, as QSettings writes on destruction.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("McpServer/enabled"), true);
        settings.setValue(QStringLiteral("McpServer/port"), probe.serverPort());
    }

    // A real MCP client with that token: its exit code (2: refused) and what it printed.
    static int askAsAnAssistant(int port, const QString &token, QByteArray *said)
    {
        // qWaitFor keeps events running while the client talks, which is needed because the server
        // it asks belongs to a window in this same process. After 60 seconds without an end the
        // result is -1 and said is left untouched.
        QProcess node;
        node.start(QStringLiteral("node"),
                   {QStringLiteral(KX_SOURCE_DIR "/tests/mcp/mcpclient.mjs"), QString::number(port), token});
        if (!QTest::qWaitFor([&node] { return node.state() == QProcess::NotRunning; }, 60000))
            return -1;
        *said = node.readAllStandardOutput();
        return node.exitCode();
    }

private slots:
    void init()
    {
        Assembled::prepare();
        // Each test is a start of its own.
        KXSecretStore::resetCachedKey();
    }

    void theWindowSaysWhatWasLost_data()
    {
        // The first two flags say what existed before the damage, the last two what the box must
        // mention. They can differ: "cut short" has no saved account, yet the sign-in is told as
        // lost because the fragment still shows the name "account/token".
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("aiToken");
        QTest::addColumn<bool>("toldSignIn");
        QTest::addColumn<bool>("toldAiToken");
        // The file itself: what it held shows in it no more, or only in part.
        QTest::newRow("cut short") << "cut short" << false << false << true << false;
        // An emptied file names nothing, so the two "emptied" rows differ in the account details
        // kept outside the store: with them the sign-in counts as lost, without them it goes
        // unmentioned.
        QTest::newRow("emptied") << "emptied" << true << false << true << false;
        QTest::newRow("emptied, never signed in") << "emptied" << false << false << false << false;
        QTest::newRow("no object") << "no object" << true << false << true << false;
        QTest::newRow("a folder") << "folder" << true << true << true << true;
        QTest::newRow("a link that leads back to itself") << "loop" << false << false << false << false;
        QTest::newRow("a link to nothing") << "dangling" << false << false << false << false;
        // Values that no longer decrypt.
        QTest::newRow("key file gone") << "key gone" << true << true << true << true;
        QTest::newRow("key file holds no key") << "no key" << false << true << false << true;
        QTest::newRow("key replaced by another") << "another key" << true << false << true << false;
        // Here both secrets exist but one value is changed, so the sign-in is told as lost while
        // the tool server's token still decrypts and must not be mentioned.
        QTest::newRow("the sign-in altered") << "altered" << true << true << true << false;
    }
    void theWindowSaysWhatWasLost()
    {
        QFETCH(QString, damage);
        QFETCH(bool, signedIn);
        QFETCH(bool, aiToken);
        QFETCH(bool, toldSignIn);
        QFETCH(bool, toldAiToken);
        const QString secrets = dataFile(QStringLiteral("secrets.json"));
        // Splits the rows in two. For these the test makes the store's path itself bad and no
        // secret is ever sealed; for the others real values are stored first and then the key or a
        // value is spoiled.
        const bool ofTheFile = damage == QLatin1String("cut short") || damage == QLatin1String("emptied")
                               || damage == QLatin1String("no object") || damage == QLatin1String("folder")
                               || damage == QLatin1String("loop") || damage == QLatin1String("dangling");
        const QString nowhere = dataFile(QStringLiteral("secrets-elsewhere.json"));
        // The account details live outside the secrets store and survive its damage. They are
        // saved for both kinds of row, as the trace of an earlier sign-in.
        if (signedIn) {
            QVERIFY(QDir().mkpath(Utilities::getKexoraAccountPath()));
            Utilities::saveLocalUserInfo(QStringLiteral(R"({"nickName":"Ines","id":"7"})"));
        }
        // The bytes expected in the file set aside. It stays empty for the "emptied" row, and the
        // folder and link rows are checked by other means.
        QByteArray damaged;
        if (ofTheFile) {
            // A server that is on may have handed its token out, whatever the file held.
            if (aiToken)
                switchOnToolServer();
            if (damage == QLatin1String("cut short"))
                damaged = "{\n    \"account/token\": \"q3Jd8xKv";
            else if (damage == QLatin1String("no object"))
                damaged = "[\"account/token\"]";
            if (damage == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(secrets + QStringLiteral("/inside")));
            else if (damage == QLatin1String("loop"))
                QVERIFY(QDir().mkpath(Utilities::getAppDataLocation()) && QFile::link(secrets, secrets));
            else if (damage == QLatin1String("dangling"))
                QVERIFY(QDir().mkpath(Utilities::getAppDataLocation()) && QFile::link(nowhere, secrets));
            else
                KXTest::writeFile(secrets, damaged);
        } else {
            // These go through the program's own calls, so the values are sealed with a working
            // key before anything is spoiled.
            if (signedIn)
                QVERIFY(Utilities::saveUserToken(QStringLiteral("Tq7-kept")));
            if (aiToken)
                QVERIFY(!mcpServer::renewToken().isEmpty());
            QVERIFY(KXSecretStore::store(QStringLiteral("OBSServerPassword"), QStringLiteral("obs-pw")));
            const QString key = dataFile(QStringLiteral("secrets.key"));
            if (damage == QLatin1String("key gone")) {
                QVERIFY(QFile::remove(key));
            } else if (damage == QLatin1String("no key")) {
                KXTest::writeFile(key, "not a key");
            } else if (damage == QLatin1String("another key")) {
                // The Base64 text of 32 bytes, 44 characters long, unlike the plain words of the
                // "no key" row. The stored values were sealed with a different key, so they no
                // longer open, while the key file itself is not looked for among the files set
                // aside.
                KXTest::writeFile(key, QByteArray(32, 'k').toBase64());
            } else {
                QJsonObject stored = QJsonDocument::fromJson(KXTest::readFile(secrets)).object();
                // Flips the lowest bit of the last sealed byte, so 0x41 would become 0x40. The
                // length, the Base64 and the JSON around it stay well formed, and the other stored
                // values are not touched, so the fault shows in decrypting this one value.
                QByteArray sealed = QByteArray::fromBase64(
                    stored.value(Utilities::userTokenSecretName()).toString().toLatin1());
                sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 1);
                stored.insert(Utilities::userTokenSecretName(), QString::fromLatin1(sealed.toBase64()));
                KXTest::writeFile(secrets, QJsonDocument(stored).toJson());
            }
            // Read back after the damage, since this is the content that must turn up unchanged in
            // the file set aside. Dropping the cached key afterwards makes the window load the key
            // from disk instead of using the one left from storing.
            damaged = KXTest::readFile(secrets);
            KXSecretStore::resetCachedKey();
        }

        // The script outlives both windows below, so the count at the end of the test covers the
        // two starts together.
        UiPrompts::Script prompts;
        {
            // The log is opened before the window, to catch warnings given while it is being
            // built. The box's parent is compared inside this block because the window is gone
            // after it.
            KXTest::MessageLog log({QtWarningMsg});
            Assembled::Window window;
            QTRY_COMPARE(toldLost(prompts).size(), 1);
            QCOMPARE(toldLost(prompts).first().parent, static_cast<QWidget *>(window.get()));
            QVERIFY(log.has(QtWarningMsg, QStringLiteral("The secrets file")));
            // A link is said as one, with where it leads.
            if (damage == QLatin1String("loop") || damage == QLatin1String("dangling")) {
                // For the "loop" row the phrase names secrets.json as its own target and ends in
                // "leads to no file"; for "dangling" it names secrets-elsewhere.json, which is
                // never created, and ends in "does not exist".
                const QString why = QStringLiteral("it is a link to “%1”, which %2")
                                        .arg(QDir::toNativeSeparators(damage == QLatin1String("loop") ? secrets
                                                                                                      : nowhere),
                                             damage == QLatin1String("loop") ? QStringLiteral("leads to no file")
                                                                             : QStringLiteral("does not exist"));
                QVERIFY2(log.lines(QtWarningMsg).join(QLatin1Char('\n')).contains(why),
                         qPrintable(log.lines(QtWarningMsg).join(QLatin1Char('\n'))));
            }
        }
        const QStringList kept = keptAside(QStringLiteral("secrets.json.broken-*"));
        QCOMPARE(kept.size(), 1);
        if (damage == QLatin1String("folder"))
            QVERIFY(QFileInfo::exists(kept.first() + QStringLiteral("/inside")));
        else if (damage == QLatin1String("loop") || damage == QLatin1String("dangling"))
            QVERIFY(QFileInfo(kept.first()).isSymLink());
        else
            QCOMPARE(KXTest::readFile(kept.first()), damaged);
        // Each file set aside is named, the key file's too.
        QStringList places;
        // Only an unreadable key file is set aside along with the store. Its path goes into the
        // list first, and that order counts, because the box's closing sentence is compared with
        // the joined list as a whole.
        if (damage == QLatin1String("no key")) {
            const QStringList keys = keptAside(QStringLiteral("secrets.key.broken-*"));
            QCOMPARE(keys.size(), 1);
            QCOMPARE(KXTest::readFile(keys.first()), QByteArray("not a key"));
            places << QDir::toNativeSeparators(keys.first());
        }
        places << QDir::toNativeSeparators(kept.first());
        const UiPrompts::Request said = toldLost(prompts).first();
        QCOMPARE(said.text.contains(text("SignInLostDamagedSecrets")), toldSignIn);
        QCOMPARE(said.text.contains(text("McpServerTokenLost")), toldAiToken);
        // The Open button leads to the window with the new token, so it must be offered exactly
        // when the token is told as lost.
        QCOMPARE(bool(said.buttons & QMessageBox::Open), toldAiToken);
        QVERIFY2(said.text.endsWith(text("DamagedSecretsKeptAs").arg(places.join(QStringLiteral("”, “")))),
                 qPrintable(said.text));
        // What still decrypted stays.
        if (damage == QLatin1String("altered"))
            QCOMPARE(KXSecretStore::read(mcpServer::tokenSecretName()).isEmpty(), false);

        // The user signs in again; the next start reads the new store and has nothing to tell.
        QVERIFY(Utilities::saveUserToken(QStringLiteral("Wn5-after")));
        // Without this the second window could work with the key still cached from the sign-in
        // just saved, and would not show that the new key on disk opens the new store.
        KXSecretStore::resetCachedKey();
        {
            KXTest::MessageLog log({QtWarningMsg});
            Assembled::Window window;
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            // That something is not said cannot be waited for. The window is brought on screen and
            // posted events are drained twice, so that events posted while handling the first
            // round get their turn before the log is checked.
            QVERIFY(KXTest::drainPostedEvents());
            QVERIFY(KXTest::drainPostedEvents());
            QVERIFY(!log.has(QtWarningMsg, QStringLiteral("The secrets file")));
        }
        // Still the one box of the first start, and the same files kept aside: the second start
        // added neither.
        QCOMPARE(toldLost(prompts).size(), 1);
        QCOMPARE(keptAside(QStringLiteral("secrets.json.broken-*")), kept);
        QCOMPARE(Utilities::getUserToken(), QStringLiteral("Wn5-after"));
    }

    // An assistant still set up with the token the store lost is refused; the box leads to the
    // window that shows the new one, which the server takes.
    void anAssistantWithTheLostTokenIsRefusedAndLearnsWhereTheNewOneIs()
    {
        QVERIFY2(QFileInfo::exists(
                     QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/@modelcontextprotocol/sdk/package.json")),
                 "the MCP SDK is missing: run scripts/install-deps.sh");
        // The order makes the loss: the server is switched on in the settings, a token is sealed
        // with a good key, and then the key is removed so that the token cannot be read back at
        // the next start.
        switchOnToolServer();
        const QString old = mcpServer::renewToken();
        QVERIFY(QFile::remove(dataFile(QStringLiteral("secrets.key"))));
        KXSecretStore::resetCachedKey();

        UiPrompts::Script prompts;
        // Queued before the window exists, because the box comes up during its start. Pressing
        // Open is what brings up the dialog looked for below.
        prompts.then(UiPrompts::Answer::press(QMessageBox::Open));
        Assembled::Window window;
        QTRY_COMPARE(prompts.asked().size(), 1);
        const UiPrompts::Request said = prompts.asked().first();
        QVERIFY2(said.text.startsWith(text("SecretsLost")), qPrintable(said.text));
        QVERIFY(said.text.contains(text("McpServerTokenLost")));
        QVERIFY(!said.text.contains(text("SignInLostDamagedSecrets")));

        KXMcpServerDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<KXMcpServerDialog *>()) != nullptr && dialog->isVisible());
        QPushButton *show = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == text("McpServerShowToken"))
                show = button;
        }
        QVERIFY(show);
        // The token field is read after this click, which is the user's way to see the token in
        // the dialog.
        show->click();
        const QString shown = dialog->tokenField()->text();
        QVERIFY(shown != old);

        QTRY_VERIFY(window->mcpToolServer() && window->mcpToolServer()->isListening());
        const int port = window->mcpToolServer()->port();
        QByteArray heard;
        // The same client is run twice against the same port, so the token is the one difference.
        // The first output is checked before the second run overwrites it.
        QCOMPARE(askAsAnAssistant(port, old, &heard), 2);
        QVERIFY2(heard.contains("401"), heard.constData());
        QCOMPARE(askAsAnAssistant(port, shown, &heard), 0);
    }

    // The store cannot write the sign-in: the user is told at once, it serves the run meanwhile,
    // and Retry writes it once the store can be written again.
    void aSignInThatCannotBeKeptIsToldAtOnce()
    {
        // The "&" and "=" have a meaning of their own in a URL query, so this token comes through
        // the browser sign-in whole only if it is escaped on the way. The last check of the test
        // compares it in full.
        const QString token = QStringLiteral("Kp4&Lm8v=Rt2");
        KXServiceStandIn service;
        service.addAccount(token.toUtf8(), {{QStringLiteral("nickName"), QStringLiteral("Ines")},
                                            {QStringLiteral("id"), QStringLiteral("7")},
                                            {QStringLiteral("avatar"), QString()}});
        Assembled::configureAccountSites(service.baseUrl());
        // The secrets file leads out of the data: nothing writes through it, not even root.
        const QString secrets = dataFile(QStringLiteral("secrets.json"));
        const QString outside = KXTest::homeDir() + QStringLiteral("/outside-secrets.json");
        KXTest::writeFile(outside, "{}");
        QVERIFY(QFile::link(outside, secrets));
        // The opener may be called from another thread than the one that reads the address, so
        // both sides take the mutex and the reader gets a copy.
        QMutex mutex;
        QUrl opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened = url;
            return true;
        });
        const auto lastOpened = [&] {
            QMutexLocker lock(&mutex);
            return opened;
        };
        UiPrompts::Script prompts;
        // The user puts the file right and says Retry.
        prompts.then([&](const UiPrompts::Request &) {
            // Runs when the box is asked, after the first write has failed. The link is gone
            // before Retry is pressed, so the second write meets a free path and creates a plain
            // file there.
            QFile::remove(secrets);
            return UiPrompts::Answer::press(QMessageBox::Retry);
        });
        {
            Assembled::Window window;
            QVERIFY(Assembled::signInThroughTheBrowser(window, lastOpened, token));
            QTRY_VERIFY(KXUserButton::isLoginState);
            QTRY_COMPARE(prompts.asked().size(), 1);
            const UiPrompts::Request said = prompts.asked().first();
            QCOMPARE(said.title, text("SaveFailedTitle"));
            QVERIFY2(said.text.contains(QDir::toNativeSeparators(Utilities::getAppDataLocation())),
                     qPrintable(said.text));
            QTRY_VERIFY(QFileInfo(secrets).isFile() && !QFileInfo(secrets).isSymLink());
        }
        // The opener refers to local variables of this test and must not outlast them.
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
        QCOMPARE(KXTest::readFile(outside), QByteArray("{}"));
        KXSecretStore::resetCachedKey();
        QCOMPARE(Utilities::getUserToken(), token);
    }

    // While the store waits for the desktop keyring, a YouTube sign-in made in the property
    // inspector lasts for the run, as the account's does: the panel says who is signed in. The
    // store is left as it was.
    void aYouTubeSignInLastsTheRunWhileTheStoreWaits()
    {
        // A store whose key is the keyring's, and no keyring on the session bus.
        QVERIFY(KXSecretStore::store(QStringLiteral("other"), QStringLiteral("kept-before")));
        // The store now names the keyring as the place of its key, and the key file is removed.
        // With no keyring to reach, the value sealed above is still there but cannot be opened,
        // which makes the store wait instead of counting as damaged.
        KXTest::writeFile(dataFile(QStringLiteral("secrets-key-place.json")), R"({"keyIn": "keyring"})");
        QVERIFY(QFile::remove(dataFile(QStringLiteral("secrets.key"))));
        KXSecretStore::resetCachedKey();
        const QByteArray before = KXTest::readFile(dataFile(QStringLiteral("secrets.json")));
        const QByteArray keyring = qgetenv("KEXORA_SECRETS_KEYRING");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Set up before the environment is changed, so the old values come back even when a failed
        // check leaves the test early. A null bus address means the variable was not set, which
        // differs from an empty one, so it is unset again.
        const auto restore = qScopeGuard([&] {
            qputenv("KEXORA_SECRETS_KEYRING", keyring);
            if (bus.isNull())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        });
        qunsetenv("KEXORA_SECRETS_KEYRING");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + KXTest::homeDir().toUtf8() + "/no-bus");

        // Google's sign-in, as a local stand-in speaking OAuth.
        KXServiceStandIn google;
        google.route("POST", QStringLiteral("/o/oauth2/token"),
                     KXServiceStandIn::Reply::with(200, R"({"access_token": "yt-access-1", "expires_in": 3599, )"
                                                        R"("refresh_token": "yt-refresh-1", "token_type": "Bearer"})"));
        // Answers with the address only for the access token handed out by the route above. The
        // address showing in the panel thus proves that the token exchange was made and its result
        // used.
        google.route("GET", QStringLiteral("/oauth2/v1/userinfo"), [](const KXServiceStandIn::Request &request) {
            return request.header("Authorization") == "Bearer yt-access-1"
                       ? KXServiceStandIn::Reply::with(200, R"({"email": "viewer@example.com"})")
                       : KXServiceStandIn::Reply::with(401, R"({"error": {"code": 401}})");
        });
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        KXSettings &settings = KXSettings::instance();
        settings.setValue(YouTube::accountsUrlKey(), google.baseUrl());
        settings.setValue(YouTube::googleApiUrlKey(), google.baseUrl());
        settings.setValue(YouTube::youTubeApiUrlKey(), google.baseUrl());
        settings.setValue(YouTube::clientIdKey(), QStringLiteral("123456789012-abc.apps.example"));
        settings.setValue(YouTube::clientSecretKey(), QStringLiteral("client-secret"));
        settings.setValue(YouTube::localPortKey(), probe.serverPort());
        // The port number has been read into the settings by now, and the probe must let go of it
        // so that the program can listen there for the redirect.
        probe.close();
        QMutex mutex;
        QUrl opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened = url;
            return true;
        });
        const auto browser = qScopeGuard([] { PlatformLauncher::setUrlOpenerForTesting(nullptr); });
        const auto lastOpened = [&] {
            QMutexLocker lock(&mutex);
            return opened;
        };

        const QJsonObject chat = AssembledPlugins::youTubeChatAction(
            QStringLiteral("e1e1e1e1-0000-4000-8000-0000000000a2"));
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("OPN00004"),
                                         {{QStringLiteral("0,0"), chat}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:OPN00004"));
        UiPrompts::Script prompts;
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("OPN00004")));
        // Makes sure the setup took hold before the sign-in; with a store that could be written,
        // the rest would pass without testing anything about waiting.
        QVERIFY(KXSecretStore::waitsForKeyring());
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = Assembled::cellOfKind(window.shownView(),
                                                 QStringLiteral("com.brenwick.kexora.youtube.chatmessage"))));
        Assembled::selectKey(key);
        QPushButton *login = nullptr;
        QTRY_VERIFY((login = window->propertyInspector()->findChild<QPushButton *>(QStringLiteral("login")))
                    && login->isVisible());
        QTest::mouseClick(login, Qt::LeftButton);
        QTRY_VERIFY(lastOpened().isValid());
        const QUrlQuery page(lastOpened());
        const QUrl back(page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        QCOMPARE(back.host(), QStringLiteral("127.0.0.1"));
        QNetworkAccessManager browserSide;
        // Plays the browser coming back from the sign-in page: it calls the redirect address taken
        // from the opened URL, with a code ("4%2Fcode-1" is "4/code-1" escaped) and the state
        // value echoed from that same URL.
        QNetworkReply *reply = browserSide.get(
            QNetworkRequest(QUrl(back.toString() + QStringLiteral("?code=4%2Fcode-1&state=")
                                 + page.queryItemValue(QStringLiteral("state")))));
        QTRY_VERIFY(reply->isFinished());
        reply->deleteLater();
        QCOMPARE(google.requests("POST", QStringLiteral("/o/oauth2/token")).size(), 1);

        auto *account = window->propertyInspector()->findChild<QLabel *>(QStringLiteral("account"));
        QVERIFY(account);
        QTRY_COMPARE(account->text(), QStringLiteral("viewer@example.com"));
        QVERIFY(!login->isVisible());
        // Held for the run: the store, which waits, is as it was.
        QVERIFY(KXSecretStore::waitsForKeyring());
        // Compared byte for byte with the copy taken before the sign-in, so a new entry or a
        // rewritten file would show.
        QCOMPARE(KXTest::readFile(dataFile(QStringLiteral("secrets.json"))), before);
    }
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
