// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"

#include <QJsonArray>
#include <QSettings>

// Which profile a keypad shows survives what happens to homes: a home moved or restored to
// another path, and a settings file lost with no good copy.
class TestProfileChoice : public QObject
{
    Q_OBJECT

    static QString profileId() { return QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile"); }

    // The tests' profile of pages, made a profile of the keypad, named "Chosen".
    static void seedProfile(const BlackBox::Home &home, const QString &model, const QString &serial)
    {
        const QString from = KXTest::fixture(QStringLiteral("pages/") + profileId());
        QStringList files;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &file : std::as_const(files)) {
            QByteArray bytes = KXTest::readFile(file);
            bytes.replace("\"Bajem90E\"", "\"" + model.toUtf8() + "\"");
            bytes.replace("\"PG000001\"", "\"" + serial.toUtf8() + "\"");
            bytes.replace("\"Name\": \"Pages\"", "\"Name\": \"Chosen\"");
            home.write(QStringLiteral("profiles/") + profileId() + QLatin1Char('/') + QDir(from).relativeFilePath(file),
                       bytes);
        }
    }

    static QString chosenProfile(const BlackBox::Home &home, const QString &group)
    {
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        return settings.value(group + QStringLiteral("/kxProfileName")).toString();
    }

    static bool moveHome(const BlackBox::Home &from, const BlackBox::Home &to)
    {
        for (const QString &entry : {QStringLiteral("/.local"), QStringLiteral("/.config")}) {
            if (QFileInfo::exists(from.path() + entry) && !QDir().rename(from.path() + entry, to.path() + entry))
                return false;
        }
        return true;
    }

private slots:
    // The choice is written as an older version wrote it (an absolute path); the home then moves,
    // after a run of this version or before any.
    void aMovedHomeKeepsTheKeypadsProfile_data()
    {
        QTest::addColumn<bool>("runBeforeTheMove");
        QTest::newRow("run, then moved") << true;
        QTest::newRow("moved before any run") << false;
    }

    void aMovedHomeKeepsTheKeypadsProfile()
    {
        QFETCH(bool, runBeforeTheMove);
        const QString keypads = QStringLiteral("Xamon49E:MOVE0001");
        const QString group = QStringLiteral("Xamon49EMOVE0001DeviceConfig");
        BlackBox::Home before;
        seedProfile(before, QStringLiteral("Xamon49E"), QStringLiteral("MOVE0001"));
        {
            QSettings settings(before.settingsFile(), QSettings::IniFormat);
            settings.setValue(group + QStringLiteral("/DeviceUUID"), QStringLiteral("Xamon49E"));
            settings.setValue(group + QStringLiteral("/kxProfileName"), profileId());
            settings.setValue(group + QStringLiteral("/kxProfilePath"),
                              before.data(QStringLiteral("profiles/") + profileId()));
            settings.setValue(QStringLiteral("KexoraCurrentDevice/Device"), QStringLiteral("Xamon49E"));
        }
        if (runBeforeTheMove) {
            BlackBox::Run run(before, keypads);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForPictures(QStringLiteral("MOVE0001"), 1));
            QCOMPARE(chosenProfile(before, group), profileId());
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
            // The choice no longer names the home's place.
            QCOMPARE(QSettings(before.settingsFile(), QSettings::IniFormat)
                         .value(group + QStringLiteral("/kxProfilePath"))
                         .toString(),
                     QStringLiteral("profiles/") + profileId());
        }

        BlackBox::Home after;
        QVERIFY(moveHome(before, after));
        BlackBox::Run run(after, keypads);
        QVERIFY(run.startAndWait());
        // The same profile, not a fallback: its one key shows its picture (a default profile
        // of the model fills every key).
        QVERIFY(run.waitForPictures(QStringLiteral("MOVE0001"), 1));
        QCOMPARE(chosenProfile(after, group), profileId());
    }
    // The settings file and its good copy are lost: the keypad shows the profile it showed
    // before, and no new profile is made for it.
    void lostSettingsKeepTheKeypadsProfile()
    {
        const QString keypads = QStringLiteral("Xamon49E:LOST0001");
        const QString group = QStringLiteral("Xamon49ELOST0001DeviceConfig");
        BlackBox::Home home;
        seedProfile(home, QStringLiteral("Xamon49E"), QStringLiteral("LOST0001"));
        {
            QSettings settings(home.settingsFile(), QSettings::IniFormat);
            settings.setValue(group + QStringLiteral("/DeviceUUID"), QStringLiteral("Xamon49E"));
            settings.setValue(group + QStringLiteral("/kxProfileName"), profileId());
            settings.setValue(group + QStringLiteral("/kxProfilePath"), QStringLiteral("profiles/") + profileId());
        }
        {
            BlackBox::Run run(home, keypads);
            QVERIFY(run.startAndWait());
            QVERIFY(run.waitForPictures(QStringLiteral("LOST0001"), 1));
            run.signal(SIGTERM);
            QVERIFY(run.waitForExit());
        }
        const QStringList before =
            QDir(home.data(QStringLiteral("profiles"))).entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs);
        for (const QString &file :
             QDir(home.data(QStringLiteral("config"))).entryList({QStringLiteral("KexoraConfig.plist*")}, QDir::Files))
            QVERIFY(QFile::remove(home.data(QStringLiteral("config/")) + file));

        BlackBox::Run run(home, keypads);
        QVERIFY(run.startAndWait());
        QVERIFY(run.waitForPictures(QStringLiteral("LOST0001"), 1));
        QCOMPARE(chosenProfile(home, group), profileId());
        const QStringList now =
            QDir(home.data(QStringLiteral("profiles"))).entryList({QStringLiteral("*.kxProfile")}, QDir::Dirs);
        QStringList made;
        for (const QString &id : now) {
            if (!before.contains(id))
                made << id + QLatin1Char(' ')
                            + QString::fromUtf8(KXTest::readFile(home.data(QStringLiteral("profiles/") + id
                                                                           + QStringLiteral("/manifest.json")))
                                                    .left(400));
        }
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char('\n'))));
    }
};


KX_TEST(TestProfileChoice)
#include "tst_profilechoice.moc"
