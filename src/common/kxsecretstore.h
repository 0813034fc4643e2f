#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Named secrets of the application (account token, service keys, passwords), kept encrypted
// in the application data ("secrets.json", owner-only) with AES-256-GCM.
//
// The key comes from the desktop keyring when one answers; otherwise from the owner-only file
// "secrets.key" in the application data. "secrets-key-place.json" beside the store notes which
// (it holds no secret). When the key is the keyring's and the keyring does not answer (not
// running, locked, slower than the wait), nothing is lost: no key takes its place, the store is
// left as it is and waits for the keyring to answer (waitsForKeyring). Secrets never
// reach a log line. The environment variable KEXORA_SECRETS_KEYRING=off leaves the keyring out
// (tests, machines without a desktop session).
//
// A keyring that answers after the wait is heard all the same: each question it has not answered
// stays alive until it does. When the key comes later in the run, the store takes it then (on the
// thread the keyring answered on) and tells whoever asked through whenKeyringAnswers on the GUI
// thread; a dismissed unlock prompt or any other answer without the key leaves it waiting. A key
// noted as the file's stays the file's: a keyring that holds another one (an older key, or one
// written after the store stopped waiting) is left as it is and never taken over the file's.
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
// start): until it answers, later in the run or at a later start, nothing is read, kept or
// forgotten.
bool waitsForKeyring();

// Runs `answered` on the GUI thread (once per answer, while `context` lives) when the keyring
// the store waits for answers later in the run with the key: from then on the values read,
// keep and forget again. Call it from the GUI thread.
void whenKeyringAnswers(QObject *context, std::function<void()> answered);

// The way out of a keyring gone for good, taken only at the user's word: while the store waits
// for the keyring, it starts afresh with a key file. What it held is set aside beside it (it
// cannot be read without the keyring) and told once as a lost store is (untoldLoss). False when
// the store does not wait, or could not be set aside (then nothing changed and it still waits).
bool startAfreshWithoutKeyring();

// Stores the secret (forgets it when empty); one the store cannot take (while it waits for the
// keyring) is held for the rest of the run instead, and stored once the keyring answers.
// False when it was held, not stored.
bool keep(const QString &name, const QString &secret);
// What keep() holds for the run, otherwise the store's value.
QString readKept(const QString &name);
// Whether keep() holds a value of that name for the run, or the store does.
bool isKept(const QString &name);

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

// Forgets what the process holds (the key, what waits to be told, what is held for the run),
// so that the next use finds them again, as a new start would; a question of the start before
// that the keyring answers late is no answer to the next.
void resetCachedKey();

} // namespace KXSecretStore
