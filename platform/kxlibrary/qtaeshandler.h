#pragma once

#include <QString>

// AES in ECB mode with PKCS#7 padding; the cipher text travels as standard Base64 text.
// Every failure (a key of the wrong length, text that is not Base64 of whole blocks, bad
// padding, a result that is not UTF-8) gives an empty text: a text that did not decrypt is
// never passed on.
class QtAESHandler
{
public:
    // The key's UTF-8 bytes are the AES key: 16 bytes (AES-128), 24 or 32.
    static QString encryptECB(const QString &plainText, const QString &key);
    static QString decryptECB(const QString &cipherText, const QString &key);

    // Decryption with the device library's own key. That key is not ours: until a key is
    // supplied with setLibraryKey, this gives an empty text.
    static QString decryptECB(const QString &cipherText);
    static void setLibraryKey(const QString &key);
};
