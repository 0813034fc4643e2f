#include "kxtestenv.h"

#include "plugin/kxglobalsettingsmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

// Every file the settings writer puts in place is linked from a temporary file (new files) or
// from a temporary name (replacements). This program's own linkat stands before the system's
// and notes the widest mode a file had the moment it appeared under a name in the folder.
std::atomic<bool> watching{false};
std::atomic<int> placed{0};
std::atomic<unsigned> widestMode{0};

} // namespace

extern "C" int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    if (watching) {
        struct stat info
        {};
        if (::fstatat(fromDir, from, &info, (flags & AT_SYMLINK_FOLLOW) ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
            ++placed;
            widestMode |= info.st_mode & 0777;
        }
    }
    return int(::syscall(SYS_linkat, fromDir, from, toDir, to, flags));
}

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    void nestedSettingsComeBackUnchanged()
    {
        const QJsonObject settings =
            QJsonDocument::fromJson(
                R"({"account":{"name":"ann","scopes":["a","b"],"limits":{"n":3}},"on":true,"ratio":0.5,"list":[1,{"x":"y"}]})")
                .object();
        QVERIFY(KXGlobalSettingsManager::writeData(QStringLiteral("com.example.alpha.kxPlugin"),
                                                   QJsonDocument(settings).toVariant()));
        const QVariant stored = KXGlobalSettingsManager::readData(QStringLiteral("com.example.alpha.kxPlugin"));
        QCOMPARE(QJsonDocument::fromVariant(stored).object(), settings);
        // Plugins keep sign-in data here: the owner alone may read the file.
        const QFile::Permissions permissions = QFileInfo(KXGlobalSettingsManager::storePath()).permissions();
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(
            !(permissions
              & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
    }

    // The file is never readable by others, not even for a moment while it is written: not
    // when it is made, nor when an older version's wider file is rewritten.
    void neverReadableByOthers_data()
    {
        QTest::addColumn<bool>("olderWideFile");
        QTest::newRow("new file") << false;
        QTest::newRow("older file readable by others") << true;
    }
    void neverReadableByOthers()
    {
        QFETCH(bool, olderWideFile);
        const QString path = KXGlobalSettingsManager::storePath();
        QFile::remove(path);
        if (olderWideFile) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            KXTest::writeFile(path, "[General]\nold=1\n");
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // The widest mode the process allows, so that nothing but the code decides.
        const mode_t previousMask = ::umask(0);
        placed = 0;
        widestMode = 0;
        watching = true;
        const bool written = KXGlobalSettingsManager::writeData(QStringLiteral("com.example.secret.kxPlugin"),
                                                                QVariantMap{{QStringLiteral("token"),
                                                                             QStringLiteral("s3cret")}});
        watching = false;
        ::umask(previousMask);
        QVERIFY(written);
        QVERIFY2(placed > 0, "the writer no longer links its files into place; the check sees nothing");
        QCOMPARE(widestMode & 077u, 0u);
        QCOMPARE(QFileInfo(path).permissions()
                     & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                         | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
        if (olderWideFile)
            QCOMPARE(KXGlobalSettingsManager::readData(QStringLiteral("old")).toInt(), 1);
    }

    void entriesAreKeptPerPlugin()
    {
        QVERIFY(!KXGlobalSettingsManager::readData(QStringLiteral("never.kxPlugin")).isValid());
        QVERIFY(KXGlobalSettingsManager::needToReadDataFromOldVersions(QStringLiteral("never.kxPlugin")));
        QVERIFY(KXGlobalSettingsManager::writeData(QStringLiteral("a.kxPlugin"), QString()));
        QVERIFY(
            KXGlobalSettingsManager::writeData(QStringLiteral("b.kxPlugin"), QVariantMap{{QStringLiteral("k"), 1}}));
        QCOMPARE(KXGlobalSettingsManager::readData(QStringLiteral("a.kxPlugin")), QVariant(QString()));
        QVERIFY(!KXGlobalSettingsManager::needToReadDataFromOldVersions(QStringLiteral("a.kxPlugin")));
        QVERIFY(KXGlobalSettingsManager::removeData(QStringLiteral("a.kxPlugin")));
        QVERIFY(!KXGlobalSettingsManager::readData(QStringLiteral("a.kxPlugin")).isValid());
        QVERIFY(KXGlobalSettingsManager::removeData(QStringLiteral("absent.kxPlugin")));
        QCOMPARE(
            KXGlobalSettingsManager::readData(QStringLiteral("b.kxPlugin")).toMap().value(QStringLiteral("k")).toInt(),
            1);
    }
};

KX_TEST(TestGlobalSettings)
#include "tst_globalsettings.moc"
