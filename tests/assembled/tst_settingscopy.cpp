#include "assembledwindow.h"

#include "common/utilities.h"
#include "profile/kxprofilemanager.h"
#include "provisioning/kxdefaultprofileinstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// What a user keeps when the settings file is damaged or lost: the good copy follows every
// save of the running window, and the edition's default profiles are installed once, also when
// the settings that said so are gone.
class TestSettingsCopy : public QObject
{
    Q_OBJECT

    static QString settingsFile() { return Utilities::getKexoraConfigFilePath(); }

    static QStringList profileNames()
    {
        QStringList names;
        const QHash<QString, QList<ProfileInformation>> lists =
            KXProfileManager::instance()->getManifestProfileNameList();
        for (const QList<ProfileInformation> &list : lists) {
            for (const ProfileInformation &entry : list)
                names << entry.name;
        }
        names.sort();
        return names;
    }

private slots:
    void init() { Assembled::prepare(); }

    void theGoodCopyFollowsEverySave()
    {
        Assembled::Window window;
        QTRY_VERIFY(QFileInfo::exists(Utilities::getKexoraConfigGoodCopyPath()));
        // A setting the user changes while the window runs (the settings dialog's switch).
        Utilities::setTouchSlide(false);
        QTRY_VERIFY_WITH_TIMEOUT(
            KXTest::readFile(Utilities::getKexoraConfigGoodCopyPath()).contains("enableTouchSlide=false"), 5000);
        // The file is damaged later; the start after restores the change.
        KXTest::writeFile(settingsFile(), QByteArray("\x01\x02 not settings [", 18));
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Restored);
        QVERIFY(!Utilities::isTouchSlide());
    }

    void theDefaultProfilesAreInstalledOnce()
    {
        QStringList first;
        {
            Assembled::Window window;
            first = profileNames();
        }
        QVERIFY(!first.isEmpty());
        QVERIFY(QFileInfo::exists(KXDefaultProfileInstaller::installedRecordPath()));
        // The next start of the program, in the same home.
        KXPluginManager::allowNewInstanceForTesting();
        // The settings are lost, with no good copy to restore them from.
        QVERIFY(QFile::remove(settingsFile()));
        QFile::remove(Utilities::getKexoraConfigGoodCopyPath());
        QCOMPARE(Utilities::checkKexoraConfigFile(), Utilities::SettingsFileCheck::Clean);
        {
            Assembled::Window window;
            QCOMPARE(profileNames(), first);
        }
        QVERIFY(Utilities::isCopyDefaultProfile());
    }
};

KX_TEST(TestSettingsCopy)
#include "tst_settingscopy.moc"
