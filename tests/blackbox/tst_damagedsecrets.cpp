// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "keyring.h"
#include "x11testwindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include <openssl/evp.h>

// A start that meets a secrets file cut short (the sign-in in it lost) moves it aside beside
// itself with what it held, says so in the log and tells the user; the next start meets nothing
// damaged and tells nothing. A start that ends before it told what it lost leaves that to the
// next one. A desktop keyring that holds the key and does not answer loses nothing.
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

    // A secret of the store opened as an assistant's owner would see it, with the key the keyring
    // holds (which keeps binary data as base64 of its base64): AES-256-GCM, the nonce and the tag
    // before the cipher text, the secret's name as associated data.
    static QString opened(const QByteArray &keyringEntry, const QByteArray &store, const QString &name)
    {
        const QByteArray key = QByteArray::fromBase64(QByteArray::fromBase64(keyringEntry));
        const QByteArray sealed = QByteArray::fromBase64(
            QJsonDocument::fromJson(store).object().value(name).toString().toLatin1());
        if (key.size() != 32 || sealed.size() < 28)
            return QString();
        const auto bytes = [](const QByteArray &array) {
            return reinterpret_cast<const unsigned char *>(array.constData());
        };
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
        QVERIFY2(QFileInfo::exists(
                     BlackBox::sourcePath(QStringLiteral("tests/node_modules/@modelcontextprotocol/sdk/package.json"))),
                 "the MCP SDK is missing: run scripts/install-deps.sh");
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
            token = opened(keyring.storedKey(), KXTest::readFile(secrets), QStringLiteral("McpServerToken"));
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
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
