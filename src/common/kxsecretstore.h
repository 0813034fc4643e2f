#pragma once

#include <QString>

// Named secrets of the application (account token, service keys, passwords), kept encrypted
// in the application data ("secrets.json", owner-only) with AES-256-GCM.
//
// The key comes from the desktop keyring when one answers; otherwise from the owner-only file
// "secrets.key" in the application data. Secrets never reach a log line. The environment
// variable KEXORA_SECRETS_KEYRING=off leaves the keyring out (tests, machines without a
// desktop session).
namespace KXSecretStore {

// False when the secret could not be written.
bool store(const QString &name, const QString &secret);
// Empty when there is none, or when it no longer decrypts (the key was lost).
QString read(const QString &name);
bool contains(const QString &name);
// False only when a stored secret could not be removed.
bool forget(const QString &name);

// A secrets file that does not read (cut short, overwritten) is moved aside the first time it
// is read, as damaged files are, and logged. True, once, when this run found one: *kept is where
// it went (empty when it could not be moved). For the window to tell why the user is signed out.
bool takeDamagedFile(QString *kept);

enum class KeySource { None, Keyring, KeyFile };
// Where the key of this process came from (None before the first use).
KeySource keySource();

// Forgets the key held in memory, so that the next use looks for it again.
void resetCachedKey();

} // namespace KXSecretStore
