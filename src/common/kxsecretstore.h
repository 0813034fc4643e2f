#pragma once

#include <QString>
#include <QStringList>

// Named secrets of the application (account token, service keys, passwords), kept encrypted
// in the application data ("secrets.json", owner-only) with AES-256-GCM.
//
// The key comes from the desktop keyring when one answers; otherwise from the owner-only file
// "secrets.key" in the application data. "secrets-key-place.json" beside the store notes which
// (it holds no secret). When the key is the keyring's and the keyring does not answer (not
// running, locked, slower than the wait), nothing is lost: no key takes its place, the store is
// left as it is and waits for a start that reaches the keyring (waitsForKeyring). Secrets never
// reach a log line. The environment variable KEXORA_SECRETS_KEYRING=off leaves the keyring out
// (tests, machines without a desktop session).
//
// Writes go through the queue of changes that wait (KXPendingWrites): one that fails waits, is
// retried with the others and is told like them, and readers meanwhile get what waits.
//
// What the store cannot use is kept aside beside it and logged, never written over: a secrets
// file that does not read (cut short, emptied, not an object, a folder, unreadable), a key file
// that holds no key, and a copy of the file when stored values no longer decrypt (the key gone
// or replaced, a value altered), which then leave the store. What was lost waits in
// "secrets-lost.json" until the user has seen it told, so a start that ends before leaves it to
// the next one.
namespace KXSecretStore {

// False when the secret could neither be written nor wait to be, or while the store waits for
// the keyring (it is not kept then).
bool store(const QString &name, const QString &secret);
// Empty when there is none, when it no longer decrypts (then it is lost, as above), or while
// the store waits for the keyring (then it stays stored).
QString read(const QString &name);
bool contains(const QString &name);
// False only when a stored secret could not be removed, or while the store waits for the keyring.
bool forget(const QString &name);

// The key is the keyring's and the keyring did not answer at this start (it is asked once a
// start): until a start that reaches it, nothing is read, kept or forgotten.
bool waitsForKeyring();

// Secrets the store found it could not read, not told yet.
struct Loss
{
    QStringList kept;          // where what could not be read went, beside the store
    QStringList names;         // the secrets lost, as far as their names could still be read
    bool namesUnknown = false; // a file that did not read whole: any secret may be among the lost
    bool isEmpty() const { return names.isEmpty() && !namesUnknown; }
};
// What this start, or an earlier one that ended before telling it, lost; empty when nothing
// waits to be told.
Loss untoldLoss();
// The loss was told: no start tells it again.
void lossTold(const Loss &told);

enum class KeySource { None, Keyring, KeyFile };
// Where the key of this process came from (None before the first use).
KeySource keySource();

// Forgets what the process holds (the key, what waits to be told), so that the next use finds
// them again, as a new start would.
void resetCachedKey();

} // namespace KXSecretStore
