#include "kxtestenv.h"

#include "app/krohovstatement.h"
#include "common/utilities_settings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestStatement : public QObject
{
    Q_OBJECT

    // Runs the dialog and, once it shows, does what the user would.
    static int runAndThen(KrohovStatement &statement, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &statement, [&statement, act] {
            QVERIFY(statement.isVisible());
            act();
        });
        return statement.exec();
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void shownAtStartOnlyForItsEditionWhileSwitchedOn_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("askNoMore");
        QTest::addColumn<bool>("shown");
        QTest::newRow("its edition, switched on") << "Krohov" << false << true;
        QTest::newRow("its edition, switched off") << "Krohov" << true << false;
        QTest::newRow("another edition") << "DUSTUV" << false << false;
        QTest::newRow("letter case counts") << "krohov" << false << false;
    }
    void shownAtStartOnlyForItsEditionWhileSwitchedOn()
    {
        QFETCH(QString, edition);
        QFETCH(bool, askNoMore);
        QFETCH(bool, shown);
        Utilities::setKrohovAskNoMoreStatement(askNoMore);
        QCOMPARE(KrohovStatement::shouldShowAtStart(edition), shown);
        if (!shown)
            QVERIFY(KrohovStatement::confirmAtStart(edition)); // nothing to ask, the start goes on
    }

    void agreeGoesOnAndEverythingElseDeclines_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("agree") << "agree" << int(QDialog::Accepted);
        QTest::newRow("decline") << "decline" << int(QDialog::Rejected);
        QTest::newRow("close button") << "close" << int(QDialog::Rejected);
    }
    void agreeGoesOnAndEverythingElseDeclines()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        KrohovStatement statement;
        const int answer = runAndThen(statement, [&statement, action] {
            if (action == QLatin1String("agree"))
                statement.agreeButton()->click();
            else if (action == QLatin1String("decline"))
                statement.declineButton()->click();
            else
                statement.close();
        });
        QCOMPARE(answer, result);
    }

    void layout()
    {
        KrohovStatement statement;
        QCOMPARE(statement.windowTitle(), QStringLiteral("产品使用声明"));
        QCOMPARE(statement.size(), QSize(520, 450));
        QCOMPARE(statement.minimumSize(), statement.maximumSize());
        QVERIFY(statement.testAttribute(Qt::WA_ShowModal));
        QCOMPARE(statement.agreeButton()->geometry(), QRect(130, 400, 100, 30));
        QCOMPARE(statement.declineButton()->geometry(), QRect(280, 400, 100, 30));
        QCOMPARE(statement.agreeButton()->text(), QStringLiteral("同意使用"));
        QCOMPARE(statement.declineButton()->text(), QStringLiteral("取消退出"));
        // The buttons stay on the dialog while the statement scrolls in its own area.
        QCOMPARE(statement.agreeButton()->parentWidget(), &statement);
        QCOMPARE(statement.statementLabel()->parentWidget()->size(), QSize(450, 600));

        const QString text = statement.statementLabel()->text();
        int previous = -1;
        for (const char *section : {"一、免责声明", "二、免责声明的修改", "三、争议解决", "四、附则"}) {
            const int at = int(text.indexOf(QString::fromUtf8(section)));
            QVERIFY2(at > previous, section);
            previous = at;
        }
        QCOMPARE(text.count(QStringLiteral("•")), 6);
    }
};

KX_TEST(TestStatement)
#include "tst_statement.moc"
