#include "kxtestenv.h"

#include "common/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

// The settings file at start: a damaged file is kept beside it and replaced by the last copy a
// complete start read cleanly; the file and everything else holding secrets is its owner's only.
class TestSettingsFile : public QObject
{
    Q_OBJECT

    static QString settingsFile() { return Utilities::getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist"); }
    static QString goodCopy() { return Utilities::getKexoraConfigGoodCopyPath(); }

    static QStringList brokenCopies()
    {
        return QDir(Utilities::getKexoraConfigPath())
            .entryList({QStringLiteral("KexoraConfig.plist.broken-*")}, QDir::Files);
    }

    static QFileDevice::Permissions othersAndGroup(const QString &path)
    {
        return QFileInfo(path).permissions()
               & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                  | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

    // Bytes a disk fault or a stray write may leave (fixed, so every run sees the same ones).
    static QByteArray junk()
    {
        QRandomGenerator generator(17);
        QByteArray bytes(4096, '\0');
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    static int angle() { return Utilities::readSetting(QStringLiteral("RotationAngle/angle"), 0).toInt(); }

    static void writeOnDisk(const QByteArray &content, bool replace)
    {
        const QString path = settingsFile();
        if (replace)
            QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

private slots:
    void init() { KXTest::resetUserData(); }

    // The values read for every key picture are kept parsed; a change made on disk by someone else
    // (here: bytes written behind the program's back, at once) is read at the next call all the
    // same.
    void changeOnDiskIsReadAtOnce_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("rewritten in place") << false;
        QTest::newRow("replaced by a new file") << true;
    }

    void changeOnDiskIsReadAtOnce()
    {
        QFETCH(bool, replace);
        QDir().mkpath(Utilities::getKexoraConfigPath());
        writeOnDisk("[RotationAngle]\nangle=90\n", replace);
        QCOMPARE(angle(), 90);
        writeOnDisk("[RotationAngle]\nangle=180\n", replace);
        QCOMPARE(angle(), 180);
        // A value written by this program is seen at once too.
        {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("RotationAngle/angle"), 270);
        }
        QCOMPARE(angle(), 270);
        QFile::remove(settingsFile());
        QCOMPARE(angle(), 0);
    }

    void damagedFileAtStart_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<bool>("withGoodCopy");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("userValueBack"); // the value saved before the damage reads back

        QTest::newRow("random bytes, good copy")
            << junk() << true << int(Utilities::SettingsFileCheck::Restored) << true;
        QTest::newRow("emptied, good copy")
            << QByteArray() << true << int(Utilities::SettingsFileCheck::Restored) << true;
        QTest::newRow("lines of text, good copy")
            << QByteArray("not\na settings\nfile\n") << true << int(Utilities::SettingsFileCheck::Restored) << true;
        QTest::newRow("random bytes, no copy") << junk() << false << int(Utilities::SettingsFileCheck::Reset) << false;
        QTest::newRow("emptied, no copy") << QByteArray() << false << int(Utilities::SettingsFileCheck::Reset) << false;
    }

    void damagedFileAtStart()
    {
        QFETCH(QByteArray, damage);
        QFETCH(bool, withGoodCopy);
        QFETCH(int, result);
        QFETCH(bool, userValueBack);

        Utilities::setTouchSlide(false); // the default is on
        Utilities::saveCurrentDevice(QStringLiteral("Xamon49"));
        if (withGoodCopy)
            QVERIFY(Utilities::keepKexoraConfigFileAsGood());
        const QByteArray good = KXTest::readFile(goodCopy());
        KXTest::writeFile(settingsFile(), damage);

        QCOMPARE(int(Utilities::checkKexoraConfigFile()), result);

        // The damaged file is kept, as it was, beside the settings.
        const QStringList kept = brokenCopies();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(KXTest::readFile(Utilities::getKexoraConfigPath() + QLatin1Char('/') + kept.first()), damage);
        QCOMPARE(othersAndGroup(Utilities::getKexoraConfigPath() + QLatin1Char('/') + kept.first()),
                 QFileDevice::Permissions());

        QCOMPARE(Utilities::isTouchSlide(), !userValueBack);
        QCOMPARE(Utilities::getCurrentDevice(),
                 userValueBack ? QStringLiteral("Xamon49") : QStringLiteral("UnknownDevice"));
        if (withGoodCopy)
            QCOMPARE(KXTest::readFile(settingsFile()), good);
        // None of the junk became settings.
        const QSettings settings(settingsFile(), QSettings::IniFormat);
        QVERIFY(settings.allKeys().size() <= 3);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(othersAndGroup(settingsFile()), QFileDevice::Permissions());
    }

    void soundFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("settings as written") << true;
        QTest::newRow("no settings yet") << false;
    }

    void soundFileIsLeftAlone()
    {
        QFETCH(bool, present);
        if (present) {
            Utilities::setTouchSlide(false);
            QVERIFY(Utilities::keepKexoraConfigFileAsGood());
            Utilities::setTouchClick(false); // newer than the copy
        }
        const QByteArray before = KXTest::readFile(settingsFile());
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Clean);
        QCOMPARE(KXTest::readFile(settingsFile()), before);
        QCOMPARE(brokenCopies(), QStringList());
        // A file the user removed is not brought back from the copy.
        if (present) {
            QVERIFY(QFile::remove(settingsFile()));
            QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Clean);
            QCOMPARE(KXTest::readFile(settingsFile(), "<none>"), QByteArray());
            QVERIFY(Utilities::isTouchSlide());
        }
    }

    // Only a file that reads cleanly becomes the good copy.
    void goodCopyIsKeptOnlyOfACleanFile()
    {
        Utilities::setTouchSlide(false);
        QVERIFY(Utilities::keepKexoraConfigFileAsGood());
        const QByteArray good = KXTest::readFile(goodCopy());
        QVERIFY(good.contains("enableTouchSlide=false"));
        QCOMPARE(othersAndGroup(goodCopy()), QFileDevice::Permissions());

        KXTest::writeFile(settingsFile(), junk());
        QVERIFY(!Utilities::keepKexoraConfigFileAsGood());
        QCOMPARE(KXTest::readFile(goodCopy()), good);
    }

    // Files that hold secrets are never readable by others, not even for a moment.
    void secretsAreTheOwnersOnly()
    {
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Clean); // as every start does
        QCOMPARE(othersAndGroup(settingsFile()), QFileDevice::Permissions());
        Utilities::setTouchSlide(false);
        QCOMPARE(othersAndGroup(settingsFile()), QFileDevice::Permissions());
        {
            KXNativeSettings native;
            native.setValue(QStringLiteral("KXW"), QStringLiteral("installation"));
        }
        QCOMPARE(othersAndGroup(QSettings().fileName()), QFileDevice::Permissions());
        QVERIFY(Utilities::saveUserToken(QStringLiteral("token-value")));
        QCOMPARE(othersAndGroup(Utilities::getAppDataLocation() + QStringLiteral("/secrets.json")),
                 QFileDevice::Permissions());

        // A settings file an older version left readable by everyone is narrowed at start.
        QVERIFY(QFile::setPermissions(settingsFile(), QFile::permissions(settingsFile()) | QFileDevice::ReadOther
                                                          | QFileDevice::ReadGroup));
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Clean);
        QCOMPARE(othersAndGroup(settingsFile()), QFileDevice::Permissions());
    }
};

KX_TEST(TestSettingsFile)
#include "tst_settingsfile.moc"
