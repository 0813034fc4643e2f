#include "common/kxsecretstore.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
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
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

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

// Which start of the process a question belongs to (resetCachedKey begins another): an answer
// that comes after its start was left behind is no answer to this one.
quint64 &startNumber()
{
    static quint64 number = 0;
    return number;
}

// Secrets the store refused while it waited for the keyring, held for the rest of the run.
QHash<QString, QString> &heldForTheRun()
{
    static QHash<QString, QString> held;
    return held;
}

// Who hears on the GUI thread that the keyring answered late with the key.
struct Listener
{
    QPointer<QObject> context;
    std::function<void()> answered;
};

struct Listeners
{
    // Lives on the GUI thread, so that an answer heard on any thread is told there.
    QPointer<QObject> teller;
    QList<Listener> list;
};

Listeners &listeners()
{
    static Listeners state;
    return state;
}

// Told on the GUI thread, after the answer's own work is done.
void tellKeyringAnswered()
{
    QObject *teller = listeners().teller.data();
    if (!teller)
        return;
    QMetaObject::invokeMethod(
        teller,
        [] {
            QList<Listener> list;
            {
                QMutexLocker locker(&lock());
                listeners().list.removeIf([](const Listener &listener) { return !listener.context; });
                list = listeners().list;
            }
            for (const Listener &listener : std::as_const(list)) {
                if (listener.context)
                    listener.answered();
            }
        },
        Qt::QueuedConnection);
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

// A question to the keyring and its answer.
struct Question
{
    QEventLoop *waiting = nullptr; // while the asker still waits for it
    bool answered = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QByteArray data;
};

// Runs a keyring job until it finishes or the deadline passes; false when it did not finish.
// The job is never destroyed before it reports (the keychain library calls back into it
// whenever the keyring answers): one the asker gave up on lives on, and `late` hears its
// answer on the thread that asked, when its event loop runs again (the GUI thread asks first:
// the start reads the store there). A thread that never runs one again leaves the answer
// unheard, and the store goes on waiting.
bool runJob(QKeychain::Job *job, const QDeadlineTimer &deadline, const std::shared_ptr<Question> &question,
            std::function<void(const Question &)> late)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QObject::connect(
        job, &QKeychain::Job::finished, job,
        [job, question, late] {
            question->answered = true;
            question->error = job->error();
            question->errorString = job->errorString();
            if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
                question->data = read->binaryData();
            if (question->waiting) {
                question->waiting->quit();
                return;
            }
            if (late)
                late(*question);
            job->deleteLater();
        },
        Qt::DirectConnection);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    question->waiting = &loop;
    job->start();
    timer.start(int(qMax<qint64>(0, deadline.remainingTime())));
    if (!question->answered)
        loop.exec();
    question->waiting = nullptr;
    if (!question->answered)
        return false;
    delete job;
    return true;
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

void takeLateKey(quint64 start, const QByteArray &key);

// One question to the keyring, one wait at most; `why` says what came instead of an answer. An
// answer after the wait is heard all the same (takeLateKey).
KeyringAnswer keyringRead(QByteArray *key, QString *why)
{
    const QDeadlineTimer deadline(keyringWaitMs);
    auto *job = new QKeychain::ReadPasswordJob(QLatin1String(keyringService));
    job->setKey(QLatin1String(keyringKey));
    const auto question = std::make_shared<Question>();
    const quint64 start = startNumber();
    if (!runJob(job, deadline, question, [start](const Question &answer) {
            const QByteArray late = QByteArray::fromBase64(answer.data);
            if (answer.error == QKeychain::NoError && late.size() == keyLength) {
                takeLateKey(start, late);
                return;
            }
            // A dismissed unlock prompt answers so too: the store goes on waiting.
            qWarning().noquote() << QStringLiteral("The desktop keyring answered after the wait without the secrets "
                                                   "key (%1): the secrets store goes on waiting for it")
                                        .arg(answer.error == QKeychain::NoError ? QStringLiteral("no key")
                                                                                : answer.errorString);
        })) {
        *why = QStringLiteral("no answer within %1 s").arg(keyringWaitMs / 1000);
        return KeyringAnswer::NoAnswer;
    }
    if (question->error == QKeychain::EntryNotFound) {
        if (keyringHoldsLockedKey(deadline)) {
            *why = QStringLiteral("it is locked");
            return KeyringAnswer::NoAnswer;
        }
        return KeyringAnswer::NotFound;
    }
    if (question->error != QKeychain::NoError) {
        *why = question->errorString;
        return KeyringAnswer::NoAnswer;
    }
    *key = QByteArray::fromBase64(question->data);
    return key->size() == keyLength ? KeyringAnswer::Found : KeyringAnswer::NotFound;
}

// False when the keyring did not take the key in time. One it takes later holds the same key
// as the file the store falls back on, which the note names: nothing is lost either way.
bool keyringWrite(const QByteArray &key)
{
    auto *job = new QKeychain::WritePasswordJob(QLatin1String(keyringService));
    job->setKey(QLatin1String(keyringKey));
    job->setBinaryData(key.toBase64());
    const auto question = std::make_shared<Question>();
    if (!runJob(job, QDeadlineTimer(keyringWaitMs), question, [](const Question &answer) {
            qWarning().noquote()
                << (answer.error == QKeychain::NoError
                        ? QStringLiteral("The desktop keyring took the secrets key after the wait; the store keeps "
                                         "using the same key from its file")
                        : QStringLiteral("The desktop keyring refused the secrets key after the wait (%1); the "
                                         "store keeps using its key file")
                              .arg(answer.errorString));
        }))
        return false;
    return question->error == QKeychain::NoError;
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

// The key file's key, or a fresh one written to it (`fresh` when given: a key the keyring may
// also hold); the note says the key is the file's. Empty when there is none.
QByteArray keyFromFile(const QByteArray &fresh = QByteArray())
{
    QByteArray fromFile;
    const KeyFile file = readKeyFile(&fromFile);
    if (file == KeyFile::NoKey && !setKeyFileAside())
        return QByteArray();
    if (file != KeyFile::Key) {
        fromFile = fresh.isEmpty() ? randomBytes(keyLength) : fresh;
        if (fromFile.isEmpty() || !writeOwnerOnly(keyFilePath(), fromFile.toBase64()))
            return QByteArray();
    } else if (Utilities::mayWriteAt(keyFilePath())) {
        // Narrowed to its owner, never a file a link leads out to.
        QFile::setPermissions(keyFilePath(), ownerOnly);
    }
    noteKeyPlace(KeyPlace::KeyFile);
    return fromFile;
}

QByteArray key()
{
    QByteArray &cached = cachedKey();
    if (!cached.isEmpty() || keyringUnanswered())
        return cached;

    // A key the store fell back on while it put a key into the keyring, so that one the keyring
    // takes after the wait is the file's too.
    QByteArray fallback;
    if (keyringWanted()) {
        QByteArray found;
        QString why;
        const KeyringAnswer answer = keyringRead(&found, &why);
        if (answer == KeyringAnswer::Found) {
            QByteArray fromFile;
            if (notedKeyPlace() == KeyPlace::KeyFile && readKeyFile(&fromFile) == KeyFile::Key) {
                if (fromFile == found) {
                    // The keyring took the file's key after an earlier start stopped waiting:
                    // the key moves into it. Noted before the file goes.
                    noteKeyPlace(KeyPlace::Keyring);
                    KXPendingWrites::instance().forget(keyFilePath());
                    QFile::remove(keyFilePath());
                    cached = found;
                    cachedSource() = KeySource::Keyring;
                    return cached;
                }
                // The note holds: the values are sealed with the file's key. The keyring's (the
                // one the store left behind, or one it took too late) is left as it is.
                qWarning().noquote() << "The desktop keyring holds another secrets key than the key file, which the "
                                        "store uses: the keyring's is left as it is";
            } else {
                noteKeyPlace(KeyPlace::Keyring);
                cached = found;
                cachedSource() = KeySource::Keyring;
                return cached;
            }
        } else if (answer == KeyringAnswer::NoAnswer && keyIsTheKeyrings()) {
            // Nothing is lost: no key takes its place and nothing is dropped, until the keyring
            // answers (later in this start too). It is asked once a start: each wait holds up
            // the program.
            keyringUnanswered() = true;
            qWarning().noquote() << QStringLiteral(
                                        "The desktop keyring, which holds the secrets key, did not answer (%1): the "
                                        "secrets store waits for it, and nothing is read, kept or forgotten")
                                        .arg(why);
            return cached;
        } else if (answer == KeyringAnswer::NotFound) {
            // A key kept in the file while no keyring answered moves into the keyring.
            QByteArray fresh;
            const KeyFile file = readKeyFile(&fresh);
            const bool usable = file == KeyFile::Key || (file == KeyFile::NoKey && setKeyFileAside())
                                || file == KeyFile::Missing;
            if (file != KeyFile::Key)
                fresh = randomBytes(keyLength);
            if (usable && !fresh.isEmpty()) {
                if (keyringWrite(fresh)) {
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
                qWarning().noquote() << "The desktop keyring did not take the secrets key in time: the store keeps "
                                        "the key in its file";
                fallback = fresh;
            }
        }
    }

    cached = keyFromFile(fallback);
    cachedSource() = cached.isEmpty() ? KeySource::None : KeySource::KeyFile;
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

bool keep(const QString &name, const QString &secret)
{
    QMutexLocker locker(&lock());
    const bool kept = secret.isEmpty() ? forget(name) : store(name, secret);
    if (kept)
        heldForTheRun().remove(name);
    else
        heldForTheRun().insert(name, secret);
    return kept;
}

QString readKept(const QString &name)
{
    QMutexLocker locker(&lock());
    const auto held = heldForTheRun().constFind(name);
    return held != heldForTheRun().constEnd() ? *held : read(name);
}

bool isKept(const QString &name)
{
    QMutexLocker locker(&lock());
    const auto held = heldForTheRun().constFind(name);
    return held != heldForTheRun().constEnd() ? !held->isEmpty() : contains(name);
}

void whenKeyringAnswers(QObject *context, std::function<void()> answered)
{
    if (!context || !answered)
        return;
    QMutexLocker locker(&lock());
    Listeners &state = listeners();
    if (!state.teller && QCoreApplication::instance())
        state.teller = new QObject(QCoreApplication::instance());
    state.list.append({context, std::move(answered)});
}

namespace {

// What was held for the run goes into the store once it can take it again.
void storeWhatWasHeld()
{
    QHash<QString, QString> &held = heldForTheRun();
    for (auto it = held.begin(); it != held.end();) {
        if (it.value().isEmpty() ? forget(it.key()) : store(it.key(), it.value()))
            it = held.erase(it);
        else
            ++it;
    }
}

// The keyring answered with the key after the store stopped waiting: taken on the thread the
// answer came on, under the store's lock, so that any thread's next use reads with it.
void takeLateKey(quint64 start, const QByteArray &key)
{
    QMutexLocker locker(&lock());
    if (start != startNumber() || !keyringUnanswered()) {
        // The store no longer waits (it started afresh with a key file): the note holds.
        qWarning().noquote() << "The desktop keyring answered after the wait, but the secrets store no longer "
                                "waits for it: its key is left unused";
        return;
    }
    keyringUnanswered() = false;
    noteKeyPlace(KeyPlace::Keyring);
    cachedKey() = key;
    cachedSource() = KeySource::Keyring;
    qWarning().noquote() << "The desktop keyring answered after the wait with the secrets key: the secrets store "
                            "reads, keeps and forgets again";
    storeWhatWasHeld();
    tellKeyringAnswered();
}

} // namespace

bool startAfreshWithoutKeyring()
{
    QMutexLocker locker(&lock());
    if (!keyringUnanswered())
        return false;
    const QString path = secretsFilePath();
    QByteArray bytes;
    const bool held = currentContent(path, &bytes);
    if (held) {
        // Every value is sealed with the keyring's key: the file goes aside whole, as a store
        // that cannot be read does, and is told once like one.
        const QString kept = Utilities::damagedCopyName(path);
        noteLoss(kept, QJsonDocument::fromJson(bytes).object().keys(), false);
        const QFileInfo info(path);
        const bool aside = info.exists() || info.isSymLink() ? Utilities::renameSafely(path, kept).ok
                                                             : Utilities::writeFileAtomically(kept, bytes, ownerOnly);
        if (!aside) {
            forgetKept(kept);
            qWarning().noquote() << "The secrets store could not be set aside to start afresh without the desktop "
                                    "keyring; it goes on waiting for the keyring:"
                                 << path;
            return false;
        }
        // A write that waited for it would bring the keyring's values back.
        KXPendingWrites::instance().forget(path);
        qWarning().noquote() << "The user chose to start the secrets store afresh without the desktop keyring: what "
                                "it held is kept as"
                             << kept;
    }
    const QByteArray fresh = keyFromFile();
    if (fresh.isEmpty()) {
        qWarning().noquote() << "The secrets store could not make a key file to start afresh without the desktop "
                                "keyring";
        return false;
    }
    keyringUnanswered() = false;
    cachedKey() = fresh;
    cachedSource() = KeySource::KeyFile;
    storeWhatWasHeld();
    return true;
}

void resetCachedKey()
{
    QMutexLocker locker(&lock());
    cachedKey().clear();
    cachedSource() = KeySource::None;
    keyringUnanswered() = false;
    losses() = Losses();
    heldForTheRun().clear();
    // Answers to the questions of the start before are not this start's.
    ++startNumber();
}

} // namespace KXSecretStore
