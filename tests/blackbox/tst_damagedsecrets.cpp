// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QRegularExpression>

// A start that meets a secrets file cut short (the sign-in in it lost) moves it aside beside
// itself with what it held, says so in the log and tells the user; the next start meets nothing
// damaged and tells nothing.
class TestDamagedSecrets : public QObject
{
    Q_OBJECT

private slots:
    void aDamagedSecretsFileIsKeptAndToldOnce()
    {
        BlackBox::Home home;
        home.answerUsageQuestion();
        const QByteArray cut = "{\n    \"account/token\": \"q3Jd8xKvT0";
        home.write(QStringLiteral("secrets.json"), cut);
        const QString told = QStringLiteral("Told the user that the sign-in was lost with the damaged secrets file");
        {
            BlackBox::Run run(home);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForLog(told));
            QVERIFY(run.log().contains(QStringLiteral("The secrets file was damaged")));
            QCOMPARE(run.count(told), 1);
        }
        const QStringList kept = home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-")));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(KXTest::readFile(home.data(kept.first())), cut);

        BlackBox::Run again(home);
        QVERIFY(again.startAndWait());
        // The store is read while the window is built, before the start's last line.
        QVERIFY(!again.log().contains(QStringLiteral("The secrets file")));
        QVERIFY(!again.log().contains(told));
        QCOMPARE(home.find(QString(), QRegularExpression(QStringLiteral("^secrets\\.json\\.broken-"))), kept);
    }
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
