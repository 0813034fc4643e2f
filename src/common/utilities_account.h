#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Account records and package manifests.
//
// The sign-in token (native settings store) and the user information ("user.info" in the
// account folder) are kept encrypted with the record key, hidden between random filler. A record
// that does not decrypt with the current key reads as empty.
namespace Utilities {

// The AES key of both account records: 16 ASCII characters, kept in the settings file.
QString getAccountRecordKey();
void setAccountRecordKey(const QString &key);

// The account folder "plavud" of the application-data location.
QString getKexoraAccountPath();

void saveUserToken(const QString &token);
QString getUserToken();
// The stored token decrypted once more with the device library's own key.
QString getUserTokenDecryptECB();

// Stores the user information (JSON text) in compact form; nothing is written when the account
// folder is missing.
void saveLocalUserInfo(const QString &userInfo);
// The user information as compact JSON text; empty when there is none or it cannot be read.
QString getLocalUserInfo();

// "manifest.json" of a plugin, profile or icon-pack folder: its top-level object, else empty.
QJsonObject getManifestJsonData(const QString &folder);
// "icons.json" of an icon-pack folder: its top-level array, else empty.
QJsonArray getIconsJsonData(const QString &folder);

} // namespace Utilities
