#pragma once

#include <QString>
#include <QtGlobal>

// The challenge-response digests of the network keypad handshake (the obs-websocket version 5
// scheme) and the random texts it draws. The application's Utilities functions of the same
// purpose call these, so both ends of every handshake compute alike.
namespace KXAuthDigest {

// Random text from the system's secure random source. The alphabet follows the two letter flags
// (both: letters of both cases and digits; one: that case and digits; none: digits);
// base64Symbols adds "/", "+" and "=".
QString randomText(quint32 length, bool upper, bool lower, bool base64Symbols = false);
// Base64(SHA-256(first second)).
QString base64Sha256(const QString &first, const QString &second);
// Whether Base64(SHA-256(secret challenge)) is the given authentication string (constant time).
bool matches(const QString &secret, const QString &challenge, const QString &authentication);

} // namespace KXAuthDigest
