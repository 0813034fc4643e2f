/*
 * Makes random text and checks the answer to a challenge: base64Sha256() turns a secret and a
 * challenge into a digest, and matches() compares that digest with the answer given.
 */
#include "kxlibrary/kxauthdigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/crypto.h>

namespace KXAuthDigest {

namespace {

// With neither case chosen only digits remain, so the alphabet is never empty and randomText() can
// always pick from it.
QString alphabetFor(bool upper, bool lower, bool base64Symbols)
{
    QString alphabet;
    if (upper && lower)
        alphabet = QStringLiteral("ABCDabcd0123EFGHefgh4567IJKLijkl8901MNOPmnop2345QRSTqrst6789UVWXuvwx0123YZyz45");
    else if (upper)
        alphabet = QStringLiteral("ABCD0123EFGH4567IJKL8901MNOP2345QRST6789UVWX0123YZ45");
    else if (lower)
        alphabet = QStringLiteral("abcd0123efgh4567ijkl8901mnop2345qrst6789uvwx0123yz45");
    else
        alphabet = QStringLiteral("0123456789");
    if (base64Symbols) {
        alphabet.prepend(QLatin1Char('/'));
        alphabet.append(QLatin1Char('+'));
        // The middle is taken after the other two symbols are in: the digits alone become
        // /01234=56789+.
        alphabet.insert(alphabet.size() / 2, QLatin1Char('='));
    }
    return alphabet;
}

} // namespace

QString randomText(quint32 length, bool upper, bool lower, bool base64Symbols)
{
    const QString alphabet = alphabetFor(upper, lower, base64Symbols);
    QRandomGenerator *random = QRandomGenerator::system();
    QString text;
    text.reserve(qsizetype(length));
    for (quint32 i = 0; i < length; ++i)
        text.append(alphabet.at(qsizetype(random->bounded(quint32(alphabet.size())))));
    return text;
}

QString base64Sha256(const QString &first, const QString &second)
{
    // The order of the two texts counts, as they are joined as UTF-8 before hashing. The 32-byte
    // digest always becomes 44 base64 characters.
    const QByteArray digest = QCryptographicHash::hash(first.toUtf8() + second.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64());
}

bool matches(const QString &secret, const QString &challenge, const QString &authentication)
{
    const QByteArray expected = base64Sha256(secret, challenge).toLatin1();
    const QByteArray given = authentication.toUtf8();
    // The comparison below reads the same number of bytes from both, so the lengths must agree
    // first.
    if (expected.size() != given.size())
        return false;
    // Constant time, so the answer's timing tells nothing about how much of it matched.
    return CRYPTO_memcmp(expected.constData(), given.constData(), size_t(expected.size())) == 0;
}

} // namespace KXAuthDigest
