#include "common/kxsecretstore.h"

#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <qt6keychain/keychain.h>

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace KXSecretStore {

namespace {

constexpr int keyLength = 32;
constexpr int nonceLength = 12;
constexpr int tagLength = 16;
constexpr int keyringWaitMs = 5000;
const char keyringService[] = "Kexora";
const char keyringKey[] = "secrets-key";

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QRecursiveMutex &lock()
{
    static QRecursiveMutex mutex;
    return mutex;
}

QByteArray &cachedKey()
{
    static QByteArray key;
    return key;
}

KeySource &cachedSource()
{
    static KeySource source = KeySource::None;
    return source;
}

QString keyFilePath()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/secrets.key");
}

QString secretsFilePath()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/secrets.json");
}

bool keyringWanted()
{
    return qEnvironmentVariable("KEXORA_SECRETS_KEYRING").compare(QLatin1String("off"), Qt::CaseInsensitive) != 0;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return QByteArray();
    return bytes;
}

// Runs a keyring job to its end, or gives up after a while; false when it did not finish.
bool runJob(QKeychain::Job *job)
{
    bool finished = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    timer.start(keyringWaitMs);
    if (!finished)
        loop.exec();
    return finished;
}

enum class KeyringAnswer { Found, NotFound, NoAnswer };

KeyringAnswer keyringRead(QByteArray *key)
{
    QKeychain::ReadPasswordJob job{QLatin1String(keyringService)};
    job.setKey(QLatin1String(keyringKey));
    if (!runJob(&job))
        return KeyringAnswer::NoAnswer;
    if (job.error() == QKeychain::EntryNotFound)
        return KeyringAnswer::NotFound;
    if (job.error() != QKeychain::NoError)
        return KeyringAnswer::NoAnswer;
    *key = QByteArray::fromBase64(job.binaryData());
    return key->size() == keyLength ? KeyringAnswer::Found : KeyringAnswer::NotFound;
}

bool keyringWrite(const QByteArray &key)
{
    QKeychain::WritePasswordJob job{QLatin1String(keyringService)};
    job.setKey(QLatin1String(keyringKey));
    job.setBinaryData(key.toBase64());
    return runJob(&job) && job.error() == QKeychain::NoError;
}

QByteArray readKeyFile()
{
    QFile file(keyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    return key.size() == keyLength ? key : QByteArray();
}

bool writeOwnerOnly(const QString &path, const QByteArray &content)
{
    Utilities::makeFoldersSafely(QFileInfo(path).absolutePath());
    // Made owner-only before anything is written, so the content is never readable by others.
    return Utilities::writeFileAtomically(path, content, ownerOnly);
}

QByteArray key()
{
    QByteArray &cached = cachedKey();
    if (!cached.isEmpty())
        return cached;

    if (keyringWanted()) {
        QByteArray found;
        const KeyringAnswer answer = keyringRead(&found);
        if (answer == KeyringAnswer::Found) {
            cached = found;
            cachedSource() = KeySource::Keyring;
            return cached;
        }
        if (answer == KeyringAnswer::NotFound) {
            // A key kept in the file while no keyring answered moves into the keyring.
            QByteArray fresh = readKeyFile();
            if (fresh.isEmpty())
                fresh = randomBytes(keyLength);
            if (!fresh.isEmpty() && keyringWrite(fresh)) {
                QFile::remove(keyFilePath());
                cached = fresh;
                cachedSource() = KeySource::Keyring;
                return cached;
            }
        }
    }

    QByteArray fromFile = readKeyFile();
    if (fromFile.isEmpty()) {
        fromFile = randomBytes(keyLength);
        if (fromFile.isEmpty() || !writeOwnerOnly(keyFilePath(), fromFile.toBase64()))
            return QByteArray();
    } else if (Utilities::mayWriteAt(keyFilePath())) {
        // Narrowed to its owner, never a file a link leads out to.
        QFile::setPermissions(keyFilePath(), ownerOnly);
    }
    cached = fromFile;
    cachedSource() = KeySource::KeyFile;
    return cached;
}

QByteArray encrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &associated)
{
    const QByteArray nonce = randomBytes(nonceLength);
    if (nonce.isEmpty())
        return QByteArray();
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(tagLength, '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonceLength, nullptr) == 1
              && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_EncryptUpdate(ctx, nullptr, &length,
                                   reinterpret_cast<const unsigned char *>(associated.constData()),
                                   int(associated.size()))
                     == 1
              && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &length,
                                   reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()))
                     == 1
              && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + length, &length) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tagLength, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? nonce + tag + cipher : QByteArray();
}

bool decrypt(const QByteArray &sealed, const QByteArray &key, const QByteArray &associated, QByteArray *plain)
{
    if (sealed.size() < nonceLength + tagLength)
        return false;
    const QByteArray nonce = sealed.left(nonceLength);
    QByteArray tag = sealed.mid(nonceLength, tagLength);
    const QByteArray cipher = sealed.mid(nonceLength + tagLength);
    QByteArray out(cipher.size(), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonceLength, nullptr) == 1
              && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_DecryptUpdate(ctx, nullptr, &length,
                                   reinterpret_cast<const unsigned char *>(associated.constData()),
                                   int(associated.size()))
                     == 1
              && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &length,
                                   reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size()))
                     == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, tagLength, tag.data()) == 1
              && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + length, &length) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (ok)
        *plain = out;
    return ok;
}

// A damaged secrets file this run found.
struct DamagedFile
{
    bool seen = false;   // the log said it
    bool toTell = false; // the window has not told it yet
    QString kept;        // where it went; empty while it could not be moved
};

DamagedFile &damagedFile()
{
    static DamagedFile damaged;
    return damaged;
}

QJsonObject readSecrets()
{
    QFile file(secretsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return document.object();
    DamagedFile &damaged = damagedFile();
    // One that could not be moved is met by every read: said once.
    if (damaged.seen && damaged.kept.isEmpty())
        return QJsonObject();
    // What it held is lost to this program; moved aside, it is not written over by the next
    // secret stored, and the next start does not find it again.
    damaged.seen = true;
    damaged.toTell = true;
    damaged.kept = Utilities::keepDamagedBeside(secretsFilePath());
    if (damaged.kept.isEmpty())
        qWarning().noquote() << "The secrets file is damaged and could not be set aside:" << secretsFilePath();
    else
        qWarning().noquote() << "The secrets file was damaged; its secrets (the sign-in among them) are lost. It is "
                                "kept as"
                             << damaged.kept;
    return QJsonObject();
}

bool writeSecrets(const QJsonObject &secrets)
{
    return writeOwnerOnly(secretsFilePath(), QJsonDocument(secrets).toJson(QJsonDocument::Indented));
}

} // namespace

bool store(const QString &name, const QString &secret)
{
    QMutexLocker locker(&lock());
    const QByteArray k = key();
    if (k.isEmpty() || name.isEmpty())
        return false;
    const QByteArray sealed = encrypt(secret.toUtf8(), k, name.toUtf8());
    if (sealed.isEmpty())
        return false;
    QJsonObject secrets = readSecrets();
    secrets.insert(name, QString::fromLatin1(sealed.toBase64()));
    return writeSecrets(secrets);
}

QString read(const QString &name)
{
    QMutexLocker locker(&lock());
    const QJsonObject secrets = readSecrets();
    if (!secrets.contains(name))
        return QString();
    const QByteArray k = key();
    QByteArray plain;
    if (k.isEmpty()
        || !decrypt(QByteArray::fromBase64(secrets.value(name).toString().toLatin1()), k, name.toUtf8(), &plain))
        return QString();
    return QString::fromUtf8(plain);
}

bool contains(const QString &name)
{
    QMutexLocker locker(&lock());
    return readSecrets().contains(name);
}

bool forget(const QString &name)
{
    QMutexLocker locker(&lock());
    QJsonObject secrets = readSecrets();
    if (!secrets.contains(name))
        return true;
    secrets.remove(name);
    return writeSecrets(secrets);
}

KeySource keySource()
{
    QMutexLocker locker(&lock());
    return cachedSource();
}

bool takeDamagedFile(QString *kept)
{
    QMutexLocker locker(&lock());
    // Found by whichever reader came first, or now.
    readSecrets();
    DamagedFile &damaged = damagedFile();
    if (!damaged.toTell)
        return false;
    damaged.toTell = false;
    if (kept)
        *kept = damaged.kept;
    return true;
}

void resetCachedKey()
{
    QMutexLocker locker(&lock());
    cachedKey().clear();
    cachedSource() = KeySource::None;
}

} // namespace KXSecretStore
