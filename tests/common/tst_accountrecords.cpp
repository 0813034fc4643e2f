#include "kxtestenv.h"

#include "common/utilities.h"
#include "kxlibrary/qtaeshandler.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

const char tokenKey[] = "Account/userToken";

QByteArray storedToken()
{
    return QSettings().value(tokenKey).toByteArray();
}

QString userInfoFile()
{
    return Utilities::getKexoraAccountPath() + "/user.info";
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions unixPermissions(const QString &path)
{
    // Only the owner/group/other bits; Qt's "user" bits mirror the owner ones.
    return QFile::permissions(path)
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

} // namespace

class TestAccountRecords : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(QDir().mkpath(Utilities::getKexoraAccountPath()));
        QtAESHandler::setLibraryKey(QString());
    }

    void recordKeyIsASettingWithTheInstalledDefault()
    {
        QCOMPARE(Utilities::getAccountRecordKey(), QString("k7Tq3Wz9Lm2Rv6Xp"));
        Utilities::setAccountRecordKey("0123456789abcdef");
        QCOMPARE(Utilities::getAccountRecordKey(), QString("0123456789abcdef"));
    }

    void tokenRoundTrip_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << "abc";
        QTest::newRow("long") << QString(500, QLatin1Char('t'));
        QTest::newRow("non-ASCII") << QString::fromUtf8("jeton-éè-日本");
    }
    void tokenRoundTrip()
    {
        QFETCH(QString, token);
        Utilities::saveUserToken(token);
        QCOMPARE(Utilities::getUserToken(), token);
        // The stored value is neither the token nor readable without the record key.
        QVERIFY(!storedToken().contains("tttttttttt"));
        QCOMPARE(QtAESHandler::decryptECB(QString::fromUtf8(storedToken()), "k7Tq3Wz9Lm2Rv6Xp").size(),
                 token.size() + 48);
    }

    void freshFillerOnEverySave()
    {
        Utilities::saveUserToken("same");
        const QByteArray first = storedToken();
        Utilities::saveUserToken("same");
        QVERIFY(storedToken() != first);
        QCOMPARE(Utilities::getUserToken(), QString("same"));
    }

    void noTokenReadsEmpty() { QVERIFY(Utilities::getUserToken().isEmpty()); }

    void shortDecryptionIsReturnedWhole()
    {
        QSettings().setValue(tokenKey, QtAESHandler::encryptECB("unfilled", "k7Tq3Wz9Lm2Rv6Xp").toUtf8());
        QCOMPARE(Utilities::getUserToken(), QString("unfilled"));
    }

    void tokenThatDoesNotDecryptReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("clear text") << QByteArray("plain-token-that-was-never-encrypted");
        // Encrypted under another key (openssl enc -aes-128-ecb, key "k7Tq3Wz9Lm2Rv6Xq").
        QTest::newRow("other key") << QByteArray("6fxcxlaO6G3ToN3LiiLPcQ==");
    }
    void tokenThatDoesNotDecryptReadsEmpty()
    {
        QFETCH(QByteArray, stored);
        Utilities::setAccountRecordKey("k7Tq3Wz9Lm2Rv6Xq");
        QSettings().setValue(tokenKey, stored);
        QVERIFY(Utilities::getUserToken().isEmpty());
    }

    void changedRecordKeyCannotReadOldRecords()
    {
        Utilities::saveUserToken("secret-token");
        Utilities::saveLocalUserInfo(R"({"name":"a"})");
        Utilities::setAccountRecordKey("0123456789abcdef");
        QVERIFY(Utilities::getUserToken().isEmpty());
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void tokenStoreIsPrivate()
    {
        Utilities::saveUserToken("secret-token");
        QCOMPARE(unixPermissions(QSettings().fileName()), ownerOnly);
    }

    void libraryDecryptionNeedsItsKey()
    {
        // The token as the web site hands it over, encrypted with the library's key.
        const QString libraryKey = "0123456789abcdef0123456789ABCDEF";
        Utilities::saveUserToken(QtAESHandler::encryptECB("clear-token", libraryKey));
        QVERIFY(Utilities::getUserTokenDecryptECB().isEmpty());
        QtAESHandler::setLibraryKey(libraryKey);
        QCOMPARE(Utilities::getUserTokenDecryptECB(), QString("clear-token"));
    }

    void userInfoIsStoredCompactAndPrivate()
    {
        // A long name, so that the encrypted file cannot hold it by chance.
        Utilities::saveLocalUserInfo("{\n  \"name\": \"Ana Quillfeather\",\n  \"id\": 7\n}\n");
        QCOMPARE(Utilities::getLocalUserInfo(), QString(R"({"id":7,"name":"Ana Quillfeather"})"));
        QCOMPARE(unixPermissions(userInfoFile()), ownerOnly);

        QFile file(userInfoFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 1256);
        QVERIFY(!bytes.contains("Quillfeather"));
    }

    void existingUserInfoBecomesPrivate()
    {
        KXTest::writeFile(userInfoFile(), "old");
        QVERIFY(QFile::setPermissions(userInfoFile(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Utilities::saveLocalUserInfo(R"({"a":1})");
        QCOMPARE(unixPermissions(userInfoFile()), ownerOnly);
        QCOMPARE(Utilities::getLocalUserInfo(), QString(R"({"a":1})"));
    }

    void userInfoThatIsNoJsonReadsEmpty()
    {
        Utilities::saveLocalUserInfo("not json");
        QVERIFY(QFile::exists(userInfoFile()));
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void unreadableUserInfoReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("exactly the filler") << QByteArray(1256, 'A');
        QTest::newRow("clear JSON inside the filler")
            << QByteArray(628, 'A') + QByteArray(R"({"name":"x"})") + QByteArray(628, 'A');
        QTest::newRow("truncated") << QByteArray(628, 'A') + QByteArray("6fxcxlaO6G3ToN3L") + QByteArray(628, 'A');
    }
    void unreadableUserInfoReadsEmpty()
    {
        QFETCH(QByteArray, content);
        KXTest::writeFile(userInfoFile(), content);
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void missingUserInfoOrFolder()
    {
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
        QVERIFY(QDir(Utilities::getKexoraAccountPath()).removeRecursively());
        Utilities::saveLocalUserInfo(R"({"a":1})");
        QVERIFY(!QFile::exists(userInfoFile()));
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void manifestAndIconListReaders_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QByteArray>("icons");
        QTest::addColumn<int>("manifestKeys");
        QTest::addColumn<int>("iconCount");
        QTest::newRow("both well formed") << QByteArray(R"({"Name":"Pack","Version":"1.0"})")
                                          << QByteArray(R"([{"name":"a"},{"name":"b"}])") << 2 << 2;
        QTest::newRow("with byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"Name\":\"Pack\"}") << QByteArray("\xEF\xBB\xBF[1]") << 1 << 1;
        QTest::newRow("other top level") << QByteArray("[1,2]") << QByteArray(R"({"a":1})") << 0 << 0;
        QTest::newRow("broken") << QByteArray("{\"Name\":") << QByteArray("[") << 0 << 0;
        QTest::newRow("missing files") << QByteArray() << QByteArray() << 0 << 0;
    }
    void manifestAndIconListReaders()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QByteArray, icons);
        const QString folder = Utilities::getAppDataLocation() + "/icons/pack.kxIconPack";
        QVERIFY(QDir().mkpath(folder));
        if (!manifest.isEmpty())
            KXTest::writeFile(folder + "/manifest.json", manifest);
        if (!icons.isEmpty())
            KXTest::writeFile(folder + "/icons.json", icons);
        QTEST(int(Utilities::getManifestJsonData(folder).size()), "manifestKeys");
        QTEST(int(Utilities::getIconsJsonData(folder).size()), "iconCount");
    }
};

KX_TEST(TestAccountRecords)
#include "tst_accountrecords.moc"
