/*
 * Stores, reads and forgets secrets through KXSecretStore, then looks at the files this leaves in
 * the application data folder. The values lie sealed in secrets.json and the key in secrets.key;
 * resetCachedKey() stands for a restart between two steps. Damaged files lead to a loss that a
 * read finds, untoldLoss() reports and lossTold() settles, in that order. Files, cached key and
 * environment variables belong to the whole process, so init() clears the first two and the
 * keyring tests restore the variables themselves.
 */
#include "kxtestenv.h"

#include "common/kxsecretstore.h"
#include "common/utilities_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Qt can report the rights of the current user next to those of the owner, so a file of mode 0600
// may also carry ReadUser and WriteUser. Masking down to the nine owner, group and other bits lets
// the result be compared exactly with ownerOnly.
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path)
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

QString secretsFile()
{
    return Utilities::getAppDataLocation() + "/secrets.json";
}
QString keyFile()
{
    return Utilities::getAppDataLocation() + "/secrets.key";
}

// Without QDir::Hidden the search would pass over dot files and everything below dot folders, and
// a secret written there would go unnoticed. An empty text is found in any file, so callers must
// pass a non-empty one.
bool anyFileContains(const QByteArray &text)
{
    QDirIterator it(KXTest::homeDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (KXTest::readFile(it.next()).contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        // A key cached by the previous test would otherwise outlive its deleted file.
        KXSecretStore::resetCachedKey();
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("plain") << "obs-password-1";
        QTest::newRow("unicode") << QString::fromUtf8("mot-de-passe-é-日本");
        QTest::newRow("long") << QString(5000, QLatin1Char('s'));
        // A null QString equals an empty one in QCOMPARE, so for this row contains() is what tells
        // a stored empty secret from a missing one.
        QTest::newRow("empty") << QString();
    }
    void roundTrip()
    {
        QFETCH(QString, secret);
        QVERIFY(KXSecretStore::store("obs/password", secret));
        QVERIFY(KXSecretStore::contains("obs/password"));
        KXSecretStore::resetCachedKey(); // as in the next run
        QCOMPARE(KXSecretStore::read("obs/password"), secret);
        QCOMPARE(modeOf(secretsFile()), ownerOnly);
        QCOMPARE(modeOf(keyFile()), ownerOnly);
        // The empty row must skip this, as an empty text is found everywhere. Searching for the
        // first twelve bytes also catches a secret that was written only in part: "obs-password-1"
        // is searched as "obs-password", the unicode row as "mot-de-passe".
        if (secret.size() > 3)
            QVERIFY(!anyFileContains(secret.toUtf8().left(12)));
    }

    void forgetAndOverwrite()
    {
        QVERIFY(KXSecretStore::store("a", "first"));
        QVERIFY(KXSecretStore::store("b", "other"));
        QVERIFY(KXSecretStore::store("a", "second"));
        QCOMPARE(KXSecretStore::read("a"), QString("second"));
        QVERIFY(KXSecretStore::forget("a"));
        QVERIFY(!KXSecretStore::contains("a"));
        QVERIFY(KXSecretStore::read("a").isEmpty());
        QCOMPARE(KXSecretStore::read("b"), QString("other"));
        // A name that was never there counts as forgotten, so callers need no contains() first; an
        // empty name cannot be stored at all.
        QVERIFY(KXSecretStore::forget("never-stored"));
        QVERIFY(!KXSecretStore::store("", "no name"));
    }

    // What no longer decrypts is lost: a copy of the file keeps it, it leaves the store, and it
    // waits to be told, also by the next start, until it has been told.
    void whatDoesNotDecryptReadsEmpty_data()
    {
        QTest::addColumn<QString>("damage");
        // Names stand in alphabetical order because the test compares the list as a whole with
        // loss.names. Losing the key takes both secrets, while damage to one entry takes that
        // entry alone.
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("key lost") << "key" << QStringList{"other", "token"};
        QTest::newRow("key replaced by another") << "another key" << QStringList{"other", "token"};
        QTest::newRow("key file holds no key") << "no key" << QStringList{"other", "token"};
        QTest::newRow("cipher text altered") << "flip" << QStringList{"token"};
        // The value of "token" is copied over "other": it still opens under its own name but not
        // under the new one, so a sealed value is bound to its name.
        QTest::newRow("moved to another name") << "move" << QStringList{"other"};
    }
    void whatDoesNotDecryptReadsEmpty()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, lost);
        QVERIFY(KXSecretStore::store("token", "abcdefgh"));
        QVERIFY(KXSecretStore::store("other", "ijklmnop"));
        QJsonObject stored = QJsonDocument::fromJson(KXTest::readFile(secretsFile())).object();
        if (damage == "key") {
            QVERIFY(QFile::remove(keyFile()));
        } else if (damage == "another key") {
            // Thirty-two bytes in Base64 look like a proper key but did not seal these values.
            // Unlike in the "no key" row, the key file is therefore not set aside, and only the
            // store gets a copy.
            KXTest::writeFile(keyFile(), QByteArray(32, 'k').toBase64());
        } else if (damage == "no key") {
            KXTest::writeFile(keyFile(), "not a key");
        } else if (damage == "flip") {
            QByteArray sealed = QByteArray::fromBase64(stored.value("token").toString().toLatin1());
            // Flipping the lowest bit of the last byte keeps the length and the Base64 valid, so
            // it is decryption itself that must notice the change.
            sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 1);
            stored.insert("token", QString::fromLatin1(sealed.toBase64()));
        } else {
            stored.insert("other", stored.value("token"));
        }
        KXTest::writeFile(secretsFile(), QJsonDocument(stored).toJson());
        const QByteArray before = KXTest::readFile(secretsFile());
        KXSecretStore::resetCachedKey();
        for (const QString &name : lost)
            QVERIFY(KXSecretStore::read(name).isEmpty());
        for (const QString &name : {QStringLiteral("token"), QStringLiteral("other")}) {
            if (!lost.contains(name))
                QVERIFY(!KXSecretStore::read(name).isEmpty());
        }
        const KXSecretStore::Loss loss = KXSecretStore::untoldLoss();
        QCOMPARE(loss.names, lost);
        QVERIFY(!loss.namesUnknown);
        // The key file set aside is told with the copy of the store.
        QCOMPARE(loss.kept.size(), damage == "no key" ? 2 : 1);
        const QString copy = loss.kept.last();
        QCOMPARE(KXTest::readFile(copy), before);
        if (damage == "no key") {
            const QStringList keys =
                QDir(Utilities::getAppDataLocation()).entryList({QStringLiteral("secrets.key.broken-*")}, QDir::Files);
            QCOMPARE(keys.size(), 1);
            QCOMPARE(loss.kept.first(), Utilities::getAppDataLocation() + '/' + keys.first());
            QCOMPARE(KXTest::readFile(loss.kept.first()), QByteArray("not a key"));
        }
        // A new secret can still be kept, and the copy is not written over.
        QVERIFY(KXSecretStore::store("fresh", "v"));
        QCOMPARE(KXSecretStore::read("fresh"), QString("v"));
        QCOMPARE(KXTest::readFile(copy), before);

        // Untold, it waits for the next start; told, for none.
        KXSecretStore::resetCachedKey();
        QCOMPARE(KXSecretStore::untoldLoss().names, lost);
        KXSecretStore::lossTold(loss);
        QVERIFY(KXSecretStore::untoldLoss().isEmpty());
        // A second restart proves that being told is remembered on disk and not just in memory.
        KXSecretStore::resetCachedKey();
        QVERIFY(KXSecretStore::untoldLoss().isEmpty());
        QCOMPARE(KXSecretStore::read("fresh"), QString("v"));
    }

    // With a keyring that does not answer, where the key lives decides: a key the keyring holds
    // (noted beside the store, or a store of an earlier version that kept values and no key
    // file) is waited for, with nothing changed; a key file that is gone is a lost key.
    void aKeyringThatDoesNotAnswerIsWaitedForWhenItHoldsTheKey_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("waits");
        QTest::newRow("noted in the keyring") << "keyring" << true;
        QTest::newRow("an earlier version's, no key file") << "" << true;
        QTest::newRow("noted in the key file, which is gone") << "file" << false;
    }
    void aKeyringThatDoesNotAnswerIsWaitedForWhenItHoldsTheKey()
    {
        QFETCH(QString, place);
        QFETCH(bool, waits);
        QVERIFY(KXSecretStore::store("token", "abcdefgh"));
        QVERIFY(KXSecretStore::store("other", "ijklmnop"));
        const QString note = Utilities::getAppDataLocation() + "/secrets-key-place.json";
        QVERIFY(QFile::remove(note));
        if (!place.isEmpty())
            KXTest::writeFile(note, QJsonDocument(QJsonObject{{"keyIn", place}}).toJson());
        QVERIFY(QFile::remove(keyFile()));
        const QByteArray before = KXTest::readFile(secretsFile());
        // Names of the files, hidden ones too, from before the first read; any new key, note or
        // copy would show up as a difference.
        const QStringList files = QDir(Utilities::getAppDataLocation()).entryList(QDir::Files | QDir::Hidden);
        KXSecretStore::resetCachedKey();

        const QByteArray keyring = qgetenv("KEXORA_SECRETS_KEYRING");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("KEXORA_SECRETS_KEYRING");
        // Points D-Bus at a socket in the test home that does not exist, so no keyring can answer
        // and the one of the machine is left alone.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + KXTest::homeDir().toUtf8() + "/no-bus");
        KXTest::MessageLog log({QtWarningMsg});
        // Results are only collected here and checked after the environment is back: a failing
        // QVERIFY returns at once and would leave the changed variables to later tests.
        const QString token = KXSecretStore::read("token");
        const bool waited = KXSecretStore::waitsForKeyring();
        const bool stored = KXSecretStore::store("fresh", "v");
        const bool forgotten = KXSecretStore::forget("other");
        const bool contained = KXSecretStore::contains("other");
        qputenv("KEXORA_SECRETS_KEYRING", keyring);
        if (bus.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);

        QCOMPARE(waited, waits);
        QVERIFY(token.isEmpty());
        if (waits) {
            // Nothing read, kept or forgotten, no key made, nothing set aside: the store is as it was.
            QVERIFY(!stored);
            QVERIFY(!forgotten);
            QVERIFY(contained);
            QCOMPARE(KXTest::readFile(secretsFile()), before);
            QCOMPARE(QDir(Utilities::getAppDataLocation()).entryList(QDir::Files | QDir::Hidden), files);
            QVERIFY(KXSecretStore::untoldLoss().isEmpty());
            // Asked once: the reads after the first do not wait for it again.
            QCOMPARE(log.lines(QtWarningMsg).filter("did not answer").size(), 1);
        } else {
            QVERIFY(stored);
            QVERIFY(forgotten);
            // read("token") found the loss of both before forget("other") ran, so "other" is still
            // reported.
            QCOMPARE(KXSecretStore::untoldLoss().names, QStringList({"other", "token"}));
            QCOMPARE(int(KXSecretStore::keySource()), int(KXSecretStore::KeySource::KeyFile));
            QCOMPARE(KXSecretStore::read("fresh"), QString("v"));
        }
    }

    // Here nothing was stored before, so no secret depends on a key in the keyring, and a key file
    // can be made at once instead of waiting.
    void withoutAnAnsweringKeyringTheKeyFileServes()
    {
        const QByteArray keyring = qgetenv("KEXORA_SECRETS_KEYRING");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("KEXORA_SECRETS_KEYRING");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + KXTest::homeDir().toUtf8() + "/no-bus");
        const bool stored = KXSecretStore::store("service/key", "k-123");
        const KXSecretStore::KeySource source = KXSecretStore::keySource();
        qputenv("KEXORA_SECRETS_KEYRING", keyring);
        if (bus.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(stored);
        QCOMPARE(int(source), int(KXSecretStore::KeySource::KeyFile));
        QCOMPARE(modeOf(keyFile()), ownerOnly);
        QCOMPARE(KXSecretStore::read("service/key"), QString("k-123"));
    }
};

KX_TEST(TestSecretStore)
#include "tst_secretstore.moc"
