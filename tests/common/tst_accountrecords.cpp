/*
 * Checks how the account token, the user info and the icon pack JSON files are kept and read back
 * through Utilities. The token goes through KXSecretStore into secrets.json, while the user info
 * is an encrypted user.info in the account folder that depends on the account record key. Most
 * tests save through one Utilities call, read back through another, then look at the files on disk
 * for contents and permissions. init() wipes the data and the cached store key before each test,
 * so no test relies on what an earlier one saved. A failed token write also involves the
 * KXPendingWrites singleton, which the test concerned has to tidy itself.
 */
#include "kxtestenv.h"

#include "common/kxsecretstore.h"
#include "common/pendingwrites.h"
#include "common/utilities.h"
#include "kxlibrary/qtaeshandler.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

QString secretsFile()
{
    return Utilities::getAppDataLocation() + "/secrets.json";
}

QString userInfoFile()
{
    return Utilities::getKexoraAccountPath() + "/user.info";
}

// Read and write for the owner and nothing for group or others, which is mode 0600.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// With the mask the result can be compared for equality with ownerOnly; the raw value from QFile
// would carry extra bits and never match.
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
    // Qt Test calls this before each test function and each data row. The cached key has to go
    // along with the files, or a test could go on with a key whose file no longer exists. The
    // account folder is made here because saveLocalUserInfo() does not create it, as
    // missingUserInfoOrFolder() shows.
    void init()
    {
        KXTest::resetUserData();
        KXSecretStore::resetCachedKey();
        QVERIFY(QDir().mkpath(Utilities::getKexoraAccountPath()));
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
        QTest::newRow("short") << "abc";
        QTest::newRow("long") << QString(500, QLatin1Char('t'));
        QTest::newRow("non-ASCII") << QString::fromUtf8("jeton-éè-日本");
    }
    // The search in the secrets file uses the first ten characters of the token, so a part of it
    // left in clear is noticed too, not just the whole text.
    void tokenRoundTrip()
    {
        QFETCH(QString, token);
        QVERIFY(Utilities::saveUserToken(token));
        QCOMPARE(Utilities::getUserToken(), token);
        // Kept in the secrets store only: neither its file nor the native settings show it.
        QVERIFY(!KXTest::readFile(secretsFile()).contains(token.left(10).toUtf8()));
        // The filter ignores case and matches anywhere in the key, so a setting named for the
        // token in a group or with a prefix would also be caught.
        QVERIFY(QSettings().allKeys().filter("token", Qt::CaseInsensitive).isEmpty());
    }

    // Saving an empty token counts as a sign-out: the entry leaves the store altogether instead of
    // staying there with an empty value, which is why contains() is checked besides the getter.
    void emptyTokenRemovesIt()
    {
        QVERIFY(Utilities::getUserToken().isEmpty());
        QVERIFY(Utilities::saveUserToken("secret-token"));
        QVERIFY(Utilities::saveUserToken(QString()));
        QVERIFY(Utilities::getUserToken().isEmpty());
        QVERIFY(!KXSecretStore::contains("account/token"));
    }

    void tokenWhoseKeyWasLostReadsEmpty()
    {
        QVERIFY(Utilities::saveUserToken("secret-token"));
        // Both steps are needed: deleting the key file alone would leave the key in memory, and
        // the token could still be read with it.
        QVERIFY(QFile::remove(Utilities::getAppDataLocation() + "/secrets.key"));
        KXSecretStore::resetCachedKey();
        QVERIFY(Utilities::getUserToken().isEmpty());
    }

    // The record key enciphers the user info but not the token. After the key changes, the token
    // still reads back, whereas the user info written under the former key can no longer be read
    // and comes back empty.
    void recordKeyIsOnlyTheUserInfos()
    {
        QVERIFY(Utilities::saveUserToken("secret-token"));
        Utilities::saveLocalUserInfo(R"({"name":"a"})");
        Utilities::setAccountRecordKey("0123456789abcdef");
        QCOMPARE(Utilities::getUserToken(), QString("secret-token"));
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void tokenStoreIsPrivate()
    {
        QVERIFY(Utilities::saveUserToken("secret-token"));
        QCOMPARE(unixPermissions(secretsFile()), ownerOnly);
    }

    // A token the store cannot write waits with the other changes that wait, and the user is
    // told at once: every reader gets it meanwhile, a sign-out empties it all the same, and the
    // write that works again writes it.
    void aTokenThatCannotBeWrittenWaits()
    {
        // This first save succeeds and creates the real secrets file, which is then moved away and
        // replaced by a link to it.
        QVERIFY(Utilities::saveUserToken("kept-token"));
        // The file is now a link leading out of the data: nothing writes through it, not even root.
        const QString outside = KXTest::homeDir() + "/outside-secrets.json";
        QVERIFY(QFile::rename(secretsFile(), outside));
        QVERIFY(QFile::link(outside, secretsFile()));
        // A failing QVERIFY returns from the function at once, so the tidying sits in a guard.
        // Removing the link does not touch its target, hence the second remove. The pending write
        // is dropped because the singleton outlives this test and would carry the entry into the
        // next ones.
        const auto cleanUp = qScopeGuard([&] {
            QFile::remove(secretsFile());
            QFile::remove(outside);
            KXPendingWrites::instance().forget(secretsFile());
        });
        const QByteArray untouched = KXTest::readFile(outside);
        // The spy has to exist before the save, since the signal is expected while saveUserToken()
        // is still running.
        QSignalSpy told(&KXPendingWrites::instance(), &KXPendingWrites::saveFailed);
        QVERIFY(Utilities::saveUserToken("waiting-token"));
        // No event loop has run in between, so a count of one means the signal came directly from
        // the save and was not queued. The save itself still returns true, because the token is
        // held for later.
        QCOMPARE(told.size(), 1);
        QCOMPARE(Utilities::getUserToken(), QString("waiting-token"));
        QVERIFY(Utilities::saveUserToken(QString()));
        QVERIFY(Utilities::getUserToken().isEmpty());
        QVERIFY(Utilities::saveUserToken("waiting-token"));
        QCOMPARE(KXTest::readFile(outside), untouched);

        // With the link gone the path can be written again, so flush() succeeds. The cached key is
        // then dropped and the store is read directly, which shows that the token reached the disk
        // and can be deciphered with the key kept there.
        QVERIFY(QFile::remove(secretsFile()));
        QVERIFY(KXPendingWrites::instance().flush());
        KXSecretStore::resetCachedKey();
        QCOMPARE(KXSecretStore::read("account/token"), QString("waiting-token"));
    }

    // The site hands the token over enciphered when a token cipher key is set up; the services
    // take it deciphered.
    void theServicesTakeTheTokenDeciphered()
    {
        const QString cipherKey = "0123456789abcdef";
        const QString handedOver = QtAESHandler::encryptECB("clear-token", cipherKey);
        QVERIFY(Utilities::saveUserToken(handedOver));
        // No cipher key is stored yet, so the token passes through unchanged. Once the key is
        // stored two lines below, the same call deciphers it, while getUserToken() goes on
        // returning the stored form.
        QCOMPARE(Utilities::getUserTokenDecryptECB(), handedOver);
        QVERIFY(KXSecretStore::store(Utilities::userTokenCipherKeyName(), cipherKey));
        QCOMPARE(Utilities::getUserTokenDecryptECB(), QString("clear-token"));
        QCOMPARE(Utilities::getUserToken(), handedOver);
    }

    void userInfoIsStoredCompactAndPrivate()
    {
        // A long name, so that the encrypted file cannot hold it by chance.
        Utilities::saveLocalUserInfo("{\n  \"name\": \"Ana Quillfeather\",\n  \"id\": 7\n}\n");
        // The text is parsed and written again without white space, and QJsonObject keeps its keys
        // sorted, so "id" comes before "name" although it was given second.
        QCOMPARE(Utilities::getLocalUserInfo(), QString(R"({"id":7,"name":"Ana Quillfeather"})"));
        QCOMPARE(unixPermissions(userInfoFile()), ownerOnly);

        QFile file(userInfoFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 1256 is the two runs of 628 filler characters used in
        // unreadableUserInfoReadsEmpty_data(); a larger file has something between them.
        QVERIFY(bytes.size() > 1256);
        QVERIFY(!bytes.contains("Quillfeather"));
    }

    // The file exists beforehand and is readable by everyone, so the save has to narrow its
    // permissions and cannot just keep those it finds.
    void existingUserInfoBecomesPrivate()
    {
        KXTest::writeFile(userInfoFile(), "old");
        QVERIFY(QFile::setPermissions(userInfoFile(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Utilities::saveLocalUserInfo(R"({"a":1})");
        QCOMPARE(unixPermissions(userInfoFile()), ownerOnly);
        QCOMPARE(Utilities::getLocalUserInfo(), QString(R"({"a":1})"));
    }

    // Saving does not refuse text that is not JSON: a file is still written, and it is the reader
    // that returns an empty string.
    void userInfoThatIsNoJsonReadsEmpty()
    {
        Utilities::saveLocalUserInfo("not json");
        QVERIFY(QFile::exists(userInfoFile()));
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    void unreadableUserInfoReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The boundary case: the length is exactly that of both fillers, which leaves nothing
        // between them to decipher.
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

    // Covers two states in turn: init() has made the folder but no file, then the folder goes too.
    // Saving without the folder writes nothing and does not bring it back.
    void missingUserInfoOrFolder()
    {
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
        QVERIFY(QDir(Utilities::getKexoraAccountPath()).removeRecursively());
        Utilities::saveLocalUserInfo(R"({"a":1})");
        QVERIFY(!QFile::exists(userInfoFile()));
        QVERIFY(Utilities::getLocalUserInfo().isEmpty());
    }

    // The expected numbers are the keys of the manifest object and the elements of the icon array.
    // An empty byte array means that the file is not created at all. In "other top level" each
    // file holds valid JSON of the wrong shape, an array for the manifest and an object for the
    // icons, and both count as 0.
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
