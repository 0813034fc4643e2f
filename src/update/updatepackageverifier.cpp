/*
 * Checks a package file against an expected SHA-256 and an Ed25519 signature and reports the first
 * reason for refusal. The steps run from cheap to costly, and each failure returns at once, so ok
 * becomes true only after the last one. It keeps no state between calls, but it reads the whole
 * file into memory and blocks meanwhile.
 */
#include "update/updatepackageverifier.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace UpdatePackageVerifier {

Result verify(const QString &packagePath, const QByteArray &expectedSha256Hex, const QByteArray &signatureBase64,
              const QByteArray &publicKeyPem)
{
    Result result;
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = QStringLiteral("the package cannot be read");
        return result;
    }
    // The digest and the signature are both computed over this one copy, so they speak of the same
    // bytes.
    const QByteArray content = file.readAll();
    // A missing digest is a refusal, not a check to be left out; the same holds below for the
    // signature and the key.
    if (expectedSha256Hex.trimmed().isEmpty()) {
        result.reason = QStringLiteral("the update document names no SHA-256 for the package");
        return result;
    }
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    // toHex writes lower-case digits, so the expected text is lowered too: "AB12" matches "ab12".
    if (digest != expectedSha256Hex.trimmed().toLower()) {
        result.reason = QStringLiteral("the package's SHA-256 is not the one the update document names");
        return result;
    }
    if (signatureBase64.trimmed().isEmpty()) {
        result.reason = QStringLiteral("the package is not signed");
        return result;
    }
    if (publicKeyPem.trimmed().isEmpty()) {
        result.reason = QStringLiteral("no update signing key is configured");
        return result;
    }
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.trimmed());
    // The BIO reads the caller's bytes in place without copying them, so publicKeyPem has to
    // outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // Text that is not a PEM public key gives null, and a valid key of another kind, such as RSA,
    // is refused here as well.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        result.reason = QStringLiteral("the configured update signing key is not an Ed25519 public key");
        return result;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes internally, so no digest is named and the whole message goes in with one
    // call. The results are compared with 1 because OpenSSL can report errors as negative values,
    // which a plain truth test would accept.
    const bool verified = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
                          && EVP_DigestVerify(context.get(),
                                              reinterpret_cast<const unsigned char *>(signature.constData()),
                                              size_t(signature.size()),
                                              reinterpret_cast<const unsigned char *>(content.constData()),
                                              size_t(content.size()))
                                 == 1;
    if (!verified) {
        result.reason = QStringLiteral("the package's signature does not verify");
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace UpdatePackageVerifier
