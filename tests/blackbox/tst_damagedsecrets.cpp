// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "x11testwindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>

// A start that meets a secrets file cut short (the sign-in in it lost) moves it aside beside
// itself with what it held, says so in the log and tells the user; the next start meets nothing
// damaged and tells nothing. A start that ends before it told what it lost leaves that to the
// next one.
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
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
