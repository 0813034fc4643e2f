#include "kxlibrary/qtaeshandler.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QtDebug>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>
#include <memory>

namespace {

constexpr int blockSize = 16;

const EVP_CIPHER *cipherForKey(const QByteArray &key)
{
    switch (key.size()) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
    }
}

// Wipes key and plain-text copies before their memory is released.
struct Wiped
{
    QByteArray bytes;
    explicit Wiped(QByteArray b)
        : bytes(std::move(b))
    {
    }
    ~Wiped()
    {
        // Only a copy of our own; data() on a shared array would wipe a fresh copy instead.
        if (!bytes.isEmpty() && bytes.isDetached())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs the whole cipher over input; false on any error (including bad padding on decryption).
bool runCipher(bool encrypt, const QByteArray &key, const QByteArray &input, QByteArray &output)
{
    const EVP_CIPHER *cipher = cipherForKey(key);
    if (!cipher)
        return false;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    output.resize(input.size() + blockSize);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                         int(input.size()))
        != 1) {
        return false;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1)
        return false;
    output.resize(written + tail);
    return true;
}

QString decryptWith(const QString &cipherText, const QString &key)
{
    const Wiped keyBytes(key.toUtf8());
    if (!cipherForKey(keyBytes.bytes))
        return QString();

    const auto decoded = QByteArray::fromBase64Encoding(cipherText.toLatin1(),
                                                        QByteArray::Base64Encoding
                                                            | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % blockSize != 0)
        return QString();

    Wiped plain{QByteArray()};
    if (!runCipher(false, keyBytes.bytes, decoded.decoded, plain.bytes))
        return QString();

    QStringDecoder toUtf16(QStringDecoder::Utf8);
    QString text = toUtf16(plain.bytes);
    if (toUtf16.hasError())
        return QString();
    return text;
}

QMutex libraryKeyMutex;
QString libraryKey;

} // namespace

QString QtAESHandler::encryptECB(const QString &plainText, const QString &key)
{
    const Wiped keyBytes(key.toUtf8());
    if (!cipherForKey(keyBytes.bytes))
        return QString();
    const Wiped plain(plainText.toUtf8());
    QByteArray cipher;
    if (!runCipher(true, keyBytes.bytes, plain.bytes, cipher))
        return QString();
    return QString::fromLatin1(cipher.toBase64());
}

QString QtAESHandler::decryptECB(const QString &cipherText, const QString &key)
{
    return decryptWith(cipherText, key);
}

QString QtAESHandler::decryptECB(const QString &cipherText)
{
    QString key;
    {
        QMutexLocker lock(&libraryKeyMutex);
        key = libraryKey;
    }
    if (key.isEmpty()) {
        static std::atomic<bool> told{false};
        if (!told.exchange(true)) {
            qWarning() << "QtAESHandler: no device library key is configured; the text cannot be decrypted";
        }
        return QString();
    }
    return decryptWith(cipherText, key);
}

void QtAESHandler::setLibraryKey(const QString &key)
{
    QMutexLocker lock(&libraryKeyMutex);
    libraryKey = key;
}
