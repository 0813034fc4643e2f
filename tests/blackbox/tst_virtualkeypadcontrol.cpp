// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QJsonArray>

// kxvirtualctl against the keypad of a running program, as a user drives it beside ./run.sh:
// a key the keypad has is clicked; a location it has no key at and an argument the command does
// not take are refused with the reason, and the client ends with status 1. Its log names every
// command by its word and the bytes it carried, apart.
class TestVirtualKeypadControl : public QObject
{
    Q_OBJECT

    struct Answer
    {
        int exitCode = -1;
        QJsonObject answer;
    };

    static Answer client(const BlackBox::Home &home, const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(KX_VIRTUALCTL_PROGRAM),
                      QStringList{QStringLiteral("--socket"), home.controlSocket()} + arguments);
        Answer result;
        if (process.waitForFinished(KXTest::waitLimitMs) && process.exitStatus() == QProcess::NormalExit) {
            result.exitCode = process.exitCode();
            result.answer = QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
        }
        return result;
    }

private slots:
    void refusesWhatTheKeypadDoesNotHave()
    {
        const QString serial = QStringLiteral("CTL00001");
        BlackBox::Home home;
        BlackBox::Run run(home, QStringLiteral("Xamon49E:") + serial);
        QVERIFY(run.start());
        QVERIFY(run.waitForControl());
        QJsonArray keys;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(keys = run.control({{"cmd", "state"}, {"serial", serial}}).value("keys").toArray()).isEmpty(), 60000);
        const QString location = QString::number(keys.first().toObject().value("location").toInt());

        Answer clicked = client(home, {QStringLiteral("click"), QStringLiteral("location=") + location});
        QCOMPARE(clicked.exitCode, 0);
        QVERIFY(clicked.answer.value("ok").toBool());

        clicked = client(home, {QStringLiteral("click"), QStringLiteral("location=99")});
        QCOMPARE(clicked.exitCode, 1);
        QVERIFY2(clicked.answer.value("error").toString().startsWith(
                     QLatin1String("Xamon49E has no key at location 99")),
                 qPrintable(clicked.answer.value("error").toString()));

        clicked = client(home, {QStringLiteral("click"), QStringLiteral("location=") + location,
                                QStringLiteral("colour=red")});
        QCOMPARE(clicked.exitCode, 1);
        QVERIFY2(clicked.answer.value("error").toString().contains(QLatin1String("does not take \"colour\"")),
                 qPrintable(clicked.answer.value("error").toString()));
    }

    // A brightness whose number is a letter's code (75 is "K") reads as the word and the number:
    // the strip's stored brightness reaches it at connection as "LBLIG 75", and the keypad keeps 75.
    void logNamesTheWordApartFromItsBytes()
    {
        const QString serial = QStringLiteral("CTL00002");
        BlackBox::Home home;
        home.answerUsageQuestion();
        QSettings(home.settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("DeviceLightBrightness/Bajem90E") + serial, 75);
        BlackBox::Run run(home, QStringLiteral("Bajem90E:") + serial);
        QVERIFY(run.start());
        QVERIFY(run.waitForControl());
        QStringList notes;
        const auto stripNotes = [&] {
            notes.clear();
            const Answer logged = client(home, {QStringLiteral("log"), QStringLiteral("last=1000")});
            for (const QJsonValue entry : logged.answer.value("entries").toArray()) {
                const QString note = entry.toObject().value("note").toString();
                if (note.startsWith(QLatin1String("LBLIG")))
                    notes << note;
            }
            return logged.exitCode == 0 && !notes.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(stripNotes(), 60000);
        QVERIFY2(notes.contains(QStringLiteral("LBLIG 75")), qPrintable(notes.join(", ")));
        QVERIFY2(notes.filter(QRegularExpression(QStringLiteral("^LBLIG \\d+$"))).size() == notes.size(),
                 qPrintable(notes.join(", ")));
        QCOMPARE(run.keypadState(serial).value("lightBrightness").toInt(), 75);
    }
};

KX_TEST(TestVirtualKeypadControl)
#include "tst_virtualkeypadcontrol.moc"
