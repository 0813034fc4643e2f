#include "common/kxsecretstore.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <qt6keychain/keychain.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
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

// The key is the keyring's and the keyring did not answer: it is not asked again this start.
bool &keyringUnanswered()
{
    static bool unanswered = false;
    return unanswered;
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

// Runs a keyring job to its end, or gives up at the deadline; false when it did not finish.
bool runJob(QKeychain::Job *job, const QDeadlineTimer &deadline)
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
    timer.start(int(qMax<qint64>(0, deadline.remainingTime())));
    if (!finished)
        loop.exec();
    return finished;
}

bool runJob(QKeychain::Job *job)
{
    return runJob(job, QDeadlineTimer(keyringWaitMs));
}

// A locked keyring whose unlock prompt cannot show, or is dismissed, answers a lookup as if it
// held nothing; the Secret Service still lists a locked item by its attributes (those the
// keychain library gives it: our service as "server", the key's name as "user"). False when no
// Secret Service answers that question: a keyring reached otherwise is taken at its word.
bool keyringHoldsLockedKey(const QDeadlineTimer &deadline)
{
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    // A connection of its own: the address is the session's now, not the one of the first use.
    const QString name = QStringLiteral("kexora-secrets-lookup");
    bool locked = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                               QStringLiteral("/org/freedesktop/secrets"),
                                                               QStringLiteral("org.freedesktop.Secret.Service"),
                                                               QStringLiteral("SearchItems"));
            call << QVariant::fromValue(Attributes{{QStringLiteral("server"), QLatin1String(keyringService)},
                                                   {QStringLiteral("user"), QLatin1String(keyringKey)}});
            const QDBusMessage reply =
                bus.call(call, QDBus::Block, int(qBound(qint64(1), deadline.remainingTime(), qint64(keyringWaitMs))));
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
                locked = !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return locked;
}

enum class KeyringAnswer { Found, NotFound, NoAnswer };

// One question to the keyring, one wait at most; `why` says what came instead of an answer.
KeyringAnswer keyringRead(QByteArray *key, QString *why)
{
    const QDeadlineTimer deadline(keyringWaitMs);
    QKeychain::ReadPasswordJob job{QLatin1String(keyringService)};
    job.setKey(QLatin1String(keyringKey));
    if (!runJob(&job, deadline)) {
        *why = QStringLiteral("no answer within %1 s").arg(keyringWaitMs / 1000);
        return KeyringAnswer::NoAnswer;
    }
    if (job.error() == QKeychain::EntryNotFound) {
        if (keyringHoldsLockedKey(deadline)) {
            *why = QStringLiteral("it is locked");
            return KeyringAnswer::NoAnswer;
        }
        return KeyringAnswer::NotFound;
    }
    if (job.error() != QKeychain::NoError) {
        *why = job.errorString();
        return KeyringAnswer::NoAnswer;
    }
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

enum class KeyFile { Missing, Key, NoKey };

// The key file, or what waits to be written to it.
KeyFile readKeyFile(QByteArray *key)
{
    const QString path = keyFilePath();
    QByteArray bytes;
    if (!KXPendingWrites::instance().waitingContent(path, &bytes)) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return KeyFile::Missing;
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return KeyFile::NoKey;
        bytes = file.readAll();
    }
    *key = QByteArray::fromBase64(bytes.trimmed());
    return key->size() == keyLength ? KeyFile::Key : KeyFile::NoKey;
}

void noteLoss(const QString &kept, const QStringList &names, bool namesUnknown);

// A key file that holds no key is not written over: it goes aside, and a new key is made. False
// when it could not be moved (then no key is made either). Its copy is told with the values
// that no longer decrypt.
bool setKeyFileAside()
{
    const QString path = keyFilePath();
    const QString kept = Utilities::keepDamagedBeside(path);
    if (kept.isEmpty()) {
        qWarning().noquote() << "The secrets key file holds no key and could not be set aside:" << path;
        return false;
    }
    noteLoss(kept, {}, false);
    qWarning().noquote() << "The secrets key file held no key; it is kept as" << kept << "and a new key is made";
    return true;
}

// Through the queue of changes that wait: a write that fails waits there and is told.
bool writeOwnerOnly(const QString &path, const QByteArray &content)
{
    KXPendingWrites &pending = KXPendingWrites::instance();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        Utilities::makeFoldersSafely(QFileInfo(folder).absolutePath());
        pending.makeFolder(folder);
    }
    // Made owner-only before anything is written, so the content is never readable by others.
    return pending.write(path, content, ownerOnly).isKept();
}

// Where the key lives, noted beside the store (the note holds no secret): a start whose keyring
// does not answer tells by it a key kept in the keyring, which nothing replaces, from a key file
// that is gone.
enum class KeyPlace { Unknown, Keyring, KeyFile };

QString keyPlacePath()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/secrets-key-place.json");
}

const char keyPlaceMember[] = "keyIn";

QString keyPlaceName(KeyPlace place)
{
    return place == KeyPlace::Keyring ? QStringLiteral("keyring") : QStringLiteral("file");
}

// The file's content, or what waits to be written to it; false when there is neither.
bool currentContent(const QString &path, QByteArray *bytes)
{
    if (KXPendingWrites::instance().waitingContent(path, bytes))
        return true;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

KeyPlace notedKeyPlace()
{
    QByteArray bytes;
    if (!currentContent(keyPlacePath(), &bytes))
        return KeyPlace::Unknown;
    const QString place = QJsonDocument::fromJson(bytes).object().value(QLatin1String(keyPlaceMember)).toString();
    for (const KeyPlace known : {KeyPlace::Keyring, KeyPlace::KeyFile}) {
        if (place == keyPlaceName(known))
            return known;
    }
    return KeyPlace::Unknown;
}

void noteKeyPlace(KeyPlace place)
{
    if (notedKeyPlace() == place)
        return;
    const QJsonObject note{{QLatin1String(keyPlaceMember), keyPlaceName(place)}};
    if (!writeOwnerOnly(keyPlacePath(), QJsonDocument(note).toJson(QJsonDocument::Indented)))
        qWarning().noquote() << "The note of where the secrets key lives could not be written:" << keyPlacePath();
}

// Whether the key is the keyring's: noted so, or a store of an earlier version that noted
// nothing and kept values without a key file, as it did while its key was in the keyring.
bool keyIsTheKeyrings()
{
    switch (notedKeyPlace()) {
    case KeyPlace::Keyring: return true;
    case KeyPlace::KeyFile: return false;
    case KeyPlace::Unknown: break;
    }
    QByteArray bytes;
    if (readKeyFile(&bytes) != KeyFile::Missing || !currentContent(secretsFilePath(), &bytes))
        return false;
    return !QJsonDocument::fromJson(bytes).object().isEmpty();
}

QByteArray key()
{
    QByteArray &cached = cachedKey();
    if (!cached.isEmpty() || keyringUnanswered())
        return cached;

    if (keyringWanted()) {
        QByteArray found;
        QString why;
        const KeyringAnswer answer = keyringRead(&found, &why);
        if (answer == KeyringAnswer::Found) {
            noteKeyPlace(KeyPlace::Keyring);
            cached = found;
            cachedSource() = KeySource::Keyring;
            return cached;
        }
        if (answer == KeyringAnswer::NoAnswer && keyIsTheKeyrings()) {
            // Nothing is lost: no key takes its place and nothing is dropped, until a start
            // reaches the keyring. It is asked once a start: each wait holds up the program.
            keyringUnanswered() = true;
            qWarning().noquote() << QStringLiteral(
                                        "The desktop keyring, which holds the secrets key, did not answer (%1): the "
                                        "secrets store waits for it, and nothing is read, kept or forgotten")
                                        .arg(why);
            return cached;
        }
        if (answer == KeyringAnswer::NotFound) {
            // A key kept in the file while no keyring answered moves into the keyring.
            QByteArray fresh;
            const KeyFile file = readKeyFile(&fresh);
            const bool usable = file == KeyFile::Key || (file == KeyFile::NoKey && setKeyFileAside())
                                || file == KeyFile::Missing;
            if (file != KeyFile::Key)
                fresh = randomBytes(keyLength);
            if (usable && !fresh.isEmpty() && keyringWrite(fresh)) {
                // Noted before the key file goes: a start that ends in between still knows
                // where the key is.
                noteKeyPlace(KeyPlace::Keyring);
                if (file == KeyFile::Key) {
                    KXPendingWrites::instance().forget(keyFilePath());
                    QFile::remove(keyFilePath());
                }
                cached = fresh;
                cachedSource() = KeySource::Keyring;
                return cached;
            }
        }
    }

    QByteArray fromFile;
    const KeyFile file = readKeyFile(&fromFile);
    if (file == KeyFile::NoKey && !setKeyFileAside())
        return QByteArray();
    if (file != KeyFile::Key) {
        fromFile = randomBytes(keyLength);
        if (fromFile.isEmpty() || !writeOwnerOnly(keyFilePath(), fromFile.toBase64()))
            return QByteArray();
    } else if (Utilities::mayWriteAt(keyFilePath())) {
        // Narrowed to its owner, never a file a link leads out to.
        QFile::setPermissions(keyFilePath(), ownerOnly);
    }
    noteKeyPlace(KeyPlace::KeyFile);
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

bool writeSecrets(const QJsonObject &secrets)
{
    return writeOwnerOnly(secretsFilePath(), QJsonDocument(secrets).toJson(QJsonDocument::Indented));
}

// What the store lost and has not told yet, as noted in the record beside it.
struct Losses
{
    bool loaded = false; // the record was read
    Loss untold;
    // Files that could not be set aside are met by every read: each is said once.
    QSet<QString> said;
};

Losses &losses()
{
    static Losses state;
    return state;
}

QString lossRecordPath()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/secrets-lost.json");
}

// A kept file's place as the record holds it: its name beside the store, nothing else.
QString keptBeside(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return QString();
    return Utilities::getAppDataLocation() + QLatin1Char('/') + name;
}

Loss &untold()
{
    Losses &state = losses();
    if (state.loaded)
        return state.untold;
    state.loaded = true;
    QFile file(lossRecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return state.untold;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue &kept : record.value(QLatin1String("kept")).toArray()) {
        const QString path = keptBeside(kept.toString());
        if (!path.isEmpty())
            state.untold.kept << path;
    }
    for (const QJsonValue &name : record.value(QLatin1String("lost")).toArray())
        state.untold.names << name.toString();
    state.untold.namesUnknown = record.value(QLatin1String("namesUnknown")).toBool();
    return state.untold;
}

void saveRecord()
{
    const Loss &loss = untold();
    const QString path = lossRecordPath();
    if (loss.isEmpty()) {
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            qWarning().noquote() << "The note of lost secrets could not be removed; the next start tells them again:"
                                 << path;
        return;
    }
    QJsonArray kept;
    for (const QString &file : loss.kept)
        kept.append(QFileInfo(file).fileName());
    const QJsonObject record{{QStringLiteral("kept"), kept},
                             {QStringLiteral("lost"), QJsonArray::fromStringList(loss.names)},
                             {QStringLiteral("namesUnknown"), loss.namesUnknown}};
    // Beside the store, not in it: it holds no secret, and it must outlast a store that is lost.
    if (!Utilities::writeFileAtomically(path, QJsonDocument(record).toJson(QJsonDocument::Indented), ownerOnly))
        qWarning().noquote() << "The note of lost secrets could not be written; only this start can tell them:" << path;
}

void noteLoss(const QString &kept, const QStringList &names, bool namesUnknown)
{
    Loss &loss = untold();
    if (!kept.isEmpty() && !loss.kept.contains(kept))
        loss.kept << kept;
    for (const QString &name : names) {
        if (!loss.names.contains(name))
            loss.names << name;
    }
    loss.namesUnknown = loss.namesUnknown || namesUnknown;
    saveRecord();
}

void forgetKept(const QString &kept)
{
    untold().kept.removeAll(kept);
    saveRecord();
}

// The names a damaged file still shows, the way the store writes them.
QStringList namesIn(const QByteArray &bytes)
{
    static const QRegularExpression member(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"\s*:)re"));
    QStringList names;
    QRegularExpressionMatchIterator it = member.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// A secrets file the store cannot use at all goes aside whole; what it held is lost to the
// program, and the next secret stored is not written over it.
void setAside(const QString &path, const QStringList &names, const QString &why)
{
    Losses &state = losses();
    if (state.said.contains(path))
        return;
    const QString kept = Utilities::damagedCopyName(path);
    // Noted before the move: a start that ends in between leaves the telling to the next one.
    noteLoss(kept, names, true);
    if (Utilities::renameSafely(path, kept).ok) {
        qWarning().noquote() << "The secrets file" << why << "- what it held is lost. It is kept as" << kept;
        return;
    }
    forgetKept(kept);
    state.said.insert(path);
    qWarning().noquote() << "The secrets file" << why << "and could not be set aside:" << path;
}

// Why a secrets file that is not a readable file could not be opened, in words.
QString whyNotOpened(const QFileInfo &info, const QFile &file)
{
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (info.isSymLink() && !info.exists()) {
        const QString target = QDir::toNativeSeparators(info.symLinkTarget());
        // The target may be there and still lead nowhere: a link to a link, or to itself.
        const QFileInfo targetInfo(info.symLinkTarget());
        return targetInfo.exists() || targetInfo.isSymLink()
                   ? QStringLiteral("it is a link to “%1”, which leads to no file").arg(target)
                   : QStringLiteral("it is a link to “%1”, which does not exist").arg(target);
    }
    if (!info.isFile())
        return QStringLiteral("it is not a file");
    return file.errorString();
}

QJsonObject readSecrets()
{
    const QString path = secretsFilePath();
    QByteArray bytes;
    if (KXPendingWrites::instance().waitingContent(path, &bytes))
        return QJsonDocument::fromJson(bytes).object();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QJsonObject();
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setAside(path, {}, QStringLiteral("could not be opened (%1)").arg(whyNotOpened(info, file)));
        return QJsonObject();
    }
    bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        setAside(path, namesIn(bytes), QStringLiteral("was damaged"));
        return QJsonObject();
    }
    QJsonObject secrets = document.object();
    const QByteArray k = key();
    if (k.isEmpty() || secrets.isEmpty())
        return secrets;
    QStringList sealedAway;
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it) {
        QByteArray plain;
        if (!decrypt(QByteArray::fromBase64(it.value().toString().toLatin1()), k, it.key().toUtf8(), &plain))
            sealedAway << it.key();
    }
    if (sealedAway.isEmpty())
        return secrets;
    // The key is gone or another one, or the values were altered: they are lost to the
    // program. A copy keeps them as they were; then they leave the store, so that no start
    // tells them again.
    Losses &state = losses();
    const QString said = QStringLiteral("sealed:") + sealedAway.join(QLatin1Char('\n'));
    if (state.said.contains(said))
        return secrets;
    const QString kept = Utilities::damagedCopyName(path);
    noteLoss(kept, sealedAway, false);
    if (!Utilities::writeFileAtomically(kept, bytes, ownerOnly)) {
        // Without a copy they stay in the file as they are, carried along by every write.
        forgetKept(kept);
        state.said.insert(said);
        qWarning().noquote() << "The secrets file holds secrets that no longer decrypt with this program's key ("
                                    + sealedAway.join(QStringLiteral(", ")) + "), and no copy of it could be kept";
        return secrets;
    }
    qWarning().noquote() << "The secrets file holds secrets that no longer decrypt with this program's key (the key "
                            "is missing or was replaced, or they were altered): "
                                + sealedAway.join(QStringLiteral(", ")) + ". The file is kept as"
                         << kept;
    for (const QString &name : std::as_const(sealedAway))
        secrets.remove(name);
    writeSecrets(secrets);
    return secrets;
}
} // namespace

bool store(const QString &name, const QString &secret)
{
    QMutexLocker locker(&lock());
    const QByteArray k = key();
    if (keyringUnanswered()) {
        qWarning().noquote() << "The secrets store waits for the desktop keyring: the secret" << name << "is not kept";
        return false;
    }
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
    if (keyringUnanswered()) {
        qWarning().noquote() << "The secrets store waits for the desktop keyring: the secret" << name
                             << "is not forgotten";
        return false;
    }
    secrets.remove(name);
    return writeSecrets(secrets);
}

KeySource keySource()
{
    QMutexLocker locker(&lock());
    return cachedSource();
}

bool waitsForKeyring()
{
    QMutexLocker locker(&lock());
    // Found by whichever reader came first, or now.
    readSecrets();
    return keyringUnanswered();
}

Loss untoldLoss()
{
    QMutexLocker locker(&lock());
    // Found by whichever reader came first, or now.
    readSecrets();
    Loss loss = untold();
    // A file noted before its move that the start did not live to make.
    loss.kept.removeIf([](const QString &kept) { return !QFileInfo(kept).exists() && !QFileInfo(kept).isSymLink(); });
    return loss.isEmpty() ? Loss() : loss;
}

void lossTold(const Loss &told)
{
    QMutexLocker locker(&lock());
    Loss &loss = untold();
    for (const QString &name : told.names)
        loss.names.removeAll(name);
    if (told.namesUnknown)
        loss.namesUnknown = false;
    for (const QString &kept : told.kept)
        loss.kept.removeAll(kept);
    if (loss.isEmpty())
        loss = Loss();
    saveRecord();
}

void resetCachedKey()
{
    QMutexLocker locker(&lock());
    cachedKey().clear();
    cachedSource() = KeySource::None;
    keyringUnanswered() = false;
    losses() = Losses();
}

} // namespace KXSecretStore
