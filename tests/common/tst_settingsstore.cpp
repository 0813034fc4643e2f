/*
 * Drives KXSettings against a real settings file while plain QSettings objects, raw file writes, a
 * forked process and threads read or change the same file. A typical test writes through one side
 * and reads through the other, so a value left only in memory or only on disk shows up. The parse
 * count, the held generation and the file stamp tell whether the store read the file, changed its
 * values or wrote. The tests share the store behind instance(), and init() clears the user data
 * before each one.
 */
#include "kxtestenv.h"

#include "common/kxsettings.h"
#include "common/pendingwrites.h"
#include "common/utilities.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The program's one copy of the settings file: read once, kept current, written whole in one step.
// The settings reader of the toolkit stands for every other writer and reader of the file.
class TestSettingsStore : public QObject
{
    Q_OBJECT

    static QString settingsFile() { return Utilities::getKexoraConfigFilePath(); }

    // A file changed a while ago: the copy read from it needs no second look.
    static void ageFile(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    static void writeOutside(const QString &key, const QVariant &value)
    {
        // The write reaches the disk when this object is destroyed at the end of the function, so
        // callers may look at the file as soon as it returns.
        QSettings other(settingsFile(), QSettings::IniFormat);
        other.setValue(key, value);
    }

private slots:
    void init() { KXTest::resetUserData(); }

    void readsTheFileOnce()
    {
        writeOutside(QStringLiteral("RotationAngle/angle"), 90);
        ageFile(settingsFile());
        KXSettings &settings = KXSettings::instance();
        QCOMPARE(settings.value(QStringLiteral("RotationAngle/angle")).toInt(), 90);
        // The read above has brought the copy up to date, so the count is taken only now. The loop
        // goes through Utilities::readSetting(), and an unchanged count after 500 reads shows that
        // it is served from this same store without parsing again.
        const quint64 parses = settings.parseCount();
        for (int i = 0; i < 500; ++i)
            QCOMPARE(Utilities::readSetting(QStringLiteral("RotationAngle/angle"), 0).toInt(), 90);
        QCOMPARE(settings.parseCount(), parses);
    }

    void ownWriteIsSeenByTheNextReadAndOnDisk()
    {
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.setValue(QStringLiteral("RotationAngle/angle"), 180));
        // Taken after the write, so whatever the write itself had to parse is not counted.
        const quint64 parses = settings.parseCount();
        QCOMPARE(settings.value(QStringLiteral("RotationAngle/angle")).toInt(), 180);
        // Its own write needs no new read of the file.
        QCOMPARE(settings.parseCount(), parses);
        QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value("RotationAngle/angle").toInt(), 180);
        // The file stays its owner's only: it holds secrets.
        QCOMPARE(QFileInfo(settingsFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // No scratch file is left behind.
        QCOMPARE(QDir(Utilities::getKexoraConfigPath()).entryList(QDir::Files), QStringList{"KexoraConfig.plist"});
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QCOMPARE(QDir(runtime).entryList({QStringLiteral("KexoraConfig.plist*")}, QDir::Files), QStringList());
    }

    // A change whose write waits (the file is a link leading out of the data) is what the settings
    // hold meanwhile, and a later change's write still carries it.
    void aWaitingChangeIsHeldUntilItIsWritten()
    {
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.setValue(QStringLiteral("Direction"), 1));
        const QString outside = QDir::homePath() + QStringLiteral("/outside.plist");
        QVERIFY(QFile::copy(settingsFile(), outside));
        QVERIFY(QFile::remove(settingsFile()));
        QVERIFY(QFile::link(outside, settingsFile()));

        // A false result means that the change has not reached the file, not that it is dropped:
        // the next read must return 2.
        QVERIFY(!settings.setValue(QStringLiteral("SkinCap/index"), 2));
        QCOMPARE(settings.value(QStringLiteral("SkinCap/index"), 0).toInt(), 2);
        QVERIFY(!settings.setValue(QStringLiteral("RotationAngle/angle"), 90));
        QCOMPARE(settings.value(QStringLiteral("SkinCap/index"), 0).toInt(), 2);
        QCOMPARE(settings.value(QStringLiteral("Direction"), 0).toInt(), 1);

        // A plain file takes the place of the link, so writing is possible again. It is the
        // outside copy, made when only Direction was set, so the other two values have to come
        // from the waiting change.
        QVERIFY(QFile::remove(settingsFile()));
        QVERIFY(QFile::copy(outside, settingsFile()));
        // The write may finish later than this call, so the test waits until nothing is pending
        // before it opens the file.
        KXPendingWrites::instance().retry();
        QTRY_VERIFY(KXPendingWrites::instance().isEmpty());
        QSettings file(settingsFile(), QSettings::IniFormat);
        QCOMPARE(file.value("SkinCap/index").toInt(), 2);
        QCOMPARE(file.value("RotationAngle/angle").toInt(), 90);
        QCOMPARE(file.value("Direction").toInt(), 1);
    }

    void changesOfOtherWritersAreSeenAndKept()
    {
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.setValue(QStringLiteral("SkinCap/index"), 2));
        writeOutside(QStringLiteral("Direction"), 3);
        // value() has to notice the foreign write by itself: the event loop does not run in
        // between, so no queued notice of a file change could have arrived.
        QCOMPARE(settings.value(QStringLiteral("Direction"), 0).toInt(), 3);
        // A write of ours after theirs keeps theirs.
        writeOutside(QStringLiteral("KexoraCurrentDevice/Device"), QStringLiteral("Maqua67"));
        // No read comes between the foreign write and this one. Since the file is written whole,
        // setValue() must first take in what is on disk, or Device would be lost.
        QVERIFY(settings.setValue(QStringLiteral("SkinCap/index"), 4));
        QSettings other(settingsFile(), QSettings::IniFormat);
        QCOMPARE(other.value("KexoraCurrentDevice/Device").toString(), QStringLiteral("Maqua67"));
        QCOMPARE(other.value("SkinCap/index").toInt(), 4);
        // A removed file is a fresh start.
        QVERIFY(QFile::remove(settingsFile()));
        QCOMPARE(settings.value(QStringLiteral("SkinCap/index"), 0).toInt(), 0);
    }

    // A held value (read for every key picture) takes no look at the file, yet what another
    // writer does to the file reaches it once the watch tells: the file coming where there was
    // not even its folder, the file written in place, the file removed. Our own writes show at once.
    void heldValuesFollowOtherWriters()
    {
        const QString key = QStringLiteral("titleStyle/FontSize");
        KXSettings &settings = KXSettings::instance();
        QVERIFY(!QFileInfo::exists(QFileInfo(settingsFile()).absolutePath()));
        QCOMPARE(settings.heldValue(key, 0).toInt(), 0);

        writeOutside(key, 14);
        // QTRY_COMPARE keeps the event loop running and asks again until the value matches, which
        // gives the watch time to report. An immediate comparison could still see the old 0.
        QTRY_COMPARE(settings.heldValue(key, 0).toInt(), 14);

        {
            // Truncating and writing the same file changes its content without putting a new file
            // in its place. The block closes it, so the bytes are out before the wait begins.
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write("[titleStyle]\nFontSize=22\n") > 0);
        }
        QTRY_COMPARE(settings.heldValue(key, 0).toInt(), 22);

        QVERIFY(settings.setValue(key, 9));
        QCOMPARE(settings.heldValue(key, 0).toInt(), 9);
        QCOMPARE(settings.value(key, 0).toInt(), 9);

        QVERIFY(QFile::remove(settingsFile()));
        QTRY_COMPARE(settings.heldValue(key, 0).toInt(), 0);
    }

    // What readers work out from held values (the title style, the turn of key pictures) is kept
    // while the held generation stays: it moves at our own writes and at another writer's, and
    // reads alone leave it.
    void heldGenerationMovesWithTheValues()
    {
        const QString key = QStringLiteral("titleStyle/FontSize");
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.setValue(key, 9));
        const quint64 written = settings.heldGeneration();
        QCOMPARE(settings.heldValue(key, 0).toInt(), 9);
        QCOMPARE(settings.value(key, 0).toInt(), 9);
        QCOMPARE(settings.heldGeneration(), written);

        QVERIFY(settings.setValue(key, 10));
        const quint64 rewritten = settings.heldGeneration();
        QVERIFY(rewritten != written);

        writeOutside(key, 14);
        QTRY_VERIFY(settings.heldGeneration() != rewritten);
        // Compared without waiting: once the generation has moved, the new value must already be
        // there, or a reader would work out its result from the old one and keep it.
        QCOMPARE(settings.heldValue(key, 0).toInt(), 14);
    }

    void valuesReadBackAsTheSettingsReaderKeepsThem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("flag") << "ShowQueryDialog/queryExitApplication" << QVariant(false);
        // More than 32 bits can hold (4294967295 at most), so a narrowing on the way would change
        // it.
        QTest::newRow("top-level number") << "ipId" << QVariant(qint64(9876543210LL));
        // These characters have a meaning in an INI file: = ends a key, ; starts a comment, a
        // comma parts list entries and brackets mark a section. Here they must come back as plain
        // text.
        QTest::newRow("text with separators") << "Path/last" << QVariant(QStringLiteral("a=b;c,d \"e\" [f]"));
        QTest::newRow("list") << "ResetCurrentDataState/pluginName" << QVariant(QStringList{"one", "two, three"});
        QTest::newRow("point") << "ActionRingShowPoint/Xamon49S1" << QVariant(QPoint(-3, 7));
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        QTest::newRow("bytes") << "Account/blob" << QVariant(QByteArray("\x00\x01\xff", 3));
        QTest::newRow("deep key") << "DeviceLightBrightness/Xamon49S1/2" << QVariant(QStringLiteral("#12ab34"));
    }

    void valuesReadBackAsTheSettingsReaderKeepsThem()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QVERIFY(KXSettings::instance().setValue(key, value));
        // Another reader of the file and a fresh copy of ours both take it back unchanged.
        QSettings other(settingsFile(), QSettings::IniFormat);
        QCOMPARE(other.status(), QSettings::NoError);
        // Numbers and flags come back from the file as text, so false is compared as "false". A
        // point and a list of two have no text form and give an empty string on both sides; the
        // typed comparisons cover them.
        QCOMPARE(other.value(key).toString(), value.toString());
        if (value.typeId() == QMetaType::QStringList)
            QCOMPARE(other.value(key).toStringList(), value.toStringList());
        QCOMPARE(other.value(key).value<QByteArray>(), value.value<QByteArray>());
        KXSettings fresh(settingsFile());
        QCOMPARE(fresh.value(key).toString(), value.toString());
        QCOMPARE(fresh.value(key).toPoint(), value.toPoint());
    }

    void olderFilesReadAndKeepTheirOtherEntries()
    {
        // The doubled backslash is a single one in the file, where it stands for a slash in the
        // key: the serial number is read as Xamon49/SerialNumber below KexoraCurrentDevice.
        const QByteArray older = "[General]\nAutomaticallyDetect=false\nipId=42\n\n"
                                 "[KexoraCurrentDevice]\nDevice=Xamon49\nXamon49\\SerialNumber=AB%2FC\n\n"
                                 "[ActionRingShowPoint]\nXamon49S1=@Point(5 6)\n\n"
                                 "[Xamon49S1]\nTopPixMap_UI=/tmp/top.jpg\n";
        KXTest::writeFile(settingsFile(), older);
        QCOMPARE(Utilities::isAutomaticallyDetect(), false);
        QCOMPARE(Utilities::getIpid(), qint64(42));
        QCOMPARE(Utilities::getCurrentDevice(), QStringLiteral("Xamon49"));
        // Percent escapes count in keys only, so the %2F in this value stays as it is and does not
        // become a slash.
        QCOMPARE(Utilities::getCurrentSerialNumber(), QStringLiteral("AB%2FC"));
        QCOMPARE(Utilities::getDevicePoint("Xamon49", "S1"), QPoint(5, 6));
        KXSettings &settings = KXSettings::instance();
        // Entries under [General] are top-level keys, so General is not listed as a group.
        QCOMPARE(settings.childGroups(QString()),
                 (QStringList{"ActionRingShowPoint", "KexoraCurrentDevice", "Xamon49S1"}));
        // Only direct keys count: Xamon49/SerialNumber lies one level deeper and is left out.
        QCOMPARE(settings.childKeys(QStringLiteral("KexoraCurrentDevice")), QStringList{"Device"});
        QCOMPARE(settings.group(QStringLiteral("Xamon49S1")).allKeys(), QStringList{"TopPixMap_UI"});

        Utilities::setAutomaticallyDetect(true);
        QSettings other(settingsFile(), QSettings::IniFormat);
        QCOMPARE(other.value("AutomaticallyDetect").toBool(), true);
        QCOMPARE(other.value("KexoraCurrentDevice/Xamon49/SerialNumber").toString(), QStringLiteral("AB%2FC"));
        QCOMPARE(other.value("ActionRingShowPoint/Xamon49S1").toPoint(), QPoint(5, 6));
        QCOMPARE(other.value("Xamon49S1/TopPixMap_UI").toString(), QStringLiteral("/tmp/top.jpg"));
    }

    void removeTakesTheKeyAndWhatLiesBelow()
    {
        KXSettings &settings = KXSettings::instance();
        // Skipped only begins with the same letters. remove() has to match whole parts of the
        // path, so Skip/flag and Skip/Xamon49/version go and Skipped stays.
        QVERIFY(settings.apply(KXSettings::Changes()
                                   .set(QStringLiteral("Skip/flag"), true)
                                   .set(QStringLiteral("Skip/Xamon49/version"), QStringLiteral("1.2"))
                                   .set(QStringLiteral("Skipped"), 1)));
        QVERIFY(settings.remove(QStringLiteral("Skip")));
        QSettings other(settingsFile(), QSettings::IniFormat);
        QCOMPARE(other.allKeys(), QStringList{"Skipped"});
        QCOMPARE(settings.allKeys(), QStringList{"Skipped"});
    }

    void aGroupsChangesReachTheFileTogether()
    {
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.apply(KXSettings::Changes()
                                   .set(QStringLiteral("Xamon49S1/BottomPixMap_UI"), QStringLiteral("/b.jpg"))
                                   .set(QStringLiteral("Xamon49S1/Area/x"), 1)));
        const FileStamp before = FileStamp::of(settingsFile());
        {
            // The group gathers its changes and writes them when it is destroyed, which is why the
            // block ends before the file is read again.
            KXSettings::Group group = settings.group(QStringLiteral("Xamon49S1"));
            group.setValue(QStringLiteral("TopPixMap_UI"), QStringLiteral("/t.jpg"));
            group.remove(QStringLiteral("BottomPixMap_UI"));
            group.remove(QStringLiteral("Area"));
            // Its reads see its changes before the file does.
            QCOMPARE(group.value(QStringLiteral("TopPixMap_UI")).toString(), QStringLiteral("/t.jpg"));
            QCOMPARE(group.value(QStringLiteral("BottomPixMap_UI"), QStringLiteral("none")).toString(),
                     QStringLiteral("none"));
            // Removing Area also hides Area/x, which is still in the file at this point.
            QCOMPARE(group.value(QStringLiteral("Area/x"), 0).toInt(), 0);
            QVERIFY(FileStamp::of(settingsFile()) == before);
        }
        QSettings other(settingsFile(), QSettings::IniFormat);
        QCOMPARE(other.allKeys(), QStringList{"Xamon49S1/TopPixMap_UI"});
    }

    void aCrashWhileWritingLeavesAWholeFile()
    {
        const QString path = settingsFile();
        QVERIFY(KXSettings::instance().apply(
            KXSettings::Changes().set(QStringLiteral("Gen/n"), 0).set(QStringLiteral("Gen/payload"), QString())));
        // The pipe lets the parent wait until the child has finished three writes; killing it
        // earlier might hit it before it wrote anything.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Writes generation after generation, each a value and a large payload naming it,
            // until it is killed.
            ::close(ready[0]);
            KXSettings writer(path);
            for (int n = 1;; ++n) {
                // Number and letter belong together: n = 3 goes with 200000 times 'd', n = 26 with
                // 'a' again. A mix of two neighbouring generations would therefore show.
                writer.apply(KXSettings::Changes()
                                 .set(QStringLiteral("Gen/n"), n)
                                 .set(QStringLiteral("Gen/payload"), QString(200000, QChar(u'a' + n % 26))));
                if (n == 3 && ::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the byte arrives. With the parent's write end closed, a child that died
        // early makes read() return 0 here instead of hanging.
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(::kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        QSettings other(path, QSettings::IniFormat);
        other.allKeys();
        QCOMPARE(other.status(), QSettings::NoError);
        const int n = other.value("Gen/n").toInt();
        // The byte was sent after the third apply() had returned, so nothing older than 3 may be
        // in the file.
        QVERIFY(n >= 3);
        QCOMPARE(other.value("Gen/payload").toString(), QString(200000, QChar(u'a' + n % 26)));
        // Our own store last held 0 and must pick up what the other process wrote.
        QCOMPARE(KXSettings::instance().value(QStringLiteral("Gen/n")).toInt(), n);
    }

    void aDamagedFileFallsBackAsBefore()
    {
        Utilities::saveSkinCap(3);
        QVERIFY(Utilities::keepKexoraConfigFileAsGood());
        // Damaged while the program runs: what cannot be read reads as its default.
        QRandomGenerator generator(17);
        QByteArray junk(4096, '\0');
        for (char &byte : junk)
            byte = char(generator.bounded(256));
        KXTest::writeFile(settingsFile(), junk);
        QCOMPARE(Utilities::getSkinCap(), 0);
        // At the next start the last good copy takes its place, and the next read sees it.
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Restored);
        QCOMPARE(Utilities::getSkinCap(), 3);
    }

    void readersOnOtherThreadsSeeEveryWrite()
    {
        KXSettings &settings = KXSettings::instance();
        QVERIFY(settings.setValue(QStringLiteral("RotationAngle/angle"), 0));
        QAtomicInt done(0);
        QAtomicInt backwards(0);
        QList<QThread *> readers;
        for (int i = 0; i < 4; ++i) {
            // Each reader keeps the last angle it saw. The writer only counts up, so a smaller one
            // means that an older copy was served. The default of -1 makes a missing key count as
            // well, since last starts at 0.
            readers.append(QThread::create([&] {
                int last = 0;
                while (!done.loadAcquire()) {
                    const int now = Utilities::readSetting(QStringLiteral("RotationAngle/angle"), -1).toInt();
                    if (now < last)
                        backwards.ref();
                    last = now;
                }
            }));
            readers.constLast()->start();
        }
        for (int angle = 1; angle <= 40; ++angle)
            QVERIFY(settings.setValue(QStringLiteral("RotationAngle/angle"), angle));
        done.storeRelease(1);
        // The readers use locals of this function by reference, so they must have ended before it
        // returns.
        for (QThread *reader : readers) {
            QVERIFY(reader->wait());
            delete reader;
        }
        QCOMPARE(backwards.loadRelaxed(), 0);
        QCOMPARE(settings.value(QStringLiteral("RotationAngle/angle")).toInt(), 40);
    }
};

KX_TEST(TestSettingsStore)
#include "tst_settingsstore.moc"
