#include "kxtestenv.h"

#include "obsstandin.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// The OBS stand-in checked by a client others wrote (obs-websocket-js), so that the stand-in's
// handshake, answers and events are those real clients expect.
class TestObsStandIn : public QObject
{
    Q_OBJECT

    struct Run
    {
        QStringList lines;
        QString verdict;
        // Step lines are JSON objects with "what" and "data". A line that is not JSON, such as the
        // one holding error output, parses to an empty object and is passed over.
        QList<QJsonObject> steps(const QString &what) const
        {
            QList<QJsonObject> found;
            for (const QString &line : lines) {
                const QJsonObject step = QJsonDocument::fromJson(line.toUtf8()).object();
                if (step.value("what").toString() == what)
                    found.append(step.value("data").toObject());
            }
            return found;
        }
    };

    // Runs the client while the stand-in serves it on this thread.
    static Run runClient(quint16 port, const QString &password, const QString &scenario)
    {
        Run run;
        QProcess node;
        // The arguments reach node as a list without a shell, so a password with spaces and
        // quotation marks arrives in one piece.
        node.start(QStringLiteral("node"), {QStringLiteral(KX_SOURCE_DIR "/tests/streaming/obsjsclient.mjs"),
                                            QString::number(port), password, scenario});
        if (!node.waitForStarted(30000)) {
            run.verdict = QStringLiteral("node did not start");
            return run;
        }
        QEventLoop loop;
        QObject::connect(&node, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // If the client has already ended, its finished signal will not come again and the loop
        // would run until the timer stops it.
        if (node.state() != QProcess::NotRunning)
            loop.exec();
        if (node.state() != QProcess::NotRunning) {
            node.kill();
            node.waitForFinished(KXTest::waitLimitMs);
        }
        for (const QByteArray &line : node.readAllStandardOutput().split('\n')) {
            // The prefix "verdict " has eight characters, so "verdict pass" leaves "pass". When no
            // such line was printed the verdict stays empty, which the tests count as a failure.
            if (line.startsWith("verdict "))
                run.verdict = QString::fromUtf8(line.mid(8));
            else if (!line.isEmpty())
                run.lines << QString::fromUtf8(line);
        }
        const QString errors = QString::fromUtf8(node.readAllStandardError()).trimmed();
        // Error output is kept among the lines because the tests print them when the verdict is
        // not "pass".
        if (!errors.isEmpty())
            run.lines << QStringLiteral("stderr: ") + errors;
        return run;
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the other tests, so a missing package
        // gives one clear message.
        if (!QFileInfo::exists(QStringLiteral(KX_SOURCE_DIR "/tests/node_modules/obs-websocket-js/package.json")))
            QFAIL("obs-websocket-js is missing: run scripts/install-deps.sh");
    }

    void realClientSession_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("without authentication") << QString();
        QTest::newRow("with authentication") << QStringLiteral("correct horse \"battery\"");
    }
    void realClientSession()
    {
        QFETCH(QString, password);
        OBSStandIn standIn;
        standIn.setPassword(password);
        QVERIFY(standIn.listen());
        const Run run = runClient(standIn.port(), password, QStringLiteral("session"));
        QVERIFY2(run.verdict == QLatin1String("pass"), qPrintable(run.verdict + "\n" + run.lines.join('\n')));
        QCOMPARE(run.steps("event").first().value("outputState").toString(),
                 QStringLiteral("OBS_WEBSOCKET_OUTPUT_STARTED"));
        QCOMPARE(run.steps("refused").first().value("code").toInt(), 600);
        QVERIFY(standIn.model().recording);
        QCOMPARE(standIn.model().programScene, QStringLiteral("Interview"));
        QVERIFY(standIn.closeCodes().isEmpty());
        // The client's own Identify passed the stand-in's check of the formula.
        const QJsonObject identify = standIn.received().first();
        QCOMPARE(identify.value("op").toInt(), 1);
        // The Identify message carries "authentication" exactly when a password is set.
        QCOMPARE(identify.value("d").toObject().contains("authentication"), !password.isEmpty());
    }

    void realClientWithWrongPassword()
    {
        OBSStandIn standIn;
        standIn.setPassword(QStringLiteral("right"));
        QVERIFY(standIn.listen());
        const Run run = runClient(standIn.port(), QStringLiteral("wrong"), QStringLiteral("wrongpassword"));
        QVERIFY2(run.verdict == QLatin1String("pass"), qPrintable(run.verdict + "\n" + run.lines.join('\n')));
        QCOMPARE(standIn.closeCodes(), QList<int>{4009});
        QCOMPARE(standIn.identifiedCount(), 0);
    }
};

KX_TEST(TestObsStandIn)
#include "tst_obsstandin.moc"
