#pragma once

#include <QByteArray>
#include <QString>

// Decides whether a downloaded update package may be handed to the desktop: its SHA-256 must be
// the one the update document names, and its detached Ed25519 signature (base64, over the
// package's bytes) must verify with the public key the application is configured with.
namespace UpdatePackageVerifier {

struct Result
{
    bool ok = false;
    QString reason; // why not, for the log and the window
};

Result verify(const QString &packagePath, const QByteArray &expectedSha256Hex, const QByteArray &signatureBase64,
              const QByteArray &publicKeyPem);

} // namespace UpdatePackageVerifier
