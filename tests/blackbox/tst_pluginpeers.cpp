// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "plugins.h"

#include <QJsonDocument>

// Who may register as a plugin: the registration UUID is on the plugin's command line, where
// every local process can read it; only the process the application started for the plugin
// (or one below it) may register with it.
class TestPluginPeers : public QObject
{
    Q_OBJECT

    // What the impostor saw, run against the program's pid; on failure, why, in `error`.
    static QJsonObject impostor(qint64 application, bool otherUser, QString *error)
    {
        // Run from a copy another user can read, beside the one package it needs.
        BlackBox::SharedCopy copy;
        const QString script = copy.add(QStringLiteral("tests/blackbox/impostor.mjs"));
        if (script.isEmpty()
            || copy.add(QStringLiteral("tests/node_modules/ws"), QStringLiteral("node_modules/ws")).isEmpty()) {
            *error = QStringLiteral("the impostor was not copied: ") + copy.error();
            return {};
        }
        QProcess node;
        // Started in the copy: the test's own folder may be one the other user cannot enter.
        node.setWorkingDirectory(copy.path());
        QStringList command{QStringLiteral("node"), script, QString::number(application),
                            QStringLiteral("com.example.launchnode.kxPlugin")};
        if (otherUser)
            command = KXOtherUser::command(command);
        node.start(command.takeFirst(), command);
        if (!node.waitForFinished(60000)) {
            *error = QStringLiteral("the impostor did not end");
            return {};
        }
        const QJsonObject seen = QJsonDocument::fromJson(node.readAllStandardOutput().trimmed()).object();
        if (seen.isEmpty())
            *error = QStringLiteral("the impostor ended with %1: %2")
                         .arg(node.exitCode())
                         .arg(QString::fromLocal8Bit(node.readAllStandardError().right(2000)));
        return seen;
    }

private slots:
    void anotherProcessCannotTakeThePluginsPlace_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::newRow("a process of this user") << false;
        // Root runs the tests in CI: the impostor then runs as another user as well.
        if (KXOtherUser::available())
            QTest::newRow("a process of another user") << true;
    }

    void anotherProcessCannotTakeThePluginsPlace()
    {
        QFETCH(bool, otherUser);
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Bajem90E:PEER0001"));
        // The plugin waits a moment before it connects, so the impostor comes first.
        BlackBox::installFixturePlugin(home, run, {{QStringLiteral("connectDelayMs"), 3000}});
        QVERIFY(run.start());

        QString error;
        const QJsonObject seen = impostor(run.pid(), otherUser, &error);
        QVERIFY2(!seen.isEmpty(), qPrintable(error + QLatin1Char('\n') + run.log().right(2000)));
        // Refused at once, with nothing told: no settings, no events.
        QCOMPARE(seen.value(QStringLiteral("closeCode")).toInt(), 1008);
        QCOMPARE(seen.value(QStringLiteral("messages")).toInt(), 0);
        const QString reason = otherUser ? QStringLiteral("the other end runs as another user")
                                         : QStringLiteral("the other end is not the process started for the plugin");
        QVERIFY2(run.log().contains(QStringLiteral("registerPlugin refused: ") + reason),
                 qPrintable(run.log().right(3000)));
        // A connection that never registers is closed after a few seconds, with one line.
        QCOMPARE(seen.value(QStringLiteral("silentCloseCode")).toInt(), 1008);
        QVERIFY(seen.value(QStringLiteral("silentMs")).toInt() < 15000);
        QCOMPARE(run.count(QStringLiteral("did not register within")), 1);

        // The plugin itself is not locked out.
        QVERIFY2(run.waitForLog(QStringLiteral("com.example.launchnode.kxPlugin is now connected")),
                 qPrintable(run.log().right(3000)));
    }
};

KX_TEST(TestPluginPeers)
#include "tst_pluginpeers.moc"
