// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "x11testwindow.h"

#include "edition/devicedatasheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSettings>

// Every connected keypad shows its pictures, not only the one in front, on every start and
// whichever keypad is in front; and the first start of every model shows its pictures or the
// question it waits for.
class TestEveryKeypad : public QObject
{
    Q_OBJECT

    // Whether the keypad's keys were cleared after it opened: what an empty scene shows.
    static bool cleared(BlackBox::Run &run, const QString &serial)
    {
        const QJsonArray entries = run.control({{QStringLiteral("cmd"), QStringLiteral("log")},
                                                {QStringLiteral("serial"), serial},
                                                {QStringLiteral("last"), 200}})
                                       .value(QStringLiteral("entries"))
                                       .toArray();
        for (const QJsonValue &entry : entries) {
            if (entry.toObject().value(QStringLiteral("note")).toString() == QLatin1String("clearAllKeyImages"))
                return true;
        }
        return false;
    }

    // Whether the keypad's scenes hold no action: a model that ships no scenes of its own starts
    // with one empty scene.
    static bool hasOnlyEmptyScenes(const BlackBox::Home &home, const QString &serial)
    {
        int scenes = 0;
        const QDir profiles(home.data(QStringLiteral("profiles")));
        for (const QString &id : profiles.entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs)) {
            const QJsonObject manifest = QJsonDocument::fromJson(
                                             KXTest::readFile(profiles.filePath(id + QStringLiteral("/manifest.json"))))
                                             .object();
            if (manifest.value(QStringLiteral("DeviceSerialNumber")).toString() != serial)
                continue;
            if (!manifest.value(QStringLiteral("Actions")).toObject().isEmpty())
                return false;
            ++scenes;
        }
        return scenes > 0;
    }

    // The titles of the dialogs the program shows in front of its main window, but for the
    // usage-report question, which holds nothing up. A dialog that the main window covers is not
    // seen.
    static QStringList questionsInFront(const BlackBox::Run &run)
    {
        QStringList titles;
        // Bottom first: a dialog counts once it is above every window that is not one.
        for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
            if (!window.dialog)
                titles.clear();
            else if (window.title != QLatin1String("Usage reports"))
                titles << (window.title.isEmpty() ? QStringLiteral("(untitled)") : window.title);
        }
        return titles;
    }

private slots:
    // The first start of every model the program connects: its keypad shows the pictures of the
    // scene it starts with (its keys cleared for a model that ships no scene of its own), or the
    // question that holds the keypad back is in front of the window; nothing holds it unseen.
    void everyModelsFirstStartShowsItsPicturesOrItsQuestion()
    {
        QStringList models;
        {
            // The models the program takes: a start offered every model of the data sheet.
            BlackBox::Home census;
            QStringList keys;
            for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
                if (!keys.contains(row.uuid))
                    keys << row.uuid;
            }
            QStringList offered;
            for (qsizetype i = 0; i < keys.size(); ++i)
                offered << keys.at(i) + QStringLiteral(":CENSUS")
                               + QString::number(i).rightJustified(3, QLatin1Char('0'));
            BlackBox::Run run(census, offered.join(QLatin1Char(',')));
            QVERIFY(run.start());
            QVERIFY(run.waitForControl(60000));
            for (const QJsonValue &device : run.control({{QStringLiteral("cmd"), QStringLiteral("list")}})
                                                .value(QStringLiteral("devices"))
                                                .toArray()) {
                const QString model = device.toObject().value(QStringLiteral("model")).toString();
                if (!models.contains(model))
                    models << model;
            }
        }
        QVERIFY(models.size() > 1);
        const QString serial = QStringLiteral("FIRST001");
        for (const QString &model : std::as_const(models)) {
            BlackBox::Home home;
            BlackBox::Run run(home, model + QLatin1Char(':') + serial);
            QVERIFY2(run.startAndWait(), qPrintable(model));
            const auto dump = qScopeGuard([&] {
                if (QTest::currentTestFailed())
                    qWarning().noquote() << model
                                         << QJsonDocument(run.keypadState(serial)).toJson(QJsonDocument::Compact)
                                         << questionsInFront(run) << run.log().right(4000);
            });
            // As in waitForPictures: the look that finds it is the answer.
            QVERIFY2(KXTest::waitFor(
                         [&] {
                             return run.keysWithPictures(serial) > 0
                                    || (hasOnlyEmptyScenes(home, serial) && cleared(run, serial))
                                    || !questionsInFront(run).isEmpty();
                         },
                         60000),
                     qPrintable(model));
        }
    }

    void everyKeypadShowsItsPicturesOnEveryStart_data()
    {
        QTest::addColumn<QStringList>("serials");
        QTest::newRow("two keypads") << QStringList{QStringLiteral("EVERY001"), QStringLiteral("EVERY002")};
        QTest::newRow("three keypads") << QStringList{QStringLiteral("EVERY001"), QStringLiteral("EVERY002"),
                                                      QStringLiteral("EVERY003")};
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
                QVERIFY2(run.waitForPictures(serial),
                         qPrintable(QStringLiteral("start %1, keypad %2").arg(start).arg(serial)));
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
    }
};

KX_TEST(TestEveryKeypad)
#include "tst_everykeypad.moc"
