// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSettings>

// Every connected keypad shows its pictures, not only the one in front, on every start and
// whichever keypad is in front.
class TestEveryKeypad : public QObject
{
    Q_OBJECT

    static int keysWithPictures(BlackBox::Run &run, const QString &serial)
    {
        const QJsonObject state = run.control({{QStringLiteral("cmd"), QStringLiteral("state")}, {QStringLiteral("serial"), serial}});
        return int(state.value(QStringLiteral("keys")).toArray().size());
    }

private slots:
    void everyKeypadShowsItsPicturesOnEveryStart_data()
    {
        QTest::addColumn<QStringList>("serials");
        QTest::newRow("two keypads") << QStringList{QStringLiteral("EVERY001"), QStringLiteral("EVERY002")};
        QTest::newRow("three keypads") << QStringList{QStringLiteral("EVERY001"), QStringLiteral("EVERY002"), QStringLiteral("EVERY003")};
    }

    void everyKeypadShowsItsPicturesOnEveryStart()
    {
        QFETCH(QStringList, serials);
        BlackBox::Home home;
        QStringList keypads;
        for (const QString &serial : serials)
            keypads << QStringLiteral("Xamon49E:") + serial;
        for (int start = 1; start <= 3; ++start) {
            // The third start has the last keypad in front.
            if (start == 3)
                QSettings(home.settingsFile(), QSettings::IniFormat)
                    .setValue(QStringLiteral("KexoraCurrentDevice/Xamon49E/SerialNumber"), serials.last());
            BlackBox::Run run(home, keypads.join(QLatin1Char(',')));
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForLog(QStringLiteral("Devices number:"), 30000));
            // A failure shows what the run logged and which profiles the settings chose.
            const auto dump = qScopeGuard([&] {
                if (QTest::currentTestFailed())
                    qWarning().noquote() << run.log().right(6000) << KXTest::readFile(home.settingsFile());
            });
            for (const QString &serial : serials)
                QTRY_VERIFY2_WITH_TIMEOUT(keysWithPictures(run, serial) > 0,
                                          qPrintable(QStringLiteral("start %1, keypad %2").arg(start).arg(serial)), 20000);
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
    }
};

KX_TEST(TestEveryKeypad)
#include "tst_everykeypad.moc"
