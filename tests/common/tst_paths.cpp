/*
 * Pins down where the program's folders and settings file lie, and how remembered dialog folders
 * and boolean texts are read back. The tests write through the Utilities save functions or
 * straight into the same INI file, then compare exact strings, so a changed folder name, fallback
 * or separator shows up.
 */
#include "kxtestenv.h"

#include "common/utilities.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void foldersLieInTheAppDataLocation_data()
    {
        // The path getters are called here, while the table is built, which Qt Test does once
        // before init() runs for the first row.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("config") << Utilities::getKexoraConfigPath() << "config";
        QTest::newRow("plugins") << Utilities::getKexoraPluginsPath() << "plugins";
        QTest::newRow("icons") << Utilities::getKexoraIconsPath() << "icons";
        QTest::newRow("profiles") << Utilities::getKexoraProfilePath() << "profiles";
        QTest::newRow("audio") << Utilities::getKexoraAudioPath() << "audio";
        QTest::newRow("images") << Utilities::getKexoraImagesPath() << "images";
        QTest::newRow("storecache") << Utilities::getKexoraStoreCachePath() << "storecache";
        QTest::newRow("update") << Utilities::getKexoraUpdatePath() << "update";
        QTest::newRow("keypad") << Utilities::getKexoraNumberkeypadPath() << "keypad";
        QTest::newRow("motionGraphLib") << Utilities::getKexoraMotionGraphPath() << "motionGraphLib";
    }
    void foldersLieInTheAppDataLocation()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(path, KXTest::homeDir() + "/.local/share/Brenwick/Kexora/" + name);
    }

    void settingsFileIsInConfigAndCreatedByFirstWrite()
    {
        const QString file = Utilities::getKexoraConfigFilePath();
        QCOMPARE(file, Utilities::getKexoraConfigPath() + "/KexoraConfig.plist");
        // Asking for the path must not create the file; the first save does, and it has to be on
        // disk as soon as the call returns.
        QVERIFY(!QFile::exists(file));
        Utilities::saveOpenFilePath("/tmp/somewhere");
        QVERIFY(QFile::exists(file));
    }

    void dialogFoldersFallBackAndAlwaysEndInSeparator()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QCOMPARE(Utilities::getSaveFilePath(), desktop + "/");
        QCOMPARE(Utilities::getOpenFilePath(), desktop + "/");
        QCOMPARE(Utilities::getSelectAudioFilePath(), Utilities::getKexoraAudioPath() + "/");

        Utilities::saveSaveFilePath("/data/exports/");
        // The separator is appended without looking at the stored text: "/data/exports/" comes
        // back with two slashes, "/music" with one.
        QCOMPARE(Utilities::getSaveFilePath(), QString("/data/exports//"));
        Utilities::saveSelectAudioFilePath("/music");
        QCOMPARE(Utilities::getSelectAudioFilePath(), QString("/music/"));
    }

    void emptyLocationKeepsTheStoredRecord()
    {
        Utilities::saveOpenFilePath("/pictures");
        Utilities::saveOpenFilePath(QString());
        // The empty save is ignored rather than stored, so the getter returns the earlier folder
        // and not the desktop fallback.
        QCOMPARE(Utilities::getOpenFilePath(), QString("/pictures/"));
    }

    void booleanTextsReadAsTheSettingsLibraryDefines()
    {
        {
            // The inner scope destroys this object, which writes the values to the file before the
            // next one reads them.
            QSettings s(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            s.setValue("A/zero", "0");
            s.setValue("A/false", "FALSE");
            s.setValue("A/yes", "yes");
        }
        QSettings s(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("A/zero").toBool(), false);
        QCOMPARE(s.value("A/false").toBool(), false);
        // QVariant takes an empty text, "0" and "false" in any letter case as false and every
        // other text as true, so even "no" would read as true.
        QCOMPARE(s.value("A/yes").toBool(), true);
    }
};

KX_TEST(TestPaths)
#include "tst_paths.moc"
