// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "keyring.h"
#include "kxservicestandin.h"
#include "x11testwindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include <openssl/evp.h>
#include <openssl/rand.h>

// A start that meets a secrets file cut short (the sign-in in it lost) moves it aside beside
// itself with what it held, says so in the log and tells the user; the next start meets nothing
// damaged and tells nothing. A start that ends before it told what it lost leaves that to the
// next one. A desktop keyring that holds the key and does not answer loses nothing; one that
// answers later in the run is heard then; one gone for good has a way out the user chooses.
class TestDamagedSecrets : public QObject
{
    Q_OBJECT

    static QString told() { return QStringLiteral("Told the user that secrets the store could not read are lost"); }

    // A run that ends by itself a while after its window is up: all that its start tells has
    // been told by then.
    static bool runToItsEnd(BlackBox::Run &run)
    {
        run.environment().insert(QStringLiteral("KEXORA_QUIT_AFTER_MS"), QStringLiteral("3000"));
        return run.startAndWait() && run.waitForExit(60000);
    }

    static QString keyringUnanswered()
    {
        return QStringLiteral("Telling the user that the desktop keyring did not answer");
    }

    static QRegularExpression ofTheStore() { return QRegularExpression(QStringLiteral("^secrets")); }

    // The AI tool server switched on, at a port of its own.
    static int switchOnToolServer(const BlackBox::Home &home)
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("McpServer/enabled"), true);
        settings.setValue(QStringLiteral("McpServer/port"), probe.serverPort());
        return probe.serverPort();
    }

    // A real MCP client with that token, once the port takes connections: its exit code (0: it
    // listed the tools, 2: refused).
    static int askAsAnAssistant(int port, const QString &token)
    {
        const bool listening = KXTest::waitFor([port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            return socket.waitForConnected(1000);
        });
        if (!listening)
            return -1;
        QProcess node;
        node.start(QStringLiteral("node"),
                   {BlackBox::sourcePath(QStringLiteral("tests/mcp/mcpclient.mjs")), QString::number(port), token});
        if (!KXTest::waitFor([&node] { return node.state() == QProcess::NotRunning; }))
            return -1;
        return node.exitCode();
    }

    // The secrets key as the keyring holds it (binary data as base64 of its base64), and as the
    // key file does (base64).
    static QByteArray keyringKey(const QByteArray &entry)
    {
        return QByteArray::fromBase64(QByteArray::fromBase64(entry));
    }
    static QByteArray fileKey(const QByteArray &content) { return QByteArray::fromBase64(content.trimmed()); }

    static const unsigned char *bytes(const QByteArray &array)
    {
        return reinterpret_cast<const unsigned char *>(array.constData());
    }

    // A secret of the store opened as an assistant's owner would see it: AES-256-GCM, the nonce
    // and the tag before the cipher text, the secret's name as associated data.
    static QString opened(const QByteArray &key, const QByteArray &store, const QString &name)
    {
        const QByteArray sealed = QByteArray::fromBase64(
            QJsonDocument::fromJson(store).object().value(name).toString().toLatin1());
        if (key.size() != 32 || sealed.size() < 28)
            return QString();
        const QByteArray nonce = sealed.left(12);
        QByteArray tag = sealed.mid(12, 16);
        const QByteArray cipher = sealed.mid(28);
        const QByteArray associated = name.toUtf8();
        QByteArray plain(cipher.size(), '\0');
        int length = 0;
        EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
        const bool ok = context
                        && EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) == 1
                        && EVP_DecryptUpdate(context, nullptr, &length, bytes(associated), int(associated.size())) == 1
                        && EVP_DecryptUpdate(context, reinterpret_cast<unsigned char *>(plain.data()), &length,
                                             bytes(cipher), int(cipher.size()))
                               == 1
                        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1
                        && EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char *>(plain.data()) + length,
                                               &length)
                               == 1;
        EVP_CIPHER_CTX_free(context);
        return ok ? QString::fromUtf8(plain) : QString();
    }

    // The store with one more secret in it, sealed as the program seals it: the sign-in a user
    // made at an earlier start.
    static QByteArray withSecret(const QByteArray &key, const QByteArray &store, const QString &name,
                                 const QByteArray &value)
    {
        QByteArray nonce(12, '\0');
        QByteArray tag(16, '\0');
        QByteArray cipher(value.size(), '\0');
        const QByteArray associated = name.toUtf8();
        int length = 0;
        EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
        const bool ok = key.size() == 32 && context
                        && RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), 12) == 1
                        && EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) == 1
                        && EVP_EncryptUpdate(context, nullptr, &length, bytes(associated), int(associated.size())) == 1
                        && EVP_EncryptUpdate(context, reinterpret_cast<unsigned char *>(cipher.data()), &length,
                                             bytes(value), int(value.size()))
                               == 1
                        && EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char *>(cipher.data()) + length,
                                               &length)
                               == 1
                        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
        EVP_CIPHER_CTX_free(context);
        if (!ok)
            return QByteArray();
        QJsonObject values = QJsonDocument::fromJson(store).object();
        values.insert(name, QString::fromLatin1((nonce + tag + cipher).toBase64()));
        return QJsonDocument(values).toJson(QJsonDocument::Indented);
    }

    // An account service that knows the sign-in, named in the settings.
    static void serveAccount(const BlackBox::Home &home, KXServiceStandIn &service, const QByteArray &token)
    {
        service.addAccount(token, {{QStringLiteral("nickName"), QStringLiteral("Ines")},
                                   {QStringLiteral("id"), QStringLiteral("7")},
                                   {QStringLiteral("avatar"), QString()}});
        QSettings(home.settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
    }

    // Whether the program asked the account service with that sign-in.
    static bool askedWith(const KXServiceStandIn &service, const QByteArray &token)
    {
        for (const KXServiceStandIn::Request &request : service.requests("GET", QStringLiteral("/user/info"))) {
            if (request.header("authorization") == token)
                return true;
        }
        return false;
    }

    static bool listensAt(int port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        return socket.waitForConnected(1000);
    }

    // The first start puts its key in the keyring and the AI tool server makes its token; the
    // user signed in then too. Returns the token; `key` is the keyring's entry.
    static QString firstStart(BlackBox::PrivateKeyring &keyring, const BlackBox::Home &home, const QByteArray &signIn,
                              QByteArray *key)
    {
        BlackBox::Run run(home);
        keyring.admit(run);
        if (!runToItsEnd(run))
            return QString();
        const QString secrets = home.data(QStringLiteral("secrets.json"));
        *key = keyring.storedKey();
        const QByteArray store = KXTest::readFile(secrets);
        KXTest::writeFile(secrets, withSecret(keyringKey(*key), store, QStringLiteral("account/token"), signIn));
        return opened(keyringKey(*key), store, QStringLiteral("McpServerToken"));
    }

    // The test peers' MCP SDK, which the assistant's client runs.
    static bool hasMcpSdk()
    {
        return QFileInfo::exists(
            BlackBox::sourcePath(QStringLiteral("tests/node_modules/@modelcontextprotocol/sdk/package.json")));
    }

    // A keyring of the test's own that took the key at a first start, with the AI tool server
    // switched on and the user signed in at an account service stand-in.
    struct KeptInTheKeyring
    {
        BlackBox::PrivateKeyring keyring;
        BlackBox::Home home;
        KXServiceStandIn service;
        int port = 0;
        QByteArray key; // the keyring's entry
        QString token;  // the AI tool server's
        // What failed; empty when all is set.
        QString setUp(const QByteArray &signIn)
        {
            if (!keyring.start(false))
                return QStringLiteral("gnome-keyring did not start: run scripts/install-deps.sh");
            home.answerUsageQuestion();
            port = switchOnToolServer(home);
            if (port <= 0)
                return QStringLiteral("no port for the AI tool server");
            serveAccount(home, service, signIn);
            token = firstStart(keyring, home, signIn, &key);
            return token.isEmpty() ? QStringLiteral("the first start made no AI tool server token") : QString();
        }
    };

private slots:
    void aDamagedSecretsFileIsKeptAndToldOnce()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QByteArray cut = "{\n    \"account/token\": \"q3Jd8xKvT0";
        home.write(QStringLiteral("secrets.json"), cut);
        {
            BlackBox::Run run(home);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForLog(told()));
            QVERIFY(run.log().contains(QStringLiteral("The secrets file was damaged")));
            QVERIFY(run.log().contains(QStringLiteral("the sign-in among them: yes")));
            QCOMPARE(run.count(told()), 1);
        }
        const QStringList kept = home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-")));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(KXTest::readFile(home.data(kept.first())), cut);

        BlackBox::Run again(home);
        QVERIFY(runToItsEnd(again));
        QVERIFY(!again.log().contains(QStringLiteral("The secrets file")));
        QVERIFY(!again.log().contains(told()));
        QCOMPARE(home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-"))), kept);
    }

    // Killed while an earlier question is on screen (the AI tool server cannot listen: another
    // program holds its port), the start has kept the store aside but not told it; the next
    // start tells it, once, and the one after says nothing.
    void aStartEndedBeforeTellingLeavesItToTheNext()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        {
            QSettings settings(home.settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("McpServer/enabled"), true);
            settings.setValue(QStringLiteral("McpServer/port"), holder.serverPort());
        }
        // The AI tool server's token, kept with a key that is gone.
        const QByteArray store = QJsonDocument(QJsonObject{{QStringLiteral("McpServerToken"),
                                                            QString::fromLatin1(QByteArray(60, 'x').toBase64())}})
                                     .toJson();
        home.write(QStringLiteral("secrets.json"), store);
        {
            BlackBox::Run run(home);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForLog(QStringLiteral("Telling the user that the AI tool server does not listen")));
            QVERIFY(run.log().contains(QStringLiteral("The secrets file holds secrets that no longer decrypt")));
            QVERIFY(!run.log().contains(told()));
            run.signal(SIGKILL);
            QVERIFY(run.waitForExit());
        }
        const QRegularExpression keptName(QStringLiteral("^secrets\\.json\\.broken-"));
        const QStringList kept = home.find(QString(), keptName);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(KXTest::readFile(home.data(kept.first())), store);
        holder.close();
        {
            BlackBox::Run run(home);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForLog(told()));
            QVERIFY(run.log().contains(QStringLiteral("McpServerToken among them: yes")));
            QCOMPARE(run.count(told()), 1);
            // Nothing new was found: the killed start had put the store right.
            QVERIFY(!run.log().contains(QStringLiteral("The secrets file")));
        }
        BlackBox::Run again(home);
        QVERIFY(runToItsEnd(again));
        QVERIFY(!again.log().contains(told()));
        QCOMPARE(home.find(QString(), keptName), kept);
    }

    // The note of what was lost stays until the box that tells it is drawn on the screen: a
    // start ended while its box waits to be shown (a busy desktop has not mapped it yet) leaves
    // the telling to the next one, which marks it told once its box is drawn.
    void theLossIsToldOnlyOnceItsBoxIsDrawn()
    {
        X11TestWindow::MapHolder manager;
        QVERIFY(manager.start());
        BlackBox::Home home;
        home.answerUsageQuestion();
        home.write(QStringLiteral("secrets.json"), "{\n    \"account/token\": \"q3Jd8xKvT0");
        const QString note = home.data(QStringLiteral("secrets-lost.json"));
        const QString box = QStringLiteral("Account");
        {
            BlackBox::Run run(home);
            QVERIFY(run.startAndWait());
            QVERIFY2(KXTest::waitFor([&] { return manager.held().contains(box); }),
                     qPrintable(manager.held().join(QLatin1Char('|'))));
            QVERIFY(QFileInfo::exists(note));
            QVERIFY(!run.log().contains(told()));
            run.signal(SIGKILL);
            QVERIFY(run.waitForExit());
        }
        QVERIFY(QFileInfo::exists(note));
        BlackBox::Run run(home);
        QVERIFY(run.startAndWait());
        QVERIFY(KXTest::waitFor([&] { return manager.held().contains(box); }));
        QVERIFY(QFileInfo::exists(note));
        QVERIFY(!run.log().contains(told()));
        manager.letGo();
        QVERIFY(run.waitForLog(told()));
        QVERIFY(BlackBox::titlesShownBy(run).contains(box));
        QVERIFY(!QFileInfo::exists(note));
        QCOMPARE(run.count(told()), 1);
        // Nothing new was found: the killed start had set the store aside.
        QVERIFY(!run.log().contains(QStringLiteral("The secrets file")));
    }

    // The key lives in a real desktop keyring, which at a later start gives no answer: nothing
    // is lost. That start makes no key of its own and drops, sets aside and renews nothing; it
    // says once that the keyring did not answer and that the AI tool server waits for it, which
    // stays off. The next start that reaches the keyring finds every value, and the assistant
    // set up at the first start is served with the token it has.
    void aKeyringThatDoesNotAnswerLosesNothing_data()
    {
        QTest::addColumn<QString>("silence");
        QTest::newRow("ended, the bus starts it locked, its prompt cannot show") << QStringLiteral("locked");
        QTest::newRow("ended, nothing starts it") << QStringLiteral("gone");
        QTest::newRow("stopped, slower than the wait") << QStringLiteral("stopped");
    }
    void aKeyringThatDoesNotAnswerLosesNothing()
    {
        QFETCH(QString, silence);
        QVERIFY2(hasMcpSdk(), "the MCP SDK is missing: run scripts/install-deps.sh");
        BlackBox::PrivateKeyring keyring;
        QVERIFY2(keyring.start(silence == QLatin1String("locked")),
                 "gnome-keyring did not start: run scripts/install-deps.sh");
        BlackBox::Home home;
        home.answerUsageQuestion();
        const int port = switchOnToolServer(home);
        QVERIFY(port > 0);
        const QString secrets = home.data(QStringLiteral("secrets.json"));

        // The first start puts its key in the keyring; the AI tool server makes its token, which
        // an assistant is given.
        QString token;
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QVERIFY(QFileInfo(secrets).isFile());
            token = opened(keyringKey(keyring.storedKey()), KXTest::readFile(secrets),
                           QStringLiteral("McpServerToken"));
            QVERIFY(!token.isEmpty());
            QCOMPARE(askAsAnAssistant(port, token), 0);
        }
        const QByteArray key = keyring.storedKey();
        const QByteArray store = KXTest::readFile(secrets);
        const QStringList files = home.find(QString(), ofTheStore());
        QVERIFY2(!files.contains(QStringLiteral("secrets.key")), qPrintable(files.join(QLatin1Char(' '))));
        const QByteArray place = KXTest::readFile(home.data(QStringLiteral("secrets-key-place.json")));

        if (silence == QLatin1String("stopped")) {
            QVERIFY(keyring.stopDaemon());
        } else {
            keyring.setActivatable(silence == QLatin1String("locked"));
            QVERIFY(keyring.endDaemon() > 0);
        }
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QVERIFY2(run.waitForLog(keyringUnanswered()), qPrintable(run.log().right(3000)));
            QVERIFY(BlackBox::waitForWindow(run, QStringLiteral("Account")));
            QVERIFY(run.log().contains(QStringLiteral("the AI tool server waits: yes")));
            // Asked once: each wait holds up the start.
            QCOMPARE(run.count(QStringLiteral("The desktop keyring, which holds the secrets key, did not answer")), 1);
            QVERIFY(run.log().contains(QStringLiteral("The AI tool server is not started")));
            QVERIFY(!run.log().contains(QStringLiteral("no longer decrypt")));
            QVERIFY(!run.log().contains(told()));
        }
        QCOMPARE(KXTest::readFile(secrets), store);
        QCOMPARE(home.find(QString(), ofTheStore()), files);
        QCOMPARE(KXTest::readFile(home.data(QStringLiteral("secrets-key-place.json"))), place);

        // The keyring answers again.
        keyring.endDaemon();
        keyring.setActivatable(false);
        QVERIFY(keyring.unlock());
        QCOMPARE(keyring.storedKey(), key);
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QCOMPARE(askAsAnAssistant(port, token), 0);
            QVERIFY(!run.log().contains(QStringLiteral("did not answer")));
            QVERIFY(!run.log().contains(QStringLiteral("no longer decrypt")));
            QVERIFY(!run.log().contains(told()));
        }
        QCOMPARE(KXTest::readFile(secrets), store);
        QCOMPARE(home.find(QString(), ofTheStore()), files);
    }

    // The keyring answers after the store stopped waiting: its daemon stopped and going on, or
    // its unlock prompt (gcr's, on the test's display) answered by the user. The program lives
    // on; when the key comes it is taken then: the box that said the keyring did not answer
    // goes, the sign-in comes back, the AI tool server starts and an assistant is served with
    // the token it has. A cancelled prompt leaves the store waiting, with nothing written.
    void aKeyringThatAnswersLateIsHeard_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("stopped, going on after the wait") << QStringLiteral("continued");
        QTest::newRow("stopped, going on once its box was answered") << QStringLiteral("continued, box answered");
        QTest::newRow("locked, unlocked at its prompt after the wait") << QStringLiteral("unlocked");
        QTest::newRow("locked, its prompt cancelled after the wait") << QStringLiteral("cancelled");
    }
    void aKeyringThatAnswersLateIsHeard()
    {
        QFETCH(QString, answer);
        QVERIFY2(hasMcpSdk(), "the MCP SDK is missing: run scripts/install-deps.sh");
        KeptInTheKeyring start;
        const QByteArray signIn = "Sg4-late-keyring";
        const QString failed = start.setUp(signIn);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        BlackBox::PrivateKeyring &keyring = start.keyring;
        BlackBox::Home &home = start.home;
        KXServiceStandIn &service = start.service;
        const int port = start.port;
        const QByteArray key = start.key;
        const QString token = start.token;
        const QString secrets = home.data(QStringLiteral("secrets.json"));
        const QByteArray store = KXTest::readFile(secrets);
        const QStringList files = home.find(QString(), ofTheStore());
        const QByteArray place = KXTest::readFile(home.data(QStringLiteral("secrets-key-place.json")));

        const bool prompted = !answer.startsWith(QLatin1String("continued"));
        if (prompted) {
            // The desktop's bus starts the keyring locked; its prompt asks for the password.
            QVERIFY(keyring.endDaemon() > 0);
            keyring.setActivatable(true);
            keyring.setPrompter(true);
        } else {
            QVERIFY(keyring.stopDaemon());
        }
        BlackBox::Run run(home);
        keyring.admit(run);
        QVERIFY(run.start());
        QVERIFY2(run.waitForLog(QStringLiteral("The desktop keyring, which holds the secrets key, did not answer"),
                                60000),
                 qPrintable(run.log().right(3000)));
        QVERIFY(BlackBox::waitForWindow(run, QStringLiteral("Account")));
        QVERIFY(run.log().contains(keyringUnanswered()));
        QVERIFY(!listensAt(port));
        if (prompted) {
            unsigned long prompt = 0;
            QVERIFY2(KXTest::waitFor([&] { return (prompt = keyring.promptWindow()) != 0; }),
                     "the keyring's unlock prompt did not show");
            X11TestWindow::focus(prompt);
            if (answer == QLatin1String("unlocked")) {
                X11TestWindow::type(BlackBox::PrivateKeyring::typedPassword());
                X11TestWindow::press("Return");
            } else {
                X11TestWindow::press("Escape");
            }
            QVERIFY2(KXTest::waitFor([&] { return keyring.promptWindow() == 0; }), "the prompt did not close");
        } else {
            if (answer == QLatin1String("continued, box answered")) {
                const unsigned long box = BlackBox::windowTitled(run, QStringLiteral("Account"));
                X11TestWindow::focus(box);
                X11TestWindow::press("Return");
                QVERIFY(KXTest::waitFor([&] { return BlackBox::windowTitled(run, QStringLiteral("Account")) != box; }));
            }
            // Well within the 25 s the keyring's client gives a call before it stops waiting.
            QVERIFY(keyring.continueDaemon());
        }

        const auto alive = [&run] {
            return run.running() ? QByteArray()
                                 : QByteArrayLiteral("the program ended (exit status %1, code %2)")
                                       .replace("%1", QByteArray::number(int(run.exitStatus())))
                                       .replace("%2", QByteArray::number(run.exitCode()));
        };
        if (answer == QLatin1String("cancelled")) {
            QVERIFY(KXTest::waitFor([&] {
                return !run.running()
                       || run.log().contains(QStringLiteral("answered after the wait without the secrets key"));
            }));
            QVERIFY2(run.running(), alive().constData());
            QVERIFY(BlackBox::titlesShownBy(run).contains(QStringLiteral("Account")));
            QVERIFY(!run.log().contains(QStringLiteral("with the secrets key")));
            QVERIFY(!listensAt(port));
            QVERIFY(!askedWith(service, signIn));
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
            QCOMPARE(KXTest::readFile(secrets), store);
            QCOMPARE(home.find(QString(), ofTheStore()), files);
            QCOMPARE(KXTest::readFile(home.data(QStringLiteral("secrets-key-place.json"))), place);
            return;
        }
        QVERIFY(KXTest::waitFor([&] { return !run.running() || listensAt(port); }));
        QVERIFY2(run.running(), alive().constData());
        QVERIFY(run.log().contains(QStringLiteral("answered after the wait with the secrets key")));
        if (answer == QLatin1String("continued, box answered")) {
            // One line says that it answered.
            QVERIFY(BlackBox::waitForWindow(run, QStringLiteral("Account")));
            QVERIFY(run.log().contains(QStringLiteral("Telling the user that the desktop keyring answered")));
            QCOMPARE(run.count(keyringUnanswered()), 1);
        } else {
            QVERIFY(KXTest::waitFor([&] { return !BlackBox::titlesShownBy(run).contains(QStringLiteral("Account")); }));
            QVERIFY(run.log().contains(
                QStringLiteral("The box that said the desktop keyring did not answer is withdrawn")));
            QVERIFY(!run.log().contains(QStringLiteral("Telling the user that the desktop keyring answered")));
        }
        QCOMPARE(askAsAnAssistant(port, token), 0);
        QVERIFY(KXTest::waitFor([&] { return askedWith(service, signIn); }));
        QVERIFY(run.running());
        QVERIFY(!run.log().contains(QStringLiteral("no longer decrypt")));
        QVERIFY(!run.log().contains(told()));
        run.signal(SIGTERM);
        QVERIFY(run.waitForExit());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // Every value as it was, with the keyring's key.
        QCOMPARE(keyring.storedKey(), key);
        QCOMPARE(opened(keyringKey(key), KXTest::readFile(secrets), QStringLiteral("McpServerToken")), token);
        QCOMPARE(opened(keyringKey(key), KXTest::readFile(secrets), QStringLiteral("account/token")),
                 QString::fromLatin1(signIn));
        QCOMPARE(home.find(QString(), ofTheStore()), files);
    }

    // The first start meets a locked keyring that holds no key yet: the key it makes goes to the
    // keyring, whose prompt is answered only after the store stopped waiting and fell back on a
    // key file. The keyring then holds the file's own key, so the next start, the keyring
    // unlocked, reads every value and moves the key into it.
    void aKeyTakenByTheKeyringAfterTheWaitIsTheFilesOwn()
    {
        QVERIFY2(hasMcpSdk(), "the MCP SDK is missing: run scripts/install-deps.sh");
        BlackBox::PrivateKeyring keyring;
        QVERIFY2(keyring.start(false), "gnome-keyring did not start: run scripts/install-deps.sh");
        QVERIFY(keyring.endDaemon() > 0);
        keyring.setActivatable(true);
        keyring.setPrompter(true);
        BlackBox::Home home;
        home.answerUsageQuestion();
        const int port = switchOnToolServer(home);
        QVERIFY(port > 0);
        const QString secrets = home.data(QStringLiteral("secrets.json"));
        const QString keyFile = home.data(QStringLiteral("secrets.key"));
        QString token;
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            // The store fell back on a key file while the prompt waits.
            QVERIFY(QFileInfo::exists(keyFile));
            QVERIFY(keyring.storedKey().isEmpty());
            token = opened(fileKey(KXTest::readFile(keyFile)), KXTest::readFile(secrets),
                           QStringLiteral("McpServerToken"));
            QVERIFY(!token.isEmpty());
            unsigned long prompt = 0;
            QVERIFY2(KXTest::waitFor([&] { return (prompt = keyring.promptWindow()) != 0; }),
                     "the keyring's unlock prompt did not show");
            X11TestWindow::focus(prompt);
            X11TestWindow::type(BlackBox::PrivateKeyring::typedPassword());
            X11TestWindow::press("Return");
            QVERIFY(KXTest::waitFor([&] { return !keyring.storedKey().isEmpty(); }));
            // Heard by the program, which lives on.
            QVERIFY(KXTest::waitFor([&] {
                return !run.running() || run.log().contains(QStringLiteral("took the secrets key after the wait"));
            }));
            QVERIFY2(run.running(), "the program ended when the keyring took the key");
            QCOMPARE(keyringKey(keyring.storedKey()), fileKey(KXTest::readFile(keyFile)));
            QCOMPARE(QJsonDocument::fromJson(KXTest::readFile(home.data(QStringLiteral("secrets-key-place.json"))))
                         .object()
                         .value(QStringLiteral("keyIn"))
                         .toString(),
                     QStringLiteral("file"));
        }
        const QByteArray key = fileKey(KXTest::readFile(keyFile));
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QCOMPARE(askAsAnAssistant(port, token), 0);
            QVERIFY(!run.log().contains(QStringLiteral("no longer decrypt")));
            QVERIFY(!run.log().contains(QStringLiteral("did not answer")));
        }
        QVERIFY(!QFileInfo::exists(keyFile));
        QCOMPARE(keyringKey(keyring.storedKey()), key);
        QCOMPARE(opened(key, KXTest::readFile(secrets), QStringLiteral("McpServerToken")), token);
    }

    // A keyring gone for good: the box that says it did not answer offers to start afresh
    // without it. Chosen with its button, the store is set aside and told once as a lost one,
    // a key file serves from then on and the AI tool server starts with a new token; a keyring
    // that comes back later with the old key is left as it is and the key file goes on serving.
    // Escape and the title bar's close leave the store waiting, with nothing changed.
    void theWayOutOfAKeyringGoneForGood_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("its button") << QStringLiteral("button");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("the title bar's close") << QStringLiteral("title bar");
    }
    void theWayOutOfAKeyringGoneForGood()
    {
        QFETCH(QString, close);
        QVERIFY2(hasMcpSdk(), "the MCP SDK is missing: run scripts/install-deps.sh");
        KeptInTheKeyring start;
        const QByteArray signIn = "Sg5-gone-keyring";
        const QString failed = start.setUp(signIn);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        BlackBox::PrivateKeyring &keyring = start.keyring;
        BlackBox::Home &home = start.home;
        const int port = start.port;
        const QByteArray key = start.key;
        const QString token = start.token;
        const QString secrets = home.data(QStringLiteral("secrets.json"));
        const QString keyFile = home.data(QStringLiteral("secrets.key"));
        const QString note = home.data(QStringLiteral("secrets-key-place.json"));
        const QByteArray store = KXTest::readFile(secrets);
        const QStringList files = home.find(QString(), ofTheStore());
        const QByteArray place = KXTest::readFile(note);

        // Removed: nothing answers for it on the bus.
        keyring.setActivatable(false);
        QVERIFY(keyring.endDaemon() > 0);
        QString fresh;
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QVERIFY(BlackBox::waitForWindow(run, QStringLiteral("Account")));
            const unsigned long box = BlackBox::windowTitled(run, QStringLiteral("Account"));
            QVERIFY(box);
            if (close == QLatin1String("title bar")) {
                X11TestWindow::askToClose(box);
            } else {
                X11TestWindow::focus(box);
                // OK has the keyboard; the way out is the box's other button.
                if (close == QLatin1String("button")) {
                    X11TestWindow::press("Tab");
                    X11TestWindow::press("space");
                } else {
                    X11TestWindow::press("Escape");
                }
            }
            QVERIFY(KXTest::waitFor([&] { return BlackBox::windowTitled(run, QStringLiteral("Account")) != box; }));
            if (close != QLatin1String("button")) {
                QVERIFY(run.running());
                QVERIFY(!run.log().contains(QStringLiteral("afresh")));
                QVERIFY(!listensAt(port));
                run.signal(SIGTERM);
                QVERIFY(run.waitForExit());
                QCOMPARE(KXTest::readFile(secrets), store);
                QCOMPARE(home.find(QString(), ofTheStore()), files);
                QCOMPARE(KXTest::readFile(note), place);
                return;
            }
            QVERIFY2(run.waitForLog(
                         QStringLiteral("chose to start the secrets store afresh without the desktop keyring")),
                     qPrintable(run.log().right(3000)));
            // Told once, as a store that cannot be read is: the sign-in and the token among it.
            QVERIFY(run.waitForLog(told()));
            QVERIFY(run.log().contains(QStringLiteral("the sign-in among them: yes; McpServerToken among them: yes")));
            QCOMPARE(run.count(told()), 1);
            QVERIFY(KXTest::waitFor([&] { return listensAt(port); }));
            fresh = opened(fileKey(KXTest::readFile(keyFile)), KXTest::readFile(secrets),
                           QStringLiteral("McpServerToken"));
            QVERIFY(!fresh.isEmpty() && fresh != token);
            QCOMPARE(askAsAnAssistant(port, fresh), 0);
            QCOMPARE(askAsAnAssistant(port, token), 2);
        }
        const QStringList kept = home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-")));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(KXTest::readFile(home.data(kept.first())), store);
        QCOMPARE(QJsonDocument::fromJson(KXTest::readFile(note)).object().value(QStringLiteral("keyIn")).toString(),
                 QStringLiteral("file"));
        const QByteArray keyFileBytes = KXTest::readFile(keyFile);

        // The keyring comes back, still holding the old key: the note holds.
        QVERIFY(keyring.unlock());
        QCOMPARE(keyring.storedKey(), key);
        {
            BlackBox::Run run(home);
            keyring.admit(run);
            QVERIFY(run.startAndWait());
            QCOMPARE(askAsAnAssistant(port, fresh), 0);
            QCOMPARE(askAsAnAssistant(port, token), 2);
            QVERIFY(run.log().contains(QStringLiteral("holds another secrets key than the key file")));
            QVERIFY(!run.log().contains(QStringLiteral("did not answer")));
            QVERIFY(!run.log().contains(QStringLiteral("no longer decrypt")));
            QVERIFY(!run.log().contains(told()));
        }
        QCOMPARE(keyring.storedKey(), key);
        QCOMPARE(KXTest::readFile(keyFile), keyFileBytes);
        QCOMPARE(QJsonDocument::fromJson(KXTest::readFile(note)).object().value(QStringLiteral("keyIn")).toString(),
                 QStringLiteral("file"));
        QCOMPARE(home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-"))), kept);
    }
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
