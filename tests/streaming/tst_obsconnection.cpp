#include "kxtestenv.h"

#include "obstesthelpers.h"

#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "kxlibrary/qtsqlite.h"
#include "streaming/obspropertyinspector.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The OBS connection settings: the stored server, the connection window, the automatic
// connection at start and what a completed handshake leaves behind.
class TestObsConnection : public QObject
{
    Q_OBJECT

    static QByteArray database()
    {
        // SQLite creates an absent database file but not an absent directory.
        // clearTextPasswordFromBeforeIsUsed opens the database before it constructs an inspector,
        // so the directory has to be made here.
        QDir().mkpath(Utilities::getKexoraConfigPath());
        return (Utilities::getKexoraConfigPath() + "/DataCache.db").toUtf8();
    }

    // Returns the table as one flat list, four strings to a row in the order of the SELECT: host,
    // port, password, connection flag. One row therefore has size 4 with its password at index 2,
    // and an empty list means that nothing is stored.
    static QStringList rows()
    {
        QStringList columns;
        QStringList values;
        QtSQLite().selectByGetTable(
            database(), "SELECT ServerHost, ServerPort, ServerPassword, ConnectionAvailable FROM OBSServerInfo",
            columns, values);
        return values;
    }

    // Searches below the connection window, not below the inspector, whose own "status" label is
    // looked up separately. A wrong name ends the run through qFatal, so callers may use the
    // result without a null check.
    template <typename T>
    static T *child(OBSPropertyInspector &inspector, const char *name)
    {
        T *widget = inspector.connectionWindow()->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s in the connection window", name);
        return widget;
    }

    // Expected labels go through the same translation lookup, by key, so that the comparisons do
    // not depend on the language in use.
    static QString text(const char *key, const char *fallback)
    {
        return LanguageUtilities::instance()->getTranslation(key, QString::fromUtf8(fallback), QString());
    }

    // setText replaces the whole content and does not emit textEdited. Tests about what the fields
    // accept or pass on while typing use QTest::keyClicks instead.
    static void enter(OBSPropertyInspector &inspector, const QString &host, const QString &port,
                      const QString &password)
    {
        child<QLineEdit>(inspector, "host")->setText(host);
        child<QLineEdit>(inspector, "port")->setText(port);
        child<QLineEdit>(inspector, "password")->setText(password);
    }

    // Enters the stand-in's address, presses Connect and waits for the handshake.
    static bool connectThroughWindow(OBSPropertyInspector &inspector, OBSStandIn &standIn)
    {
        enter(inspector, "127.0.0.1", QString::number(standIn.port()), QString());
        // The spy exists before the click, so the signal cannot slip past it. The result is false
        // when the wait times out.
        QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
        child<QPushButton>(inspector, "connect")->click();
        return hello.wait(KXTest::waitLimitMs);
    }

private slots:
    // Qt Test calls init before every test function. Checks such as rows().isEmpty() rely on this,
    // since a row left by an earlier test would also start an automatic connection.
    void init() { KXTest::resetUserData(); }

    void firstStartUsesDefaultsAndStaysQuiet()
    {
        OBSStandIn standIn;
        // The port that the window offers by default is tried first, so that an unwanted
        // connection to the default address would be counted below. If that port is taken, any
        // other will do and the check of the client's own state remains.
        QVERIFY(standIn.listen(4455) || standIn.listen());
        OBSPropertyInspector inspector;
        QCOMPARE(child<QLineEdit>(inspector, "host")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(child<QLineEdit>(inspector, "port")->text(), QStringLiteral("4455"));
        QCOMPARE(child<QLineEdit>(inspector, "password")->text(), QString());
        QVERIFY(!inspector.alreadySetServerInfo());
        // An automatic connection would need the event loop to get going; checking right after the
        // constructor would pass without proving anything.
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(ObsTest::notConnecting(*inspector.client()));
        QCOMPARE(standIn.connectionCount(), 0);
        // Opening the window with its defaults must not store them, or the next start would find a
        // server nobody entered.
        QVERIFY(rows().isEmpty());
        QCOMPARE(inspector.findChild<QLabel *>("status")->text(),
                 text("NotConnectWithOBS", "未与 OBS Studio 建立连接"));
    }

    void connectStoresTheServerAndAsksForTheState()
    {
        // Both kinds of quote are in the password because they would break an SQL statement or a
        // JSON text put together without escaping. It has to come back unchanged further down.
        const QString password = QStringLiteral("it's \"quoted\"");
        OBSStandIn standIn;
        standIn.setPassword(password);
        QVERIFY(standIn.listen());
        {
            // The inner scope destroys the first inspector before the table is read and before the
            // second one is built, so the later connection can come only from stored data.
            OBSPropertyInspector inspector;
            QSignalSpy states(&inspector, &OBSPropertyInspector::sigConnectionStateChanges);
            enter(inspector, "127.0.0.1", QString::number(standIn.port()), password);
            child<QPushButton>(inspector, "connect")->click();
            // The first fifteen; the answers about scenes bring item-list requests after them.
            const QList<QJsonObject> queries = ObsTest::requestsWhenAtLeast(standIn, 15).mid(0, 15);
            QStringList types;
            for (const QJsonObject &query : queries) {
                types << query.value("requestType").toString();
                // An absent requestId passes too, since value() then yields an undefined value
                // whose toString() is empty.
                QCOMPARE(query.value("requestId").toString(), QString());
            }
            // The comparison covers the order as well as the set, so adding, dropping or moving an
            // opening request means changing this list.
            QCOMPARE(types, (QStringList{"GetVersion", "GetRecordDirectory", "GetStreamStatus", "GetRecordStatus",
                                         "GetReplayBufferStatus", "GetVirtualCamStatus", "GetStudioModeEnabled",
                                         "GetSceneCollectionList", "GetSceneList", "GetInputList", "GetGroupList",
                                         "GetInputKindList", "GetTransitionKindList", "GetSceneTransitionList",
                                         "GetCurrentSceneTransition"}));
            QVERIFY(inspector.isConnectedToOBS());
            QCOMPARE(states.first().first().toBool(), true);
            QCOMPARE(child<QPushButton>(inspector, "connect")->text(), text("DisconnectFromOBS", "断开连接"));
            QCOMPARE(inspector.findChild<QLabel *>("status")->text(),
                     text("ConnectWithOBS", "已与 OBS Studio 建立连接"));
            QVERIFY(inspector.alreadySetServerInfo());
        }
        // One row, and the password is not in the database file.
        const QStringList stored = rows();
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored.at(0), QStringLiteral("127.0.0.1"));
        QCOMPARE(stored.at(1), QString::number(standIn.port()));
        // The column must hold something that leads back to the password without containing it.
        // The search is for the inner word alone, as the quotes around it could be stored escaped.
        QVERIFY(!stored.at(2).isEmpty());
        QVERIFY(!stored.at(2).contains("quoted"));
        // The raw file is searched as well as the row, because SQLite can leave old content in
        // pages that no query returns.
        QVERIFY(!KXTest::readFile(QString::fromUtf8(database())).contains("quoted"));
        QCOMPARE(stored.at(3), QStringLiteral("1"));
        // The getter turns the stored form back into the password, so callers do not handle the
        // protected form themselves.
        QCOMPARE(OBSPropertyInspector::getGlobalSettingsSQL().value("ServerPassword").toString(), password);

        // The next start connects by itself with the stored server and password.
        standIn.clearReceived();
        OBSPropertyInspector again;
        QCOMPARE(child<QLineEdit>(again, "password")->text(), password);
        // Making the spy after the constructor loses nothing: the handshake needs the event loop,
        // which first runs inside wait().
        QSignalSpy hello(again.client(), &OBSWebSocketClient::sigHelloFinished);
        QVERIFY(hello.wait(KXTest::waitLimitMs));
        QCOMPARE(standIn.identifiedCount(), 1);
        QCOMPARE(rows().size(), 4); // reconnections do not grow the table
    }

    // While the keyring that holds the secrets key does not answer, the store can neither
    // forget nor replace the password: a handshake without one, or a new one typed meanwhile,
    // leaves the row naming the stored password, which the next start that reaches the key reads.
    void aWaitingKeyringKeepsThePassword()
    {
        // Writes the four columns through the static setter, without a window or a handshake, and
        // returns whether that worked.
        const auto save = [](const QString &password) {
            return OBSPropertyInspector::setGlobalSettingsSQL(QJsonObject{{"ServerHost", "127.0.0.1"},
                                                                          {"ServerPort", 4455},
                                                                          {"ServerPassword", password},
                                                                          {"ConnectionAvailable", 1}});
        };
        // The window makes the table; the store starts afresh, as a start does.
        delete new OBSPropertyInspector;
        KXSecretStore::resetCachedKey();
        const QString password = QStringLiteral("kept-123");
        QVERIFY(save(password));
        const QString keyFile = Utilities::getAppDataLocation() + "/secrets.key";
        const QString note = Utilities::getAppDataLocation() + "/secrets-key-place.json";
        // The key is kept in memory while its file is gone. The very same bytes must go back
        // later, since another key could not open the stored password.
        const QByteArray key = KXTest::readFile(keyFile);
        QVERIFY(!key.isEmpty());
        // The key as a keyring would hold it, and a keyring that does not answer.
        QVERIFY(QFile::remove(keyFile));
        KXTest::writeFile(note, R"({"keyIn": "keyring"})");
        // Without this the store would go on using the key it has already loaded, and the changed
        // files would have no effect.
        KXSecretStore::resetCachedKey();
        const QByteArray keyring = qgetenv("KEXORA_SECRETS_KEYRING");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("KEXORA_SECRETS_KEYRING");
        // The address names a socket inside the test's home directory at which no bus listens, so
        // the desktop's real keyring is not reached.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + KXTest::homeDir().toUtf8() + "/no-bus");
        // Results are gathered in locals and checked after the environment is restored. A failing
        // QVERIFY returns from the function at once and would otherwise leave the altered
        // variables to the tests that follow.
        const bool waits = KXSecretStore::waitsForKeyring();
        // A failed save gives an empty list. value(2) then returns an empty string, so the
        // comparison below fails cleanly where at(2) would be out of range.
        const QStringList withoutPassword = save(QString()) ? rows() : QStringList();
        const QStringList withAnother = save(QStringLiteral("typed-456")) ? rows() : QStringList();
        qputenv("KEXORA_SECRETS_KEYRING", keyring);
        // qgetenv returns a null array for a variable that is not set. Putting that back with
        // qputenv would leave the variable set but empty, which is a different state.
        if (bus.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(waits);
        // Both saves must leave the reference in place: the empty password does not clear the
        // column, and "typed-456" does not get into it as clear text.
        QCOMPARE(withoutPassword.value(2), QStringLiteral("kxsecret:OBSServerPassword"));
        QCOMPARE(withAnother.value(2), QStringLiteral("kxsecret:OBSServerPassword"));

        // The key is reached again.
        KXTest::writeFile(keyFile, key);
        KXTest::writeFile(note, R"({"keyIn": "file"})");
        KXSecretStore::resetCachedKey();
        // The first password is expected here, neither an empty one nor "typed-456", which shows
        // that the saves made during the wait did not touch the secret.
        QCOMPARE(OBSPropertyInspector::getGlobalSettingsSQL().value("ServerPassword").toString(), password);
    }

    void resetForgetsTheServer()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector inspector;
        QVERIFY(connectThroughWindow(inspector, standIn));
        child<QPushButton>(inspector, "reset")->click();
        // Closing the socket takes turns of the event loop, hence the repeated check.
        QTRY_VERIFY(!inspector.isConnectedToOBS());
        // With reconnecting still enabled, the client would take the closed socket for a lost
        // connection and come back.
        QVERIFY(!inspector.client()->isReconnectEnabled());
        QCOMPARE(child<QLineEdit>(inspector, "host")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(child<QLineEdit>(inspector, "port")->text(), QStringLiteral("4455"));
        // Reset leaves a row holding the defaults and a flag of 0 instead of deleting it. That is
        // why alreadySetServerInfo can be false below although the table is not empty.
        QCOMPARE(rows(), (QStringList{"127.0.0.1", "4455", "", "0"}));

        OBSPropertyInspector next;
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(ObsTest::notConnecting(*next.client()));
        // The one connection counted is that of the first inspector; the next one did not go to
        // the address that was reset.
        QCOMPARE(standIn.connectionCount(), 1);
        QVERIFY(!next.alreadySetServerInfo());
    }

    // The button reads "Disconnect" while connected, and that is what it does.
    void disconnectStaysDisconnected()
    {
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        OBSPropertyInspector inspector;
        QVERIFY(connectThroughWindow(inspector, standIn));
        // The same button now has the opposite effect, depending on the connection state.
        child<QPushButton>(inspector, "connect")->click();
        QTRY_VERIFY(!inspector.isConnectedToOBS());
        QCOMPARE(child<QPushButton>(inspector, "connect")->text(), text("ConnectToOBS", "连接"));
        // Waiting past the retry delay matters, because a reconnection planned by a timer would
        // not show up right after the click.
        QVERIFY(ObsTest::noAttemptAfterTheRetryDelay(*inspector.client()));
        QCOMPARE(standIn.connectionCount(), 1);
    }

    void connectChecksTheFields()
    {
        OBSPropertyInspector inspector;
        // With both fields empty the message is about the host, so the host is checked before the
        // port. Filling in the host then brings up the port's message.
        enter(inspector, QString(), QString(), QString());
        child<QPushButton>(inspector, "connect")->click();
        QLabel *message = child<QLabel>(inspector, "message");
        // isHidden is used because the window is not shown here: isVisible would be false for a
        // child of an unshown window whatever its own state.
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), text("ServerIPToolTips", "WebSocket服务器地址不能为空！"));
        enter(inspector, "127.0.0.1", QString(), QString());
        child<QPushButton>(inspector, "connect")->click();
        QCOMPARE(message->text(), text("ServerPortToolTips", "WebSocket服务器端口不能为空！"));
        // The host field takes dotted IPv4 text only; the port no leading zero.
        QLineEdit *host = child<QLineEdit>(inspector, "host");
        host->clear();
        QTest::keyClicks(host, "obs.local");
        QCOMPARE(host->text(), QString());
        QLineEdit *port = child<QLineEdit>(inspector, "port");
        port->clear();
        // The zero is refused as the first character and the remaining keys are accepted, so
        // "04455" ends as "4455".
        QTest::keyClicks(port, "04455");
        QCOMPARE(port->text(), QStringLiteral("4455"));
    }

    void wrongPasswordIsReportedAndNotStored()
    {
        OBSStandIn standIn;
        standIn.setPassword("right");
        QVERIFY(standIn.listen());
        OBSPropertyInspector inspector;
        enter(inspector, "127.0.0.1", QString::number(standIn.port()), "wrong");
        child<QPushButton>(inspector, "connect")->click();
        QLabel *message = child<QLabel>(inspector, "message");
        QTRY_VERIFY(!message->isHidden());
        QCOMPARE(message->text(), text("OBSWrongPassword", "OBS Studio 拒绝了服务器密码，请检查密码后重新连接"));
        // A refused password must leave no row, otherwise the next start would retry it by itself.
        QVERIFY(rows().isEmpty());
        // Typing the right password and connecting again works.
        QLineEdit *password = child<QLineEdit>(inspector, "password");
        password->clear();
        QTest::keyClicks(password, "right");
        // The client has the typed password before Connect is pressed, so editing the field is
        // enough to update it.
        QCOMPARE(inspector.client()->getWebSocketServerPassword(), QStringLiteral("right"));
        child<QPushButton>(inspector, "connect")->click();
        QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
        QVERIFY(hello.wait(KXTest::waitLimitMs));
    }

    void clearTextPasswordFromBeforeIsUsed()
    {
        OBSStandIn standIn;
        standIn.setPassword("plain");
        QVERIFY(standIn.listen());
        // The table is written by hand, before any inspector exists, with the password as readable
        // text in its column.
        QtSQLite sqlite;
        QVERIFY2(sqlite.executeSqlCmdBySetup(database(),
                                             "CREATE TABLE IF NOT EXISTS OBSServerInfo(ServerHost TEXT, ServerPort "
                                             "INTEGER, ServerPassword TEXT, ConnectionAvailable INTEGER);"),
                 qPrintable(sqlite.lastError()));
        // This older row has an empty host, port 0 and another password. Reading it in place of
        // the second row would fail both the port check and the handshake.
        QVERIFY(sqlite.executeSqlCmdBySetup(database(), "INSERT INTO OBSServerInfo VALUES('', 0, 'old', 1)"));
        QVERIFY(sqlite.executeSqlCmdBySetup(database(), "INSERT INTO OBSServerInfo VALUES(?, ?, 'plain', 1)",
                                            {QStringLiteral("127.0.0.1"), int(standIn.port())}));
        OBSPropertyInspector inspector; // the newest row counts
        QCOMPARE(inspector.client()->getWebSocketServerPort(), standIn.port());
        QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
        QVERIFY(hello.wait(KXTest::waitLimitMs));
        // Stored again in protected form.
        QVERIFY(!rows().contains("plain"));
    }
};

KX_TEST(TestObsConnection)
#include "tst_obsconnection.moc"
