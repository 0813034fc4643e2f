#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Account records and package manifests.
//
// The sign-in token lives in the secrets store: the account, its requests, the plugins' sign-in
// and the site addresses all read it here. The user information ("user.info" in the account
// folder) is kept encrypted with the record key, hidden between random filler; a record that
// does not decrypt with the current key reads as empty.
namespace Utilities {

// The AES key of the user information: 16 ASCII characters, kept in the settings file.
QString getAccountRecordKey();
void setAccountRecordKey(const QString &key);

// The account folder "plavud" of the application-data location.
QString getKexoraAccountPath();

// The token as the account site handed it over; an empty token removes it. False when the store
// refused it: the token then still serves this run, and the caller says that it was not kept.
bool saveUserToken(const QString &token);
QString getUserToken();
// The stored token in the form the services take.
QString getUserTokenDecryptECB();
// A token in the form the services take: the site hands tokens over enciphered when a token
// cipher key is set up (a secret named by userTokenCipherKeyName), otherwise as they are.
QString decipherUserToken(const QString &token);
QString userTokenCipherKeyName();
// The name of the token in the secrets store.
QString userTokenSecretName();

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
