#include "assembledwindow.h"

#include "common/utilities.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>

#include <sys/stat.h>

// What may hold a secret (a password action's password in a profile's manifest and its backups,
// the cache database, the store's records) is the user's alone, and so is the application data
// itself; the files keep their format, so that other programs still read them.
class TestPrivateFiles : public QObject
{
    Q_OBJECT

    static QString passwordProfile() { return QStringLiteral("5EC4E700-0000-4000-8000-000000000001.kxProfile"); }

    static mode_t modeOf(const QString &path)
    {
        struct stat info
        {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : mode_t(0777);
    }

    // Every entry below the folder that others may read or enter.
    static QStringList openToOthers(const QString &folder)
    {
        QStringList open;
        if (modeOf(folder) & 077)
            open << folder;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!it.fileInfo().isSymLink() && (modeOf(path) & 077))
                open << path;
        }
        return open;
    }

private slots:
    void init() { Assembled::prepare(); }

    void secretsAndTheirFoldersAreTheUsersAlone()
    {
        // As an older version left them: readable by everyone.
        const QString profile = Utilities::getKexoraProfilePath() + QLatin1Char('/') + passwordProfile();
        const QJsonObject manifest{
            {QStringLiteral("Actions"),
             QJsonObject{{QStringLiteral("0,0"),
                          QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.password")},
                                      {QStringLiteral("Name"), QStringLiteral("Password")},
                                      {QStringLiteral("Settings"),
                                       QJsonObject{{QStringLiteral("pastedText"), QStringLiteral("hunter2")}}},
                                      {QStringLiteral("States"), QJsonArray{QJsonObject()}}}}}},
            {QStringLiteral("DeviceUUID"), QStringLiteral("Xamon49E")},
            {QStringLiteral("Name"), QStringLiteral("With a password")},
            {QStringLiteral("Version"), QStringLiteral("1.0")}};
        KXTest::writeFile(profile + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        KXTest::writeFile(profile + QStringLiteral("/manifest.json.A.bak"), QJsonDocument(manifest).toJson());
        for (const QString &path :
             {profile + QStringLiteral("/manifest.json"), profile + QStringLiteral("/manifest.json.A.bak")})
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(Utilities::getAppDataLocation()).constData(), 0755) == 0);

        {
            Assembled::Window window;
            // New ones too: a profile the user creates, with its first backup.
            const ProfileData created = KXProfileManager::instance()->createProfile(QStringLiteral("Xamon49E"),
                                                                                    QString());
            QVERIFY(created.isValid());
            QCOMPARE(modeOf(created.manifestPath), mode_t(0600));
            QCOMPARE(modeOf(created.manifestPath + QStringLiteral(".A.bak")), mode_t(0600));
            // A backup run writes copies of the same kind.
            KXProfileManager::instance()->backupProfile();
            QCOMPARE(openToOthers(Utilities::getKexoraProfilePath()), QStringList());
        }
        QCOMPARE(modeOf(Utilities::getAppDataLocation()), mode_t(0700));
        QCOMPARE(modeOf(Utilities::getKexoraConfigPath() + QStringLiteral("/DataCache.db")), mode_t(0600));
        QCOMPARE(modeOf(profile + QStringLiteral("/manifest.json")), mode_t(0600));
        QCOMPARE(modeOf(profile + QStringLiteral("/manifest.json.A.bak")), mode_t(0600));
        // The format stays as other programs read it.
        QVERIFY(KXTest::readFile(profile + QStringLiteral("/manifest.json")).contains("\"pastedText\": \"hunter2\""));
    }
};

KX_TEST(TestPrivateFiles)
#include "tst_privatefiles.moc"
